/*
 * Lets the user name a file by typing, by wildcard or from a list of the current directory. Refill
 * reads a directory first and replaces the directory, wildcard and list together only when that
 * succeeds. The list tells its owner about focus moves and choices by broadcast, and the dialog
 * answers by updating the name field and the pane. Whatever the route, the name field decides:
 * Valid passes a choosing command only when Choose finds that the field names a file, and GetData
 * then returns its full path.
 */
#include "platform/tui/dialogs/file_dialog.h"

#include <ctime>

#include "platform/tui/controls/button.h"
#include "platform/tui/controls/history.h"
#include "platform/tui/controls/label.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/glyphs.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/text.h"
#include "platform/tui/dialogs/dialog_commands.h"
#include "platform/tui/dialogs/error_box.h"

namespace tui {
namespace {

// Folds ASCII letters only, without the locale; bytes above 127 stay as they are, so accented
// letters match only in the same case.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty prefix matches every text, which the Backspace handling in TFileList::HandleEvent
// relies on.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

// A size in at most width characters: in bytes, or in K, M, G ... when the
// digits do not fit.
std::string SizeText(std::int64_t size, int width) {
  std::string text = std::to_string(size);
  static const char kUnits[] = "KMGTPE";
  // Each step divides by 1024 and drops the remainder. For width 10, 12345678901 has 11 digits and
  // becomes 12056327K, while a size of 10 digits stays in bytes.
  for (const char* unit = kUnits; static_cast<int>(text.size()) > width && *unit != 0; ++unit) {
    size /= 1024;
    text = std::to_string(size) + *unit;
  }
  return text;
}

std::string TimeText(std::int64_t seconds, const char* format) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // A time that cannot be converted gives an empty text, so the pane leaves that column blank. The
  // result is in local time.
  if (::localtime_r(&t, &tm) == nullptr) return {};
  char buffer[32];
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::string(buffer, n);
}

std::string RightAligned(const std::string& text, int width) {
  // A text longer than width is returned whole, not cut.
  const int pad = width - static_cast<int>(text.size());
  return pad > 0 ? std::string(static_cast<std::size_t>(pad), ' ') + text : text;
}

// The last part of a name after its last "/".
std::string BaseName(const std::string& name) {
  // A name ending in "/" gives an empty string, so it does not count as a wildcard by its last
  // part.
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// --- TFileList ---

TFileList::TFileList(const TRect& bounds, int num_cols, TScrollBar* h_scroll_bar)
    : TListViewer(bounds, num_cols, h_scroll_bar, nullptr) {}

// Focus and scroll position return to the top before the range changes, so neither can point past
// a shorter list. The broadcast goes out for an empty list too, which lets the dialog clear its
// pane.
void TFileList::NewList(std::vector<TFileEntry> entries) {
  entries_ = std::move(entries);
  search_.clear();
  focused = 0;
  topItem = 0;
  SetRange(static_cast<int>(entries_.size()));
  Message(owner(), evBroadcast, cmFileFocused, this);
}

// The pointer leads into entries_ and is valid only until the list is filled again.
const TFileEntry* TFileList::FocusedEntry() const {
  if (focused < 0 || focused >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(focused)];
}

std::string TFileList::EntryText(const TFileEntry& entry) {
  return DisplayName(entry.name) + (entry.directory ? "/" : "");
}

std::string TFileList::GetText(int item, int max_len) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  return FitText(EntryText(entries_[static_cast<std::size_t>(item)]), max_len);
}

void TFileList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  Message(owner(), evBroadcast, cmFileFocused, this);
}

// The argument is ignored: the choice is whatever entry has the focus, and an empty list announces
// nothing.
void TFileList::SelectItem(int /*item*/) {
  if (FocusedEntry() != nullptr) Message(owner(), evBroadcast, cmFileDoubleClicked, this);
}

void TFileList::SetState(std::uint16_t flags, bool enable) {
  // Read before the base class changes the state, so that only a real gain of focus is announced.
  // That broadcast makes the name field show the focused entry as soon as the user enters the
  // list.
  const bool was_focused = GetState(sfFocused);
  TListViewer::SetState(flags, enable);
  if (flags & sfFocused) search_.clear();
  if ((flags & sfFocused) && enable && !was_focused) {
    Message(owner(), evBroadcast, cmFileFocused, this);
  }
}

