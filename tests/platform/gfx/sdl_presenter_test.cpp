// The window presenter: on SDL's offscreen driver (the picture scaled into
// the window, keys, the title), and in a real X window under Xvfb, whose
// screenshot must show the picture, both in this program and in sumvelta's
// own graph window. Neither links SDL: the library used is the one the
// presenter loads.

#include "platform/gfx/sdl_presenter.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gfx/png.h"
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
// integer multiple of the screen, so none is in between. Empty when it
// does, else what is wrong.
std::string WhyNotThePicture(const std::vector<Rgb>& pixels, int width, int height,
                             const Framebuffer& image) {
  if (width % kScreenWidth != 0 || height * kScreenWidth != width * kScreenHeight) {
    return "the window is " + std::to_string(width) + "x" + std::to_string(height);
  }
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
  if (wrong == 0) return "";
  return std::to_string(wrong) + " wrong window pixels, the first at (" + std::to_string(fx) +
         ", " + std::to_string(fy) + ")";
}

void ExpectShowsPicture(const std::vector<Rgb>& pixels, int width, int height,
                        const Framebuffer& image) {
  EXPECT_EQ(WhyNotThePicture(pixels, width, height, image), "");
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

// Runs sumvelta with args and the environment given on top of this one;
// its output goes to log. The process id, or -1.
pid_t StartProgram(const std::vector<std::string>& args,
                   const std::vector<std::pair<std::string, std::string>>& environment,
                   const std::string& log) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::setsid();  // no terminal: the graph can only go to a window
    std::vector<char*> argv;
    const std::string program = SUMVELTA_BINARY_DIR "/sumvelta";
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

// The exit status of the program, waited for up to ten seconds; -1 when it
// did not end (it is killed then).
int WaitForExit(pid_t pid) {
  for (int i = 0; i < 1000; ++i) {
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program itself, which links no SDL, opens its graph window on a real
// display: the window shows what --png writes, and closing it ends the graph.
TEST(SdlPresenter, TheProgramsGraphWindowShowsTheGraphAndClosesLikeAnyWindow) {
  Xvfb server;
  std::string why;
  if (!server.Start(why)) GTEST_SKIP() << why;
  const std::string dir = ::testing::TempDir();
  const std::string input = SUMVELTA_SOURCE_DIR "/examples/bisection.in";
  const std::string png = dir + "sdl-window-graph.png", log = dir + "sdl-window-graph.log";

  const pid_t file_run = StartProgram({"--plot", "bisection", input, "--png", png}, {}, log);
  ASSERT_EQ(WaitForExit(file_run), 0) << ReadText(log);
  Framebuffer expected;
  ASSERT_TRUE(ReadPngFile(png, expected, why)) << why;

  const pid_t pid = StartProgram(
      {"--plot", "bisection", input},
      {{"DISPLAY", server.display()}, {"SUMVELTA_GRAPHICS", "sdl"}, {"SDL_VIDEODRIVER", "x11"}},
      log);
  ASSERT_GT(pid, 0);
  unsigned long window = 0;
  std::string wrong = "no window";
  for (int i = 0; i < 100 && !wrong.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (window == 0) window = testing::FindWindowByTitle(server.display(), "Sumvelta graph");
    std::vector<Rgb> pixels;
    int width = 0, height = 0;
    if (window != 0 && testing::GrabWindow(server.display(), window, pixels, width, height)) {
      wrong = WhyNotThePicture(pixels, width, height, expected);
    }
  }
  EXPECT_EQ(wrong, "") << ReadText(log);
  const std::string maps = ReadText("/proc/" + std::to_string(pid) + "/maps");
  EXPECT_NE(maps.find("libSDL2"), std::string::npos) << "the window is not SDL's";
  if (window != 0) testing::AskWindowToClose(server.display(), window);
  EXPECT_EQ(WaitForExit(pid), 0) << ReadText(log);
}

}  // namespace
}  // namespace gfx
