#pragma once
// TRunState: what the event loops and the views share while the program
// runs: the stack of modal runs with their pop-ups, the views waiting to be
// destroyed, the stop and repaint flags and the command set. Views and
// groups reach it through RunState() without knowing the program; the
// program makes it fresh when it starts.

#include <memory>
#include <vector>

#include "platform/tui/core/command_set.h"

namespace tui {

class TView;

class TRunState {
 public:
  TRunState();
  ~TRunState();
  TRunState(const TRunState&) = delete;
  TRunState& operator=(const TRunState&) = delete;

  // Back to the state of a program that has not run yet: no runs, no root,
  // every command enabled; views kept for destruction are freed.
  void Reset();

  // The program at the root of the tree (nullptr when none runs).
  TView* root() const { return root_; }
  void SetRoot(TView* root) { root_ = root; }
  // True when the view is not in the root's tree (or no program runs).
  bool Detached(const TView* view) const;

  // --- Modal runs ---
  // A view being run modally. Its pop-ups are the views it shows above the
  // whole tree while it runs, in the order they appeared: the view itself
  // when it was inserted for the run, the boxes of an open menu.
  struct ModalRun {
    TView* view = nullptr;
    bool ended = false;  // must end at once: its view left the tree
    std::vector<TView*> popups;
  };
  void BeginRun(TView* view, bool popup);
  // Ends the innermost run, which must be view's.
  void EndRun(TView* view);
  const std::vector<ModalRun>& runs() const { return runs_; }
  // The view of the innermost run, nullptr when none runs.
  TView* ModalView() const { return runs_.empty() ? nullptr : runs_.back().view; }
  // True when the innermost run must end now, without waiting for input.
  bool RunEnded() const { return !runs_.empty() && runs_.back().ended; }
  // Adds a pop-up to the run of run_view (the innermost run when run_view
  // runs nowhere); RemovePopup takes it out of whichever run holds it.
  void AddPopup(TView* run_view, TView* popup);
  void RemovePopup(const TView* popup);
  bool IsPopup(const TView* view) const;
  // Called when a view left the tree: the runs of it and of the views it
  // holds end, with every run nested in them, and its pop-ups are dropped.
  void ViewLeft(const TView* view);

  // --- Stop ---
  // A stop ends every modal loop with cmCancel as soon as it next waits.
  void RequestStop() { stop_ = true; }
  void ClearStop() { stop_ = false; }
  bool stopRequested() const { return stop_; }

  // --- Deferred destruction ---
  // Keeps a view that left the tree until no event handler, idle pass or
  // modal run is on the stack, so that nothing that may still hold it
  // reads freed memory.
  void DestroyLater(std::unique_ptr<TView> view);
  // Frees the kept views when that is safe now; true when it was.
  bool FlushDestroyed();
  std::size_t pendingDestruction() const { return destroyed_.size(); }
  // Marks the stack as inside an event handler, idle pass or modal run for
  // as long as it lives.
  class Busy {
   public:
    Busy();
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
  };
  bool busy() const { return busy_ > 0; }

  // --- Repaint ---
  void RequestRepaint() { repaint_ = true; }
  // True (and cleared) when something asked for a repaint since the last call.
  bool TakeRepaint() {
    const bool r = repaint_;
    repaint_ = false;
    return r;
  }

  // --- Commands (0 to 255 can be disabled; above 255 always enabled) ---
  const TCommandSet& commands() const { return commands_; }
  void SetCommands(const TCommandSet& commands);
  // True once the set changed since ClearCommandsChanged.
  bool commandsChanged() const { return commandsChanged_; }
  void ClearCommandsChanged() { commandsChanged_ = false; }

 private:
  TView* root_ = nullptr;
  std::vector<ModalRun> runs_;
  std::vector<std::unique_ptr<TView>> destroyed_;
  int busy_ = 0;
  bool stop_ = false;
  bool repaint_ = true;
  TCommandSet commands_ = TCommandSet::All();
  bool commandsChanged_ = false;
};

// The one run state of the process.
TRunState& RunState();

}  // namespace tui
