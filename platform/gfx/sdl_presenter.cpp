/*
 * Shows the picture in an SDL window and turns the window's events into Keys. Open gets the
 * function table from LoadLibrary, starts SDL's video part and makes the window, renderer and
 * texture, which Handles keeps together for the other methods. Show converts colour indexes into
 * the texture, and Render copies the texture to the renderer, so ReadKey can redraw an uncovered
 * window without the picture. Close empties sdl_, and the methods that use the window test it
 * first, so they may still be called afterwards.
 */
#include "platform/gfx/sdl_presenter.h"

// SDL's headers give the types and constants; the library itself is loaded
// when the first window opens, so a run that opens none never maps it or
// the display and sound libraries it pulls in.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <map>

#include "platform/terminal/utf8.h"

namespace gfx {

namespace {
constexpr const char* kTitle = "Sumvelta graph";
// The run-time library of SDL 2 (the soname its Debian package installs).
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// A variable that is set but empty counts as not set.
bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Every SDL function the window calls.
// clang-format off
#define SUMVELTA_SDL_FUNCTIONS(X) \
  X(SDL_CreateRenderer) \
  X(SDL_CreateTexture) \
  X(SDL_CreateWindow) \
  X(SDL_DestroyRenderer) \
  X(SDL_DestroyTexture) \
  X(SDL_DestroyWindow) \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_GetError) \
  X(SDL_GetRendererOutputSize) \
  X(SDL_GetTicks) \
  X(SDL_GetWindowTitle) \
  X(SDL_GetWindowWMInfo) \
  X(SDL_InitSubSystem) \
  X(SDL_LockTexture) \
  X(SDL_Quit) \
  X(SDL_QuitSubSystem) \
  X(SDL_RenderClear) \
  X(SDL_RenderCopy) \
  X(SDL_RenderPresent) \
  X(SDL_RenderReadPixels) \
  X(SDL_RenderSetLogicalSize) \
  X(SDL_RenderSetScale) \
  X(SDL_RenderSetViewport) \
  X(SDL_SetHint) \
  X(SDL_SetRenderDrawColor) \
  X(SDL_SetWindowTitle) \
  X(SDL_StartTextInput) \
  X(SDL_StopTextInput) \
  X(SDL_UnlockTexture) \
  X(SDL_WaitEvent) \
  X(SDL_WaitEventTimeout)
// clang-format on

}  // namespace

// The functions, looked up once in the loaded library; each has the type
// SDL's header declares for it.
struct SdlPresenter::Library {
// The list expands to one pointer for each function, under the function's own name: SDL_Quit gives
// a member SDL_Quit of the type &::SDL_Quit has. A function added to the list is thereby declared
// and looked up, with no other place to change.
#define SUMVELTA_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  SUMVELTA_SDL_FUNCTIONS(SUMVELTA_SDL_MEMBER)
#undef SUMVELTA_SDL_MEMBER
};

// Loaded tables are kept by file name, so a changed SUMVELTA_SDL_LIBRARY leads to another load,
// while the same name returns the table from before. Failures are not kept, and the next call
// tries again.
const SdlPresenter::Library* SdlPresenter::LoadLibrary(std::string& reason) {
  const char* chosen = std::getenv("SUMVELTA_SDL_LIBRARY");
  const std::string file = chosen != nullptr && *chosen != '\0' ? chosen : kSdlLibrary;
  // A library once loaded is kept for the rest of the run: the next window
  // finds its functions at once.
  static std::map<std::string, std::unique_ptr<const Library>> loaded;
  if (auto found = loaded.find(file); found != loaded.end()) return found->second.get();

  // RTLD_NOW makes unresolved symbols fail here, where there is a reason to return, and not at a
  // later call. RTLD_LOCAL keeps SDL's symbols out of the lookup for libraries loaded afterwards.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    reason = "the graphics window cannot start: the SDL2 library cannot be loaded (" +
             std::string(why != nullptr ? why : file) + ")";
    return nullptr;
  }
  auto library = std::make_unique<Library>();
  const char* missing = nullptr;
#define SUMVELTA_SDL_LOOKUP(name)                                              \
  library->name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name)); \
  if (library->name == nullptr && missing == nullptr) missing = #name;
  // Goes through the whole list, but missing keeps the first name not found.
  SUMVELTA_SDL_FUNCTIONS(SUMVELTA_SDL_LOOKUP)
#undef SUMVELTA_SDL_LOOKUP
  if (missing != nullptr) {
    reason = "the graphics window cannot start: " + file + " has no " + missing +
             " (SDL 2.0.5 or later is needed)";
    ::dlclose(handle);
    return nullptr;
  }
  // The map owns the table. Its entries are not removed, so the plain pointer outlasts the windows
  // opened with it.
  return loaded.emplace(file, std::move(library)).first->second.get();
}

