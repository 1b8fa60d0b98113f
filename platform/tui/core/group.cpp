/*
 * Keeps an owned list of subviews, stored back to front, and routes events, state changes and
 * modal runs through it. One subview at most is current; it gets the focus when the group has it.
 * HandleEvent picks the receivers by kind of event and DoHandleEvent filters each delivery.
 * Handlers can change the list at any point, so walks that call them use a snapshot and recheck
 * each entry, and code that holds a view across such calls looks it up again.
 */
#include "platform/tui/core/group.h"

#include <algorithm>

#include "platform/tui/core/run_state.h"

namespace tui {
namespace {

// A subview as it was when a walk over the list began.
struct Entry {
  TView* view;
  // Tells the view apart from a later one created at the same address.
  std::uint64_t serial;
};

// The subviews front to back: handlers may insert, remove or destroy views
// while the list is walked, so each entry is checked before it is used.
std::vector<Entry> FrontToBack(const std::vector<std::unique_ptr<TView>>& list) {
  std::vector<Entry> out;
  out.reserve(list.size());
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    out.push_back({it->get(), (*it)->serial()});
  return out;
}

bool CanSelect(const TView* v) {
  return (v->options & ofSelectable) && v->GetState(sfVisible) && !v->GetState(sfDisabled);
}

}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable | ofBuffered;
  // The group takes all kinds of event, as its subviews may want them; each subview's own mask is
  // applied in DoHandleEvent.
  eventMask = 0xFFFF;
}

TGroup::~TGroup() {
  current_ = nullptr;
  // Destroy front to back, each view while its owner is still whole.
  while (!subviews_.empty()) {
    std::unique_ptr<TView> v = std::move(subviews_.back());
    subviews_.pop_back();
    // The view is off the list and has no owner by the time its destructor runs, at the end of
    // this pass.
    v->owner_ = nullptr;
  }
}

int TGroup::IndexOf(const TView* view) const {
  for (std::size_t i = 0; i < subviews_.size(); ++i) {
    if (subviews_[i].get() == view) return static_cast<int>(i);
  }
  return -1;
}

void TGroup::InsertView(std::unique_ptr<TView> view, TView* target, bool on_top, bool center) {
  if (!view) return;
  TView* raw = view.get();
  raw->owner_ = this;
  if (center && (raw->options & ofCenterX)) raw->origin_.x = (size_.x - raw->size_.x) / 2;
  if (center && (raw->options & ofCenterY)) raw->origin_.y = (size_.y - raw->size_.y) / 2;
  if (on_top) {
    subviews_.push_back(std::move(view));
  } else {
    // Index 0 is the back, used when there is no target. Otherwise the view goes directly in front
    // of the target, or to the very front if the target is not in this group.
    int at = 0;
    if (target != nullptr) {
      int t = IndexOf(target);
      at = t < 0 ? static_cast<int>(subviews_.size()) : t + 1;
    }
    subviews_.insert(subviews_.begin() + at, std::move(view));
  }
  if (state() & sfActive) raw->SetState(sfActive, true);
  // Picks the frontmost selectable view, which need not be the new one when that was put further
  // back.
  if (CanSelect(raw)) ResetCurrent();
  RequestRepaint();
}

std::unique_ptr<TView> TGroup::Remove(TView* view) {
  int i = IndexOf(view);
  if (i < 0) return nullptr;
  bool was_current = current_ == view;
  // Deselected while still in the list, so its state handlers run with the owner in place.
  if (was_current) SetCurrent(nullptr);
  // SetCurrent may have run handlers that changed the list.
  i = IndexOf(view);
  if (i < 0) {
    if (was_current) ResetCurrent();
    return nullptr;
  }
  std::unique_ptr<TView> out = std::move(subviews_[static_cast<std::size_t>(i)]);
  subviews_.erase(subviews_.begin() + i);
  out->owner_ = nullptr;
  RunState().ViewLeft(out.get());
  if (out->state() & sfActive) out->SetState(sfActive, false);
  // Must follow the erase, or the removed view could be chosen again.
  if (was_current) ResetCurrent();
  RequestRepaint();
  return out;
}

void TGroup::Destroy(TView* view) {
  // Ownership passes to the run state instead of ending here, since the request may come from one
  // of the view's own handlers.
  RunState().DestroyLater(Remove(view));
}

