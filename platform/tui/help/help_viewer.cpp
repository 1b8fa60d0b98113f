/*
 * Shows a wrapped help topic and turns keys, clicks and the help command into moves between
 * references and topics. browser_ supplies the lines, the selection and the history, while the
 * scroller's delta and limit say which part is visible. Opening a topic ends in ShowTopic, which
 * sets the limits, scrolls to an anchor and draws. relayout_ marks scrolling done by the viewer
 * itself, so that ScrollDraw does not take it for the user's and overwrite topAnchor_.
 */
#include "platform/tui/help/help_viewer.h"

#include <algorithm>

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/stream.h"

namespace tui {

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
                         const THelpFile* file, std::uint16_t context)
    : TScroller(bounds, h_scroll_bar, v_scroll_bar), browser_(file, context) {
  // The text must be laid out before UpdateLimits, which takes its numbers from the finished
  // lines.
  browser_.Layout(TextWidth());
  UpdateLimits();
}

const TPalette& THelpViewer::GetPalette() const {
  static const TPalette p = {6, 7, 8};
  return p;
}

// A view 40 columns wide leaves 38 for text; the minimum of 1 keeps the width usable in a very
// narrow view.
int THelpViewer::TextWidth() const {
  return std::max(1, size().x - 2 * kMargin);
}

void THelpViewer::UpdateLimits() {
  // The margins count as part of the width: a longest line of 50 gives a limit of 52.
  SetLimit(browser_.LongestLine() + 2 * kMargin, static_cast<int>(browser_.lines().size()));
  // Only preformatted lines can be wider than the window: the bar shows
  // when one is.
  if (hScrollBar != nullptr) hScrollBar->SetState(sfVisible, limit.x > size().x);
}

// Does not wrap anything itself: the browser's lines must already belong to the topic to be shown.
void THelpViewer::ShowTopic(int anchor) {
  relayout_ = true;
  UpdateLimits();
  ScrollTo(0, browser_.LineOf(anchor));
  relayout_ = false;
  // The anchor asked for is kept even if the scroller stopped at another line; anchoredTop_
  // records the line actually reached, so a later ScrollDraw there changes nothing.
  topAnchor_ = anchor;
  anchoredTop_ = delta.y;
  DrawView();
}

void THelpViewer::ScrollDraw() {
  // Sideways scrolling leaves delta.y as it was, so the anchor is taken anew only after a vertical
  // move.
  if (!relayout_ && delta.y != anchoredTop_) {
    topAnchor_ = browser_.AnchorOf(delta.y);
    anchoredTop_ = delta.y;
  }
  DrawView();
}

void THelpViewer::SetFile(const THelpFile* file) {
  browser_.SetFile(file);
  browser_.Layout(TextWidth());
  // A selection and an anchor read by Load are applied here, after Layout, because LineOf needs
  // lines to look in.
  browser_.Select(restoreSelected_);
  ShowTopic(topAnchor_);
}

void THelpViewer::ChangeBounds(const TRect& bounds) {
  // Taken before the base call changes the size; a change of height alone then skips the wrapping.
  const int width = TextWidth();
  TView::ChangeBounds(bounds);
  relayout_ = true;
  if (TextWidth() != width) browser_.Layout(TextWidth());
  UpdateLimits();
  ScrollTo(delta.x, browser_.LineOf(topAnchor_));
  relayout_ = false;
  anchoredTop_ = delta.y;
}

void THelpViewer::Draw() {
  const std::uint8_t normal = MapColor(1);
  const std::uint8_t reference = MapColor(2);
  const std::uint8_t selected = MapColor(3);
  const std::vector<THelpLine>& lines = browser_.lines();
  const int width = size().x;
  for (int y = 0; y < size().y; ++y) {
    TDrawBuffer b(width);
    b.MoveChar(0, ' ', normal, width);
    const int index = delta.y + y;
    if (index < static_cast<int>(lines.size())) {
      const THelpLine& line = lines[static_cast<std::size_t>(index)];
      // With delta.x 0, text column 0 lands on screen column 1. With delta.x 5 the shift is -4, so
      // drawing starts at text column 4 on screen column 0.
      const int shift = kMargin - delta.x;  // screen column of text column 0
      const int first = std::max(0, -shift);
      const int last = std::min(static_cast<int>(line.text.size()), width - shift);
      for (int c = first; c < last; ++c) {
        b.PutChar(c + shift, static_cast<std::uint8_t>(line.text[static_cast<std::size_t>(c)]));
      }
      for (const THelpSpan& span : line.spans) {
        // A reference broken over several lines has one span on each, all with the same number, so
        // its parts change colour together.
        const std::uint8_t attr = span.ref == browser_.selected() ? selected : reference;
        for (int c = std::max(span.column, first); c < std::min(span.column + span.length, last);
             ++c) {
          b.PutAttribute(c + shift, attr);
        }
      }
    }
    WriteLine(0, y, width, 1, b);
  }
}

void THelpViewer::Reveal(int ref) {
  if (ref < 0) return;
  const THelpRefExtent e = browser_.Extent(ref);
  TPoint d = delta;
  const int height = std::max(1, size().y);
  if (e.firstLine < d.y) {
    d.y = e.firstLine;
  } else if (e.lastLine >= d.y + height) {
    d.y = std::min(e.firstLine, e.lastLine - height + 1);
  }
  // Columns as the scroller counts them, margin included.
  const int left = e.firstColumn + kMargin;
  const int right = e.endColumn + kMargin;
  if (left < d.x + kMargin) {
    d.x = left - kMargin;
  } else if (right > d.x + size().x - kMargin) {
    // The same choice for columns: in a view 40 wide, firstColumn 50 and endColumn 60 give the
    // smaller of 50 and 22, so the view moves to 22.
    d.x = std::min(left - kMargin, right - size().x + kMargin);
  }
  ScrollTo(d.x, d.y);
}

