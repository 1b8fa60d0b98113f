// Stream records of the controls and validators. Each Load reads what the
// matching Store wrote, base class first, and checks what a damaged file
// could make unsafe: sizes, counts, indices and values that later
// arithmetic relies on.

#include <algorithm>
#include <limits>

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/cluster.h"
#include "platform/tui/controls/history.h"
#include "platform/tui/controls/input_line.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/list_viewer.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/controls/scroller.h"
#include "platform/tui/controls/static_text.h"
#include "platform/tui/controls/validator.h"
#include "platform/tui/core/stream.h"

namespace tui {
namespace {

// Scroll values, list ranges and scroller limits stay this small, so that
// adding a step or a page to them never overflows an int.
constexpr std::int32_t kMaxScrollValue = TScrollBar::kMaxStoredValue;

bool InScrollRange(std::int32_t v) {
  return v >= -kMaxScrollValue && v <= kMaxScrollValue;
}

// Most items a cluster may hold (only the first 32 can be pressed).
constexpr std::size_t kMaxClusterItems = 256;
// Most items a list box may hold, each at least a length.
constexpr std::size_t kMaxListItems = 0xFFFF;

// Writes an int that must fit 32 bits; stBadData when it does not.
void WriteInt(TStream& s, long v) {
  if (!s.Check(v >= std::numeric_limits<std::int32_t>::min() &&
               v <= std::numeric_limits<std::int32_t>::max())) {
    return;
  }
  s.WriteI32(static_cast<std::int32_t>(v));
}

}  // namespace

// --- TButton ---

TButton::TButton(TStreamableInit)
    : TView(streamableInit), command(0), flags(bfNormal), amDefault_(false) {}

void TButton::Store(TStream& s) const {
  TView::Store(s);
  s.WriteString(title);
  s.WriteU16(command);
  s.WriteU16(flags);
}

// Whether the button is disabled follows the command set of the program
// that loads it, as when it is built.
void TButton::Load(TStream& s) {
  TView::Load(s);
  title = s.ReadString();
  command = s.ReadU16();
  flags = s.ReadU16();
  amDefault_ = (flags & bfDefault) != 0;
  down_ = false;
  SetState(sfDisabled, !CommandEnabled(command));
}

// --- TStaticText, TLabel ---

TStaticText::TStaticText(TStreamableInit) : TView(streamableInit) {}

void TStaticText::Store(TStream& s) const {
  TView::Store(s);
  s.WriteLongString(text);
}

void TStaticText::Load(TStream& s) {
  TView::Load(s);
  text = s.ReadLongString();
}

TLabel::TLabel(TStreamableInit) : TStaticText(streamableInit), link(nullptr) {}

void TLabel::Store(TStream& s) const {
  TStaticText::Store(s);
  s.WriteLink(*this, link);
}

void TLabel::Load(TStream& s) {
  TStaticText::Load(s);
  s.ReadLink(link);
}

// --- TInputLine ---

TInputLine::TInputLine(TStreamableInit) : TView(streamableInit), maxLen(0) {}

void TInputLine::Store(TStream& s) const {
  TView::Store(s);
  s.WriteI32(maxLen);
  s.WriteLongString(data);
  for (int v : {curPos, firstPos, selStart, selEnd}) s.WriteI32(v);
  s.Put(validator.get());
}

// The positions only place the cursor and the highlight; ones beyond the
// text are brought back to it.
void TInputLine::Load(TStream& s) {
  TView::Load(s);
  maxLen = s.ReadI32();
  s.Check(maxLen >= 0 && maxLen <= static_cast<int>(TStream::kMaxLongString));
  data = s.ReadLongString();
  const int len = static_cast<int>(data.size());
  for (int* v : {&curPos, &firstPos, &selStart, &selEnd}) *v = std::clamp(s.ReadI32(), 0, len);
  selEnd = std::max(selStart, selEnd);
  validator = s.Get<TValidator>();
}

// --- TCluster ---

TCluster::TCluster(TStreamableInit) : TView(streamableInit) {}

void TCluster::Store(TStream& s) const {
  TView::Store(s);
  s.WriteU32(value);
  s.WriteI32(sel);
  s.WriteU32(enableMask);
  s.WriteCount(strings.size());
  for (const std::string& item : strings) s.WriteString(item);
}

void TCluster::Load(TStream& s) {
  TView::Load(s);
  value = s.ReadU32();
  sel = s.ReadI32();
  enableMask = s.ReadU32();
  const std::size_t n = s.ReadCount(kMaxClusterItems, 1);
  strings.clear();
  for (std::size_t i = 0; i < n && s.ok(); ++i) strings.push_back(s.ReadString());
  s.Check(sel >= 0 && sel < std::max<int>(1, static_cast<int>(strings.size())));
}

// --- THistory, THistoryViewer, THistoryWindow ---

THistory::THistory(TStreamableInit) : TView(streamableInit), link(nullptr), historyId(0) {}

void THistory::Store(TStream& s) const {
  TView::Store(s);
  s.WriteLink(*this, link);
  s.WriteU8(historyId);
}

void THistory::Load(TStream& s) {
  TView::Load(s);
  s.ReadLink(link);
  historyId = s.ReadU8();
}

THistoryViewer::THistoryViewer(TStreamableInit) : TListViewer(streamableInit), historyId(0) {}

void THistoryViewer::Store(TStream& s) const {
  TListViewer::Store(s);
  s.WriteU8(historyId);
}

void THistoryViewer::Load(TStream& s) {
  TListViewer::Load(s);
  historyId = s.ReadU8();
}

THistoryWindow::THistoryWindow(TStreamableInit) : TWindow(streamableInit), viewer(nullptr) {}

void THistoryWindow::Store(TStream& s) const {
  TWindow::Store(s);
  s.WriteSubview(*this, viewer);
}

void THistoryWindow::Load(TStream& s) {
  TWindow::Load(s);
  viewer = s.ReadSubview<THistoryViewer>(*this);
  s.Check(viewer != nullptr);
}

// --- TListViewer, TListBox ---

TListViewer::TListViewer(TStreamableInit)
    : TView(streamableInit), numCols(1), hScrollBar(nullptr), vScrollBar(nullptr) {}

void TListViewer::Store(TStream& s) const {
  TView::Store(s);
  s.WriteI16Checked(numCols);
  s.WriteI32(topItem);
  s.WriteI32(focused);
  s.WriteI32(range);
  s.WriteLink(*this, hScrollBar);
  s.WriteLink(*this, vScrollBar);
}

void TListViewer::Load(TStream& s) {
  TView::Load(s);
  numCols = s.ReadI16();
  topItem = s.ReadI32();
  focused = s.ReadI32();
  range = s.ReadI32();
  s.ReadLink(hScrollBar);
  s.ReadLink(vScrollBar);
  const int last = std::max(0, range - 1);
  s.Check(numCols >= 1 && numCols <= TStream::kMaxCoordinate && range >= 0 &&
          range <= kMaxScrollValue && topItem >= 0 && topItem <= last && focused >= 0 &&
          focused <= last);
}

TListBox::TListBox(TStreamableInit) : TListViewer(streamableInit) {}

void TListBox::Store(TStream& s) const {
  TListViewer::Store(s);
  s.WriteCount(items_.size());
  for (const std::string& item : items_) s.WriteLongString(item);
}

void TListBox::Load(TStream& s) {
  TListViewer::Load(s);
  const std::size_t n = s.ReadCount(kMaxListItems, 4);
  items_.clear();
  for (std::size_t i = 0; i < n && s.ok(); ++i) items_.push_back(s.ReadLongString());
}

// --- TScrollBar, TScroller ---

TScrollBar::TScrollBar(TStreamableInit) : TView(streamableInit) {}

void TScrollBar::Store(TStream& s) const {
  TView::Store(s);
  // A bar beside a longer text than a record can describe is written as
  // far along as a record allows.
  const auto stored = [](int v) { return std::clamp(v, -kMaxScrollValue, kMaxScrollValue); };
  const int min = stored(minVal);
  const int max = std::max(min, stored(maxVal));
  for (int v : {std::clamp(value, min, max), min, max, stored(pgStep), stored(arStep)}) {
    s.WriteI32(v);
  }
}

void TScrollBar::Load(TStream& s) {
  TView::Load(s);
  for (int* v : {&value, &minVal, &maxVal, &pgStep, &arStep}) {
    *v = s.ReadI32();
    s.Check(InScrollRange(*v));
  }
  s.Check(minVal <= value && value <= maxVal);
}

TScroller::TScroller(TStreamableInit)
    : TView(streamableInit), hScrollBar(nullptr), vScrollBar(nullptr) {}

void TScroller::Store(TStream& s) const {
  TView::Store(s);
  for (int v : {delta.x, delta.y, limit.x, limit.y}) s.WriteI32(v);
  s.WriteLink(*this, hScrollBar);
  s.WriteLink(*this, vScrollBar);
}

void TScroller::Load(TStream& s) {
  TView::Load(s);
  for (int* v : {&delta.x, &delta.y, &limit.x, &limit.y}) *v = s.ReadI32();
  s.ReadLink(hScrollBar);
  s.ReadLink(vScrollBar);
  s.Check(limit.x >= 0 && limit.x <= kMaxScrollValue && limit.y >= 0 &&
          limit.y <= kMaxScrollValue && delta.x >= 0 && delta.x <= limit.x && delta.y >= 0 &&
          delta.y <= limit.y);
}

// --- Validators ---

void TValidator::Store(TStream& /*s*/) const {}

void TValidator::Load(TStream& /*s*/) {}

TFilterValidator::TFilterValidator(TStreamableInit) : TValidator(streamableInit) {}

void TFilterValidator::Store(TStream& s) const {
  TValidator::Store(s);
  s.WriteString(validChars);
}

void TFilterValidator::Load(TStream& s) {
  TValidator::Load(s);
  validChars = s.ReadString();
}

TRangeValidator::TRangeValidator(TStreamableInit)
    : TFilterValidator(streamableInit), min(0), max(0) {}

void TRangeValidator::Store(TStream& s) const {
  TFilterValidator::Store(s);
  WriteInt(s, min);
  WriteInt(s, max);
}

void TRangeValidator::Load(TStream& s) {
  TFilterValidator::Load(s);
  min = s.ReadI32();
  max = s.ReadI32();
  status = min > max ? vsSyntax : vsOk;
}

}  // namespace tui
