// Any bytes as a saved desktop, as a damaged or foreign Sumvelta.DSK would
// give them. Retrieving must end with no message or with message 11 or 12.
// Whatever it left on the desktop (windows, palette, positions, histories,
// the methods of input files) must save to a file that retrieves again
// whole and to the same desktop: saving that desktop writes the same bytes
// again. The desktop must then
// survive being drawn and driven: nothing may crash, overrun, leak or loop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/desktop_file.h"
#include "app/input_file_methods.h"
#include "app/main_app.h"
#include "platform/terminal/terminal.h"
#include "platform/tui/tui.h"
#include "resources/commands.h"

namespace {

// The desktop that never waits for input, runs no command shell and
// touches no file of its own (a loaded button may issue any command).
class FuzzApp : public sumvelta::TMainApp {
 public:
  explicit FuzzApp(term::Terminal& t) : TMainApp(t) { SetStopWhenIdle(true); }
  void DosShell() override {}
  void HandleEvent(tui::TEvent& event) override {
    if (event.what == tui::evCommand && (event.message.command == sumvelta::cmSaveDesktop ||
                                         event.message.command == sumvelta::cmRetrieveDesktop)) {
      ClearEvent(event);
      return;
    }
    TMainApp::HandleEvent(event);
  }
};

// The file Save desktop would write now.
std::vector<std::uint8_t> Saved() {
  tui::TMemoryStream image;
  sumvelta::StoreDesktop(image);
  if (!image.ok()) std::abort();
  return image.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tui::ClearHistory();
  tui::HistoryAdd(10, "entry");
  tui::SetColorDialogPositions({});
  sumvelta::ClearInputFileMethods();
  sumvelta::RememberMethodFor("/entry.in", "euler");

  term::HeadlessTerminal terminal;
  FuzzApp app(terminal);
  app.RunUntilIdle();  // the About box comes and goes
  tui::TMemoryStream in(std::vector<std::uint8_t>(data, data + size));
  const int message = sumvelta::ReadDesktop(in);
  if (message != 0 && message != 11 && message != 12) std::abort();

  const std::vector<std::uint8_t> saved = Saved();
  tui::TMemoryStream again(saved);
  if (sumvelta::ReadDesktop(again) != 0) std::abort();
  if (Saved() != saved) std::abort();

  app.RunUntilIdle();
  using namespace tui;
  for (std::uint16_t key :
       {kbTab, kbDown, std::uint16_t{'1'}, kbEnter, kbF6, kbF5, kbEsc, kbAltF3}) {
    const auto ch = static_cast<char32_t>(key & 0xFF);
    terminal.Feed(term::KeyEvent{key, 0, ch >= 0x20 && ch < 0x7F ? ch : 0});
  }
  terminal.Feed(term::MouseEvent{term::MouseAction::kDown, 12, 6, term::kLeftButton, 0});
  terminal.Feed(term::MouseEvent{term::MouseAction::kUp, 12, 6, 0, 0});
  app.RunUntilIdle();
  tui::ClearHistory();
  tui::SetColorDialogPositions({});
  sumvelta::ClearInputFileMethods();
  return 0;
}