// What an open window consists of. The table is a reference into LoadLibrary's map and outlives
// this structure, which Close relies on. The raw pointers are not freed by a destructor: Close, or
// Open's failure path, has to destroy them.
struct SdlPresenter::Handles {
  const Library& sdl;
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
  const bool driver_chosen = EnvironmentSet("SDL_VIDEODRIVER");
  // This test comes before the library is loaded, so a run without a display does not map SDL just
  // to fail.
  if (!driver_chosen && !x11 && !wayland) {
    reason =
        "the graphics window cannot start: there is no display (DISPLAY and "
        "WAYLAND_DISPLAY are not set)";
    return nullptr;
  }
  const Library* sdl = LoadLibrary(reason);
  if (sdl == nullptr) return nullptr;
  if (!driver_chosen) {
    // The hint must be set before SDL_InitSubSystem, which picks the driver. When both displays
    // are there, X11 is named first.
    sdl->SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland"
                                           : x11          ? "x11"
                                                          : "wayland");
  }
  // The program handles its own signals; SDL must not take Ctrl+C.
  sdl->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL reads this hint when a texture is created, so it has to come before SDL_CreateTexture.
  // Nearest keeps the enlarged pixels sharp instead of blending neighbours.
  sdl->SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = std::string("the graphics window cannot start: ") + sdl->SDL_GetError();
    return nullptr;
  }
  auto handles = std::make_unique<Handles>(*sdl);
  // Twice the screen's size when the display has room for it.
  int scale = 1;
  SDL_Rect usable;
  // If the bounds cannot be read, the scale stays 1. For a 640 x 480 screen, doubling takes a
  // usable area of at least 1280 x 1024, since 64 rows beyond the doubled height are asked for.
  if (sdl->SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * kScreenWidth &&
      usable.h >= 2 * kScreenHeight + 64) {
    scale = 2;
  }
  handles->window = sdl->SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          scale * kScreenWidth, scale * kScreenHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // Each object is made only if the one before it exists, so the single test of the texture below
  // covers all three.
  if (handles->window != nullptr) {
    handles->renderer = sdl->SDL_CreateRenderer(handles->window, -1, 0);
  }
  if (handles->renderer != nullptr) {
    // The texture has the screen's size, not the window's; scaling is left to the renderer. This
    // format uses 32 bits a pixel, which is why Show writes whole uint32 values.
    handles->texture =
        sdl->SDL_CreateTexture(handles->renderer, SDL_PIXELFORMAT_RGB888,
                               SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  }
  if (handles->texture == nullptr) {
    // The error text is copied before the clean-up calls, which could replace it.
    reason = std::string("the graphics window cannot open: ") + sdl->SDL_GetError();
    if (handles->renderer != nullptr) sdl->SDL_DestroyRenderer(handles->renderer);
    if (handles->window != nullptr) sdl->SDL_DestroyWindow(handles->window);
    sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl->SDL_Quit();
    return nullptr;
  }
  // Letterboxed to keep the aspect, whatever the window's shape.
  sdl->SDL_RenderSetLogicalSize(handles->renderer, kScreenWidth, kScreenHeight);
  // Text input has to be on for the SDL_TEXTINPUT events from which ReadKey takes its characters.
  sdl->SDL_StartTextInput();
  return std::unique_ptr<SdlPresenter>(new SdlPresenter(std::move(handles)));
}

SdlPresenter::SdlPresenter(std::unique_ptr<Handles> handles) : sdl_(std::move(handles)) {}

SdlPresenter::~SdlPresenter() {
  Close();
}

// Draws without presenting: Show and ReadKey present afterwards, while ReadWindowPixels reads the
// result back first. The frame is drawn completely each time, because SDL does not promise to keep
// the back buffer's content after a present. Before the first picture it is plain black.
void SdlPresenter::Render() {
  sdl_->sdl.SDL_SetRenderDrawColor(sdl_->renderer, 0, 0, 0, 255);
  sdl_->sdl.SDL_RenderClear(sdl_->renderer);
  if (sdl_->has_picture) sdl_->sdl.SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
}

void SdlPresenter::Show(const Picture& picture) {
  if (!sdl_) return;
  void* data;
  int pitch;
  if (sdl_->sdl.SDL_LockTexture(sdl_->texture, nullptr, &data, &pitch) == 0) {
    const Framebuffer& image = picture.image;
    for (int y = 0; y < kScreenHeight; ++y) {
      // The pitch is in bytes and may be larger than four times the width, so the row's address is
      // worked out on a byte pointer.
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data) +
                                                   static_cast<std::ptrdiff_t>(y) * pitch);
      for (int x = 0; x < kScreenWidth; ++x) {
        // Positions outside the image take colour 0, so a smaller image leaves no old texture
        // content at its edges.
        const Rgb& c = Palette()[image.Contains(x, y) ? image.at(x, y) : 0];
        // Packs the colour as 0x00RRGGBB: colour 6 (AA, 55, 00) becomes 0x00AA5500.
        row[x] = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      }
    }
    sdl_->sdl.SDL_UnlockTexture(sdl_->texture);
    sdl_->has_picture = true;
  }
  Render();
  sdl_->sdl.SDL_RenderPresent(sdl_->renderer);
}

