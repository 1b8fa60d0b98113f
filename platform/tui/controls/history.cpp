/*
 * Keeps one program-wide list of past inputs, tagged by id, and offers them in a drop-down beside
 * an input line. THistory adds the line's text when the line loses the focus, on a record
 * broadcast and just before the drop-down opens. OpenList then runs a THistoryWindow modally; the
 * viewer or the window ends that run, and on cmOK the selected text goes back into the line. The
 * list can also be saved to and restored from a byte block of at most kHistorySize bytes.
 */
#include "platform/tui/controls/history.h"

#include <algorithm>

#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/frame.h"
#include "platform/tui/core/group.h"
#include "platform/tui/core/keys.h"

namespace tui {
namespace {

struct Entry {
  std::uint8_t id;
  std::string text;
};

// Oldest first.
std::vector<Entry>& Entries() {
  // Built on first use and shared by every id, so the size limit applies to all histories
  // together.
  static std::vector<Entry> entries;
  return entries;
}

std::size_t BlockSize() {
  std::size_t n = 0;
  // Counts what HistoryBlock would write: an id byte, a length byte and the text, so "abc" takes
  // 5.
  for (const auto& e : Entries()) n += 2 + e.text.size();
  return n;
}

}  // namespace

void HistoryAdd(std::uint8_t id, std::string_view s) {
  if (s.empty()) return;
  // The length must fit the single byte HistoryBlock gives it. Cutting before the duplicate search
  // makes long texts compare in the form they are stored in.
  std::string text(s.substr(0, 255));
  auto& entries = Entries();
  // Removing an equal entry and appending the text again moves it to the newest place. Entries are
  // then dropped from the oldest end, whatever their id, until the block fits.
  std::erase_if(entries, [&](const Entry& e) { return e.id == id && e.text == text; });
  entries.push_back({id, std::move(text)});
  while (BlockSize() > kHistorySize && !entries.empty()) entries.erase(entries.begin());
}

int HistoryCount(std::uint8_t id) {
  return static_cast<int>(std::count_if(Entries().begin(), Entries().end(),
                                        [id](const Entry& e) { return e.id == id; }));
}

std::string HistoryStr(std::uint8_t id, int index) {
  const auto& entries = Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    // Counts down on entries of this id alone, since the second test runs only after the first
    // succeeds. Index 0 is the newest; for ids 1, 2, 1 in stored order, index 1 of id 1 is the
    // first entry. An index out of range, negative included, gives an empty string.
    if (it->id == id && index-- == 0) return it->text;
  }
  return {};
}

void ClearHistory() {
  Entries().clear();
}

std::vector<std::uint8_t> HistoryBlock() {
  std::vector<std::uint8_t> out;
  for (const auto& e : Entries()) {
    out.push_back(e.id);
    out.push_back(static_cast<std::uint8_t>(e.text.size()));
    out.insert(out.end(), e.text.begin(), e.text.end());
  }
  return out;
}

// Replaces the list even when it returns false: the entries read before the damage or the size
// limit are kept.
bool SetHistoryBlock(std::span<const std::uint8_t> block) {
  bool whole = block.size() <= kHistorySize;
  block = block.first(std::min(block.size(), kHistorySize));
  auto& entries = Entries();
  entries.clear();
  std::size_t i = 0;
  while (i + 2 <= block.size()) {
    std::uint8_t id = block[i];
    std::size_t len = block[i + 1];
    // Checked before the text is read. In a block of 4 bytes whose first entry claims 3 bytes of
    // text, 0 + 2 + 3 = 5 runs past the end, so reading stops.
    if (i + 2 + len > block.size()) {
      whole = false;
      break;
    }
    entries.push_back({id, std::string(block.begin() + static_cast<long>(i) + 2,
                                       block.begin() + static_cast<long>(i + 2 + len))});
    i += 2 + len;
  }
  // Catches a lone byte left at the end, too short to be an entry header.
  if (i != block.size()) whole = false;
  return whole;
}

bool IsHistoryBlock(std::span<const std::uint8_t> block) {
  if (block.size() > kHistorySize) return false;
  std::size_t i = 0;
  while (i + 2 <= block.size()) i += 2 + block[i + 1];
  // An entry that runs too far pushes i beyond the size and a stray last byte leaves it one short,
  // so equality holds just for whole entries.
  return i == block.size();
}

// --- THistory ---

THistory::THistory(const TRect& bounds, TInputLine* linked, std::uint8_t history_id)
    : TView(bounds), link(linked), historyId(history_id) {
  // Down is pressed while the linked line has the focus, so this view has to see keys that the
  // focused view leaves unhandled.
  options |= ofPostProcess;
  eventMask |= evBroadcast;
}

const TPalette& THistory::GetPalette() const {
  static const TPalette p = {22, 23};
  return p;
}

void THistory::Draw() {
  TDrawBuffer b;
  b.MoveCStr(0, "\xDE~\x19~\xDD", GetColor(2, 1));
  WriteLine(0, 0, size().x, size().y, b);
}

void THistory::RecordHistory() {
  // The optional records predicate can keep a text out of the history.
  if (link == nullptr || (records && !records(link->data))) return;
  HistoryAdd(historyId, link->data);
}

