#pragma once
// An error message box that shows all of its text: the standard 40 x 9 box
// when the text fits it, otherwise a wider and taller box centred on the
// desktop (long paths do not fit the small one).

#include <string_view>

namespace tui {

void ShowErrorBox(std::string_view text);

}  // namespace tui
