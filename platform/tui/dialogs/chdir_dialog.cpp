/*
 * Turns a directory path into a tree of lines, shows it in a list and lets the user name or pick
 * the directory to go to. The list reports focus and selection to its owner by broadcast, and the
 * dialog answers by filling the name field or rebuilding the tree. Chdir, Revert and a selection
 * in the tree all go through ShowDirectory, which changes only what is displayed; the process's
 * own directory changes in Valid, for cmOK. ChosenDirectory interprets the name field using shown_
 * and the path and text that ShowPath last stored.
 */
#include "platform/tui/dialogs/chdir_dialog.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/history.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/dialogs/dialog_commands.h"
#include "platform/tui/dialogs/error_box.h"
#include "platform/tui/dialogs/file_system.h"

namespace tui {
namespace {

// Each level indents by two columns, up to this many, so that deep paths
// keep their names visible.
constexpr int kMaxIndent = 16;

// Level 3 gives 6 columns; from level 8 on the indent stays at 16, so deeper levels line up under
// each other.
std::string Indent(int level) {
  return std::string(static_cast<std::size_t>(std::min(2 * level, kMaxIndent)), ' ');
}

// The line glyphs: a branch that ends here, one that goes on below.
constexpr const char* kLastBranch = "\xC0\xC4";  // └─
constexpr const char* kBranch = "\xC3\xC4";      // ├─

}  // namespace

// Expects an absolute path: the scan starts at index 1, past the leading slash. For "/home/user"
// it yields "/", "home" without indent and "user" indented by 2, sets current to 2, then adds the
// subdirectories indented by 4.
std::vector<TDirEntry> DirectoryTree(const std::string& dir,
                                     const std::vector<std::string>& subdirs, int& current) {
  std::vector<TDirEntry> out{{"/", "/"}};
  std::string path;
  int level = 0;
  std::size_t at = 1;
  while (at < dir.size()) {
    std::size_t end = dir.find('/', at);
    if (end == std::string::npos) end = dir.size();
    // An empty component, from a doubled or trailing slash, adds neither a line nor a level.
    if (end > at) {
      const std::string name = dir.substr(at, end - at);
      path += "/" + name;
      ++level;
      out.push_back({Indent(level - 1) + kLastBranch + DisplayName(name), path});
    }
    at = end + 1;
  }
  // Taken before the subdirectories are added, while the last line is still dir's own.
  current = static_cast<int>(out.size()) - 1;
  // For the root the path is still empty, so a child becomes "/usr" and not "//usr".
  const std::string prefix = path.empty() ? "" : path;
  for (std::size_t i = 0; i < subdirs.size(); ++i) {
    const bool last = i + 1 == subdirs.size();
    out.push_back({Indent(level) + (last ? kLastBranch : kBranch) + DisplayName(subdirs[i]),
                   prefix + "/" + subdirs[i]});
  }
  return out;
}

// --- TDirListBox ---

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* v_scroll_bar)
    : TListViewer(bounds, 1, nullptr, v_scroll_bar) {}

// FocusItem broadcasts, so it comes last, when the dialog can already read the new entries.
// Pointers and references into the previous entries are invalid after this call.
void TDirListBox::NewDirectory(const std::string& dir) {
  entries_ = DirectoryTree(dir, ReadSubdirectories(dir), current_);
  focused = 0;
  topItem = 0;
  SetRange(static_cast<int>(entries_.size()));
  FocusItem(current_);
}

const TDirEntry* TDirListBox::FocusedEntry() const {
  if (focused < 0 || focused >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(focused)];
}

std::string TDirListBox::GetText(int item, int max_len) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  return FitText(entries_[static_cast<std::size_t>(item)].text, max_len);
}

void TDirListBox::FocusItem(int item) {
  TListViewer::FocusItem(item);
  Message(owner(), evBroadcast, cmDirFocused, this);
}

// The message carries the list, not the item: the dialog asks FocusedEntry which line is meant.
void TDirListBox::SelectItem(int /*item*/) {
  if (FocusedEntry() != nullptr) Message(owner(), evBroadcast, cmDirSelected, this);
}

// The old state is read before the base call so that only gaining the focus is announced, not a
// repeated enable. The broadcast follows the base call because the dialog tests sfFocused when it
// handles it.
void TDirListBox::SetState(std::uint16_t flags, bool enable) {
  const bool was_focused = GetState(sfFocused);
  TListViewer::SetState(flags, enable);
  if ((flags & sfFocused) && enable && !was_focused) {
    Message(owner(), evBroadcast, cmDirFocused, this);
  }
}

// --- TChDirDialog ---

