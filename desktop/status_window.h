#pragma once
// The window a method run shows while the method computes: a gray dialog
// of 73 x 10 centred on the desktop, titled with the method's name, that
// cannot be selected or closed, saying "Executing Numerical Method." and
// "Have Patience. This may take a while...".

#include <memory>
#include <string>

#include "platform/tui/core/dialog.h"

namespace sumvelta {

std::unique_ptr<tui::TDialog> MakeStatusWindow(std::string title);

}  // namespace sumvelta
