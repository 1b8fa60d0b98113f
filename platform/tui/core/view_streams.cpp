// Stream records of the core views. Each Load reads what the matching Store
// wrote, base class first; TStream checks every bound and turns its status
// bad on damage, after which the object is thrown away.

#include <limits>

#include "platform/tui/core/desktop.h"
#include "platform/tui/core/dialog.h"
#include "platform/tui/core/frame.h"
#include "platform/tui/core/group.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/core/view.h"
#include "platform/tui/core/window.h"

namespace tui {
namespace {

// The state flags worth restoring: the others describe where the focus and
// the running program are, which a loaded view gets from its new owner.
constexpr std::uint16_t kStoredState = static_cast<std::uint16_t>(
    ~(sfActive | sfSelected | sfFocused | sfDragging | sfModal | sfExposed));

// Most subviews a loaded group may have. Each stored one takes at least its
// id and a view record.
constexpr std::size_t kMaxSubviews = 4096;
constexpr std::size_t kMinViewRecord = 2 + 22;

std::int16_t ClampToI16(int v) {
  return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

// --- TView ---

TView::TView(TStreamableInit) {}

void TView::Store(TStream& s) const {
  s.WriteRect(GetBounds());
  // The cursor is shown only inside the view, so one far outside may be
  // clamped without changing anything.
  s.WriteI16(ClampToI16(cursor_.x));
  s.WriteI16(ClampToI16(cursor_.y));
  s.WriteU16(state_ & kStoredState);
  s.WriteU16(options);
  s.WriteU16(eventMask);
  s.WriteU8(growMode);
  s.WriteU8(dragMode);
  s.WriteU16(helpCtx);
}

void TView::Load(TStream& s) {
  const TRect bounds = s.ReadRect();
  cursor_.x = s.ReadI16();
  cursor_.y = s.ReadI16();
  state_ = s.ReadU16() & kStoredState;
  options = s.ReadU16();
  eventMask = s.ReadU16();
  growMode = s.ReadU8();
  dragMode = s.ReadU8();
  helpCtx = s.ReadU16();
  origin_ = bounds.a;
  size_ = bounds.size();
}

// --- TGroup ---

TGroup::TGroup(TStreamableInit) : TView(streamableInit) {}

void TGroup::Store(TStream& s) const {
  TView::Store(s);
  s.WriteCount(subviews_.size());
  {
    TStream::StoringGroup storing(s, *this);
    for (const auto& v : subviews_) s.Put(v.get());
  }
  s.WriteSubview(*this, current_);
}

// The subviews join the group directly, without Insert: a loaded view keeps
// its stored place (no centring), and no focus or command changes run before
// the whole group is there.
void TGroup::Load(TStream& s) {
  TView::Load(s);
  const std::size_t count = s.ReadCount(kMaxSubviews, kMinViewRecord);
  {
    TStream::LoadingGroup loading(s);
    for (std::size_t i = 0; i < count && s.ok(); ++i) {
      std::unique_ptr<TView> v = s.Get<TView>();
      if (!s.Check(v != nullptr)) break;  // an empty record is no subview
      v->owner_ = this;
      subviews_.push_back(std::move(v));
    }
    loading.Resolve(subviews_);
  }
  current_ = s.ReadSubview<TView>(*this);
  if (current_ != nullptr) current_->state_ |= sfSelected;
}

// --- TFrame, TWindow, TDialog ---

TFrame::TFrame(TStreamableInit) : TView(streamableInit) {}

TWindow::TWindow(TStreamableInit) : TGroup(streamableInit), number(wnNoNumber) {}

void TWindow::Store(TStream& s) const {
  TGroup::Store(s);
  s.WriteU8(flags);
  s.WriteRect(zoomRect);
  s.WriteI16Checked(number);
  s.WriteI16Checked(palette);
  s.WriteLongString(title);
  s.WriteSubview(*this, frame);
}

void TWindow::Load(TStream& s) {
  TGroup::Load(s);
  flags = s.ReadU8();
  zoomRect = s.ReadRect();
  number = s.ReadI16();
  palette = s.ReadI16();
  title = s.ReadLongString();
  frame = s.ReadSubview<TFrame>(*this);
}

TDialog::TDialog(TStreamableInit) : TWindow(streamableInit) {}

// --- TDesktop, TBackground ---

TBackground::TBackground(TStreamableInit) : TView(streamableInit), pattern(0) {}

void TBackground::Store(TStream& s) const {
  TView::Store(s);
  s.WriteU8(pattern);
}

void TBackground::Load(TStream& s) {
  TView::Load(s);
  pattern = s.ReadU8();
}

TDesktop::TDesktop(TStreamableInit) : TGroup(streamableInit) {}

void TDesktop::Store(TStream& s) const {
  TGroup::Store(s);
  s.WriteSubview(*this, background);
}

void TDesktop::Load(TStream& s) {
  TGroup::Load(s);
  background = s.ReadSubview<TBackground>(*this);
}

}  // namespace tui
