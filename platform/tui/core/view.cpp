/*
 * Gives a view its place, drawing, state and events within a tree of owners. Painting goes from a
 * view down to its subviews, and what a Draw writes reaches the cell buffer through PutCell, which
 * clips it to the target PaintTree has set. Places are relative to the owner, so screen positions
 * come from adding origins up the owner chain. A change of place or state draws nothing itself but
 * asks the shared run state for a repaint; that state also holds the enabled commands. MouseEvent
 * and DragView wait for events in loops of their own and use StopWaiting to know when to give up.
 */
#include "platform/tui/core/view.h"

#include <algorithm>
#include <climits>

#include "platform/tui/core/glyphs.h"
#include "platform/tui/core/group.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/run_state.h"

namespace tui {

std::uint8_t TView::shadowAttr = 0x08;
TPoint TView::shadowSize = {2, 1};

namespace {

// Where the view being drawn writes: set only while its Draw() runs.
struct DrawTarget {
  term::CellBuffer* buffer = nullptr;
  std::vector<const TView*>* writers = nullptr;  // one per cell, row by row
  const TView* view = nullptr;
  TPoint origin;  // screen position of the view's (0, 0)
  TRect clip;     // screen cells the view may write
};
// PaintTree saves and restores this around each Draw, so a Draw that paints another view gets its
// own target back afterwards.
DrawTarget g_target;

// Counts up for every view constructed, so a serial tells a view from a later one that reuses its
// address.
std::uint64_t g_next_serial = 1;

const TPalette& EmptyPalette() {
  static const TPalette empty;
  return empty;
}

// Puts one cell if (x, y) of the view being drawn is visible.
void PutCell(const TView* view, int x, int y, term::Cell cell) {
  // Drops writes made outside a Draw, and writes by a view other than the one being drawn.
  if (g_target.view != view || g_target.buffer == nullptr) return;
  TPoint p = g_target.origin + TPoint{x, y};
  if (!g_target.clip.Contains(p) || !g_target.buffer->Contains(p.x, p.y)) return;
  // The cell and its writer entry change together, so the last view to paint a cell counts as its
  // writer. Entries run row by row: (3, 2) in an 80-column buffer is entry 2 * 80 + 3 = 163.
  g_target.buffer->at(p.x, p.y) = cell;
  (*g_target.writers)[static_cast<std::size_t>(p.y * g_target.buffer->cols() + p.x)] = view;
}

// Keeps a proposed position and size inside the drag limits.
void MoveGrow(TView& view, TPoint p, TPoint s, const TRect& limits, TPoint min_size,
              TPoint max_size, std::uint8_t mode) {
  // std::clamp needs its upper bound to be no less than its lower one; the inner max ensures that
  // and lets the minimum win when the two conflict.
  s.x = std::clamp(s.x, min_size.x, std::max(min_size.x, max_size.x));
  s.y = std::clamp(s.y, min_size.y, std::max(min_size.y, max_size.y));
  // At least one column stays within the limits: with limits 0 to 80 and a width of 20, x may run
  // from -19 to 79. The mode flags below narrow this side by side.
  p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
  p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
  if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
  if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
  if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
  if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
  view.Locate(TRect(p, p + s));
}

}  // namespace

TPainter::TPainter(term::CellBuffer& buffer)
    : buffer_(buffer),
      writers_(static_cast<std::size_t>(buffer.cols()) * static_cast<std::size_t>(buffer.rows()),
               nullptr) {}

void TPainter::Paint(TView& view, const std::function<bool(const TView*)>& leave_out) {
  TRect clip(0, 0, buffer_.cols(), buffer_.rows());
  // Each owner cuts the clip down to its own extent, so a view painted on its own still cannot
  // spill outside its owners.
  for (const TView* v = view.owner_; v != nullptr; v = v->owner_) {
    TPoint o = v->MakeGlobal({0, 0});
    clip.Intersect(TRect(o, o + v->size_));
  }
  PaintTree(view, clip, leave_out);
}

// Draws the view and then its subviews back to front, then its shadow.
void TPainter::PaintTree(TView& view, const TRect& clip,
                         const std::function<bool(const TView*)>& leave_out) {
  // Leaving here also skips the subviews and the shadow of a hidden view.
  if (!view.GetState(sfVisible)) return;
  TPoint origin = view.MakeGlobal({0, 0});
  TRect bounds(origin, origin + view.size_);
  TRect visible = bounds;
  visible.Intersect(clip);
  if (!visible.Empty()) {
    DrawTarget saved = g_target;
    g_target = {&buffer_, &writers_, &view, origin, visible};
    view.Draw();
    g_target = saved;
    if (auto* group = dynamic_cast<TGroup*>(&view)) {
      // Copy first: a Draw() must not change the tree, but be safe if it does.
      std::vector<TView*> children;
      for (const auto& v : group->subviews()) children.push_back(v.get());
      for (TView* child : children) {
        // A subview that an earlier Draw removed is no longer found in the group, so its old
        // pointer is dropped before use. Leaving a subview out leaves out everything below it too.
        if (group->IndexOf(child) < 0 || (leave_out && leave_out(child))) continue;
        PaintTree(*child, visible, leave_out);
      }
    }
  }
  // Stands outside the test above because the shadow lies beyond the view's bounds and may show
  // even where the view itself is fully clipped.
  if (view.state_ & sfShadow) {
    const TPoint s = TView::shadowSize;
    // The right strip takes the corner, so the two do not overlap. With a shadowSize of {2, 1}, a
    // view from (10, 5) to (30, 15) gets columns 30 to 31 of rows 6 to 15, and columns 12 to 29 of
    // row 15.
    const TRect strips[2] = {
        TRect(bounds.b.x, bounds.a.y + s.y, bounds.b.x + s.x, bounds.b.y + s.y),
        TRect(bounds.a.x + s.x, bounds.b.y, bounds.b.x, bounds.b.y + s.y),
    };
    for (TRect r : strips) {
      r.Intersect(clip);
      for (int y = r.a.y; y < r.b.y; ++y) {
        for (int x = r.a.x; x < r.b.x; ++x) {
          if (!buffer_.Contains(x, y)) continue;
          // The character beneath stays readable since just its attribute changes, and the cell
          // then belongs to no view.
          buffer_.at(x, y).attr = TView::shadowAttr;
          writers_[static_cast<std::size_t>(y * buffer_.cols() + x)] = nullptr;
        }
      }
    }
  }
}

void RequestRepaint() {
  RunState().RequestRepaint();
}

TView::TView(const TRect& bounds) : serial_(g_next_serial++) {
  SetBounds(bounds);
}

TView::~TView() = default;

// Takes the rectangle as given; Locate and CalcBounds are the ones that apply the size limits.
void TView::SetBounds(const TRect& bounds) {
  origin_ = bounds.a;
  size_ = bounds.size();
  RequestRepaint();
}

void TView::ChangeBounds(const TRect& bounds) {
  SetBounds(bounds);
  DrawView();
}

// Works out the bounds for an owner whose size has changed by delta. The owner must already have
// its new size, because the old one is computed as the new size less delta.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
  bounds = GetBounds();
  if (owner_ == nullptr) return;
  const TPoint now = owner_->size_;
  // Bounds that differ from the last result mean the view was placed some other way since, so the
  // present place becomes the new starting point.
  if (!layout_.valid || layout_.given != bounds) {
    layout_ = {bounds, now - delta, bounds, true};
  }
  // Every resize starts again from the remembered place and owner size, so
  // neither rounding nor the size limits pile up over several resizes.
  const TRect& wanted = layout_.wanted;
  const TPoint before = layout_.ownerSize;
  bounds = wanted;
  auto grow = [this](int& i, int s, int old) {
    if (growMode & gfGrowRel) {
      // Scales the edge with the owner, rounded to nearest: edge 10 in an owner going from 80 to
      // 100 columns becomes (1000 + 40) / 80 = 13. Without gfGrowRel it would shift by the full
      // 20, to 30.
      if (old != 0) i = (i * s + (old >> 1)) / old;
    } else {
      i += s - old;
    }
  };
  if (growMode & gfGrowLoX) grow(bounds.a.x, now.x, before.x);
  if (growMode & gfGrowHiX) grow(bounds.b.x, now.x, before.x);
  if (growMode & gfGrowLoY) grow(bounds.a.y, now.y, before.y);
  if (growMode & gfGrowHiY) grow(bounds.b.y, now.y, before.y);
  TPoint min_size, max_size;
  SizeLimits(min_size, max_size);
  const int w = std::clamp(bounds.width(), min_size.x, std::max(min_size.x, max_size.x));
  const int h = std::clamp(bounds.height(), min_size.y, std::max(min_size.y, max_size.y));
  // One axis: centred again when it was centred, and kept inside the owner
  // when it was inside.
  auto place = [](int a, int size, bool centred, int wanted_a, int wanted_b, int old, int room) {
    // The view counts as centred only if its remembered place was: width 20 at 30 in 80 columns
    // qualifies, and in 100 columns it goes to 40.
    if (centred && wanted_a == (old - (wanted_b - wanted_a)) / 2) return (room - size) / 2;
    // Width 20 at 60 in 80 columns moves to 50 when the owner shrinks to 70. A view larger than
    // the room starts at 0.
    if (wanted_a >= 0 && wanted_b <= old) return std::clamp(a, 0, std::max(0, room - size));
    return a;
  };
  const int x = place(bounds.a.x, w, options & ofCenterX, wanted.a.x, wanted.b.x, before.x, now.x);
  const int y = place(bounds.a.y, h, options & ofCenterY, wanted.a.y, wanted.b.y, before.y, now.y);
  bounds = TRect(x, y, x + w, y + h);
  // Lets the next call see that the view has not been moved in between and start from the same
  // remembered place.
  layout_.given = bounds;
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
  min = {0, 0};
  if (owner_ != nullptr) {
    max = owner_->size_;
  } else {
    max = {INT_MAX, INT_MAX};
  }
}

