#pragma once
// Shows the picture in a window of its own (SDL2), scaled to the window with
// its 4:3 aspect kept; the status text is the window's title. The SDL2
// library is loaded when the first window opens (SUMVELTA_SDL_LIBRARY names
// another file to load instead of libSDL2-2.0.so.0).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/presenter.h"

namespace gfx {

class SdlPresenter final : public Presenter {
 public:
  // Opens the window on SDL's video driver (SDL_VIDEODRIVER chooses one);
  // null with the reason when there is no display, the library cannot be
  // loaded or lacks a function, or SDL cannot start or make the window.
  static std::unique_ptr<SdlPresenter> Open(std::string& reason);
  ~SdlPresenter() override;

  void Show(const Picture& picture) override;
  void SetStatus(std::string_view text) override;
  std::optional<Key> ReadKey(int timeout_ms) override;
  void Close() override;
  std::string_view name() const override { return "sdl"; }

  // The window's content as drawn (width x height RGB pixels), for tests.
  bool ReadWindowPixels(std::vector<Rgb>& pixels, int& width, int& height);
  // The window's native handle (an X11 window id under X11), for tests;
  // 0 when there is none.
  unsigned long NativeWindow() const;
  std::string title() const;

 private:
  struct Library;
  struct Handles;
  // The loaded library, or null with the reason.
  static const Library* LoadLibrary(std::string& reason);
  explicit SdlPresenter(std::unique_ptr<Handles> handles);
  void Render();

  std::unique_ptr<Handles> sdl_;
};

}  // namespace gfx
