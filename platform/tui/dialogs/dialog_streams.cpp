// Stream records of the standard dialogs and their parts. Each Load reads
// what the matching Store wrote, base class first, and checks what later
// code relies on: counts against the lists they describe, indices inside
// them, and the links to the dialog's own parts.

#include <algorithm>

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/dialogs/chdir_dialog.h"
#include "platform/tui/dialogs/color_dialog.h"
#include "platform/tui/dialogs/file_dialog.h"
#include "platform/tui/dialogs/mouse_dialog.h"

namespace tui {
namespace {

// Most entries a stored directory listing or tree may hold.
constexpr std::size_t kMaxEntries = 0xFFFF;
// Most groups and items of the colour dialog (positions are bytes).
constexpr std::size_t kMaxColorEntries = 255;

// The low half goes first, and ReadI64 relies on that order. The cast to unsigned keeps every bit
// of a negative number: -1 is written as two words of 0xFFFFFFFF.
void WriteI64(TStream& s, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  s.WriteU32(static_cast<std::uint32_t>(u));
  s.WriteU32(static_cast<std::uint32_t>(u >> 32));
}

// The halves are read in two statements because C++ leaves the order of two calls within one
// expression open, and a swap would exchange them. Low 5 and high 1 give 4294967301.
std::int64_t ReadI64(TStream& s) {
  const std::uint64_t low = s.ReadU32();
  const std::uint64_t high = s.ReadU32();
  return static_cast<std::int64_t>(low | (high << 32));
}

// ReadEntry takes the fields in exactly this order. A field added here also changes
// kMinEntryRecord, which bounds the count in TFileList::Load.
void WriteEntry(TStream& s, const TFileEntry& e) {
  s.WriteLongString(e.name);
  s.WriteU8(e.directory ? 1 : 0);
  WriteI64(s, e.size);
  WriteI64(s, e.time);
}

// A length, a flag and two 8-byte numbers at least.
constexpr std::size_t kMinEntryRecord = 4 + 1 + 16;

TFileEntry ReadEntry(TStream& s) {
  TFileEntry e;
  e.name = s.ReadLongString();
  const std::uint8_t directory = s.ReadU8();
  // A flag byte other than 0 or 1 cannot come from WriteEntry, so it marks the record as damaged.
  s.Check(directory <= 1);
  e.directory = directory == 1;
  e.size = ReadI64(s);
  e.time = ReadI64(s);
  return e;
}

// Shared by the group list, which nests one such block in each group, and by the item list, which
// stores its own.
void WriteItems(TStream& s, const std::vector<TColorItem>& items) {
  s.WriteCount(items.size());
  for (const TColorItem& item : items) {
    s.WriteString(item.name);
    s.WriteU8(item.index);
  }
}

std::vector<TColorItem> ReadItems(TStream& s) {
  std::vector<TColorItem> items;
  // The 2 is the smallest size of an item record: its index byte and at least one byte for the
  // name.
  const std::size_t n = s.ReadCount(kMaxColorEntries, 2);
  // Testing ok() on each round ends the loop at the first failed read, so a damaged count does not
  // fill the vector with empty items.
  for (std::size_t i = 0; i < n && s.ok(); ++i) {
    TColorItem item;
    item.name = s.ReadString();
    item.index = s.ReadU8();
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

// --- The file dialog ---

TFileList::TFileList(TStreamableInit) : TListViewer(streamableInit) {}

// The search prefix typed so far is not part of the record.
void TFileList::Store(TStream& s) const {
  TListViewer::Store(s);
  s.WriteCount(entries_.size());
  for (const TFileEntry& e : entries_) WriteEntry(s, e);
}

void TFileList::Load(TStream& s) {
  TListViewer::Load(s);
  const std::size_t n = s.ReadCount(kMaxEntries, kMinEntryRecord);
  entries_.clear();
  for (std::size_t i = 0; i < n && s.ok(); ++i) entries_.push_back(ReadEntry(s));
  // NewList keeps range equal to the number of entries, but here the two are restored separately,
  // so a stream in which they disagree is refused.
  s.Check(range == static_cast<int>(entries_.size()));
}

TFileInfoPane::TFileInfoPane(TStreamableInit) : TView(streamableInit) {}

// The entry is written even when hasEntry is false (SetEntry leaves a default one then), so the
// record has one layout and Load can read it unconditionally.
void TFileInfoPane::Store(TStream& s) const {
  TView::Store(s);
  s.WriteLongString(path);
  s.WriteU8(hasEntry ? 1 : 0);
  WriteEntry(s, entry);
}

void TFileInfoPane::Load(TStream& s) {
  TView::Load(s);
  path = s.ReadLongString();
  const std::uint8_t has = s.ReadU8();
  s.Check(has <= 1);
  hasEntry = has == 1;
  entry = ReadEntry(s);
}

TFileDialog::TFileDialog(TStreamableInit) : TDialog(streamableInit) {}

// The three pointers name views among the dialog's own subviews, so only links to them are
// written, after the base class part.
void TFileDialog::Store(TStream& s) const {
  TDialog::Store(s);
  s.WriteLongString(directory_);
  s.WriteLongString(wildcard_);
  s.WriteU16(command_);
  s.WriteU16(dialogOptions_);
  s.WriteSubview(*this, fileName);
  s.WriteSubview(*this, fileList);
  s.WriteSubview(*this, infoPane);
  s.WriteU16(choiceCommand_);
}

void TFileDialog::Load(TStream& s) {
  TDialog::Load(s);
  directory_ = s.ReadLongString();
  wildcard_ = s.ReadLongString();
  command_ = s.ReadU16();
  dialogOptions_ = s.ReadU16();
  // The links can be resolved only now that TDialog::Load has run, because they refer to subviews
  // of this dialog.
  fileName = s.ReadSubview<TInputLine>(*this);
  fileList = s.ReadSubview<TFileList>(*this);
  infoPane = s.ReadSubview<TFileInfoPane>(*this);
  choiceCommand_ = s.ReadU16();
  s.Check(fileName != nullptr && fileList != nullptr && infoPane != nullptr);
  // The history's filter is a callback that no record holds, so it is installed again. This needs
  // dialogOptions_ and fileName already restored, and the callback later uses the list too, hence
  // the check before it.
  if (s.ok()) FilterHistory();
}

// --- The change-directory dialog ---

TDirListBox::TDirListBox(TStreamableInit) : TListViewer(streamableInit) {}

void TDirListBox::Store(TStream& s) const {
  TListViewer::Store(s);
  s.WriteCount(entries_.size());
  for (const TDirEntry& e : entries_) {
    s.WriteLongString(e.text);
    s.WriteLongString(e.path);
  }
  s.WriteI32(current_);
}

void TDirListBox::Load(TStream& s) {
  TListViewer::Load(s);
  // An entry is two long strings, and an empty one still takes its 4-byte length, so 8 bytes is
  // the least an entry can occupy.
  const std::size_t n = s.ReadCount(kMaxEntries, 8);
  entries_.clear();
  for (std::size_t i = 0; i < n && s.ok(); ++i) {
    TDirEntry e;
    e.text = s.ReadLongString();
    e.path = s.ReadLongString();
    entries_.push_back(std::move(e));
  }
  current_ = s.ReadI32();
  // The max lets an empty tree pass with current_ at 0, the only value it may have then. With
  // range 5, current_ may be 0 to 4.
  s.Check(range == static_cast<int>(entries_.size()) && current_ >= 0 &&
          current_ < std::max<int>(1, range));
}

TChDirDialog::TChDirDialog(TStreamableInit) : TDialog(streamableInit) {}

void TChDirDialog::Store(TStream& s) const {
  TDialog::Store(s);
  // Load walks the same four members in the same order; a string added to one loop must be added
  // to the other at the same place.
  for (const std::string* v : {&shown_, &original_, &filledPath_, &filledText_}) {
    s.WriteLongString(*v);
  }
  s.WriteSubview(*this, dirInput);
  s.WriteSubview(*this, dirList);
}

void TChDirDialog::Load(TStream& s) {
  TDialog::Load(s);
  for (std::string* v : {&shown_, &original_, &filledPath_, &filledText_}) {
    *v = s.ReadLongString();
  }
  dirInput = s.ReadSubview<TInputLine>(*this);
  dirList = s.ReadSubview<TDirListBox>(*this);
  s.Check(dirInput != nullptr && dirList != nullptr);
  // Runs only once both links are known to be set.
  if (s.ok()) FilterHistory();
}

// --- The colour dialog ---

TColorGroupList::TColorGroupList(TStreamableInit) : TListViewer(streamableInit) {}

// Each group carries its remembered item position and its own items, nested inside the group's
// record.
void TColorGroupList::Store(TStream& s) const {
  TListViewer::Store(s);
  s.WriteCount(groups.size());
  for (const TColorGroup& g : groups) {
    s.WriteString(g.name);
    s.WriteU8(g.focused);
    WriteItems(s, g.items);
  }
}

void TColorGroupList::Load(TStream& s) {
  TListViewer::Load(s);
  const std::size_t n = s.ReadCount(kMaxColorEntries, 4);
  groups.clear();
  for (std::size_t i = 0; i < n && s.ok(); ++i) {
    TColorGroup g;
    g.name = s.ReadString();
    g.focused = s.ReadU8();
    g.items = ReadItems(s);
    // The remembered position must lie inside the group's own items: three items allow 0 to 2, and
    // an empty group allows only 0. A failed check also ends the loop through ok().
    s.Check(g.focused < std::max<std::size_t>(1, g.items.size()));
    groups.push_back(std::move(g));
  }
  s.Check(range == static_cast<int>(groups.size()));
}

TColorItemList::TColorItemList(TStreamableInit) : TListViewer(streamableInit) {}

// These items are stored apart from the copies inside the groups, so the list loads without help
// from the group list.
void TColorItemList::Store(TStream& s) const {
  TListViewer::Store(s);
  WriteItems(s, items);
}

void TColorItemList::Load(TStream& s) {
  TListViewer::Load(s);
  items = ReadItems(s);
  s.Check(range == static_cast<int>(items.size()));
}

TColorSelector::TColorSelector(TStreamableInit) : TView(streamableInit) {}

// The numeric value of kind goes into the stream, so renumbering the enumerators would change what
// stored records mean.
void TColorSelector::Store(TStream& s) const {
  TView::Store(s);
  s.WriteU8(static_cast<std::uint8_t>(kind));
  s.WriteU8(color);
}

void TColorSelector::Load(TStream& s) {
  TView::Load(s);
  const std::uint8_t k = s.ReadU8();
  // Only two kinds exist; without this check any other byte would quietly become the foreground
  // kind below.
  s.Check(k <= 1);
  kind = k == 1 ? Kind::kBackground : Kind::kForeground;
  color = s.ReadU8();
  // Count() is asked only after kind holds its loaded value, and the colour must lie below it.
  s.Check(color < Count());
}

TMonoSelector::TMonoSelector(TStreamableInit) : TRadioButtons(streamableInit) {}

TColorDisplay::TColorDisplay(TStreamableInit) : TView(streamableInit) {}

void TColorDisplay::Store(TStream& s) const {
  TView::Store(s);
  s.WriteString(text);
  s.WriteU8(color);
}

// Every byte value is accepted as a colour here, unlike in TColorSelector, where it is a position
// with an upper limit.
void TColorDisplay::Load(TStream& s) {
  TView::Load(s);
  text = s.ReadString();
  color = s.ReadU8();
}

TColorDialog::TColorDialog(TStreamableInit) : TDialog(streamableInit) {}

// All six links are written whether or not the dialog is monochrome, so the record has the same
// layout in both modes.
void TColorDialog::Store(TStream& s) const {
  TDialog::Store(s);
  s.WriteLongString(palette_);
  s.WriteU8(monochrome_ ? 1 : 0);
  s.WriteSubview(*this, groupList);
  s.WriteSubview(*this, itemList);
  s.WriteSubview(*this, foreground);
  s.WriteSubview(*this, background);
  s.WriteSubview(*this, mono);
  s.WriteSubview(*this, display);
}

void TColorDialog::Load(TStream& s) {
  TDialog::Load(s);
  palette_ = s.ReadLongString();
  const std::uint8_t m = s.ReadU8();
  s.Check(m <= 1);
  monochrome_ = m == 1;
  groupList = s.ReadSubview<TColorGroupList>(*this);
  itemList = s.ReadSubview<TColorItemList>(*this);
  foreground = s.ReadSubview<TColorSelector>(*this);
  background = s.ReadSubview<TColorSelector>(*this);
  mono = s.ReadSubview<TMonoSelector>(*this);
  display = s.ReadSubview<TColorDisplay>(*this);
  // The colour selectors and the monochrome selector must all be present whatever monochrome_
  // says; a missing link fails the load.
  s.Check(groupList != nullptr && itemList != nullptr && foreground != nullptr &&
          background != nullptr && mono != nullptr && display != nullptr);
}

// --- The mouse options dialog ---

TDoubleClickTester::TDoubleClickTester(TStreamableInit) : TStaticText(streamableInit) {}

// The highlight is state of the tester itself, so it follows the static text's record as a single
// flag byte.
void TDoubleClickTester::Store(TStream& s) const {
  TStaticText::Store(s);
  s.WriteU8(highlighted ? 1 : 0);
}

void TDoubleClickTester::Load(TStream& s) {
  TStaticText::Load(s);
  const std::uint8_t h = s.ReadU8();
  s.Check(h <= 1);
  highlighted = h == 1;
}

TMouseOptionsDialog::TMouseOptionsDialog(TStreamableInit) : TDialog(streamableInit) {}

// The delay is stored as a signed 32-bit number although Load accepts only 0 to 255.
void TMouseOptionsDialog::Store(TStream& s) const {
  TDialog::Store(s);
  s.WriteI32(savedDelay);
  s.WriteSubview(*this, delayBar);
}

// The saved delay goes back into the program on Cancel: only a delay the
// scroll bar could have set, or the default range around it, is taken.
void TMouseOptionsDialog::Load(TStream& s) {
  TDialog::Load(s);
  savedDelay = s.ReadI32();
  delayBar = s.ReadSubview<TScrollBar>(*this);
  s.Check(savedDelay >= 0 && savedDelay <= 255 && delayBar != nullptr);
}

}  // namespace tui
