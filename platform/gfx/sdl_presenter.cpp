#include "platform/gfx/sdl_presenter.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

#include "platform/terminal/utf8.h"

namespace gfx {

namespace {
constexpr const char* kTitle = "Sumvelta graph";

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}
}  // namespace

struct SdlPresenter::Handles {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool has_picture = false;
};

std::unique_ptr<SdlPresenter> SdlPresenter::Open(std::string& reason) {
  // Only a window the user can see: left to itself SDL falls back on a
  // driver without a screen (offscreen), whose window would wait for keys
  // that never come. SDL_VIDEODRIVER, when set, still chooses the driver.
  const bool x11 = EnvironmentSet("DISPLAY");
  const bool wayland = EnvironmentSet("WAYLAND_DISPLAY");
  if (!EnvironmentSet("SDL_VIDEODRIVER")) {
    if (!x11 && !wayland) {
      reason =
          "the graphics window cannot start: there is no display (DISPLAY and "
          "WAYLAND_DISPLAY are not set)";
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  }
  // The program handles its own signals; SDL must not take Ctrl+C.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("the graphics window cannot start: ") + SDL_GetError();
    return nullptr;
  }
  auto handles = std::make_unique<Handles>();
  // Twice the screen's size when the display has room for it.
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kScreenWidth &&
      usable.h >= 2 * kScreenHeight + 64) {
    scale = 2;
  }
  handles->window =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * kScreenWidth,
                       scale * kScreenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (handles->window != nullptr) {
    handles->renderer = SDL_CreateRenderer(handles->window, -1, 0);
  }
  if (handles->renderer != nullptr) {
    handles->texture = SDL_CreateTexture(handles->renderer, SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (handles->texture == nullptr) {
    reason = std::string("the graphics window cannot open: ") + SDL_GetError();
    if (handles->renderer != nullptr) SDL_DestroyRenderer(handles->renderer);
    if (handles->window != nullptr) SDL_DestroyWindow(handles->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
    return nullptr;
  }
  // Letterboxed to keep the aspect, whatever the window's shape.
  SDL_RenderSetLogicalSize(handles->renderer, kScreenWidth, kScreenHeight);
  SDL_StartTextInput();
  return std::unique_ptr<SdlPresenter>(new SdlPresenter(std::move(handles)));
}

SdlPresenter::SdlPresenter(std::unique_ptr<Handles> handles) : sdl_(std::move(handles)) {}

SdlPresenter::~SdlPresenter() {
  Close();
}

void SdlPresenter::Render() {
  SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(sdl_->renderer);
  if (sdl_->has_picture) SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
}

void SdlPresenter::Show(const Picture& picture) {
  if (!sdl_) return;
  void* data;
  int pitch;
  if (SDL_LockTexture(sdl_->texture, nullptr, &data, &pitch) == 0) {
    const Framebuffer& image = picture.image;
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      for (int x = 0; x < kScreenWidth; ++x) {
        const Rgb& c = Palette()[image.Contains(x, y) ? image.at(x, y) : 0];
        row[x] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      }
    }
    SDL_UnlockTexture(sdl_->texture);
    sdl_->has_picture = true;
  }
  Render();
  SDL_RenderPresent(sdl_->renderer);
}

void SdlPresenter::SetStatus(std::string_view text) {
  if (!sdl_) return;
  const std::string title = text.empty() ? kTitle : std::string(kTitle) + " - " + std::string(text);
  SDL_SetWindowTitle(sdl_->window, title.c_str());
}

std::string SdlPresenter::title() const {
  return sdl_ ? SDL_GetWindowTitle(sdl_->window) : "";
}

std::optional<Key> SdlPresenter::ReadKey(int timeout_ms) {
  if (!sdl_) return Key{Key::Kind::kClose, 0};
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_Event e;
    int got;
    if (timeout_ms < 0) {
      got = SDL_WaitEvent(&e);
    } else {
      const Uint32 spent = SDL_GetTicks() - start;
      if (spent > static_cast<Uint32>(timeout_ms)) return std::nullopt;
      got = SDL_WaitEventTimeout(&e, timeout_ms - static_cast<int>(spent));
    }
    if (!got) {
      if (timeout_ms >= 0) return std::nullopt;
      continue;
    }
    switch (e.type) {
      case SDL_QUIT:
        return Key{Key::Kind::kClose, 0};
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Key{Key::Kind::kClose, 0};
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Render();
          SDL_RenderPresent(sdl_->renderer);
        }
        break;
      case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            return Key{Key::Kind::kReturn, 0};
          case SDLK_ESCAPE:
            return Key{Key::Kind::kEscape, 0};
          case SDLK_BACKSPACE:
            return Key{Key::Kind::kBackspace, 0};
          default:
            break;
        }
        break;
      case SDL_TEXTINPUT: {
        // The first character of the UTF-8 text.
        const char32_t ch = term::DecodeUtf8(e.text.text).ch;
        if (ch != 0) return Key{Key::Kind::kCharacter, ch};
        break;
      }
      default:
        break;
    }
  }
}

bool SdlPresenter::ReadWindowPixels(std::vector<Rgb>& pixels, int& width, int& height) {
  if (!sdl_) return false;
  if (SDL_GetRendererOutputSize(sdl_->renderer, &width, &height) != 0) return false;
  Render();
  // The whole output, letterbox included: the logical size is lifted while
  // reading.
  SDL_RenderSetLogicalSize(sdl_->renderer, 0, 0);
  SDL_RenderSetViewport(sdl_->renderer, nullptr);
  SDL_RenderSetScale(sdl_->renderer, 1.0f, 1.0f);
  std::vector<std::uint32_t> raw(static_cast<std::size_t>(width * height));
  const int rc =
      SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_RGB888, raw.data(), width * 4);
  SDL_RenderSetLogicalSize(sdl_->renderer, kScreenWidth, kScreenHeight);
  if (rc != 0) return false;
  pixels.resize(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    pixels[i] = {static_cast<std::uint8_t>(raw[i] >> 16), static_cast<std::uint8_t>(raw[i] >> 8),
                 static_cast<std::uint8_t>(raw[i])};
  }
  return true;
}

unsigned long SdlPresenter::NativeWindow() const {
  if (!sdl_) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(sdl_->window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return info.info.x11.window;
#endif
  return 0;
}

void SdlPresenter::Close() {
  if (!sdl_) return;
  SDL_StopTextInput();
  SDL_DestroyTexture(sdl_->texture);
  SDL_DestroyRenderer(sdl_->renderer);
  SDL_DestroyWindow(sdl_->window);
  sdl_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

}  // namespace gfx