void SdlPresenter::SetStatus(std::string_view text) {
  if (!sdl_) return;
  const std::string title = text.empty() ? kTitle : std::string(kTitle) + " - " + std::string(text);
  sdl_->sdl.SDL_SetWindowTitle(sdl_->window, title.c_str());
}

std::string SdlPresenter::title() const {
  return sdl_ ? sdl_->sdl.SDL_GetWindowTitle(sdl_->window) : "";
}

// Waits for an event that means a key and handles redraws meanwhile. Other events do not restart
// the time limit, because each round waits only for what is left of it. After Close it reports
// kClose at once, so a caller's key loop can end.
std::optional<Key> SdlPresenter::ReadKey(int timeout_ms) {
  if (!sdl_) return Key{Key::Kind::kClose, 0};
  const Uint32 start = sdl_->sdl.SDL_GetTicks();
  for (;;) {
    SDL_Event e;
    int got;
    if (timeout_ms < 0) {
      got = sdl_->sdl.SDL_WaitEvent(&e);
    } else {
      // The unsigned difference stays right when the tick counter wraps round. With a limit of
      // 1000 and 300 spent, the next wait is 700. A limit of 0 still looks at the queue, since
      // only a larger spent returns here.
      const Uint32 spent = sdl_->sdl.SDL_GetTicks() - start;
      if (spent > static_cast<Uint32>(timeout_ms)) return std::nullopt;
      got = sdl_->sdl.SDL_WaitEventTimeout(&e, timeout_ms - static_cast<int>(spent));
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
          // The texture still holds the last picture, so the new or uncovered area can be drawn at
          // once.
          Render();
          sdl_->sdl.SDL_RenderPresent(sdl_->renderer);
        }
        break;
      case SDL_KEYDOWN:
        // Just the keys that give no text are handled here. Printable ones arrive as
        // SDL_TEXTINPUT, with the keyboard layout and Shift already applied; returning them here
        // too would report them twice.
        switch (e.key.keysym.sym) {
          case SDLK_RETURN:
          case SDLK_KP_ENTER:
            return Key{Key::Kind::kReturn, 0};
          case SDLK_ESCAPE:
            return Key{Key::Kind::kEscape, 0};
          case SDLK_BACKSPACE:
            return Key{Key::Kind::kBackspace, 0};
          case SDLK_PAGEUP:
            return Key{Key::Kind::kPageUp, 0};
          case SDLK_PAGEDOWN:
            return Key{Key::Kind::kPageDown, 0};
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
  if (sdl_->sdl.SDL_GetRendererOutputSize(sdl_->renderer, &width, &height) != 0) return false;
  // Drawn while the logical size still applies, so the pixels read are letterboxed as on the
  // screen.
  Render();
  // The whole output, letterbox included: the logical size is lifted while
  // reading.
  sdl_->sdl.SDL_RenderSetLogicalSize(sdl_->renderer, 0, 0);
  sdl_->sdl.SDL_RenderSetViewport(sdl_->renderer, nullptr);
  sdl_->sdl.SDL_RenderSetScale(sdl_->renderer, 1.0f, 1.0f);
  std::vector<std::uint32_t> raw(static_cast<std::size_t>(width * height));
  const int rc = sdl_->sdl.SDL_RenderReadPixels(sdl_->renderer, nullptr, SDL_PIXELFORMAT_RGB888,
                                                raw.data(), width * 4);
  // Restored before the result is tested, so a failed read does not leave later frames unscaled.
  sdl_->sdl.SDL_RenderSetLogicalSize(sdl_->renderer, kScreenWidth, kScreenHeight);
  if (rc != 0) return false;
  pixels.resize(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Undoes the packing in Show; the casts to eight bits drop the higher channels.
    pixels[i] = {static_cast<std::uint8_t>(raw[i] >> 16), static_cast<std::uint8_t>(raw[i] >> 8),
                 static_cast<std::uint8_t>(raw[i])};
  }
  return true;
}

unsigned long SdlPresenter::NativeWindow() const {
  if (!sdl_) return 0;
  SDL_SysWMinfo info;
  // SDL compares this version with its own to know which layout of the structure the caller has,
  // so it must be filled in before the call.
  SDL_VERSION(&info.version);
  if (!sdl_->sdl.SDL_GetWindowWMInfo(sdl_->window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return info.info.x11.window;
#endif
  return 0;
}

void SdlPresenter::Close() {
  if (!sdl_) return;
  // Taken before sdl_ is emptied, as the last two calls need the table after Handles is gone.
  const Library& sdl = sdl_->sdl;
  sdl.SDL_StopTextInput();
  // The texture belongs to the renderer and the renderer to the window, so they go in that order.
  sdl.SDL_DestroyTexture(sdl_->texture);
  sdl.SDL_DestroyRenderer(sdl_->renderer);
  sdl.SDL_DestroyWindow(sdl_->window);
  // From here on sdl_ is null, which makes a second Close, such as the destructor's, do nothing.
  sdl_.reset();
  sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
  sdl.SDL_Quit();
}

}  // namespace gfx