void TView::Locate(TRect bounds) {
  TPoint min_size, max_size;
  SizeLimits(min_size, max_size);
  // Only the far corner is adjusted, so the requested top-left corner holds even when the size is
  // clamped.
  bounds.b.x =
      bounds.a.x + std::clamp(bounds.width(), min_size.x, std::max(min_size.x, max_size.x));
  bounds.b.y =
      bounds.a.y + std::clamp(bounds.height(), min_size.y, std::max(min_size.y, max_size.y));
  if (bounds != GetBounds()) ChangeBounds(bounds);
}

void TView::MoveTo(int x, int y) {
  Locate(TRect(x, y, x + size_.x, y + size_.y));
}

void TView::GrowTo(int x, int y) {
  Locate(TRect(origin_.x, origin_.y, origin_.x + x, origin_.y + y));
}

// The view's own origin is included: (3, 2) in a view at (10, 5), whose owner sits at (20, 4) on
// the screen, gives (33, 11).
TPoint TView::MakeGlobal(TPoint local) const {
  for (const TView* v = this; v != nullptr; v = v->owner_) local += v->origin_;
  return local;
}

TPoint TView::MakeLocal(TPoint global) const {
  return global - MakeGlobal({0, 0});
}

bool TView::MouseInView(TPoint global) const {
  return GetExtent().Contains(MakeLocal(global));
}

