#pragma once
// The content of an X window as the X server shows it, and what a window
// manager does with one: find it by its title, ask it to close (kept apart
// from the tests: the X headers' macros clash with GoogleTest's names).

#include <string>
#include <vector>

#include "platform/gfx/framebuffer.h"

namespace gfx::testing {

bool GrabWindow(const std::string& display, unsigned long window, std::vector<Rgb>& pixels,
                int& width, int& height);

// A window of the root whose title starts with prefix; 0 when there is none.
unsigned long FindWindowByTitle(const std::string& display, const std::string& prefix);

// Sends the window the close request of a window manager's close button
// (WM_DELETE_WINDOW); false when the display cannot be opened.
bool AskWindowToClose(const std::string& display, unsigned long window);

}  // namespace gfx::testing