// Keeps an incremental search in search_: characters extend it, Backspace shortens it, and a mouse
// click or any other key handled with the focus ends it.
void TFileList::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown) search_.clear();
  if (event.what == evKeyDown && GetState(sfFocused)) {
    const std::uint16_t key = event.keyDown.keyCode;
    const std::optional<std::uint8_t> typed =
        event.keyDown.text != 0 ? CodePageByte(event.keyDown.text) : std::nullopt;
    auto find = [this](const std::string& prefix) {
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (StartsWithNoCase(EntryText(entries_[i]), prefix)) return static_cast<int>(i);
      }
      return -1;
    };
    // Space chooses the focused entry; every other character is searched
    // for, so that a letter typed here never presses a button by its hot key.
    if (typed && *typed != ' ' && !(event.keyDown.modifiers & (kbAltShift | kbCtrlShift))) {
      // The longer prefix is kept only if some entry matches. With "beta/" and "bin/", typing b
      // and i moves to "bin/"; a following x matches nothing, so the focus and the prefix "bi"
      // stay, but the key is still consumed.
      const std::string next = search_ + static_cast<char>(*typed);
      if (const int found = find(next); found >= 0) {
        FocusItem(found);
        search_ = next;
      }
      ClearEvent(event);
      return;
    }
    // Removing the last character leaves an empty prefix, which matches the first entry and so
    // moves the focus to the top. With nothing typed, Backspace goes on to the list viewer.
    if (key == kbBack && !search_.empty()) {
      search_.pop_back();
      if (const int found = find(search_); found >= 0) FocusItem(found);
      ClearEvent(event);
      return;
    }
    search_.clear();
  }
  TListViewer::HandleEvent(event);
}

// --- TFileInfoPane ---

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {}

const TPalette& TFileInfoPane::GetPalette() const {
  static const TPalette p = {30};
  return p;
}

void TFileInfoPane::SetPath(std::string new_path) {
  path = std::move(new_path);
  DrawView();
}

// The entry is copied, so the pane does not depend on the list's vector, which the next refill
// replaces.
void TFileInfoPane::SetEntry(const TFileEntry* e) {
  hasEntry = e != nullptr;
  entry = e != nullptr ? *e : TFileEntry{};
  DrawView();
}

// Row 1 from the right: the time (5), the date (10), the size (10), each
// after two blanks, and the name in what is left.
void TFileInfoPane::Draw() {
  const std::uint8_t color = MapColor(1);
  const int width = size().x;
  TDrawBuffer top;
  top.MoveChar(0, ' ', color, width);
  top.MoveStr(1, FitPathLeft(DisplayName(path), width - 2), color);
  WriteLine(0, 0, width, 1, top);
  TDrawBuffer row;
  row.MoveChar(0, ' ', color, width);
  if (hasEntry) {
    constexpr int kTail = 30;  // " size  date  time " after the name
    // In the dialog the pane is 47 wide: the name gets 15 columns from 1, the size starts at 17,
    // the date at 29 and the time at 41. Below 33 columns the name takes the whole row and the
    // rest is left out.
    const int name_width = width >= kTail + 3 ? width - kTail - 2 : width - 2;
    row.MoveStr(1, FitText(TFileList::EntryText(entry), name_width), color);
    if (width >= kTail + 3) {
      const std::string size_text =
          entry.directory ? std::string("Directory") : SizeText(entry.size, 10);
      row.MoveStr(width - kTail, RightAligned(size_text, 10), color);
      row.MoveStr(width - 18, TimeText(entry.time, "%Y-%m-%d"), color);
      row.MoveStr(width - 6, TimeText(entry.time, "%H:%M"), color);
    }
  }
  // The same row fills all the height below the path, so a taller pane shows the entry repeated;
  // at least one row is written.
  WriteLine(0, 1, width, std::max(1, size().y - 1), row);
}

// --- TFileDialog ---

TFileDialog::TFileDialog(std::string wildcard, std::string title_text, std::string input_label,
                         std::string button_title, std::uint16_t command, std::uint8_t history_id,
                         std::uint16_t dialog_options)
    : TDialog(TRect(0, 0, 67, 19), std::move(title_text)),
      wildcard_(std::move(wildcard)),
      command_(command),
      dialogOptions_(dialog_options) {
  options |= ofCentered;
  // The field comes before its label and history, and the scroll bar before the list, because each
  // of these takes a pointer to the earlier view.
  fileName = &Insert(std::make_unique<TInputLine>(TRect(3, 3, 31, 4), kMaxPathLength));
  fileName->SetText(DisplayName(wildcard_));
  // Measured before input_label is moved into the label; afterwards its text could no longer be
  // relied on.
  const int label_end = 3 + CStrLen(input_label);
  Insert(std::make_unique<TLabel>(TRect(2, 2, label_end, 3), std::move(input_label), fileName));
  Insert(std::make_unique<THistory>(TRect(31, 3, 34, 4), fileName, history_id));
  auto* bar = &Insert(std::make_unique<TScrollBar>(TRect(3, 14, 34, 15)));
  fileList = &Insert(std::make_unique<TFileList>(TRect(3, 6, 34, 14), 2, bar));
  Insert(std::make_unique<TLabel>(TRect(2, 5, 8, 6), "~F~iles", fileList));
  Insert(
      std::make_unique<TButton>(TRect(35, 3, 46, 5), std::move(button_title), command, bfDefault));
  Insert(std::make_unique<TButton>(TRect(35, 6, 46, 8), "Cancel", cmCancel, bfNormal));
  Insert(std::make_unique<TButton>(TRect(35, 9, 46, 11), "Help", cmHelp, bfNormal));
  infoPane = &Insert(std::make_unique<TFileInfoPane>(TRect(1, 16, 48, 18)));
  // Needs the history view inserted above, since it searches the subviews for the one linked to
  // the name field.
  FilterHistory();
  SelectNext(true);
  const std::string start = CurrentDirectory();
  if (Refill(start, wildcard_) != 0) {
    // No message before the dialog shows; the way up stays open.
    directory_ = start;
    std::vector<TFileEntry> up;
    if (start != "/") up.push_back({"..", true, 0, 0});
    fileList->NewList(std::move(up));
    UpdatePane();
  }
}