// --- Drawing ---

void TView::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', MapColor(1), size_.x);
  WriteLine(0, 0, size_.x, size_.y, b);
}

void TView::DrawView() {
  RequestRepaint();
}

const TPalette& TView::GetPalette() const {
  return EmptyPalette();
}

// Looks the colour up in the view's palette, then uses the result as the index into the owner's,
// and so on to the top; empty palettes are passed over. If entry 1 here holds 6 and entry 6 of the
// owner holds 30, colour 1 ends as attribute 30. An index of 0 or past a palette's end gives
// kErrorAttr.
std::uint8_t TView::MapColor(std::uint8_t color) const {
  if (color == 0) return kErrorAttr;
  int c = color;
  for (const TView* v = this; v != nullptr; v = v->owner_) {
    const TPalette& p = v->GetPalette();
    if (p.empty()) continue;
    if (c > p.size()) return kErrorAttr;
    c = p[c];
    if (c == 0) return kErrorAttr;
  }
  return static_cast<std::uint8_t>(c);
}

TAttrPair TView::GetColor(std::uint8_t normal, std::uint8_t highlight) const {
  return {MapColor(normal), MapColor(highlight)};
}

void TView::WriteChar(int x, int y, std::uint8_t ch, std::uint8_t color, int count) {
  term::Cell cell{Glyph(ch), MapColor(color)};
  for (int i = 0; i < count; ++i) PutCell(this, x + i, y, cell);
}

