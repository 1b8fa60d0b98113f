#include "x11_screenshot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gfx::testing {

bool GrabWindow(const std::string& display, unsigned long window, std::vector<Rgb>& pixels,
                int& width, int& height) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XSync(x, False);
  XWindowAttributes attributes;
  XImage* shot = nullptr;
  if (XGetWindowAttributes(x, window, &attributes)) {
    width = attributes.width;
    height = attributes.height;
    shot = XGetImage(x, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                     AllPlanes, ZPixmap);
  }
  if (shot != nullptr) {
    pixels.clear();
    for (int yy = 0; yy < height; ++yy) {
      for (int xx = 0; xx < width; ++xx) {
        const unsigned long v = XGetPixel(shot, xx, yy);
        pixels.push_back({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                          static_cast<std::uint8_t>(v)});
      }
    }
    XDestroyImage(shot);
  }
  XCloseDisplay(x);
  return shot != nullptr;
}

}  // namespace gfx::testing
