#include "platform/tui/core/group.h"

#include "platform/tui/core/program.h"

namespace tui {
namespace {

// The subviews front to back, as plain pointers: handlers may insert or
// remove views while the list is walked.
std::vector<TView*> FrontToBack(const std::vector<std::unique_ptr<TView>>& list) {
  std::vector<TView*> out;
  out.reserve(list.size());
  for (auto it = list.rbegin(); it != list.rend(); ++it) out.push_back(it->get());
  return out;
}

bool CanSelect(const TView* v) {
  return (v->options & ofSelectable) && v->GetState(sfVisible) && !v->GetState(sfDisabled);
}

}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable | ofBuffered;
  eventMask = 0xFFFF;
}

TGroup::~TGroup() {
  current_ = nullptr;
  // Destroy front to back, each view while its owner is still whole.
  while (!subviews_.empty()) {
    std::unique_ptr<TView> v = std::move(subviews_.back());
    subviews_.pop_back();
    v->owner_ = nullptr;
  }
}

int TGroup::IndexOf(const TView* view) const {
  for (std::size_t i = 0; i < subviews_.size(); ++i) {
    if (subviews_[i].get() == view) return static_cast<int>(i);
  }
  return -1;
}

void TGroup::InsertView(std::unique_ptr<TView> view, TView* target, bool on_top) {
  if (!view) return;
  TView* raw = view.get();
  raw->owner_ = this;
  if (raw->options & ofCenterX) raw->origin_.x = (size_.x - raw->size_.x) / 2;
  if (raw->options & ofCenterY) raw->origin_.y = (size_.y - raw->size_.y) / 2;
  if (on_top) {
    subviews_.push_back(std::move(view));
  } else {
    int at = 0;
    if (target != nullptr) {
      int t = IndexOf(target);
      at = t < 0 ? static_cast<int>(subviews_.size()) : t + 1;
    }
    subviews_.insert(subviews_.begin() + at, std::move(view));
  }
  if (state() & sfActive) raw->SetState(sfActive, true);
  if (CanSelect(raw)) ResetCurrent();
  RequestRepaint();
}

std::unique_ptr<TView> TGroup::Remove(TView* view) {
  int i = IndexOf(view);
  if (i < 0) return nullptr;
  bool was_current = current_ == view;
  if (was_current) SetCurrent(nullptr);
  // SetCurrent may have run handlers that changed the list.
  i = IndexOf(view);
  std::unique_ptr<TView> out = std::move(subviews_[static_cast<std::size_t>(i)]);
  subviews_.erase(subviews_.begin() + i);
  out->owner_ = nullptr;
  if (out->state() & sfActive) out->SetState(sfActive, false);
  if (was_current) ResetCurrent();
  RequestRepaint();
  return out;
}

void TGroup::Destroy(TView* view) {
  std::unique_ptr<TView> v = Remove(view);
  if (v && TProgram::application != nullptr) TProgram::application->DestroyLater(std::move(v));
}