TChDirDialog::TChDirDialog(std::uint8_t history_id)
    : TDialog(TRect(0, 0, 48, 18), "Change Directory") {
  options |= ofCentered;
  dirInput = &Insert(std::make_unique<TInputLine>(TRect(3, 3, 30, 4), kMaxPathLength));
  Insert(std::make_unique<TLabel>(TRect(2, 2, 17, 3), "Directory ~n~ame", dirInput));
  Insert(std::make_unique<THistory>(TRect(30, 3, 33, 4), dirInput, history_id));
  auto* bar = &Insert(std::make_unique<TScrollBar>(TRect(32, 6, 33, 16)));
  dirList = &Insert(std::make_unique<TDirListBox>(TRect(3, 6, 32, 16), bar));
  Insert(std::make_unique<TLabel>(TRect(2, 5, 17, 6), "Directory ~t~ree", dirList));
  Insert(std::make_unique<TButton>(TRect(35, 6, 45, 8), "O~K~", cmOK, bfDefault));
  Insert(std::make_unique<TButton>(TRect(35, 9, 45, 11), "~C~hdir", cmChDir, bfNormal));
  Insert(std::make_unique<TButton>(TRect(35, 12, 45, 14), "~R~evert", cmRevert, bfNormal));
  Insert(std::make_unique<TButton>(TRect(35, 15, 45, 17), "Help", cmHelp, bfNormal));
  FilterHistory();
  SelectNext(true);
  original_ = CurrentDirectory();
  shown_ = original_;
  dirList->NewDirectory(shown_);
}

// The filter ignores the string it is given and tests what the name field means at that moment, so
// a relative name is judged as OK would judge it. It captures this and therefore must not outlive
// the dialog.
void TChDirDialog::FilterHistory() {
  for (const auto& v : subviews()) {
    auto* history = dynamic_cast<THistory*>(v.get());
    if (history == nullptr || history->link != dirInput) continue;
    history->records = [this](const std::string&) { return IsDirectory(ChosenDirectory()); };
  }
}

void TChDirDialog::ShowPath(const std::string& path) {
  dirInput->SetText(DisplayName(path));
  filledPath_ = path;
  // Read back from the field, so the later comparison is with what the field really holds.
  filledText_ = dirInput->data;
}

std::string TChDirDialog::ChosenDirectory() const {
  const std::string& text = dirInput->data;
  if (text.empty()) return shown_;
  // Untouched text stands for the exact stored path, since converting the displayed name back
  // could lose characters. Edited text is converted, and shown_ is the base it is resolved with,
  // not the process's directory.
  const std::string name =
      !filledText_.empty() && text == filledText_ ? filledPath_ : FileSystemName(text);
  return ResolvePath(shown_, name);
}

// dir is taken by value: it may be a path of the tree that this replaces.
bool TChDirDialog::ShowDirectory(std::string dir) {
  if (const int error = CanEnter(dir); error != 0) {
    ShowErrorBox(
        PathMessage("\x03"
                    "Cannot change to the directory %s: %s.",
                    dir, error));
    return false;
  }
  // Nothing is changed until CanEnter has agreed. ShowPath is called even though the rebuilt tree
  // broadcasts its focus, because the handler ignores that broadcast while the tree is not
  // focused.
  shown_ = dir;
  dirList->NewDirectory(dir);
  ShowPath(dir);
  return true;
}

void TChDirDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what == evCommand) {
    if (event.message.command == cmChDir) {
      ClearEvent(event);
      ShowDirectory(ChosenDirectory());
    } else if (event.message.command == cmRevert) {
      ClearEvent(event);
      ShowDirectory(original_);
    }
  } else if (event.what == evBroadcast && dirList != nullptr && event.message.infoPtr == dirList) {
    const TDirEntry* entry = dirList->FocusedEntry();
    if (entry == nullptr) return;
    if (event.message.command == cmDirFocused) {
      // Rebuilding the tree also moves its focus; without this test that would overwrite a name
      // while the user is in another control.
      if (dirList->GetState(sfFocused)) ShowPath(entry->path);
    } else if (event.message.command == cmDirSelected) {
      ClearEvent(event);
      ShowDirectory(entry->path);
    }
  }
}

bool TChDirDialog::Valid(std::uint16_t command) {
  if (command != cmOK) return TDialog::Valid(command);
  if (!TDialog::Valid(command)) return false;
  const std::string dir = ChosenDirectory();
  int error = CanEnter(dir);
  // errno is saved at once, before building the message can change it. CanEnter alone does not
  // settle the matter, as chdir may still fail.
  if (error == 0 && ::chdir(dir.c_str()) != 0) error = errno;
  if (error != 0) {
    ShowErrorBox(
        PathMessage("\x03"
                    "Cannot change to the directory %s: %s.",
                    dir, error));
    return false;
  }
  return true;
}

void TChDirDialog::GetData(TDataRecord& /*record*/) const {}

void TChDirDialog::SetData(const TDataRecord& /*record*/, std::size_t& /*next*/) {}

}  // namespace tui
