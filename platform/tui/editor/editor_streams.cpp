// Stream records of the editors. Each Load reads what the matching Store
// wrote, base class first. The text of a file editor is not stored: it is
// read from the file again when the editor is loaded.

#include <algorithm>
#include <limits>

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/editor/edit_window.h"
#include "platform/tui/editor/memo.h"

namespace tui {
namespace {

// Editor flags in the record.
constexpr std::uint8_t kOverwrite = 0x01;
constexpr std::uint8_t kAutoIndent = 0x02;
// The largest scroll position a record may hold: the editor's scroll bars
// show it, so it is what their records may hold.
constexpr std::int32_t kMaxDelta = TScrollBar::kMaxStoredValue;

std::uint32_t ToU32(std::size_t v) {
  return static_cast<std::uint32_t>(
      std::min<std::size_t>(v, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

// --- TEditor ---

void TEditor::Store(TStream& s) const {
  TView::Store(s);
  s.WriteLink(*this, hScrollBar);
  s.WriteLink(*this, vScrollBar);
  s.WriteLink(*this, indicator);
  const std::size_t max = model().max_size();
  // 0: no limit but memory.
  s.WriteU32(max >= kNoLimit || max >= std::numeric_limits<std::uint32_t>::max() ? 0 : ToU32(max));
  s.WriteU8(static_cast<std::uint8_t>((model().overwrite() ? kOverwrite : 0) |
                                      (model().auto_indent() ? kAutoIndent : 0)));
  s.WriteU32(ToU32(model().anchor()));
  s.WriteU32(ToU32(model().cursor()));
  // Scrolled further than a record can hold (a line or a text longer than
  // that): written as far as a record allows.
  s.WriteI32(std::clamp(delta.x, 0, kMaxDelta));
  s.WriteI32(std::clamp(delta.y, 0, kMaxDelta));
}

void TEditor::Load(TStream& s) {
  TView::Load(s);
  s.ReadLink(hScrollBar);
  s.ReadLink(vScrollBar);
  s.ReadLink(indicator);
  const std::uint32_t max = s.ReadU32();
  const std::uint8_t flags = s.ReadU8();
  s.Check((flags & ~(kOverwrite | kAutoIndent)) == 0);
  loaded_.anchor = s.ReadU32();
  loaded_.cursor = s.ReadU32();
  loaded_.delta.x = s.ReadI32();
  loaded_.delta.y = s.ReadI32();
  s.Check(loaded_.delta.x >= 0 && loaded_.delta.x <= kMaxDelta && loaded_.delta.y >= 0 &&
          loaded_.delta.y <= kMaxDelta);
  model().set_max_size(max == 0 ? kNoLimit : max);
  model().set_overwrite(flags & kOverwrite);
  model().set_auto_indent(flags & kAutoIndent);
  RestorePlace();
}

// --- TMemo ---

void TMemo::Store(TStream& s) const {
  TEditor::Store(s);
  s.WriteLongString(model().Text());
}

void TMemo::Load(TStream& s) {
  TEditor::Load(s);
  std::string text = s.ReadLongString();
  if (!s.Check(text.size() <= model().max_size())) return;
  SetMemoText(std::move(text));
  RestorePlace();
}

// --- TFileEditor ---

void TFileEditor::Store(TStream& s) const {
  TEditor::Store(s);
  s.WriteLongString(fileName());
}

void TFileEditor::Load(TStream& s) {
  TEditor::Load(s);
  const std::string name = s.ReadLongString();
  if (!s.ok()) return;
  if (!name.empty()) isValid = LoadFile(name);
  RestorePlace();
}

// --- TEditWindow ---

void TEditWindow::Store(TStream& s) const {
  TWindow::Store(s);
  s.WriteSubview(*this, editor);
  s.WriteU8(editor != nullptr && editor->IsClipboard() ? 1 : 0);
}

void TEditWindow::Load(TStream& s) {
  TWindow::Load(s);
  editor = s.ReadSubview<TFileEditor>(*this);
  const std::uint8_t clip = s.ReadU8();
  s.Check(editor != nullptr && clip <= 1);
  storedAsClipboard = clip == 1;
  // The links to the scroll bars and the indicator are set now.
  if (s.ok()) editor->Refresh();
}

}  // namespace tui