void THelpViewer::SelectNext(bool forwards) {
  browser_.SelectNext(forwards, delta.y, size().y);
  // With nothing selected the number is -1 and Reveal leaves the position alone.
  Reveal(browser_.selected());
  DrawView();
}

bool THelpViewer::FollowSelected() {
  // Passes on the anchor of the topic being left; GoBack shows the anchor it gets from Back. The
  // new topic starts at its top.
  if (!browser_.Follow(topAnchor_)) return false;
  ShowTopic(0);
  return true;
}

bool THelpViewer::GoBack() {
  THelpPlace place;
  if (!browser_.Back(place)) return false;
  ShowTopic(place.anchor);
  return true;
}

void THelpViewer::ShowContents() {
  if (browser_.file() == nullptr) return;
  const std::uint16_t contents = browser_.file()->ContentsContext();
  // When the contents are already shown, this clears the selection and returns to the top without
  // calling Go.
  if (browser_.context() == contents) {
    browser_.Select(-1);
    ShowTopic(0);
    return;
  }
  browser_.Go(contents, topAnchor_);
  ShowTopic(0);
}

int THelpViewer::RefUnder(TPoint global) const {
  if (!MouseInView(global)) return -1;
  const TPoint p = MakeLocal(global);
  // Reverses the shift used in Draw: with delta.x 3, view column 5 is text column 7.
  return browser_.RefAt(delta.y + p.y, p.x - kMargin + delta.x);
}

void THelpViewer::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown) {
    // A click is a press and a release on the same reference; the second
    // press of a double click must not follow a reference of the topic the
    // first one opened.
    const int ref = event.mouse.doubleClick ? -1 : RefUnder(event.mouse.where);
    if (ref >= 0) {
      browser_.Select(ref);
      DrawView();
      // Movement is passed over until the event that ends the loop; a release elsewhere keeps the
      // selection but follows nothing.
      while (MouseEvent(event, evMouseMove)) {
      }
      if (event.what == evMouseUp && RefUnder(event.mouse.where) == ref) FollowSelected();
    }
    ClearEvent(event);
    return;
  }
  if (event.what == evCommand && event.message.command == cmHelp) {
    ShowContents();
    ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown && GetState(sfFocused)) {
    switch (event.keyDown.keyCode) {
      case kbTab:
        SelectNext(true);
        break;
      case kbShiftTab:
        SelectNext(false);
        break;
      case kbEnter:
        FollowSelected();
        break;
      case kbAltF1:
        GoBack();
        break;
      case kbF1:
      case kbShiftF1:
        ShowContents();
        break;
      default:
        // Returns without clearing the event, which leaves it to the scroller whether the key
        // counts as handled.
        TScroller::HandleEvent(event);
        return;
    }
    ClearEvent(event);
    return;
  }
  TScroller::HandleEvent(event);
}

// --- Streams ---

namespace {

// Bounds of what a stored viewer may hold: positions in text of any size a
// help file can have, reference numbers a topic can have.
constexpr std::int32_t kMaxAnchor = 1 << 24;
constexpr std::int32_t kMaxRef = 0xFFFF;

bool GoodSelection(std::int32_t ref) {
  return ref >= -1 && ref <= kMaxRef;
}
bool GoodAnchor(std::int32_t anchor) {
  return anchor >= 0 && anchor <= kMaxAnchor;
}

}  // namespace

THelpViewer::THelpViewer(TStreamableInit) : TScroller(streamableInit) {}

void THelpViewer::Store(TStream& s) const {
  TScroller::Store(s);
  const bool shown = browser_.file() != nullptr;
  s.WriteU16(browser_.context());
  // A loaded viewer that has no file yet writes back the selection it read, so storing it again
  // does not lose it.
  s.WriteI32(shown ? browser_.selected() : restoreSelected_);
  s.WriteI32(topAnchor_);
  const std::vector<THelpPlace>& history = browser_.history();
  s.WriteCount(history.size());
  for (const THelpPlace& place : history) {
    s.WriteU16(place.context);
    s.WriteI32(place.selected);
    s.WriteI32(place.anchor);
  }
}

void THelpViewer::Load(TStream& s) {
  TScroller::Load(s);
  const std::uint16_t context = s.ReadU16();
  restoreSelected_ = s.ReadI32();
  topAnchor_ = s.ReadI32();
  // Makes the loaded top line count as already anchored, so a redraw at that line keeps the stored
  // topAnchor_.
  anchoredTop_ = delta.y;
  s.Check(GoodSelection(restoreSelected_) && GoodAnchor(topAnchor_));
  // 10 is the stored size of one place: a u16 and two i32.
  const std::size_t count = s.ReadCount(THelpBrowser::kMaxHistory, 10);
  std::vector<THelpPlace> history;
  for (std::size_t i = 0; i < count && s.ok(); ++i) {
    THelpPlace place;
    place.context = s.ReadU16();
    place.selected = s.ReadI32();
    place.anchor = s.ReadI32();
    s.Check(GoodSelection(place.selected) && GoodAnchor(place.anchor));
    history.push_back(place);
  }
  // Replaces the whole browser, so the history has to be set afterwards. There is no file until
  // SetFile.
  browser_ = THelpBrowser(nullptr, context);
  browser_.SetHistory(std::move(history));
}

}  // namespace tui