void TView::WriteStr(int x, int y, std::string_view str, std::uint8_t color) {
  std::uint8_t attr = MapColor(color);
  for (std::size_t i = 0; i < str.size(); ++i) {
    PutCell(this, x + static_cast<int>(i), y, {Glyph(static_cast<std::uint8_t>(str[i])), attr});
  }
}

// Repeats the one buffer line over h rows. Its cells already carry attributes, so no colour is
// mapped here, and a w beyond the buffer's width is cut.
void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
  int n = std::min(w, buffer.width());
  for (int row = 0; row < h; ++row) {
    for (int i = 0; i < n; ++i) PutCell(this, x + i, y + row, buffer.at(i));
  }
}

// The view keeps its screen position and its owners' clipping; it is not shifted to the buffer's
// corner.
void TView::DrawInto(term::CellBuffer& buffer) {
  TPainter(buffer).Paint(*this);
}

// The program places the terminal cursor anew before every frame, so moving
// it needs no repaint.
void TView::SetCursor(int x, int y) {
  cursor_ = {x, y};
}

// --- State ---

void TView::SetState(std::uint16_t flags, bool enable) {
  std::uint16_t old = state_;
  if (enable) {
    state_ |= flags;
  } else {
    state_ &= static_cast<std::uint16_t>(~flags);
  }
  // Setting flags that are already set must stop here, or the owner would get the focus broadcast
  // again.
  if (state_ == old) return;
  RequestRepaint();
  if (owner_ == nullptr) return;
  if (flags & sfVisible) {
    // Hiding the current view makes the owner choose again; showing one does so only when the
    // owner has no current view, so it does not take over from another.
    if (!enable && owner_->current() == this) {
      owner_->ResetCurrent();
    } else if (enable && owner_->current() == nullptr && (options & ofSelectable)) {
      owner_->ResetCurrent();
    }
  }
  if (flags & sfFocused) {
    Message(owner_, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
  }
}

void TView::Show() {
  if (!(state_ & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (state_ & sfVisible) SetState(sfVisible, false);
}

// Does not ask the current view whether it may be left; Focus does that first.
void TView::Select() {
  if (!(options & ofSelectable)) return;
  if (options & ofTopSelect) MakeFirst();
  if (owner_ != nullptr) owner_->SetCurrent(this);
}

// Focuses the owners from the top down, then lets the current sibling refuse through Valid when it
// has ofValidate. False means this view was not selected; true is also returned for a view that is
// not selectable, where Select does nothing.
bool TView::Focus() {
  if (state_ & (sfSelected | sfModal)) return true;
  if (owner_ == nullptr) return true;
  if (!owner_->Focus()) return false;
  TView* cur = owner_->current();
  if (cur != nullptr && (cur->options & ofValidate) && !cur->Valid(cmReleasedFocus)) return false;
  Select();
  return true;
}

// Checks the visible flags up the owner chain, not whether other views cover this one or clipping
// hides it.
bool TView::Exposed() const {
  for (const TView* v = this; v != nullptr; v = v->owner_) {
    if (!(v->state_ & sfVisible)) return false;
  }
  return true;
}

// --- Events ---

void TView::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && !(state_ & (sfSelected | sfDisabled)) &&
      (options & ofSelectable)) {
    // The click that selects a view is used up by that, unless the view has ofFirstClick and Focus
    // succeeded, in which case it stays for further handling.
    if (!Focus() || !(options & ofFirstClick)) ClearEvent(event);
  }
}

void TView::GetEvent(TEvent& event) {
  if (owner_ != nullptr) {
    owner_->GetEvent(event);
  } else {
    event = TEvent{};
  }
}

void TView::PutEvent(const TEvent& event) {
  if (owner_ != nullptr) owner_->PutEvent(event);
}

// Leaves this view in infoPtr, which is how Message learns who handled the event.
void TView::ClearEvent(TEvent& event) {
  event.what = evNothing;
  event.message.infoPtr = this;
}

namespace {
// A count rather than a flag, so that an inner loop ending does not hide an outer one still
// running.
int g_following_mouse = 0;  // MouseEvent loops running, innermost included
}  // namespace

bool TView::FollowingMouse() {
  return g_following_mouse > 0;
}

// Waits for the next event in mask and returns true, or false once the button is released, so
// callers can write "while (MouseEvent(...))". Other events read meanwhile are dropped, apart from
// the interruptions put back below.
bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
  struct Following {
    Following() { ++g_following_mouse; }
    ~Following() { --g_following_mouse; }
    Following(const Following&) = delete;
    Following& operator=(const Following&) = delete;
  } following;
  TPoint last = event.mouse.where;
  for (;;) {
    GetEvent(event);
    if (event.what & (mask | evMouseUp)) break;
    // A key, a paste or a command (a status-line key) while the button is
    // held ends the following, as a release would (a terminal may lose the
    // release), and is handled next; so does the end of the run.
    const bool interrupted = (event.what & (evKeyDown | evPaste | evCommand)) != 0;
    if (interrupted) PutEvent(event);
    if (interrupted || (event.what == evNothing && StopWaiting())) {
      // The substitute release carries the last known position, so callers can treat it like a
      // real one.
      event.what = evMouseUp;
      event.mouse.where = last;
      event.mouse.buttons = 0;
      break;
    }
    if (event.what & evMouse) last = event.mouse.where;
  }
  return event.what != evMouseUp;
}