// Reads into a local vector, so an error returns before the directory, wildcard or list has
// changed. Callers may pass wildcard_ itself as the pattern; assigning it to itself does no harm.
int TFileDialog::Refill(const std::string& dir, const std::string& pattern) {
  std::vector<TFileEntry> entries;
  const int error = ReadFileEntries(dir, pattern, entries);
  if (error != 0) return error;
  directory_ = dir;
  wildcard_ = pattern;
  fileList->NewList(std::move(entries));
  UpdatePane();
  return 0;
}

bool TFileDialog::ReadDirectory(const std::string& dir, const std::string& pattern) {
  const int error = Refill(dir, pattern);
  if (error == 0) return true;
  ShowErrorBox(
      PathMessage("\x03"
                  "Cannot read the directory %s: %s.",
                  dir, error));
  return false;
}

void TFileDialog::UpdatePane() {
  if (infoPane == nullptr || fileList == nullptr) return;
  infoPane->SetPath(directory_ == "/" ? "/" + wildcard_ : directory_ + "/" + wildcard_);
  infoPane->SetEntry(fileList->FocusedEntry());
}

void TFileDialog::FilterHistory() {
  if (!(dialogOptions_ & fdDirectoryHistory)) return;
  for (const auto& v : subviews()) {
    auto* history = dynamic_cast<THistory*>(v.get());
    if (history == nullptr || history->link != fileName) continue;
    // Read while the text is what it names: before Choose acts on it.
    history->records = [this](const std::string&) {
      const std::string name = TypedName();
      return !IsWildcard(BaseName(name)) && IsDirectory(ResolvePath(directory_, name));
    };
  }
}

void TFileDialog::ShowWildcard() {
  // While the list has the focus the name field shows its entry instead.
  if (!fileList->GetState(sfFocused)) fileName->SetText(DisplayName(wildcard_));
}

// The field holds display text, which need not convert back to the exact file name. A text equal
// to a list entry therefore yields that entry's own name, the first one if several look alike.
// Directories keep their "/", which Choose uses to recognise them.
std::string TFileDialog::TypedName() const {
  const std::string& text = fileName->data;
  for (const TFileEntry& e : fileList->entries()) {
    if (TFileList::EntryText(e) == text) return e.directory ? e.name + "/" : e.name;
  }
  return FileSystemName(text);
}

std::string TFileDialog::FileName() const {
  return ResolvePath(directory_, TypedName());
}

// Tests the name in a fixed order: empty, wildcard, directory, then file. The first three return
// false, because the dialog stays open and at most shows another listing.
bool TFileDialog::Choose() {
  const std::string name = TypedName();
  if (name.empty()) return false;
  const std::size_t slash = name.rfind('/');
  const std::string base = BaseName(name);
  if (IsWildcard(base)) {
    const std::string dir = slash == std::string::npos
                                ? directory_
                                : ResolvePath(directory_, name.substr(0, slash + 1));
    if (ReadDirectory(dir, base)) ShowWildcard();
    return false;
  }
  const std::string full = ResolvePath(directory_, name);
  // A trailing "/" means a directory even if none exists, so the user gets the message about an
  // unreadable directory and not one about a missing file.
  if (name.back() == '/' || IsDirectory(full)) {
    if (ReadDirectory(full, wildcard_)) ShowWildcard();
    return false;
  }
  if (dialogOptions_ & fdMustExist) {
    if (!Exists(full)) {
      ShowErrorBox(
          FormatStr("\x03"
                    "Cannot find the file %s.",
                    {DisplayName(full)}));
      return false;
    }
  } else if (const std::string parent = ParentPath(full); !IsDirectory(parent)) {
    ShowErrorBox(
        FormatStr("\x03"
                  "Cannot find the directory %s.",
                  {DisplayName(parent)}));
    return false;
  }
  return true;
}

