/*
 * Runs the keyboard dialogue over a finished graph and saves the picture as PNG on request. Open
 * has to succeed first, since it creates the presenter through which Answer shows the picture,
 * sets the status line and reads keys. Finish and FinishPages both lead to Answer, which blocks
 * until the user leaves or a print succeeds, and records results in saved_ and printed_. After
 * Close there is no presenter, so a further Finish returns at once.
 */
#include "graph/interactive_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "platform/gfx/png.h"
#include "platform/terminal/utf8.h"

namespace sumvelta {

namespace {

constexpr std::size_t kMaxTyped = 60;
constexpr int kMaxSaveNumber = 99999;

std::string KeysHelp(bool printable) {
  return printable ? "Return: close   P Return: print   S Return: save as PNG"
                   : "Return: close   S Return: save as PNG";
}

// shown counts from 0, the text from 1: shown 0 of 3 gives "Page 1 of 3, PgDn: next". The trailing
// blanks set it apart from the key help that Answer appends.
std::string PageHelp(int shown, int count) {
  std::string text = "Page " + std::to_string(shown + 1) + " of " + std::to_string(count) + ",";
  if (shown + 1 < count) text += " PgDn: next";
  if (shown > 0) text += " PgUp: back";
  return text + "   ";
}

// Uses lstat, so a symbolic link whose target is gone still counts as a taken name.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool SaveGraphPng(const gfx::Framebuffer& pixels, const std::string& directory, std::string& name,
                  std::string& error) {
  // The directory goes into the path only; name receives the bare "graph-1.png" even when the file
  // lands in "out/".
  const std::string prefix = directory.empty() || directory == "." ? "" : directory + "/";
  for (int n = 1; n <= kMaxSaveNumber; ++n) {
    const std::string candidate = "graph-" + std::to_string(n) + ".png";
    const std::string path = prefix + candidate;
    if (Exists(path)) continue;
    // The check above can be outdated by the time of the write, so exclusive mode guards the name
    // itself. If the write fails and the name is still free, the cause is something else, and its
    // error goes to the caller.
    if (gfx::WritePngFile(pixels, path, /*exclusive=*/true, error)) {
      name = candidate;
      return true;
    }
    // Taken meanwhile by someone else: try the next number.
    if (!Exists(path)) return false;
  }
  error = "no free graph-N.png name is left";
  return false;
}

InteractiveGraphOutput::InteractiveGraphOutput(PresenterFactory open_presenter,
                                               PrintJobSink printer, std::string save_directory)
    : open_presenter_(std::move(open_presenter)),
      printer_(std::move(printer)),
      save_directory_(std::move(save_directory)) {}

bool InteractiveGraphOutput::Open(gfx::Device& device, std::string& reason) {
  // The device enters graphics mode only once a presenter exists, so a failed Open leaves it as it
  // was.
  presenter_ = open_presenter_(reason);
  if (!presenter_) return false;
  device.InitGraph();
  return true;
}

void InteractiveGraphOutput::Finish(gfx::Device& device, bool printable) {
  Answer(device, printable, nullptr);
}

void InteractiveGraphOutput::FinishPages(gfx::Device& device, const Pages& pages) {
  Answer(device, true, &pages);
}

void InteractiveGraphOutput::Answer(gfx::Device& device, bool printable, const Pages* pages) {
  if (!presenter_) return;
  presenter_->Show(device.picture());
  std::string note;  // what the last answer did
  std::string typed;
  int shown = pages != nullptr ? pages->shown : 0;
  const bool paged = pages != nullptr && pages->count > 1 && pages->turn;
  // Moves past either end are ignored. The callback must have drawn the page into the device when
  // it returns, because the picture is shown right after; a half-typed line and the old note do
  // not carry over.
  auto turn = [&](int to) {
    if (!paged || to < 0 || to >= pages->count || to == shown) return;
    shown = to;
    note.clear();
    typed.clear();
    pages->turn(shown);
    presenter_->Show(device.picture());
  };
  for (;;) {
    std::string status = note.empty() ? KeysHelp(printable) : note + "   " + KeysHelp(printable);
    if (paged) status = PageHelp(shown, pages->count) + status;
    if (!typed.empty()) status += "   > " + typed;
    presenter_->SetStatus(status);
    const std::optional<gfx::Key> key = presenter_->ReadKey(-1);
    if (!key) continue;
    switch (key->kind) {
      case gfx::Key::Kind::kClose:
        return;
      case gfx::Key::Kind::kBackspace:
        if (!typed.empty()) {
          // Drops the last character, all its bytes.
          typed.resize(term::Utf8CharStart(typed, typed.size() - 1));
        }
        break;
      case gfx::Key::Kind::kEscape:
        typed.clear();
        break;
      case gfx::Key::Kind::kPageDown:
        turn(shown + 1);
        break;
      case gfx::Key::Kind::kPageUp:
        turn(shown - 1);
        break;
      case gfx::Key::Kind::kCharacter:
        // The limit is in bytes and tested before appending, so a final multi-byte character may
        // run past it. Codes below 0x20 never enter the line.
        if (typed.size() < kMaxTyped && key->ch >= 0x20) term::AppendUtf8(typed, key->ch);
        break;
      case gfx::Key::Kind::kReturn: {
        // Only the first byte decides, so "s" and "save" do the same. It is copied before the line
        // is cleared; an empty line yields '\0', which matches no command.
        const char first = typed.empty() ? '\0' : typed[0];
        typed.clear();
        if (printable && (first == 'P' || first == 'p')) {
          std::string error;
          // Esc read while the printout is built stops it; other keys are dropped.
          auto escape = [this] {
            const std::optional<gfx::Key> k = presenter_->ReadKey(0);
            return k && k->kind == gfx::Key::Kind::kEscape;
          };
          presenter_->SetStatus("Printing...");
          if (PrintGraph(device, escape, printer_, error)) {
            printed_ = true;
            return;
          }
          // The graph stays so the reason can be read; Return leaves.
          note = "Printing failed: " + error + ".";
          break;
        }
        if (first == 'S' || first == 's') {
          std::string name, error;
          if (SaveGraphPng(device.framebuffer(), save_directory_, name, error)) {
            saved_.push_back(name);
            note = "Saved " + name + ".";
          } else {
            note = "Cannot save the graph: " + error + ".";
          }
          break;
        }
        // Reached by an empty line and by one with no known command, including P when the graph is
        // not printable.
        return;
      }
      case gfx::Key::Kind::kOther:
        break;
    }
  }
}

void InteractiveGraphOutput::Close(gfx::Device& device) {
  if (presenter_) presenter_->Close();
  presenter_.reset();
  device.CloseGraph();
}

}  // namespace sumvelta
