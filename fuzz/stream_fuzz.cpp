// Any bytes as a stream of stored objects, as a damaged or foreign desktop
// file would give them. Whatever loads must store again and load back to the
// same bytes, and must survive being drawn and driven on a desktop: nothing
// may crash, overrun, leak or loop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/stream_types.h"
#include "platform/terminal/terminal.h"
#include "platform/tui/tui.h"

namespace {

// A desktop that never waits for input and runs no command shell (a loaded
// button may issue any command).
class FuzzApp : public tui::TApplication {
 public:
  explicit FuzzApp(term::Terminal& t) : TApplication(t) {
    InitViews();
    SetStopWhenIdle(true);
  }
  void DosShell() override {}
};

std::vector<std::uint8_t> Stored(const tui::TStreamable& object) {
  tui::TMemoryStream s;
  s.Put(&object);
  if (!s.ok()) std::abort();  // what loaded must store again
  return s.bytes();
}

void CheckStoresAgain(const tui::TStreamable& object) {
  const std::vector<std::uint8_t> once = Stored(object);
  tui::TMemoryStream in(once);
  std::unique_ptr<tui::TStreamable> again = in.Get<tui::TStreamable>();
  if (!in.ok() || again == nullptr || in.Remaining() != 0) std::abort();
  if (Stored(*again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (sumvelta::RegisterStreamTypes(), true);
  (void)registered;
  tui::ClearHistory();
  tui::HistoryAdd(1, "entry");

  term::HeadlessTerminal terminal;
  FuzzApp app(terminal);
  tui::TMemoryStream s(std::vector<std::uint8_t>(data, data + size));
  for (int i = 0; i < 8; ++i) {
    std::unique_ptr<tui::TStreamable> object = s.Get<tui::TStreamable>();
    if (object == nullptr) break;
    CheckStoresAgain(*object);
    if (auto* view = dynamic_cast<tui::TView*>(object.get())) {
      object.release();
      app.desktop->Insert(std::unique_ptr<tui::TView>(view));
    }
  }
  app.RunUntilIdle();
  using namespace tui;
  for (std::uint16_t key : {kbTab, kbDown, kbPgDn, std::uint16_t{'a'}, std::uint16_t{'1'}, kbSpace,
                            kbShiftTab, kbUp, kbEnter, kbF6, kbF5, kbAltN, kbEsc}) {
    const auto ch = static_cast<char32_t>(key & 0xFF);
    terminal.Feed(term::KeyEvent{key, 0, ch >= 0x20 && ch < 0x7F ? ch : 0});
  }
  terminal.Feed(term::MouseEvent{term::MouseAction::kDown, 12, 6, term::kLeftButton, 0});
  terminal.Feed(term::MouseEvent{term::MouseAction::kUp, 12, 6, 0, 0});
  app.RunUntilIdle();
  return 0;
}
