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
  // The same, keeping the view's bounds: a centred view is not centred
  // again, so a view loaded from a stream stays where it was stored.
  template <class T>
  T& InsertInPlace(std::unique_ptr<T> view, TView* target) {
    T& ref = *view;
    InsertView(std::move(view), target, false, false);
    return ref;
  }
  // Takes the view out of the group and hands it back (nullptr when it is
  // not a subview). Events being delivered do not reach it any more, and a
  // modal run of it (or of a view inside it) ends at once. Dropping the
  // view while one of its own handlers or loops is still running is the
  // caller's fault: use Destroy for that.
  std::unique_ptr<TView> Remove(TView* view);
  // Removes the view and frees it once no event handler, idle pass or modal
  // run is left on the stack, so a view may destroy itself (or a running
  // modal view) from any handler.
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
  // The earliest wake-up any subview asks for.
  TWakeTime WakeUpTime() const override;
  void GetData(TDataRecord& record) const override;
  void SetData(const TDataRecord& record, std::size_t& next) override;

  // Runs a subview (or this group) modally, in its place in the tree, and
  // returns its result (cmCancel when the run was ended because the view
  // left the tree). The current view is restored afterwards when it is still
  // there; the command set is what the run left (the modal view's own
  // window commands go with its selection).
  std::uint16_t ExecView(TView& view);
  // Inserts the view, runs it modally as a pop-up (painted above the whole
  // tree while it runs), takes it out again and hands it back through the
  // same pointer: null when the view was destroyed or taken during the run.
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

  // Hands the event to one subview if it is still one and may have it.
  void DoHandleEvent(TView* view, TEvent& event);

 private:
  void InsertView(std::unique_ptr<TView> view, TView* target, bool on_top, bool center = true);
  std::uint16_t RunModal(TView& view, bool popup);
  std::uint16_t ExecOwned(std::unique_ptr<TView>& view);
  TView* FindNext(bool forwards) const;
  // Membership by pointer value alone: never reads through the pointer
  // unless the view is in the list (a removed view may be freed already).
  bool Owns(const TView* view) const { return view != nullptr && IndexOf(view) >= 0; }
  // The same, and the view there is the one that had this serial.
  bool Holds(const TView* view, std::uint64_t serial) const {
    return Owns(view) && view->serial() == serial;
  }

  std::vector<std::unique_ptr<TView>> subviews_;
  TView* current_ = nullptr;
  Phase phase_ = Phase::kFocused;

  friend class TView;
};

}  // namespace tui
