#include "platform/terminal/terminfo.h"

#include <cstdlib>

#include "platform/terminal/keys.h"
#include "platform/terminal/terminfo_db.h"

namespace term {
namespace {

const char* StringCap(const char* cap) {
  return terminfo_db::String(cap);
}

}  // namespace

TerminalCaps LoadTerminalCaps(const std::string& name) {
  TerminalCaps caps;
  const char* env = std::getenv("TERM");
  caps.name = !name.empty() ? name : env ? env : "";
  if (caps.name.empty() || caps.name == "dumb") caps.cursor_addressing = false;
  if (caps.name.empty()) return caps;

  if (!terminfo_db::Load(caps.name.c_str())) return caps;
  caps.found = true;
  caps.cursor_addressing = StringCap("cup") != nullptr;

  auto assign = [](std::string& field, const char* cap) {
    const char* value = StringCap(cap);
    field = value ? value : "";
  };
  assign(caps.enter_alt_screen, "smcup");
  assign(caps.exit_alt_screen, "rmcup");
  assign(caps.keypad_on, "smkx");
  assign(caps.keypad_off, "rmkx");
  if (const char* v = StringCap("civis")) caps.cursor_hide = v;
  if (const char* v = StringCap("cnorm")) caps.cursor_show = v;
  if (const char* v = StringCap("bel")) caps.bell_bytes = v;
  caps.colors = terminfo_db::Number("colors");
  caps.synchronized_output = StringCap("Sync") != nullptr;

  const std::pair<const char*, KeyEvent> kKeys[] = {
      {"kcuu1", NamedKeyEvent(NamedKey::kUp, 0)},
      {"kcud1", NamedKeyEvent(NamedKey::kDown, 0)},
      {"kcub1", NamedKeyEvent(NamedKey::kLeft, 0)},
      {"kcuf1", NamedKeyEvent(NamedKey::kRight, 0)},
      {"khome", NamedKeyEvent(NamedKey::kHome, 0)},
      {"kend", NamedKeyEvent(NamedKey::kEnd, 0)},
      {"kpp", NamedKeyEvent(NamedKey::kPgUp, 0)},
      {"knp", NamedKeyEvent(NamedKey::kPgDn, 0)},
      {"kich1", NamedKeyEvent(NamedKey::kIns, 0)},
      {"kdch1", NamedKeyEvent(NamedKey::kDel, 0)},
      {"kb2", NamedKeyEvent(NamedKey::kCenter, 0)},
      {"kcbt", CharKeyEvent('\t', kShift)},
      {"kent", CharKeyEvent('\r', 0)},
      {"kIC", NamedKeyEvent(NamedKey::kIns, kShift)},
      {"kDC", NamedKeyEvent(NamedKey::kDel, kShift)},
      {"kHOM", NamedKeyEvent(NamedKey::kHome, kShift)},
      {"kEND", NamedKeyEvent(NamedKey::kEnd, kShift)},
      {"kLFT", NamedKeyEvent(NamedKey::kLeft, kShift)},
      {"kRIT", NamedKeyEvent(NamedKey::kRight, kShift)},
      {"kPRV", NamedKeyEvent(NamedKey::kPgUp, kShift)},
      {"kNXT", NamedKeyEvent(NamedKey::kPgDn, kShift)},
      {"kri", NamedKeyEvent(NamedKey::kUp, kShift)},
      {"kind", NamedKeyEvent(NamedKey::kDown, kShift)},
  };
  auto add_key = [&](const char* cap, KeyEvent key) {
    const char* bytes = StringCap(cap);
    // Single bytes (Backspace as ^H or ^?) are read the same everywhere.
    if (bytes && bytes[0] == '\x1b' && bytes[1] != '\0')
      caps.key_sequences.emplace_back(bytes, key);
  };
  for (const auto& [cap, key] : kKeys) add_key(cap, key);
  // F1..F12 only: what kf13 and beyond mean differs from terminal to terminal.
  for (int n = 1; n <= 12; ++n) {
    const std::string cap = "kf" + std::to_string(n);
    add_key(cap.c_str(),
            NamedKeyEvent(static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + n - 1), 0));
  }
  terminfo_db::Unload();
  return caps;
}

}  // namespace term
