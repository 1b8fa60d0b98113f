#include "app/desktop_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "app/editor_windows.h"
#include "app/input_file_methods.h"
#include "app/main_app.h"
#include "app/messages.h"
#include "fileio/new_file.h"
#include "platform/tui/controls/history.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/palette.h"
#include "platform/tui/core/program.h"
#include "platform/tui/core/window.h"
#include "platform/tui/dialogs/color_dialog.h"
#include "platform/tui/editor/edit_window.h"

namespace sumvelta {
namespace {

constexpr int kMsgOutOfMemory = 1;
constexpr int kMsgCannotOpen = 10;
constexpr int kMsgReadError = 11;
constexpr int kMsgInvalidFile = 12;
constexpr int kMsgCannotCreate = 13;

int Show(int key) {
  ShowMessage(key, {}, kErrorBox);
  return key;
}

int OutOfMemory() {
  tui::TProgram::application->OutOfMemory();
  return kMsgOutOfMemory;
}

// --- Writing the file ---

// Puts bytes under path in one step: they are written to a new file in the
// same directory, flushed to the disk and renamed over path. Returns 0, or
// the errno value of the step that failed; path is untouched then and the
// new file gone. An existing file's permissions carry over; a symbolic link
// named path is replaced, not followed.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  struct stat old {};
  const bool keep_mode = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  fileio::NewFile file;
  int error = file.Create(path);
  if (error == 0 && keep_mode) (void)file.SetMode(old.st_mode & 07777);
  if (error == 0) {
    error = file.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return error != 0 ? error : file.Commit(true);
}

// --- Reading ---

// The windows of the desktop front to back, the background left out.
std::vector<tui::TView*> FrontToBack(const tui::TDesktop& desktop) {
  std::vector<tui::TView*> views;
  const auto& list = desktop.subviews();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->get() != desktop.background) views.push_back(it->get());
  }
  return views;
}

// Every window leaves the desktop but the clipboard's, which only hides.
// The desktop has agreed to close, so no window is asked again.
void CloseWindows(tui::TDesktop& desktop) {
  tui::TEditWindow* clipboard = ClipboardWindow();
  for (tui::TView* v : FrontToBack(desktop)) {
    if (v != clipboard) desktop.Destroy(v);
  }
  if (clipboard != nullptr) clipboard->Hide();
}

// A loaded window that was saved as the clipboard's takes the clipboard
// over, with the text the clipboard holds now (a record holds no text), and
// the window that held it goes. Only the first such window does; a later
// one (a damaged or foreign file) is an ordinary editor, and is dropped
// when hidden, since nothing could reach it. So is one that cannot take
// the text (a record with a smaller limit): the clipboard stays as it is.
// Returns whether the window is to be inserted.
bool AdoptClipboard(tui::TDesktop& desktop, tui::TWindow& window, bool& adopted) {
  auto* edit = dynamic_cast<tui::TEditWindow*>(&window);
  if (edit == nullptr || !edit->storedAsClipboard || edit->editor == nullptr) return true;
  if (adopted) return edit->GetState(tui::sfVisible);
  adopted = true;
  tui::TEditWindow* old = ClipboardWindow();
  if (old != nullptr) {
    const std::string text = old->editor->model().Text();
    if (!text.empty() && !edit->editor->SetText(text)) return false;
    desktop.Destroy(old);
  }
  tui::TEditor::SetClipboard(edit->editor);
  return true;
}

// After a load the desktop has a clipboard again, behind every other
// window as at start-up.
void KeepClipboard(tui::TDesktop& desktop) {
  tui::TEditWindow* window = ClipboardWindow();
  if (window == nullptr) window = OpenClipboardWindow();
  if (window != nullptr) window->PutInFrontOf(desktop.background);
}

// A window saved on a larger screen may lie below or beside this desktop,
// where no one could reach it: such a window is moved in as far as it fits.
// A window whose top row is on the desktop and some of whose columns are
// stays where it was saved, partly outside or not.
void KeepReachable(tui::TView& view, tui::TPoint area) {
  const tui::TRect r = view.GetBounds();
  const bool reachable = r.a.y >= 0 && r.a.y < area.y && r.b.x > 0 && r.a.x < area.x;
  if (reachable) return;
  const tui::TPoint size = r.size();
  const int x = std::clamp(r.a.x, 0, std::max(0, area.x - size.x));
  const int y = std::clamp(r.a.y, 0, std::max(0, area.y - size.y));
  view.SetBounds(tui::TRect(x, y, x + size.x, y + size.y));
}