void TGroup::SetCurrent(TView* view) {
  if (current_ == view) return;
  TView* old = current_;
  // The old view loses focus before selection and the new one gains them in the opposite order, so
  // neither is focused without being selected.
  if (old != nullptr) {
    if (state() & sfFocused) old->SetState(sfFocused, false);
    old->SetState(sfSelected, false);
  }
  current_ = view;
  if (view != nullptr) {
    view->SetState(sfSelected, true);
    if (state() & sfFocused) view->SetState(sfFocused, true);
  }
}

void TGroup::ResetCurrent() {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if (CanSelect(it->get())) {
      SetCurrent(it->get());
      return;
    }
  }
  SetCurrent(nullptr);
}

TView* TGroup::FindNext(bool forwards) const {
  int n = static_cast<int>(subviews_.size());
  if (n == 0) return nullptr;
  // With no current view the start lies just outside the list, so the first step lands on index 0
  // or n - 1. With n = 3 and the current view at 1, going forwards tries 2, then 0, and stops at
  // 1.
  int start = current_ != nullptr ? IndexOf(current_) : (forwards ? -1 : n);
  int i = start;
  for (int k = 0; k < n; ++k) {
    i = forwards ? (i + 1) % n : (i - 1 + n) % n;
    TView* v = subviews_[static_cast<std::size_t>(i)].get();
    if (v == current_) break;
    if (CanSelect(v)) return v;
  }
  return nullptr;
}

void TGroup::SelectNext(bool forwards) {
  if (TView* v = FindNext(forwards)) v->Select();
}

// True also when there is no other view to go to; false only when Focus refuses.
bool TGroup::FocusNext(bool forwards) {
  if (TView* v = FindNext(forwards)) return v->Focus();
  return true;
}

void TGroup::Draw() {}

void TGroup::ChangeBounds(const TRect& bounds) {
  // Taken before SetBounds, which replaces the old size.
  TPoint delta = bounds.size() - size();
  SetBounds(bounds);
  if (delta.x != 0 || delta.y != 0) {
    for (const Entry& e : FrontToBack(subviews_)) {
      if (!Holds(e.view, e.serial)) continue;
      TRect r;
      e.view->CalcBounds(r, delta);
      e.view->ChangeBounds(r);
    }
  }
  DrawView();
}

void TGroup::SetState(std::uint16_t flags, bool enable) {
  TView::SetState(flags, enable);
  // Active and dragging spread to the subviews, focus goes to the current one alone, and other
  // flags stay with the group.
  if (flags & (sfActive | sfDragging)) {
    for (const Entry& e : FrontToBack(subviews_)) {
      if (!Holds(e.view, e.serial)) continue;
      e.view->SetState(static_cast<std::uint16_t>(flags & (sfActive | sfDragging)), enable);
    }
  }
  if ((flags & sfFocused) && current_ != nullptr) current_->SetState(sfFocused, enable);
}

