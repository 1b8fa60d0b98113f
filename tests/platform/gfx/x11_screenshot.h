#pragma once
// The content of an X window as the X server shows it (kept apart from the
// tests: the X headers' macros clash with GoogleTest's names).

#include <string>
#include <vector>

#include "platform/gfx/framebuffer.h"

namespace gfx::testing {

bool GrabWindow(const std::string& display, unsigned long window, std::vector<Rgb>& pixels,
                int& width, int& height);

}  // namespace gfx::testing