void ReadPalette(tui::TStream& s) {
  const std::string bytes = s.ReadString();
  if (!s.ok() || !s.Check(bytes.size() == tui::kAppPaletteSize)) return;
  tui::TProgram* app = tui::TProgram::application;
  tui::TPalette& palette = app->AppPalette();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    palette.Set(static_cast<int>(i) + 1, static_cast<std::uint8_t>(bytes[i]));
  }
  app->Redraw();
}

void ReadColorDialogPositions(tui::TStream& s) {
  std::vector<std::uint8_t> record(s.ReadU8());
  s.ReadBytes(record.data(), record.size());
  if (!s.ok() || record.empty()) return;
  s.Check(tui::SetColorDialogPositions(record));
}

// A block larger than the history buffer only comes from a damaged or
// foreign file: it is refused whole, as is one that ends inside an entry.
void ReadHistory(tui::TStream& s) {
  const std::size_t size = s.ReadU16();
  if (!s.Check(size <= tui::kHistorySize)) return;
  std::vector<std::uint8_t> block(size);
  s.ReadBytes(block.data(), block.size());
  if (!s.ok() || !s.Check(tui::IsHistoryBlock(block))) return;
  tui::SetHistoryBlock(block);
}

// --- Later additions: sections after the history block ---

constexpr std::uint16_t kInputFileMethodsTag = 1;
constexpr std::uint8_t kInputFileMethodsVersion = 1;
constexpr std::uint16_t kReportDetailTag = 2;
constexpr std::uint8_t kReportDetailVersion = 1;
// The largest section this program writes or reads; a larger one of a tag
// it knows is damage (one it does not know is passed over, whatever its size).
constexpr std::uint32_t kMaxSectionSize = 1u << 20;

TMainApp* MainApp() {
  return dynamic_cast<TMainApp*>(tui::TProgram::application);
}

bool StepsReports() {
  TMainApp* app = MainApp();
  return app != nullptr && app->Workflow().steps();
}

// The report detail's section: 1 byte, 1 for Steps. It is written only for
// Steps: Standard is what a desktop without the section has.
void StoreReportDetail(tui::TStream& s) {
  s.WriteU8(1);
}

void StoreSection(tui::TStream& s, std::uint16_t tag, std::uint8_t version,
                  void (*store)(tui::TStream&)) {
  tui::TMemoryStream section;
  store(section);
  if (!s.Check(section.ok() && section.bytes().size() <= kMaxSectionSize)) return;
  s.WriteU16(tag);
  s.WriteU8(version);
  s.WriteU32(static_cast<std::uint32_t>(section.bytes().size()));
  s.WriteBytes(section.bytes().data(), section.bytes().size());
}

void StoreSections(tui::TStream& s) {
  // Nothing to remember writes nothing: such a file is the one a program
  // without sections wrote.
  if (!NoInputFileMethods()) {
    StoreSection(s, kInputFileMethodsTag, kInputFileMethodsVersion, StoreInputFileMethods);
  }
  if (StepsReports()) StoreSection(s, kReportDetailTag, kReportDetailVersion, StoreReportDetail);
}

void SkipBytes(tui::TStream& s, std::uint32_t size) {
  std::uint8_t chunk[4096];
  while (size > 0 && s.ok()) {
    const std::uint32_t n = std::min<std::uint32_t>(size, sizeof chunk);
    s.ReadBytes(chunk, n);
    size -= n;
  }
}

bool KnownSection(std::uint16_t tag, std::uint8_t version) {
  return (tag == kInputFileMethodsTag && version == kInputFileMethodsVersion) ||
         (tag == kReportDetailTag && version == kReportDetailVersion);
}