void TGroup::SetCurrent(TView* view) {
  if (current_ == view) return;
  TView* old = current_;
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

bool TGroup::FocusNext(bool forwards) {
  if (TView* v = FindNext(forwards)) return v->Focus();
  return true;
}

void TGroup::Draw() {}

void TGroup::ChangeBounds(const TRect& bounds) {
  TPoint delta = bounds.size() - size();
  SetBounds(bounds);
  if (delta.x != 0 || delta.y != 0) {
    for (TView* v : FrontToBack(subviews_)) {
      TRect r;
      v->CalcBounds(r, delta);
      v->ChangeBounds(r);
    }
  }
  DrawView();
}

void TGroup::SetState(std::uint16_t flags, bool enable) {
  TView::SetState(flags, enable);
  if (flags & (sfActive | sfDragging)) {
    for (TView* v : FrontToBack(subviews_)) {
      v->SetState(static_cast<std::uint16_t>(flags & (sfActive | sfDragging)), enable);
    }
  }
  if ((flags & sfFocused) && current_ != nullptr) current_->SetState(sfFocused, enable);
}

void TGroup::DoHandleEvent(TView* view, TEvent& event) {
  if (view == nullptr || !Owns(view) || event.what == evNothing) return;
  if (view->GetState(sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
  if (!(event.what & view->eventMask)) return;
  view->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evNothing) return;
  if (event.what & focusedEvents) {
    phase_ = Phase::kPreProcess;
    for (TView* v : FrontToBack(subviews_)) {
      if (v->options & ofPreProcess) DoHandleEvent(v, event);
    }
    phase_ = Phase::kFocused;
    DoHandleEvent(current_, event);
    phase_ = Phase::kPostProcess;
    for (TView* v : FrontToBack(subviews_)) {
      if (v->options & ofPostProcess) DoHandleEvent(v, event);
    }
    phase_ = Phase::kFocused;
  } else if (event.what & positionalEvents) {
    phase_ = Phase::kFocused;
    for (TView* v : FrontToBack(subviews_)) {
      if (v->GetState(sfVisible) && v->MouseInView(event.mouse.where)) {
        DoHandleEvent(v, event);
        break;
      }
    }
  } else {
    phase_ = Phase::kFocused;
    for (TView* v : FrontToBack(subviews_)) DoHandleEvent(v, event);
  }
}

std::uint16_t TGroup::Execute() {
  TProgram* app = TProgram::application;
  do {
    endState_ = 0;
    do {
      TEvent e;
      GetEvent(e);
      if (e.what == evNothing && app != nullptr && app->StopRequested()) {
        endState_ = cmCancel;
        break;
      }
      HandleEvent(e);
    } while (endState_ == 0);
  } while (!Valid(endState_) && !(app != nullptr && app->StopRequested()));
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
  if (command == cmReleasedFocus) {
    if (current_ != nullptr && (current_->options & ofValidate)) return current_->Valid(command);
    return true;
  }
  std::vector<TView*> list;
  for (const auto& v : subviews_) list.push_back(v.get());
  for (TView* v : list) {
    if (Owns(v) && !v->Valid(command)) return false;
  }
  return true;
}

std::uint16_t TGroup::GetHelpCtx() const {
  std::uint16_t h = current_ != nullptr ? current_->GetHelpCtx() : hcNoContext;
  return h != hcNoContext ? h : TView::GetHelpCtx();
}

void TGroup::GetData(TDataRecord& record) const {
  for (const auto& v : subviews_) v->GetData(record);
}

void TGroup::SetData(const TDataRecord& record, std::size_t& next) {
  for (const auto& v : subviews_) v->SetData(record, next);
}

std::uint16_t TGroup::ExecView(TView& view) {
  TProgram* app = TProgram::application;
  TView* saved_current = current_;
  TCommandSet saved_commands = GetCommands();
  view.SetState(sfModal, true);
  if (&view != this && Owns(&view)) view.Select();
  if (app != nullptr) app->PushModal(&view);
  std::uint16_t result = view.Execute();
  if (app != nullptr) app->PopModal();
  view.SetState(sfModal, false);
  if (&view != this && saved_current != &view &&
      (saved_current == nullptr || Owns(saved_current))) {
    SetCurrent(saved_current);
  }
  SetCommands(saved_commands);
  return result;
}

std::uint16_t TGroup::ExecOwned(std::unique_ptr<TView>& view) {
  if (!view) return cmCancel;
  TView* raw = view.get();
  TView* saved_current = current_;
  Insert(std::move(view));
  std::uint16_t result = ExecView(*raw);
  view = Remove(raw);
  if (saved_current != nullptr && Owns(saved_current) && CanSelect(saved_current)) {
    SetCurrent(saved_current);
  }
  return result;
}

}  // namespace tui
