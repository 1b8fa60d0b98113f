/*
 * Acts as a separate X client that looks at and messages windows belonging to another connection,
 * so a test sees what the server holds and not what the window's owner believes. Each function
 * opens its own connection and closes it before returning, so only plain values and window ids
 * leave here. A typical run finds a window by title, grabs its pixels, then asks it to close.
 */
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
        // Takes red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7: 0xFFFF55 becomes
        // 255, 255, 85.
        pixels.push_back({static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                          static_cast<std::uint8_t>(v)});
      }
    }
    XDestroyImage(shot);
  }
  XCloseDisplay(x);
  // The image is already destroyed; the pointer only tells whether there was one.
  return shot != nullptr;
}

unsigned long FindWindowByTitle(const std::string& display, const std::string& prefix) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return 0;
  Window root, parent, found = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && found == 0; ++i) {
      XTextProperty name;
      if (XGetWMName(x, children[i], &name) && name.value != nullptr) {
        const std::string title(reinterpret_cast<const char*>(name.value), name.nitems);
        // Matches at position 0 only, so a title merely containing the prefix is passed over.
        if (title.rfind(prefix, 0) == 0) found = children[i];
        XFree(name.value);
      }
    }
    XFree(children);
  }
  XCloseDisplay(x);
  return found;
}

bool AskWindowToClose(const std::string& display, unsigned long window) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return false;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(x, window, False, NoEventMask, &close);
  // Flushes the queued event and waits until the server has processed it before the connection
  // goes.
  XSync(x, False);
  XCloseDisplay(x);
  return true;
}

}  // namespace gfx::testing