void THistory::OpenList() {
  // The line must accept the focus first; if it refuses, no list opens and nothing is recorded
  // here.
  if (link == nullptr || owner() == nullptr || !link->Focus()) return;
  RecordHistory();
  // The window surrounds the line and the icon. A line on row 5 gives rows 4 to 12: two for the
  // frame and seven for entries, before clipping to the inside of the owner's border.
  TRect r = link->GetBounds();
  r.a.x -= 1;
  r.b.x = GetBounds().b.x + 1;
  r.a.y -= 1;
  r.b.y += 7;
  TRect limits = owner()->GetExtent();
  limits.Grow(-1, -1);
  r.Intersect(limits);
  // Clipping can leave too little room for a frame with a usable list, and then the call ends
  // without a window.
  if (r.width() < 10 || r.height() < 3) return;
  auto window = std::make_unique<THistoryWindow>(r, historyId);
  // The newest entry is usually what the line holds already: offer the one before.
  if (HistoryCount(historyId) > 1 && HistoryStr(historyId, 0) == link->data) {
    window->viewer->FocusItem(1);
  }
  std::uint16_t result = owner()->ExecView(window);
  if (result == cmOK) {
    // The window is still held here, so its viewer can be asked for the selection after the modal
    // run. Any result but cmOK leaves the line as it was.
    link->SetText(window->GetSelection());
    link->DrawView();
  }
}

void THistory::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (link == nullptr) return;
  if (event.what == evMouseDown ||
      (event.what == evKeyDown && event.keyDown.keyCode == kbDown && link->GetState(sfFocused))) {
    // Cleared before the list opens, because OpenList returns only after a whole modal run.
    ClearEvent(event);
    OpenList();
  } else if (event.what == evBroadcast) {
    // A focus loss counts just for the linked line, while cmRecordHistory, which TButton::Press
    // sends, applies to any history. Neither is cleared, so other views can react too.
    if ((event.message.command == cmReleasedFocus && event.message.infoPtr == link) ||
        event.message.command == cmRecordHistory) {
      RecordHistory();
    }
  }
}

// --- The drop-down ---

THistoryViewer::THistoryViewer(const TRect& bounds, TScrollBar* v_scroll_bar,
                               std::uint8_t history_id)
    : TListViewer(bounds, 1, nullptr, v_scroll_bar), historyId(history_id) {
  SetRange(HistoryCount(historyId));
}

const TPalette& THistoryViewer::GetPalette() const {
  static const TPalette p = {6, 6, 7, 6, 6};
  return p;
}

std::string THistoryViewer::GetText(int item, int max_len) const {
  // A negative width converted to an unsigned size would become huge and return the whole text,
  // hence the floor of zero.
  return HistoryStr(historyId, item).substr(0, static_cast<std::size_t>(std::max(0, max_len)));
}

void THistoryViewer::HandleEvent(TEvent& event) {
  // Choosing ends the drop-down's own modal run. A viewer whose window does
  // not run modally (one loaded from a stream) must not end whatever runs
  // around it, the program included.
  if (owner() == nullptr || !owner()->GetState(sfModal)) {
    TListViewer::HandleEvent(event);
    return;
  }
  if ((event.what == evMouseDown && event.mouse.doubleClick) ||
      (event.what == evKeyDown && event.keyDown.keyCode == kbEnter)) {
    // The list handles the double click first, so that it can move the focus to the clicked entry
    // before the window reads it.
    if (event.what == evMouseDown) TListViewer::HandleEvent(event);
    EndModal(cmOK);
    ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
    EndModal(cmCancel);
    ClearEvent(event);
    return;
  }
  TListViewer::HandleEvent(event);
}

THistoryWindow::THistoryWindow(const TRect& bounds, std::uint8_t history_id)
    : TWindow(bounds, "", wnNoNumber) {
  flags = wfClose;
  SetState(sfShadow, false);
  TRect r = GetExtent();
  // The bar lies on the right border between the corners; in a window 20 wide and 9 high it takes
  // column 19, rows 1 to 7.
  auto bar = std::make_unique<TScrollBar>(TRect(r.b.x - 1, 1, r.b.x, r.b.y - 1));
  // The bar goes in before the viewer, whose constructor needs a pointer to it.
  TScrollBar* vbar = &Insert(std::move(bar));
  r.Grow(-1, -1);
  viewer = &Insert(std::make_unique<THistoryViewer>(r, vbar, history_id));
}

const TPalette& THistoryWindow::GetPalette() const {
  static const TPalette p = {19, 19, 21, 24, 25, 19, 20, 19};
  return p;
}

std::string THistoryWindow::GetSelection() const {
  // Looks the text up by position, so the history must not change between the choice and this
  // call.
  return HistoryStr(viewer->historyId, viewer->focused);
}

void THistoryWindow::HandleEvent(TEvent& event) {
  // Tested before the base class sees the event: a click outside dismisses the list and is used
  // up.
  if (event.what == evMouseDown && !MouseInView(event.mouse.where)) {
    EndModal(cmCancel);
    ClearEvent(event);
    return;
  }
  TWindow::HandleEvent(event);
  // Turns an OK or Cancel command that is still unhandled into the result ExecView returns.
  if (event.what == evCommand &&
      (event.message.command == cmCancel || event.message.command == cmOK)) {
    EndModal(event.message.command);
    ClearEvent(event);
  }
}

}  // namespace tui
