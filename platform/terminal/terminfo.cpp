/*
 * Reads a terminal's terminfo entry into a TerminalCaps and turns that into renderer options.
 * LoadTerminalCaps loads the entry, which then is state shared by the helpers that look
 * capabilities up, so they work only between Load and Unload. What they find is copied into
 * strings, and RenderOptionsFor needs nothing but the filled struct.
 */
#include "platform/terminal/terminfo.h"

#include <cstdlib>

#include "platform/terminal/keys.h"
#include "platform/terminal/terminfo_db.h"

namespace term {
namespace {

const char* StringCap(const char* cap) {
  return terminfo_db::String(cap);
}

// A capability without its padding ($<5>, $<2*/>): delays no terminal of
// today needs, which would otherwise be written as text.
std::string WithoutPadding(std::string s) {
  // Each pass erases one padding mark, so the loop ends: in ESC [ L $<5> the mark starts at 3 and
  // ends at 6, and 4 characters go. A mark without its '>' stays as text, and the break keeps it
  // from being found forever.
  for (std::size_t at; (at = s.find("$<")) != std::string::npos;) {
    const std::size_t end = s.find('>', at);
    if (end == std::string::npos) break;
    s.erase(at, end - at + 1);
  }
  return s;
}

std::string PlainCap(const char* cap) {
  const char* value = StringCap(cap);
  return value ? WithoutPadding(value) : std::string();
}

// The template of a capability that takes `count` numbers (one or two),
// found by putting sample numbers in; absent unless the entry writes each
// as a plain decimal with a fixed offset, as checked on other numbers.
NumberedCap NumberedCapOf(const char* cap, int count) {
  const char* value = StringCap(cap);
  if (value == nullptr) return {};
  // The samples share no digit, so neither can be mistaken for the other. A csr that counts from 1
  // expands to ESC [ 1235 ; 5679 r: offset 0 finds no 1234, offset 1 splits it into "ESC [", ";"
  // and "r".
  constexpr int kFirst = 1234, kSecond = 5678;
  const std::string sample = WithoutPadding(terminfo_db::Expand(value, kFirst, kSecond));
  for (int offset : {0, 1}) {
    NumberedCap t;
    t.offset = offset;
    const std::string first = std::to_string(kFirst + offset);
    const std::string second = std::to_string(kSecond + offset);
    const std::size_t at = sample.find(first);
    if (at == std::string::npos) continue;
    const std::size_t after = at + first.size();
    if (count == 1) {
      t.parts = {sample.substr(0, at), sample.substr(after)};
    } else {
      // Searching behind the first number rejects an entry that writes the two in reverse order,
      // which the parts could not express.
      const std::size_t at_second = sample.find(second, after);
      if (at_second == std::string::npos) continue;
      t.parts = {sample.substr(0, at), sample.substr(after, at_second - after),
                 sample.substr(at_second + second.size())};
    }
    bool same = true;
    // Numbers of one to three digits expose fixed widths and special cases that the four-digit
    // samples hide: a number padded to three digits gives 000 for 0, not 0. With offset 1, 99 also
    // gains a digit.
    for (auto [p, q] : {std::pair{0, 23}, {7, 79}, {99, 100}}) {
      const std::string expected = count == 1 ? t.With(p) : t.With(p, q);
      same = same && WithoutPadding(terminfo_db::Expand(value, p, q)) == expected;
    }
    if (same) return t;
  }
  return {};
}

EditingCaps LoadEditingCaps() {
  EditingCaps e;
  e.ich1 = PlainCap("ich1");
  e.dch1 = PlainCap("dch1");
  e.ich = NumberedCapOf("ich", 1);
  e.dch = NumberedCapOf("dch", 1);
  e.il1 = PlainCap("il1");
  e.dl1 = PlainCap("dl1");
  e.il = NumberedCapOf("il", 1);
  e.dl = NumberedCapOf("dl", 1);
  e.ech = NumberedCapOf("ech", 1);
  e.csr = NumberedCapOf("csr", 2);
  e.ind = PlainCap("ind");
  e.ri = PlainCap("ri");
  e.indn = NumberedCapOf("indn", 1);
  e.rin = NumberedCapOf("rin", 1);
  e.back_color_erase = terminfo_db::Flag("bce");
  return e;
}

}  // namespace

bool IsLinuxConsole(const TerminalCaps& caps) {
  return caps.name.starts_with("linux");
}

RenderOptions RenderOptionsFor(const TerminalCaps& caps) {
  RenderOptions render;
  render.cursor_shapes = IsLinuxConsole(caps) ? CursorShapes::kLinuxConsole : CursorShapes::kDec;
  // The Linux console shows bold as a bright foreground and blink as a
  // bright background, and is not relied on for the 16-colour codes.
  render.bright_colors = !IsLinuxConsole(caps);
  // Also true for the negative number that an entry without "colors" gives.
  render.monochrome = caps.colors < 2;
  render.editing = caps.editing;
  return render;
}

TerminalCaps LoadTerminalCaps(const std::string& name) {
  TerminalCaps caps;
  const char* env = std::getenv("TERM");
  // An empty TERM counts the same as an unset one.
  caps.name = !name.empty() ? name : env ? env : "";
  // This decides for "dumb" only when no entry loads; otherwise cup does, below.
  if (caps.name.empty() || caps.name == "dumb") caps.cursor_addressing = false;
  if (caps.name.empty()) return caps;

  if (!terminfo_db::Load(caps.name.c_str())) return caps;
  caps.found = true;
  caps.cursor_addressing = StringCap("cup") != nullptr;

  // A missing capability clears the xterm default here, so a terminal without an alternate screen
  // is not sent the switch to one. The cursor and bell strings below keep their defaults instead.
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
  // Replaces the xterm defaults as a whole: a capability the entry lacks ends up empty, and the
  // renderer does without it.
  caps.editing = LoadEditingCaps();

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
  // The test of the second byte also drops a lone ESC, and is reached only when the first byte is
  // ESC, so it stays inside the string.
  auto add_key = [&](const char* cap, KeyEvent key) {
    const char* bytes = StringCap(cap);
    // Single bytes (Backspace as ^H or ^?) are read the same everywhere.
    if (bytes && bytes[0] == '\x1b' && bytes[1] != '\0')
      caps.key_sequences.emplace_back(bytes, key);
  };
  for (const auto& [cap, key] : kKeys) add_key(cap, key);
  // F1..F12 only: what kf13 and beyond mean differs from terminal to terminal.
  for (int n = 1; n <= 12; ++n) {
    // The key is found by counting from kF1, so kf12 gives kF1 + 11; NamedKey must keep F1 to F12
    // consecutive and in order.
    const std::string cap = "kf" + std::to_string(n);
    add_key(cap.c_str(),
            NamedKeyEvent(static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + n - 1), 0));
  }
  // Comes last because the pointers StringCap returns belong to the entry; by now the fields and
  // key_sequences hold copies.
  terminfo_db::Unload();
  return caps;
}

}  // namespace term