std::uint16_t TView::Execute() {
  return cmCancel;
}

void TView::EndModal(std::uint16_t command) {
  TView* top = TopView();
  // Passes the command to the nearest modal view. When that is this view itself, nothing happens,
  // since calling it again would recurse without end.
  if (top != nullptr && top != this) top->EndModal(command);
}

bool TView::Valid(std::uint16_t /*command*/) {
  return true;
}

std::uint16_t TView::GetHelpCtx() const {
  return helpCtx;
}

TWakeTime TView::WakeUpTime() const {
  return kNoWakeUp;
}

void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint min_size,
                     TPoint max_size) {
  SetState(sfDragging, true);
  auto local = [this](TPoint global) {
    return owner_ != nullptr ? owner_->MakeLocal(global) : global;
  };
  if (event.what == evMouseDown) {
    // Moving wins when the mode allows both moving and growing.
    if (mode & dmDragMove) {
      // Keeps the grabbed point under the mouse: a view at (10, 5) grabbed at (14, 5) has offset
      // (-4, 0), so a mouse at (20, 8) puts it at (16, 8).
      TPoint offset = origin_ - local(event.mouse.where);
      while (MouseEvent(event, evMouseMove)) {
        MoveGrow(*this, local(event.mouse.where) + offset, size_, limits, min_size, max_size, mode);
      }
    } else if (mode & dmDragGrow) {
      TPoint offset = size_ - local(event.mouse.where);
      while (MouseEvent(event, evMouseMove)) {
        MoveGrow(*this, origin_, local(event.mouse.where) + offset, limits, min_size, max_size,
                 mode);
      }
    }
  } else {
    const TRect saved = GetBounds();
    for (;;) {
      GetEvent(event);
      if (event.what == evNothing && StopWaiting()) {
        // An interrupted drag is undone as with Esc, unless the view has meanwhile been detached.
        if (!Detached()) Locate(saved);
        break;
      }
      if (event.what != evKeyDown) continue;
      TPoint p = origin_;
      TPoint s = size_;
      // Shift turns the arrow keys from moving to resizing, provided the mode allows growing.
      bool grow = (event.keyDown.modifiers & kbShift) && (mode & dmDragGrow);
      bool move = mode & dmDragMove;
      bool done = false;
      switch (event.keyDown.keyCode) {
        case kbLeft:
          grow ? --s.x : --p.x;
          break;
        case kbRight:
          grow ? ++s.x : ++p.x;
          break;
        case kbUp:
          grow ? --s.y : --p.y;
          break;
        case kbDown:
          grow ? ++s.y : ++p.y;
          break;
        case kbCtrlLeft:
          p.x -= 8;
          break;
        case kbCtrlRight:
          p.x += 8;
          break;
        case kbHome:
          p.x = limits.a.x;
          break;
        case kbEnd:
          p.x = limits.b.x - s.x;
          break;
        case kbPgUp:
          p.y = limits.a.y;
          break;
        case kbPgDn:
          p.y = limits.b.y - s.y;
          break;
        case kbEnter:
          done = true;
          break;
        case kbEsc:
          Locate(saved);
          done = true;
          break;
        default:
          break;
      }
      if (done) break;
      // Without dmDragMove the position changes made by the keys above are discarded, leaving only
      // resizing.
      if (!move) p = origin_;
      MoveGrow(*this, p, s, limits, min_size, max_size, mode);
    }
  }
  SetState(sfDragging, false);
}

