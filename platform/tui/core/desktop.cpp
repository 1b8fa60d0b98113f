/*
 * Keeps windows in front of a patterned background and arranges them. Tile and Cascade collect the
 * tileable windows front to back, check the smallest resulting size against TWindow::minWinSize
 * and only then move them, so a request that does not fit changes nothing. The next and previous
 * commands rotate the windows, with the background as the rear limit.
 */
#include "platform/tui/core/desktop.h"

#include <cmath>

#include "platform/tui/core/window.h"

namespace tui {

std::uint8_t TDesktop::defaultBackground = 0xB0;

TBackground::TBackground(const TRect& bounds, std::uint8_t pattern_byte)
    : TView(bounds), pattern(pattern_byte) {
  growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, pattern, MapColor(1), size().x);
  WriteLine(0, 0, size().x, size().y, b);
}

const TPalette& TBackground::GetPalette() const {
  static const TPalette p = {1};
  return p;
}

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  // The group owns the background; the pointer kept here marks the rear of the stack for
  // HandleEvent.
  background = &Insert(std::make_unique<TBackground>(GetExtent(), defaultBackground));
}

namespace {

// The visible tileable windows, front to back.
std::vector<TView*> Tileable(const TGroup& g) {
  std::vector<TView*> out;
  const auto& list = g.subviews();
  // The last subview is the frontmost, hence the reverse walk.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    TView* v = it->get();
    if ((v->options & ofTileable) && v->GetState(sfVisible)) out.push_back(v);
  }
  return out;
}

}  // namespace

void TDesktop::Tile(const TRect& r) {
  std::vector<TView*> views = Tileable(*this);
  const int n = static_cast<int>(views.size());
  if (n == 0) return;
  // Five windows give ceil(2.24) = 3 columns, base 1 and extra 2, so columns of 1, 2 and 2
  // windows. cols never exceeds n, so base is at least 1 and no column is empty.
  int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  int base = n / cols;
  int extra = n % cols;  // the last `extra` columns hold one window more
  int most_rows = base + (extra > 0 ? 1 : 0);
  if (r.width() / cols < TWindow::minWinSize.x || r.height() / most_rows < TWindow::minWinSize.y) {
    TileError();
    return;
  }
  int k = 0;
  for (int c = 0; c < cols; ++c) {
    int rows = base + (c >= cols - extra ? 1 : 0);
    // Multiplying before dividing spreads the remainder without gaps: a width of 80 in 3 columns
    // has edges at 0, 26, 53 and 80.
    int x0 = r.a.x + c * r.width() / cols;
    int x1 = r.a.x + (c + 1) * r.width() / cols;
    for (int row = 0; row < rows && k < n; ++row, ++k) {
      int y0 = r.a.y + row * r.height() / rows;
      int y1 = r.a.y + (row + 1) * r.height() / rows;
      views[static_cast<std::size_t>(k)]->Locate(TRect(x0, y0, x1, y1));
    }
  }
}

void TDesktop::Cascade(const TRect& r) {
  std::vector<TView*> views = Tileable(*this);
  const int n = static_cast<int>(views.size());
  if (n == 0) return;
  if (r.width() - (n - 1) < TWindow::minWinSize.x || r.height() - (n - 1) < TWindow::minWinSize.y) {
    TileError();
    return;
  }
  for (int i = 0; i < n; ++i) {
    // The front window gets the largest offset, so the top and left edges of those behind stay in
    // view: three windows get 2, 1 and 0.
    int offset = n - 1 - i;
    views[static_cast<std::size_t>(i)]->Locate(TRect(r.a.x + offset, r.a.y + offset, r.b.x, r.b.y));
  }
}

void TDesktop::TileError() {}

void TDesktop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what != evCommand) return;
  std::uint16_t cmd = event.message.command;
  if (cmd != cmNext && cmd != cmPrev) return;
  // The windows that can take the focus, front to back.
  std::vector<TView*> windows;
  const auto& list = subviews();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    TView* v = it->get();
    if (v != background && (v->options & ofSelectable) && v->GetState(sfVisible) &&
        !v->GetState(sfDisabled)) {
      windows.push_back(v);
    }
  }
  if (windows.size() >= 2) {
    if (cmd == cmNext) {
      // The front window goes to the back; the one behind it comes forward.
      TView* front = windows.front();
      // The list is a snapshot, so reordering the subviews does not disturb it. If Focus fails,
      // the front window stays where it is.
      if (windows[1]->Focus()) front->PutInFrontOf(background);
    } else {
      windows.back()->Focus();
    }
  }
  // Cleared even when there are too few windows to switch.
  ClearEvent(event);
}

}  // namespace tui
