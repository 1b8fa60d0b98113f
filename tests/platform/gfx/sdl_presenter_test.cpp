// The window presenter: on SDL's offscreen driver (the picture scaled into
// the window, keys, the title), and once in a real X window under Xvfb,
// whose screenshot must show the picture. This program links no SDL: the
// library it uses is the one the presenter loads.

#include "platform/gfx/sdl_presenter.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "x11_screenshot.h"

namespace gfx {
namespace {

Picture SamplePicture() {
  Device d;
  d.InitGraph();
  d.Line(0, 239, 639, 239);
  d.Line(0, 0, 0, 479);
  d.SetColor(kYellow);
  d.Line(0, 479, 639, 0);
  d.SetColor(kLightCyan);
  d.OutTextXY(100, 25, "Window test");
  return d.picture();
}

// Puts an event in the queue of the SDL the presenter loaded.
void PushEvent(SDL_Event event) {
  void* sdl = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(sdl, nullptr) << "the presenter has not loaded SDL";
  auto push = reinterpret_cast<decltype(&SDL_PushEvent)>(::dlsym(sdl, "SDL_PushEvent"));
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push(&event), 1);
  ::dlclose(sdl);  // drops only the reference taken here
}

// Every window pixel shows the picture pixel it covers; the window is an
// integer multiple of the screen, so none is in between.
void ExpectShowsPicture(const std::vector<Rgb>& pixels, int width, int height,
                        const Framebuffer& image) {
  ASSERT_EQ(width % kScreenWidth, 0) << width;
  ASSERT_EQ(height * kScreenWidth, width * kScreenHeight) << width << "x" << height;
  const int scale = width / kScreenWidth;
  long wrong = 0;
  int fx = -1, fy = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb want = Palette()[image.at(x / scale, y / scale)];
      if (!(pixels[static_cast<std::size_t>(y * width + x)] == want) && wrong++ == 0)
        fx = x, fy = y;
    }
  }
  EXPECT_EQ(wrong, 0) << "first wrong window pixel at (" << fx << ", " << fy << ")";
}

// Without a display SDL would fall back on its offscreen driver, a window no
// one sees that waits for keys no one can give it: the presenter refuses.
TEST(SdlPresenter, WithoutADisplayRefusesRatherThanOpenAnInvisibleWindow) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::pair<const char*, std::string>> saved;
  for (const char* name : names) {
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    ::unsetenv(name);
  }
  std::string reason;
  EXPECT_EQ(SdlPresenter::Open(reason), nullptr);
  EXPECT_NE(reason.find("there is no display"), std::string::npos) << reason;
  for (const auto& [name, value] : saved) ::setenv(name, value.c_str(), 1);
}

TEST(SdlPresenter, ShowsThePictureAndReadsKeysOnTheOffscreenDriver) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::string reason;
  std::unique_ptr<SdlPresenter> window = SdlPresenter::Open(reason);
  ASSERT_NE(window, nullptr) << reason;
  const Picture picture = SamplePicture();
  window->Show(picture);
  window->SetStatus("Return: close");
  EXPECT_EQ(window->title(), "Sumvelta graph - Return: close");

  std::vector<Rgb> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(window->ReadWindowPixels(pixels, width, height));
  ExpectShowsPicture(pixels, width, height, picture.image);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "\xC3\xA9");  // é
  PushEvent(text);
  SDL_Event enter{};
  enter.type = SDL_KEYDOWN;
  enter.key.keysym.sym = SDLK_RETURN;
  PushEvent(enter);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  PushEvent(quit);
  EXPECT_EQ(window->ReadKey(1000), (Key{Key::Kind::kCharacter, U'é'}));
  EXPECT_EQ(window->ReadKey(1000), (Key{Key::Kind::kReturn, 0}));
  EXPECT_EQ(window->ReadKey(1000), (Key{Key::Kind::kClose, 0}));
  EXPECT_EQ(window->ReadKey(20), std::nullopt);
  window->Close();
  EXPECT_EQ(window->ReadKey(0), (Key{Key::Kind::kClose, 0}));
}

// An X server of our own for one test, ended with the test.
class Xvfb {
 public:
  bool Start(std::string& why) {
    std::string path;
    for (const char* dir : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
      if (::access(dir, X_OK) == 0) path = dir;
    }
    if (path.empty()) {
      why = "Xvfb is not installed (tools/setup installs it)";
      return false;
    }
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::execl(path.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number when it is ready.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      why = "Xvfb did not start";
      return false;
    }
    display_ = ":" + number;
    return true;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(SdlPresenter, ARealWindowUnderXvfbShowsThePicture) {
  Xvfb server;
  std::string why;
  if (!server.Start(why)) GTEST_SKIP() << why;
  ::setenv("DISPLAY", server.display().c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  std::string reason;
  std::unique_ptr<SdlPresenter> window = SdlPresenter::Open(reason);
  ASSERT_NE(window, nullptr) << reason;
  const Picture picture = SamplePicture();
  window->Show(picture);
  window->ReadKey(300);  // lets the window be mapped and exposed
  window->Show(picture);

  const unsigned long id = window->NativeWindow();
  ASSERT_NE(id, 0u);
  std::vector<Rgb> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(testing::GrabWindow(server.display(), id, pixels, width, height));
  ExpectShowsPicture(pixels, width, height, picture.image);
  window->Close();
}

}  // namespace
}  // namespace gfx