void TView::GetData(TDataRecord& /*record*/) const {}

// Leaves next where it is, since a plain view takes no data from the record.
void TView::SetData(const TDataRecord& /*record*/, std::size_t& /*next*/) {}

// --- Commands ---

bool TView::CommandEnabled(std::uint16_t command) {
  return RunState().commands().Has(command);
}

// Like the three methods after it, changes a copy and hands the whole set to SetCommands.
void TView::EnableCommand(std::uint16_t command) {
  TCommandSet next = RunState().commands();
  next.EnableCmd(command);
  SetCommands(next);
}

void TView::DisableCommand(std::uint16_t command) {
  TCommandSet next = RunState().commands();
  next.DisableCmd(command);
  SetCommands(next);
}

void TView::EnableCommands(const TCommandSet& commands) {
  TCommandSet next = RunState().commands();
  next.EnableCmd(commands);
  SetCommands(next);
}

void TView::DisableCommands(const TCommandSet& commands) {
  TCommandSet next = RunState().commands();
  next.DisableCmd(commands);
  SetCommands(next);
}

TCommandSet TView::GetCommands() {
  return RunState().commands();
}

void TView::SetCommands(const TCommandSet& commands) {
  RunState().SetCommands(commands);
}

bool TView::CommandSetChanged() {
  return RunState().commandsChanged();
}

void TView::ClearCommandSetChanged() {
  RunState().ClearCommandsChanged();
}

// --- Tree ---

TView* TView::TopView() {
  TView* v = this;
  while (v != nullptr && !(v->state_ & sfModal)) v = v->owner_;
  return v;
}

TView* TView::NextView() const {
  if (owner_ == nullptr) return nullptr;
  int i = owner_->IndexOf(this);
  // Index 0 is the backmost view, so the next one lies just behind this one. The test covers both
  // the backmost view and a view not found.
  return i > 0 ? owner_->subviews()[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

TView* TView::PrevView() const {
  if (owner_ == nullptr) return nullptr;
  int i = owner_->IndexOf(this);
  const auto& list = owner_->subviews();
  // A view not found must be ruled out first, because -1 + 1 would pick the backmost view.
  return i >= 0 && i + 1 < static_cast<int>(list.size())
             ? list[static_cast<std::size_t>(i + 1)].get()
             : nullptr;
}

void TView::MakeFirst() {
  if (owner_ != nullptr) PutInFrontOf(owner_->First());
}

void TView::PutInFrontOf(TView* target) {
  if (owner_ == nullptr || target == this) return;
  auto& list = owner_->subviews_;
  int from = owner_->IndexOf(this);
  if (from < 0) return;
  // Ownership is taken out before the slot is erased; erasing it while it still held the view
  // would destroy the view.
  std::unique_ptr<TView> self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  // A null target means the very back.
  int to = 0;
  if (target != nullptr) {
    // Looked up after the removal, which shifts later indexes. With A, B, C from the back, moving
    // A in front of B finds B at 0 and inserts at 1, giving B, A, C. A target from elsewhere puts
    // the view at the very front.
    int t = owner_->IndexOf(target);
    to = t < 0 ? static_cast<int>(list.size()) : t + 1;
  }
  list.insert(list.begin() + to, std::move(self));
  RequestRepaint();
}

bool TView::Detached() const {
  return RunState().Detached(this);
}

bool TView::StopWaiting() const {
  const TRunState& run = RunState();
  return run.stopRequested() || run.RunEnded() || run.Detached(this);
}

// Returns the view that handled the event, or null if it was left alone. Handlers must finish with
// ClearEvent: if one only set what to evNothing, the caller's info would come back here as a view.
TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* info) {
  if (receiver == nullptr) return nullptr;
  TEvent e;
  e.what = what;
  e.message.command = command;
  e.message.infoPtr = info;
  receiver->HandleEvent(e);
  return e.what == evNothing ? static_cast<TView*>(e.message.infoPtr) : nullptr;
}

}  // namespace tui