// Reads sections to the end of the stream. A section of a tag or version
// this program does not know is passed over, and so are a few bytes too
// short for a section's heading (as before there were sections). What the
// file holds no section of is cleared (Standard reports for the report
// detail), as the rest of the desktop is replaced.
void ReadSections(tui::TStream& s) {
  constexpr std::uint64_t kHeadingSize = 2 + 1 + 4;
  bool methods = false;
  bool steps = false;
  while (s.ok() && s.Remaining() >= kHeadingSize) {
    const std::uint16_t tag = s.ReadU16();
    const std::uint8_t version = s.ReadU8();
    const std::uint32_t size = s.ReadU32();
    if (!s.ok() || !s.Check(size <= s.Remaining())) return;
    if (!KnownSection(tag, version)) {
      SkipBytes(s, size);
      continue;
    }
    if (!s.Check(size <= kMaxSectionSize)) return;
    std::vector<std::uint8_t> bytes(size);
    s.ReadBytes(bytes.data(), bytes.size());
    if (!s.ok()) return;
    tui::TMemoryStream section(std::move(bytes));
    if (tag == kInputFileMethodsTag) {
      LoadInputFileMethods(section);
      methods = true;
    } else {
      steps = section.ReadU8() == 1;
    }
    if (!s.Check(section.ok() && section.Remaining() == 0)) return;
  }
  if (!s.ok()) return;
  if (!methods) ClearInputFileMethods();
  if (TMainApp* app = MainApp()) app->Workflow().set_steps(steps);
}

}  // namespace

// --- Storing ---

void StoreDesktopViews(tui::TStream& s) {
  for (const tui::TView* v : FrontToBack(*tui::TProgram::desktop)) s.Put(v);
  s.Put(nullptr);
  const std::vector<std::uint8_t>& palette = tui::TProgram::application->AppPalette().entries();
  s.WriteString(std::string(palette.begin(), palette.end()));
}

void StoreDesktop(tui::TStream& s) {
  s.WriteBytes(DesktopSignature.data(), DesktopSignature.size());
  StoreDesktopViews(s);
  const std::vector<std::uint8_t> positions = tui::ColorDialogPositions();
  if (!s.Check(positions.size() <= 255)) return;
  s.WriteU8(static_cast<std::uint8_t>(positions.size()));
  s.WriteBytes(positions.data(), positions.size());
  const std::vector<std::uint8_t> history = tui::HistoryBlock();
  if (!s.Check(history.size() <= tui::kHistorySize)) return;
  s.WriteU16(static_cast<std::uint16_t>(history.size()));
  s.WriteBytes(history.data(), history.size());
  StoreSections(s);
}

int SaveDesktop(const std::string& path) {
  if (tui::TProgram::application->LowMemory()) return OutOfMemory();
  tui::TMemoryStream image;
  try {
    StoreDesktop(image);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
  if (!image.ok() || ReplaceFile(path, image.bytes()) != 0) return Show(kMsgCannotCreate);
  return 0;
}

std::string DesktopSavedMessage(const std::string& path) {
  return "Saved the desktop in " + DisplayPath(path) + ".";
}

// --- Loading ---

bool LoadDesktopViews(tui::TStream& s) {
  tui::TProgram* app = tui::TProgram::application;
  tui::TDesktop& desktop = *tui::TProgram::desktop;
  if (!desktop.Valid(tui::cmClose)) return false;
  CloseWindows(desktop);
  bool adopted = false;
  while (s.ok()) {
    std::unique_ptr<tui::TWindow> window = s.Get<tui::TWindow>();
    if (!window) break;  // the end of the list, or damage
    // A window that cannot be restored (an editor whose file is gone) has
    // told the user why; the others still come back.
    window = app->ValidView(std::move(window));
    if (!window || !AdoptClipboard(desktop, *window, adopted)) continue;
    KeepReachable(*window, desktop.size());
    desktop.InsertInPlace(std::move(window), desktop.background);
  }
  KeepClipboard(desktop);
  ReadPalette(s);
  return true;
}

int ReadDesktop(tui::TStream& s) {
  try {
    std::string signature(DesktopSignature.size(), '\0');
    s.ReadBytes(signature.data(), signature.size());
    if (!s.ok() || signature != DesktopSignature) return Show(kMsgInvalidFile);
    if (!LoadDesktopViews(s)) return 0;
    ReadColorDialogPositions(s);
    ReadHistory(s);
    ReadSections(s);
  } catch (const std::bad_alloc&) {
    return OutOfMemory();
  }
  return s.ok() ? 0 : Show(kMsgReadError);
}

int RetrieveDesktop(const std::string& path) {
  // Only a regular file is opened: opening a named pipe would wait for a
  // writer that may never come.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Show(kMsgCannotOpen);
  tui::TBufStream s(path, tui::TBufStream::Mode::kRead, 1024);
  if (tui::TProgram::application->LowMemory()) return OutOfMemory();
  if (!s.ok()) return Show(kMsgCannotOpen);
  return ReadDesktop(s);
}

}  // namespace sumvelta
