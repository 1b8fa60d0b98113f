#pragma once
// The window a method run shows while the method computes: a gray dialog
// of 73 x 10 centred on the desktop, titled with the method's name, that
// cannot be selected or closed, saying "Executing Numerical Method." and
// "Have Patience. This may take a while...".

#include <memory>
#include <string>
#include <string_view>

#include "platform/tui/core/dialog.h"
#include "platform/tui/core/program.h"

namespace sumvelta {

std::unique_ptr<tui::TDialog> MakeStatusWindow(std::string title);

// The status window on a program's desktop, as the workflow's services show
// it: Show validates the window through the program (a window that fails the
// low-memory check is simply not shown), inserts it into the desktop and
// draws the screen at once, since the method that follows handles no events;
// keys typed meanwhile wait in the terminal's input. Hide removes it again.
class StatusWindowOnDesktop {
 public:
  explicit StatusWindowOnDesktop(tui::TProgram& program) : program_(program) {}
  StatusWindowOnDesktop(const StatusWindowOnDesktop&) = delete;
  StatusWindowOnDesktop& operator=(const StatusWindowOnDesktop&) = delete;

  void Show(std::string_view title);
  void Hide();

 private:
  tui::TProgram& program_;
  tui::TView* shown_ = nullptr;  // an observer: the desktop owns the window
};

}  // namespace sumvelta
