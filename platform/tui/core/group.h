#pragma once
// TGroup: a view that owns subviews. The subviews are kept back to front in
// insertion order (the first inserted is at the back), which is also the Tab
// order. One of them, the current view, is selected; when the group is on
// the focus chain, its current view is too.

#include <memory>
#include <vector>

#include "platform/tui/core/view.h"

namespace tui {

enum class Phase { kFocused, kPreProcess, kPostProcess };

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;

  // Puts the view in front of all others and returns it. A visible,
  // selectable view becomes the current one; ofCenterX/ofCenterY centre it.
  template <class T>
  T& Insert(std::unique_ptr<T> view) {
    T& ref = *view;
    InsertView(std::move(view), nullptr, true);
    return ref;
  }
  // Puts the view directly in front of target (nullptr: at the back).
  template <class T>
  T& InsertInFrontOf(std::unique_ptr<T> view, TView* target) {
    T& ref = *view;
    InsertView(std::move(view), target, false);
    return ref;
  }
  // Takes the view out of the group and hands it back (nullptr when it is
  // not a subview).
  std::unique_ptr<TView> Remove(TView* view);
  // Removes the view and destroys it once the event being handled is done,
  // so a view may destroy itself from its own HandleEvent.
  void Destroy(TView* view);

  // Subviews back to front.
  const std::vector<std::unique_ptr<TView>>& subviews() const { return subviews_; }
  // The frontmost subview, or nullptr.
  TView* First() const { return subviews_.empty() ? nullptr : subviews_.back().get(); }
  int IndexOf(const TView* view) const;
  TView* current() const { return current_; }
  Phase phase() const { return phase_; }

  // Makes the view current (nullptr: none), moving the focus with it.
  void SetCurrent(TView* view);
  // Makes the frontmost visible, enabled, selectable subview current.
  void ResetCurrent();
  // Selects the next selectable subview in Tab order (forwards) or the
  // previous one, wrapping around; FocusNext first asks the current view.
  void SelectNext(bool forwards);
  bool FocusNext(bool forwards);

  void Draw() override;
  void ChangeBounds(const TRect& bounds) override;
  void SetState(std::uint16_t flags, bool enable) override;
  void HandleEvent(TEvent& event) override;
  std::uint16_t Execute() override;
  void EndModal(std::uint16_t command) override;
  bool Valid(std::uint16_t command) override;
  std::uint16_t GetHelpCtx() const override;
  void GetData(TDataRecord& record) const override;
  void SetData(const TDataRecord& record, std::size_t& next) override;

  // Runs a subview (or this group) modally and returns its result; the
  // current view and the command set are restored afterwards.
  std::uint16_t ExecView(TView& view);
  // Inserts the view, runs it modally, takes it out again and hands it back
  // through the same pointer.
  template <class T>
  std::uint16_t ExecView(std::unique_ptr<T>& view) {
    std::unique_ptr<TView> owned = std::move(view);
    std::uint16_t result = ExecOwned(owned);
    view.reset(static_cast<T*>(owned.release()));
    return result;
  }

  // The command that ends the modal run (0 while it goes on).
  std::uint16_t endState() const { return endState_; }

  // --- Streams ---
  explicit TGroup(TStreamableInit);
  // The view, then the subviews back to front (each through Put) and the
  // index of the current one. Links between subviews are indices among
  // them, set once all are loaded.
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 protected:
  std::uint16_t endState_ = 0;

  // Hands the event to one subview if it may have it.
  void DoHandleEvent(TView* view, TEvent& event);

 private:
  void InsertView(std::unique_ptr<TView> view, TView* target, bool on_top);
  std::uint16_t ExecOwned(std::unique_ptr<TView>& view);
  TView* FindNext(bool forwards) const;
  bool Owns(const TView* view) const { return view && view->owner() == this; }

  std::vector<std::unique_ptr<TView>> subviews_;
  TView* current_ = nullptr;
  Phase phase_ = Phase::kFocused;

  friend class TView;
};

}  // namespace tui
