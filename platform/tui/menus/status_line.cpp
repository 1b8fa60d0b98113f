/*
 * Shows one row of command items and turns clicks and key presses into command events. Drawing,
 * hit testing and key handling all fetch their items through Items(), which picks a definition by
 * the application's current help context, so the row changes its content when that context does. A
 * key press is rewritten in place into a command, while a click posts a new event once the button
 * is released. selected_ is the index of the item under the mouse while the button is held, and -1
 * otherwise.
 */
#include "platform/tui/menus/status_line.h"

#include "platform/tui/core/keys.h"
#include "platform/tui/core/program.h"
#include "platform/tui/core/text.h"

namespace tui {
namespace {

std::uint16_t CurrentHelpCtx() {
  return TProgram::application != nullptr ? TProgram::application->GetHelpCtx() : hcNoContext;
}

}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> definitions)
    : TView(bounds), defs(std::move(definitions)) {
  // Pre-processing lets the line see keys before the focused view does; broadcasts are needed to
  // hear that the set of enabled commands changed.
  options |= ofPreProcess;
  eventMask |= evBroadcast;
  growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

const TPalette& TStatusLine::GetPalette() const {
  static const TPalette p = {2, 3, 4, 5, 6, 7};
  return p;
}

std::string TStatusLine::Hint(std::uint16_t /*help_ctx*/) {
  return {};
}

const std::vector<TStatusItem>* TStatusLine::Items() const {
  std::uint16_t ctx = CurrentHelpCtx();
  for (const auto& d : defs) {
    // Both ends are inclusive and the first match wins, so a definition with the default range 0
    // to 0xFFFF hides those after it.
    if (ctx >= d.min && ctx <= d.max) return &d.items;
  }
  return nullptr;
}

int TStatusLine::ItemAt(int x) const {
  const auto* items = Items();
  if (items == nullptr) return -1;
  int i = 0;
  for (std::size_t k = 0; k < items->size(); ++k) {
    const TStatusItem& item = (*items)[k];
    // An item without text takes no columns, but k still counts it, so the result indexes the
    // whole vector.
    if (item.text.empty()) continue;
    // One blank on each side: "~Alt-X~ Exit" shows 10 characters and takes 12 columns, the tildes
    // not counted.
    int w = CStrLen(item.text) + 2;
    if (x >= i && x < i + w) return static_cast<int>(k);
    i += w;
  }
  return -1;
}

void TStatusLine::Draw() {
  const TAttrPair normal = GetColor(1, 3);
  const TAttrPair disabled = GetColor(2, 2);
  const TAttrPair selected = GetColor(4, 6);
  const TAttrPair selected_disabled = GetColor(5, 5);
  const int width = size().x;
  TDrawBuffer b;
  b.MoveChar(0, ' ', normal.normal, width);
  int i = 0;
  if (const auto* items = Items()) {
    for (std::size_t k = 0; k < items->size(); ++k) {
      const TStatusItem& item = (*items)[k];
      if (item.text.empty()) continue;
      int l = CStrLen(item.text);
      if (i + l < width) {
        bool on = static_cast<int>(k) == selected_;
        bool enabled = CommandEnabled(item.command);
        TAttrPair c = enabled ? (on ? selected : normal) : (on ? selected_disabled : disabled);
        b.MoveChar(i, ' ', c.normal, 1);
        b.MoveCStr(i + 1, item.text, c);
        b.MoveChar(i + l + 1, ' ', c.normal, 1);
      }
      // Advances even past an item that did not fit, so nothing after it is drawn either.
      i += l + 2;
    }
  }
  std::string hint = Hint(CurrentHelpCtx());
  if (!hint.empty() && i < width - 2) {
    b.MoveChar(i, 0xB3, normal.normal, 1);
    b.MoveStr(i + 2, hint.substr(0, static_cast<std::size_t>(width - i - 2)), normal.normal);
  }
  WriteLine(0, 0, width, 1, b);
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      const auto* items = Items();
      int hit = -1;
      do {
        TPoint m = MakeLocal(event.mouse.where);
        hit = m.y == 0 && m.x >= 0 && m.x < size().x ? ItemAt(m.x) : -1;
        if (hit != selected_) {
          selected_ = hit;
          DrawView();
        }
      } while (MouseEvent(event, evMouseMove));
      selected_ = -1;
      DrawView();
      if (items != nullptr && hit >= 0) {
        std::uint16_t command = (*items)[static_cast<std::size_t>(hit)].command;
        if (CommandEnabled(command)) PutEvent(TEvent::Command(command));
      }
      ClearEvent(event);
      break;
    }
    case evKeyDown:
      if (const auto* items = Items()) {
        for (const auto& item : *items) {
          if (item.keyCode != kbNoKey && event.keyDown.keyCode == item.keyCode &&
              CommandEnabled(item.command)) {
            // The event is replaced, not cleared, so the views that follow receive the command
            // instead of the key.
            event = TEvent::Command(item.command);
            return;
          }
        }
      }
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) DrawView();
      break;
    default:
      break;
  }
}

}  // namespace tui