void TGroup::DoHandleEvent(TView* view, TEvent& event) {
  // A cleared event stops here, so the loops in HandleEvent can run on after a view has used it.
  if (view == nullptr || !Owns(view) || event.what == evNothing) return;
  // Broadcasts still reach disabled views.
  if (view->GetState(sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
  if (!(event.what & view->eventMask)) return;
  view->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evNothing) return;
  if (event.what & focusedEvents) {
    phase_ = Phase::kPreProcess;
    for (const Entry& e : FrontToBack(subviews_)) {
      if (Holds(e.view, e.serial) && (e.view->options & ofPreProcess)) DoHandleEvent(e.view, event);
    }
    phase_ = Phase::kFocused;
    // Read after the first pass, so a view made current there gets the event. A current view that
    // also has a pre- or post-process option sees an uncleared event again.
    DoHandleEvent(current_, event);
    phase_ = Phase::kPostProcess;
    for (const Entry& e : FrontToBack(subviews_)) {
      if (Holds(e.view, e.serial) && (e.view->options & ofPostProcess)) {
        DoHandleEvent(e.view, event);
      }
    }
    phase_ = Phase::kFocused;
  } else if (event.what & positionalEvents) {
    phase_ = Phase::kFocused;
    for (const Entry& e : FrontToBack(subviews_)) {
      if (!Holds(e.view, e.serial)) continue;
      if (e.view->GetState(sfVisible) && e.view->MouseInView(event.mouse.where)) {
        DoHandleEvent(e.view, event);
        // The frontmost view under the mouse ends the search even if it is disabled or masks the
        // event out; views behind it get nothing.
        break;
      }
    }
  } else {
    phase_ = Phase::kFocused;
    for (const Entry& e : FrontToBack(subviews_)) {
      if (Holds(e.view, e.serial)) DoHandleEvent(e.view, event);
    }
  }
}

std::uint16_t TGroup::Execute() {
  do {
    // Reset on each round, so that after Valid refuses, the run goes on until a new end command
    // arrives.
    endState_ = 0;
    do {
      TEvent e;
      GetEvent(e);
      if (e.what == evNothing && StopWaiting()) {
        endState_ = cmCancel;
        break;
      }
      TRunState::Busy busy;
      HandleEvent(e);
    } while (endState_ == 0);
    // A run that must end is not asked whether it may.
  } while (!StopWaiting() && !Valid(endState_));
  return endState_;
}

void TGroup::EndModal(std::uint16_t command) {
  if (state() & sfModal) {
    endState_ = command;
  } else {
    TView::EndModal(command);
  }
}

bool TGroup::Valid(std::uint16_t command) {
  // Moving the focus away concerns the current view alone, and only if it asks for validation.
  // Other commands go to the subviews front to back until one refuses.
  if (command == cmReleasedFocus) {
    if (current_ != nullptr && (current_->options & ofValidate)) return current_->Valid(command);
    return true;
  }
  for (const Entry& e : FrontToBack(subviews_)) {
    if (Holds(e.view, e.serial) && !e.view->Valid(command)) return false;
  }
  return true;
}

std::uint16_t TGroup::GetHelpCtx() const {
  std::uint16_t h = current_ != nullptr ? current_->GetHelpCtx() : hcNoContext;
  return h != hcNoContext ? h : TView::GetHelpCtx();
}

TWakeTime TGroup::WakeUpTime() const {
  TWakeTime earliest = TView::WakeUpTime();
  for (const auto& v : subviews_) earliest = std::min(earliest, v->WakeUpTime());
  return earliest;
}

void TGroup::GetData(TDataRecord& record) const {
  // Goes back to front, as SetData does, so the stacking order fixes the order of items in the
  // record.
  for (const auto& v : subviews_) v->GetData(record);
}

void TGroup::SetData(const TDataRecord& record, std::size_t& next) {
  for (const auto& v : subviews_) v->SetData(record, next);
}

std::uint16_t TGroup::ExecView(TView& view) {
  return RunModal(view, false);
}

std::uint16_t TGroup::RunModal(TView& view, bool popup) {
  TView* saved_current = current_;
  const std::uint64_t saved_serial = saved_current != nullptr ? saved_current->serial() : 0;
  view.SetState(sfModal, true);
  // A view from outside this group is run without being selected here.
  if (&view != this && Owns(&view)) view.Select();
  RunState().BeginRun(&view, popup);
  std::uint16_t result = cmCancel;
  {
    TRunState::Busy busy;
    result = view.Execute();
  }
  RunState().EndRun(&view);
  view.SetState(sfModal, false);
  // The command set is not put back as it was: what the run changed on
  // purpose (a window closed, an editor's commands) stays, and the modal
  // view's window commands go with its selection here.
  if (&view != this && saved_current != &view &&
      (saved_current == nullptr || Holds(saved_current, saved_serial))) {
    // Put back only if that view is still in the group; a saved null clears the selection.
    SetCurrent(saved_current);
  }
  return result;
}

std::uint16_t TGroup::ExecOwned(std::unique_ptr<TView>& view) {
  if (!view) return cmCancel;
  TView* raw = view.get();
  const std::uint64_t serial = raw->serial();
  // Saved before Insert, which can make the new view current. RunModal then finds that view as its
  // own saved one and restores nothing, so the earlier selection is put back at the end of this
  // method.
  TView* saved_current = current_;
  const std::uint64_t saved_serial = saved_current != nullptr ? saved_current->serial() : 0;
  Insert(std::move(view));
  std::uint16_t result = RunModal(*raw, true);
  // Gone when it was destroyed (or taken) during its run.
  if (Holds(raw, serial)) view = Remove(raw);
  if (Holds(saved_current, saved_serial) && CanSelect(saved_current)) SetCurrent(saved_current);
  return result;
}

}  // namespace tui