void TFileDialog::InsertChoiceButton(const TRect& bounds, std::string title,
                                     std::uint16_t command) {
  choiceCommand_ = command;
  // Next after the default button when Tab goes round.
  TView* default_button = nullptr;
  for (const auto& v : subviews()) {
    const auto* button = dynamic_cast<const TButton*>(v.get());
    if (button != nullptr && button->command == command_) default_button = v.get();
  }
  // Remembered because inserting a view may move the focus.
  TView* focused = current();
  auto button = std::make_unique<TButton>(bounds, std::move(title), command, bfNormal);
  if (default_button != nullptr) {
    InsertInFrontOf(std::move(button), default_button);
  } else {
    Insert(std::move(button));
  }
  // The name field keeps the focus it had.
  if (focused != nullptr) SetCurrent(focused);
}

void TFileDialog::HandleEvent(TEvent& event) {
  // The base class goes first, so subviews have had the event and a command they consumed does not
  // reach the tests below.
  TDialog::HandleEvent(event);
  if (event.what == evCommand &&
      (event.message.command == command_ ||
       (choiceCommand_ != 0 && event.message.command == choiceCommand_))) {
    const std::uint16_t command = event.message.command;
    ClearEvent(event);
    // In a modal run Choose is left to Valid, so it is not called here as well.
    if (GetState(sfModal)) {
      EndModal(command);
    } else {
      Choose();  // outside a modal run only the list follows
    }
  } else if (event.what == evBroadcast && fileList != nullptr &&
             event.message.infoPtr == fileList) {
    const TFileEntry* entry = fileList->FocusedEntry();
    if (event.message.command == cmFileFocused) {
      // The field follows the list only while the list has the focus; otherwise a refill, which
      // also broadcasts, would overwrite what the user typed.
      if (entry != nullptr && fileList->GetState(sfFocused)) {
        fileName->SetText(TFileList::EntryText(*entry));
      }
      UpdatePane();
    } else if (event.message.command == cmFileDoubleClicked && entry != nullptr) {
      // Set whatever has the focus, because Choose looks at the name field and not at the list.
      fileName->SetText(TFileList::EntryText(*entry));
      ClearEvent(event);
      if (GetState(sfModal)) {
        EndModal(command_);
      } else {
        Choose();
      }
    }
  }
}

bool TFileDialog::Valid(std::uint16_t command) {
  const bool chooses =
      command == command_ || command == cmOK || (choiceCommand_ != 0 && command == choiceCommand_);
  if (!chooses) return TDialog::Valid(command);
  // The base class is asked first because Choose has effects of its own: it may refill the list or
  // show a message, which should not happen if the dialog cannot end anyway.
  return TDialog::Valid(command) && Choose();
}

// Choose does not change the directory when it accepts a file, so this resolves to the same path
// that was just checked.
void TFileDialog::GetData(TDataRecord& record) const {
  record.emplace_back(FileName());
}

void TFileDialog::SetData(const TDataRecord& record, std::size_t& next) {
  if (next >= record.size()) return;
  const auto* value = std::get_if<std::string>(&record[next]);
  // The position moves on even when the value is not a string, so that the views after this one
  // still read their own values.
  ++next;
  if (value == nullptr) return;
  const std::string& name = *value;
  const std::size_t slash = name.rfind('/');
  const std::string base = BaseName(name);
  if (IsWildcard(base)) {
    const std::string dir = slash == std::string::npos
                                ? directory_
                                : ResolvePath(directory_, name.substr(0, slash + 1));
    // No message is given here if the directory cannot be read; the pattern is still kept and
    // filters the next directory listed.
    if (Refill(dir, base) != 0) wildcard_ = base;
    fileName->SetText(DisplayName(base));
    UpdatePane();
    return;
  }
  if (name.empty()) {
    fileName->SetText({});
    return;
  }
  const std::string full = ResolvePath(directory_, name);
  // If the directory cannot be read, the name falls through to the cases below.
  if (IsDirectory(full) && Refill(full, wildcard_) == 0) {
    fileName->SetText(DisplayName(wildcard_));
    return;
  }
  // A path: the dialog opens in its directory, the field holds the name.
  if (slash != std::string::npos && Refill(ParentPath(full), wildcard_) == 0) {
    fileName->SetText(DisplayName(BaseName(full)));
    return;
  }
  // Reached by plain names and by paths whose directory could not be read; the latter keep their
  // directory part in the field.
  fileName->SetText(DisplayName(name));
}

}  // namespace tui
