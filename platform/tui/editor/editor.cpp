/*
 * Connects a text model to the screen: events become calls on the model, and Update then brings
 * the scroll range, scroll bars, cursor, indicator, commands and drawing into line with it.
 * Helpers such as InsertText and ClipPaste change the model without refreshing the view, so their
 * caller runs Update afterwards, as HandleEvent does. The clipboard is itself a TEditor, reached
 * through a static pointer. The search records and the last search are static as well, so a search
 * begun in one editor can be repeated in another.
 */
#include "platform/tui/editor/editor.h"

#include <algorithm>
#include <climits>

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/glyphs.h"
#include "platform/tui/core/group.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/program.h"
#include "platform/tui/editor/indicator.h"

namespace tui {
namespace {

// Lines longer than this are not measured cell by cell for the horizontal
// scroll range: their byte count stands in for their width, so a huge line
// costs nothing per keystroke.
constexpr std::size_t kMeasuredLine = 4096;

// Half of INT_MAX leaves room to add a view size or a cursor column later without overflowing an
// int.
int ClampToInt(std::size_t v) {
  return static_cast<int>(std::min<std::size_t>(v, INT_MAX / 2));
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    const auto b2 = static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[b0 >> 2];
    out += kDigits[((b0 & 3) << 4) | (b1 >> 4)];
    out += kDigits[((b1 & 15) << 2) | (b2 >> 6)];
    out += kDigits[b2 & 63];
  }
  // One or two bytes are left over and padded with "=". "Hi" (0x48 0x69) gives the digits 18, 6
  // and 36, so "SGk=".
  if (i + 1 == bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b0 >> 2];
    out += kDigits[(b0 & 3) << 4];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    out += kDigits[b0 >> 2];
    out += kDigits[((b0 & 3) << 4) | (b1 >> 4)];
    out += kDigits[(b1 & 15) << 2];
    out += '=';
  }
  return out;
}

// text with its CR LF and LF line ends in the given style; a lone CR is a
// character of the text and stays (text copied between editors).
std::string ConvertLineEnds(std::string_view text, LineEndStyle style) {
  const std::string_view end = LineEndBytes(style);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      out += end;
    } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += end;
      // Steps over the LF of the pair, which would otherwise add a second line end.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Beep() {
  if (TProgram::application != nullptr) TProgram::application->terminal().Beep();
}

void Set(TCommandSet& set, std::uint16_t command, bool enable) {
  if (enable) {
    set.EnableCmd(command);
  } else {
    set.DisableCmd(command);
  }
}

}  // namespace

// --- Records and the dialog function ---

TDataRecord TFindDialogRec::ToRecord() const {
  return {find, std::int64_t{options}};
}

void TFindDialogRec::FromRecord(const TDataRecord& record) {
  // An item that is missing or of another type leaves its field as it was, so a short record
  // changes only what it holds.
  if (record.size() > 0) {
    if (const auto* s = std::get_if<std::string>(&record[0])) find = *s;
  }
  if (record.size() > 1) {
    if (const auto* v = std::get_if<std::int64_t>(&record[1])) {
      options = static_cast<std::uint16_t>(*v);
    }
  }
}

TDataRecord TReplaceDialogRec::ToRecord() const {
  return {find, replace, std::int64_t{options}};
}

void TReplaceDialogRec::FromRecord(const TDataRecord& record) {
  if (record.size() > 0) {
    if (const auto* s = std::get_if<std::string>(&record[0])) find = *s;
  }
  if (record.size() > 1) {
    if (const auto* s = std::get_if<std::string>(&record[1])) replace = *s;
  }
  if (record.size() > 2) {
    if (const auto* v = std::get_if<std::int64_t>(&record[2])) {
      options = static_cast<std::uint16_t>(*v);
    }
  }
}

// Stands in until the program sets its own function. Its answer makes Find and Replace return
// before they change anything, and it stops a replace at the first prompt.
std::uint16_t DefEditorDialog(EditorDialog /*dialog*/, void* /*info*/) {
  return cmCancel;
}

TEditorDialog TEditor::editorDialog = DefEditorDialog;
TEditor* TEditor::clipboard = nullptr;
TFindDialogRec TEditor::findRecord;
TReplaceDialogRec TEditor::replaceRecord;
SearchRequest TEditor::lastSearch;

void TEditor::SetClipboard(TEditor* editor) {
  TEditor* old = clipboard;
  clipboard = editor;
  if (editor != nullptr) {
    editor->model().set_undo_enabled(false);
    // Comes after the pointer is set, because the refresh works out the commands and those depend
    // on which editor is the clipboard.
    editor->Refresh();
  }
  if (old != nullptr && old != editor) old->DrawView();
}

// --- Construction ---

TEditor::TEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
                 TIndicator* indicator_view, std::size_t max_size)
    : TView(bounds), hScrollBar(h_scroll_bar), vScrollBar(v_scroll_bar), indicator(indicator_view) {
  options |= ofSelectable | ofFirstClick;
  // HandleEvent has cases for these three kinds of event, and the mask must let them through to
  // it.
  eventMask |= evBroadcast | evPaste | evMouseWheel;
  growMode = gfGrowHiX | gfGrowHiY;
  ShowCursor();
  model().set_max_size(max_size);
  Update(false);
}

TEditor::TEditor(TStreamableInit)
    : TView(streamableInit), hScrollBar(nullptr), vScrollBar(nullptr), indicator(nullptr) {}

TEditor::~TEditor() {
  // The static pointer must not outlive the editor it names. Other editors test it for null before
  // they copy or paste.
  if (clipboard == this) clipboard = nullptr;
  // A focused editor owns the enabled editing commands, so it takes them back when it goes.
  if (GetState(sfFocused)) DisableCommands(EditorCommands());
}

const TPalette& TEditor::GetPalette() const {
  static const TPalette p = {6, 7, 8};
  return p;
}

// cmValid asks whether the editor itself came up properly; every other command is left to TView.
bool TEditor::Valid(std::uint16_t command) {
  return command == cmValid ? isValid : TView::Valid(command);
}

// --- Drawing ---

void TEditor::Draw() {
  const int width = size().x;
  const int height = size().y;
  if (width <= 0 || height <= 0) return;
  const std::uint8_t normal = MapColor(1);
  const std::uint8_t selected = MapColor(2);
  const std::uint8_t control = MapColor(3);
  const EditorModel& m = model();
  for (int row = 0; row < height; ++row) {
    // cells_ is one buffer refilled for each row, so a row must be drawn before the next is read.
    m.ReadLine(static_cast<std::size_t>(delta.y) + static_cast<std::size_t>(row), delta.x, width,
               cells_);
    TDrawBuffer b(width);
    for (int i = 0; i < width; ++i) {
      const ScreenCell& c = cells_[static_cast<std::size_t>(i)];
      char32_t ch = U' ';
      std::uint8_t attr = normal;
      switch (c.kind) {
        case CellKind::kText:
          ch = c.ch;
          break;
        case CellKind::kControl:
          ch = c.ch;
          attr = control;
          break;
        case CellKind::kByte:
          ch = Glyph(static_cast<std::uint8_t>(c.ch));
          attr = control;
          break;
        case CellKind::kTab:
        case CellKind::kEnd:
          break;
      }
      // Set last so that the selection colour wins over the control colour.
      if (c.selected) attr = selected;
      b.MoveGlyph(i, ch, attr, 1);
    }
    WriteLine(0, row, width, 1, b);
  }
}

// --- Keeping the view, the scroll bars and the indicator in step ---

TEditor::CursorCell TEditor::Where() const {
  return {model().CursorLine(), model().CursorColumn()};
}

void TEditor::UpdateLimits(const CursorCell& at) {
  const EditorModel& m = model();
  limit.y = ClampToInt(m.LineCount());
  // Only the cursor's line and the lines in view are measured, so the horizontal range changes as
  // the text scrolls. In a view 80 wide at column 0, a longest line of 100 columns gives limit.x
  // 101 and a furthest scroll of 21.
  int widest = at.column + 1;
  const std::size_t first = static_cast<std::size_t>(std::max(delta.y, 0));
  const std::size_t last = std::min(m.LineCount(), first + static_cast<std::size_t>(size().y));
  for (std::size_t line = first; line < last; ++line) {
    const std::size_t bytes = m.LineEnd(line) - m.LineStart(line);
    // One more for the cursor after the line's last character.
    const int width = bytes <= kMeasuredLine ? m.ColumnOf(m.LineEnd(line)) : ClampToInt(bytes);
    widest = std::max(widest, width + 1);
  }
  // The range includes the present position, so moving on to shorter lines does not pull the view
  // back to the left.
  limit.x = std::max(widest, delta.x + size().x);
}

void TEditor::SyncScrollBars() {
  // Setting a bar can make it broadcast a change. The flag makes HandleEvent ignore that, or the
  // view would answer its own update with another scroll.
  syncing_ = true;
  if (hScrollBar != nullptr) {
    hScrollBar->SetParams(delta.x, 0, std::max(0, limit.x - size().x), std::max(1, size().x - 1),
                          1);
  }
  if (vScrollBar != nullptr) {
    // With 200 lines in 25 rows the bar runs from 0 to 175 and a page is 24, which keeps one line
    // in sight.
    vScrollBar->SetParams(delta.y, 0, std::max(0, limit.y - size().y), std::max(1, size().y - 1),
                          1);
  }
  syncing_ = false;
}

void TEditor::ShowCursorPos(const CursorCell& at) {
  // The cursor may be far outside the view after scrolling. The difference is taken in 64 bits and
  // clamped before it is narrowed to int.
  const long long line = static_cast<long long>(at.line) - delta.y;
  const int y = static_cast<int>(std::clamp<long long>(line, INT_MIN / 2, INT_MAX / 2));
  SetCursor(at.column - delta.x, y);
}

void TEditor::Scroll(int x, int y) {
  // Clamps to limit, so limit has to be up to date before a call. The cursor's place on the screen
  // is not set here; ScrollTo and Update do that afterwards.
  x = std::clamp(x, 0, std::max(0, limit.x - size().x));
  y = std::clamp(y, 0, std::max(0, limit.y - size().y));
  if (x == delta.x && y == delta.y) return;
  delta = {x, y};
  SyncScrollBars();
  DrawView();
}

void TEditor::ScrollTo(int x, int y) {
  Scroll(x, y);
  ShowCursorPos(Where());
}

void TEditor::TrackCursor(const CursorCell& at) {
  const int line = ClampToInt(at.line);
  int x = delta.x;
  int y = delta.y;
  if (line < y) {
    y = line;
  } else if (line >= y + size().y) {
    y = line - size().y + 1;
  }
  if (at.column < x) {
    x = at.column;
  } else if (at.column >= x + size().x) {
    x = at.column - size().x + 1;
  }
  Scroll(x, y);
}

void TEditor::Update(bool track) {
  // The cursor's line and column are worked out once and handed on, since nothing below moves the
  // cursor in the text.
  const CursorCell at = Where();
  UpdateLimits(at);
  if (track) {
    // Tracking needs limits that already include the cursor. It can bring other lines into view,
    // so they are measured again afterwards.
    TrackCursor(at);
    UpdateLimits(at);
  }
  // The text may have shrunk under the view.
  Scroll(delta.x, delta.y);
  // Scroll returns early when the position stays the same, but the range may have changed, so the
  // bars are set in any case.
  SyncScrollBars();
  ShowCursorPos(at);
  SetState(sfCursorIns, model().overwrite());
  if (indicator != nullptr) indicator->SetValue(at.line, at.column, model().modified());
  UpdateCommands();
  DrawView();
}

void TEditor::Refresh() {
  Update(false);
}

void TEditor::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  Update(true);
}

// --- Commands ---

const TCommandSet& TEditor::EditorCommands() {
  static const TCommandSet commands{cmCut,  cmCopy,   cmPaste, cmUndo,    cmClear,
                                    cmSave, cmSaveAs, cmFind,  cmReplace, cmSearchAgain};
  return commands;
}

TCommandSet TEditor::AvailableCommands() const {
  const EditorModel& m = model();
  const bool selection = m.HasSelection();
  // Cutting, copying and pasting need a clipboard editor other than this one; inside the
  // clipboard's own editor they stay off.
  const bool clip = clipboard != nullptr && !IsClipboard();
  TCommandSet set;
  Set(set, cmUndo, m.CanUndo());
  Set(set, cmCut, selection && clip);
  Set(set, cmCopy, selection && clip);
  Set(set, cmClear, selection);
  // Depends on another editor's text, so it is right as of the last UpdateCommands, which runs on
  // focus and in each Update.
  Set(set, cmPaste, clip && clipboard->model().size() > 0);
  set += cmFind;
  set += cmReplace;
  Set(set, cmSearchAgain, !lastSearch.find.empty());
  return set;
}

void TEditor::UpdateCommands() {
  // The enabled commands are shared by the whole program, so only the focused editor may write
  // them.
  if (!GetState(sfFocused)) return;
  TCommandSet next = GetCommands();
  // Takes out just the editing commands and puts back those that apply now. The mask keeps
  // AvailableCommands from switching on anything outside that group.
  next -= EditorCommands();
  next += AvailableCommands() & EditorCommands();
  SetCommands(next);
}

void TEditor::SetState(std::uint16_t flags, bool enable) {
  // Read before the base class changes the flag, so that only a real change of focus touches the
  // commands. UpdateCommands itself tests the flag and so has to run after TView::SetState.
  const bool was_focused = GetState(sfFocused);
  TView::SetState(flags, enable);
  if ((flags & sfFocused) && was_focused != GetState(sfFocused)) {
    if (enable) {
      UpdateCommands();
    } else {
      DisableCommands(EditorCommands());
    }
  }
}

// --- Editing ---

void TEditor::EditFailed() {
  // With a size limit set, a refused edit is taken to have hit that limit and just beeps; without
  // one, it is reported as lack of memory.
  if (model().max_size() < kNoLimit) {
    Beep();
  } else {
    editorDialog(EditorDialog::kOutOfMemory, nullptr);
  }
}

bool TEditor::SetText(std::string_view text) {
  if (!model().SetText(text)) return false;
  Update(true);
  return true;
}

bool TEditor::InsertText(std::string_view text) {
  // False can mean nothing to insert or a failed edit. The failure has been reported by then, so
  // callers need not report it again.
  if (text.empty()) return false;
  if (!model().Paste(text)) {
    EditFailed();
    return false;
  }
  return true;
}

bool TEditor::ClipCopy() {
  EditorModel& m = model();
  if (clipboard == nullptr || IsClipboard() || !m.HasSelection()) return false;
  std::string text;
  // The editor's own clipboard comes first, and the system clipboard gets the text only once that
  // has worked.
  if (!m.Copy(text) || !clipboard->SetText(text)) {
    editorDialog(EditorDialog::kOutOfMemory, nullptr);
    return false;
  }
  SendToSystemClipboard(text);
  return true;
}

bool TEditor::CopyToClipboard(std::string_view text) {
  if (clipboard == nullptr || !clipboard->SetText(text)) return false;
  SendToSystemClipboard(text);
  return true;
}

bool TEditor::ClipCut() {
  // Nothing is removed unless the copy succeeded, so a failed cut does not lose the text.
  if (!ClipCopy()) return false;
  if (!model().Clear()) {
    EditFailed();
    return false;
  }
  return true;
}

bool TEditor::ClipPaste() {
  if (clipboard == nullptr || IsClipboard() || clipboard->model().size() == 0) return false;
  // The clipboard may hold text from an editor with the other line end style, so it is converted
  // to the style of this text.
  return InsertText(ConvertLineEnds(clipboard->model().Text(), model().line_end()));
}

bool TEditor::ClearSelection() {
  if (!model().HasSelection()) return false;
  if (!model().Clear()) {
    EditFailed();
    return false;
  }
  return true;
}

bool TEditor::Undo() {
  // Having nothing to undo returns false silently; only a failure of the undo itself shows a
  // message.
  if (!model().CanUndo()) return false;
  if (!model().Undo()) {
    editorDialog(EditorDialog::kOutOfMemory, nullptr);
    return false;
  }
  return true;
}

bool TEditor::Redo() {
  if (!model().CanRedo()) return false;
  if (!model().Redo()) {
    editorDialog(EditorDialog::kOutOfMemory, nullptr);
    return false;
  }
  return true;
}

void TEditor::SendToSystemClipboard(std::string_view text) {
  // The limit counts the text before encoding, and Base64 makes it about a third longer. An empty
  // text is not sent, so the system clipboard keeps what it holds.
  if (text.empty() || text.size() > kMaxSystemClipboard || TProgram::application == nullptr) return;
  // Terminals that do not know OSC 52 ignore it; nothing on the screen
  // changes, so the sequence covers no cells.
  const std::string sequence = "\x1b]52;c;" + Base64(text) + "\x07";
  TProgram::application->terminal().WriteRaw(sequence, term::CellRect{});
}

std::string TEditor::PastedText(const TEvent& event) {
  std::string out;
  if (!event.paste.utf8.empty()) {
    // The terminal's own text: line ends and tabs stay (the caller turns
    // the line ends into the text's style), other control characters go.
    out.reserve(event.paste.utf8.size());
    for (char c : event.paste.utf8) {
      const auto b = static_cast<unsigned char>(c);
      // Works byte by byte: bytes from 0x80 up pass, so multi-byte characters stay whole. An ESC
      // is dropped, but the printable rest of its sequence, such as "[31m", stays as text.
      if (b >= 0x20 ? b != 0x7F : (b == '\n' || b == '\r' || b == '\t')) out += c;
    }
    return out;
  }
  // A paste made in code-page bytes: each byte is the character it shows.
  for (char c : event.paste.text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      // Here a CR is dropped, so CR LF arrives as LF alone.
      if (b >= 0x20 ? b != 0x7F : (b == '\n' || b == '\t')) out += c;
    } else {
      term::AppendUtf8(out, Glyph(b));
    }
  }
  return out;
}

// --- Search ---

void TEditor::Find() {
  // A copy, so that cancelling the dialog leaves the shared record untouched.
  TFindDialogRec rec = findRecord;
  const EditorModel& m = model();
  // A selection is offered as the search text only when it lies within one line and fits the
  // dialog's field.
  if (m.HasSelection() && m.LineOf(m.SelectionStart()) == m.LineOf(m.SelectionEnd()) &&
      m.SelectionEnd() - m.SelectionStart() <= TFindDialogRec::kMaxText) {
    rec.find = m.buffer().Substr(m.SelectionStart(), m.SelectionEnd() - m.SelectionStart());
  }
  if (editorDialog(EditorDialog::kFind, &rec) == cmCancel) return;
  findRecord = rec;
  // Find and Replace pass the search text to each other, so the next dialog of either kind starts
  // with it.
  replaceRecord.find = rec.find;
  // Only the two matching options are kept, and the last field marks a search without replacing.
  // SearchAgain repeats exactly this request.
  lastSearch = {rec.find, std::string(),
                static_cast<std::uint16_t>(rec.options & (kCaseSensitive | kWholeWordsOnly)),
                false};
  DoSearch(lastSearch);
}

void TEditor::Replace() {
  TReplaceDialogRec rec = replaceRecord;
  if (editorDialog(EditorDialog::kReplace, &rec) == cmCancel) return;
  replaceRecord = rec;
  findRecord.find = rec.find;
  lastSearch = {rec.find, rec.replace, rec.options, true};
  DoSearch(lastSearch);
}

void TEditor::SearchAgain() {
  if (lastSearch.find.empty()) {
    Find();
    return;
  }
  DoSearch(lastSearch);
}

void TEditor::DoSearch(const SearchRequest& request) {
  if (request.find.empty()) return;
  const ReplaceConfirm confirm = [this](const EditorModel&) {
    // The match is selected: show it, and ask with the cursor's place on
    // the screen, so the question does not cover the line.
    Update(true);
    TPoint at = MakeGlobal(cursor());
    switch (editorDialog(EditorDialog::kReplacePrompt, &at)) {
      case cmYes:
        return ReplaceAnswer::kYes;
      case cmNo:
        return ReplaceAnswer::kNo;
      // Any other answer, such as closing the prompt, ends the whole replace and not just this
      // match.
      default:
        return ReplaceAnswer::kCancel;
    }
  };
  const SearchResult result = model().Search(request, confirm);
  // Runs before the messages, so the view already shows where the search left the cursor when a
  // dialog opens.
  Update(true);
  if (result.out_of_memory) {
    editorDialog(EditorDialog::kOutOfMemory, nullptr);
  } else if (!result.found && !result.cancelled) {
    editorDialog(EditorDialog::kSearchFailed, nullptr);
  }
}

// --- Events ---

bool TEditor::HandleKey(const TEvent& event) {
  // Returns false only for a key the editor does not use, and HandleEvent then leaves the event
  // for others. An edit that fails still counts as handled.
  const KeyDownEvent& key = event.keyDown;
  const bool shift = (key.modifiers & kbShift) != 0;
  EditorModel& m = model();
  // One line of the old page stays in sight, and a view of a single row still moves by one.
  const int page = std::max(1, size().y - 1);
  bool ok = true;
  switch (key.keyCode) {
    case kbLeft:
      m.Move(Motion::kCharLeft, shift);
      break;
    case kbRight:
      m.Move(Motion::kCharRight, shift);
      break;
    case kbCtrlLeft:
      m.Move(Motion::kWordLeft, shift);
      break;
    case kbCtrlRight:
      m.Move(Motion::kWordRight, shift);
      break;
    case kbHome:
      m.Move(Motion::kLineStart, shift);
      break;
    case kbEnd:
      m.Move(Motion::kLineEnd, shift);
      break;
    case kbUp:
      m.MoveLines(-1, shift);
      break;
    case kbDown:
      m.MoveLines(1, shift);
      break;
    case kbPgUp:
      m.MoveLines(-page, shift);
      // The view moves by as much as the cursor, which so keeps its row on the screen except near
      // the ends of the text.
      Scroll(delta.x, delta.y - page);
      break;
    case kbPgDn:
      m.MoveLines(page, shift);
      Scroll(delta.x, delta.y + page);
      break;
    case kbCtrlHome:
    case kbCtrlPgUp:
      m.Move(Motion::kTextStart, shift);
      break;
    case kbCtrlEnd:
    case kbCtrlPgDn:
      m.Move(Motion::kTextEnd, shift);
      break;
    case kbCtrlA:
      m.SelectAll();
      break;
    case kbIns:
      m.ToggleOverwrite();
      break;
    case kbBack:
      ok = m.Backspace();
      break;
    case kbCtrlBack:
      // Without a selection, the word to the left is selected first and Backspace then removes it
      // as one piece.
      if (!m.HasSelection()) m.Move(Motion::kWordLeft, true);
      ok = m.Backspace();
      break;
    case kbDel:
      ok = m.Delete();
      break;
    case kbEnter:
      ok = m.NewLine();
      break;
    case kbTab:
      ok = m.Type("\t");
      break;
    case kbCtrlY:
      ok = m.DeleteLine();
      break;
    case kbShiftDel:
      // The clipboard calls report their own failures. ok stays true so that EditFailed does not
      // report them twice.
      ClipCut();
      break;
    case kbCtrlIns:
      ClipCopy();
      break;
    case kbShiftIns:
      ClipPaste();
      break;
    case kbCtrlDel:
      ClearSelection();
      break;
    case kbAltBack:
      if (key.modifiers & (kbShift | kbCtrlShift)) {
        Redo();
      } else {
        Undo();
      }
      break;
    default: {
      // A character with Ctrl or Alt held is a shortcut for someone else, not text.
      if (key.modifiers & (kbCtrlShift | kbAltShift)) return false;
      char32_t ch = key.text;
      // Without text in the event, the key's character code is used, but only if it is printable
      // ASCII.
      if (ch == 0) {
        const auto low = static_cast<unsigned char>(key.charCode());
        if (low >= 0x20 && low < 0x7F) ch = low;
      }
      // Refuses control characters, the C1 range and values beyond Unicode. U+00E9 passes and is
      // typed as the two bytes C3 A9.
      if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0) || ch > 0x10FFFF) return false;
      std::string typed;
      term::AppendUtf8(typed, ch);
      ok = m.Type(typed);
      break;
    }
  }
  if (!ok) EditFailed();
  return true;
}

void TEditor::HandleMouse(TEvent& event) {
  if (!(event.mouse.buttons & mbLeftButton)) return;
  EditorModel& m = model();
  auto place = [&](const TEvent& e, bool extend) {
    const TPoint p = MakeLocal(e.mouse.where);
    // The inner maximum keeps the upper bound from falling below 0 in an empty view, which
    // std::clamp does not allow.
    const int x = std::clamp(p.x, 0, std::max(0, size().x - 1));
    const int y = std::clamp(p.y, 0, std::max(0, size().y - 1));
    m.SetCursorAt(static_cast<std::size_t>(delta.y + y), delta.x + x, extend);
  };
  if (event.mouse.doubleClick) {
    const TPoint p = MakeLocal(event.mouse.where);
    m.SelectWord(
        m.PosAt(static_cast<std::size_t>(delta.y + std::max(p.y, 0)), delta.x + std::max(p.x, 0)));
    Update(true);
    // Takes the mouse moves until the button is released, so that a slight drag does not change
    // the selected word.
    while (MouseEvent(event, evMouseMove)) {
    }
  } else {
    place(event, (event.mouse.modifiers & kbShift) != 0);
    Update(true);
    while (MouseEvent(event, evMouseMove | evMouseAuto)) {
      // Past an edge the text scrolls toward the mouse, a line or a column
      // for each move and for each repeat while the button is held still.
      const TPoint p = MakeLocal(event.mouse.where);
      const int dx = p.x < 0 ? -1 : p.x >= size().x ? 1 : 0;
      const int dy = p.y < 0 ? -1 : p.y >= size().y ? 1 : 0;
      if (dx != 0 || dy != 0) Scroll(delta.x + dx, delta.y + dy);
      place(event, true);
      Update(true);
    }
  }
  ClearEvent(event);
}

void TEditor::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown:
      HandleMouse(event);
      break;
    case evMouseWheel:
      if (event.mouse.modifiers & kbShift) {
        Scroll(delta.x + 8 * event.mouse.wheel, delta.y);
      } else {
        Scroll(delta.x, delta.y + 3 * event.mouse.wheel);
      }
      ClearEvent(event);
      // Tracking is off, so the cursor may leave the view; with it on, the text would jump
      // straight back to the cursor.
      Update(false);
      break;
    case evKeyDown:
      if (event.keyDown.keyCode == term::key::kCtrlUp ||
          event.keyDown.keyCode == term::key::kCtrlDown) {
        Scroll(delta.x, delta.y + (event.keyDown.keyCode == term::key::kCtrlUp ? -1 : 1));
        ClearEvent(event);
        Update(false);
        break;
      }
      if (!HandleKey(event)) break;
      ClearEvent(event);
      Update(true);
      break;
    case evPaste: {
      // The text is taken from the event before the event is cleared.
      const std::string text = WithLineEnds(PastedText(event), model().line_end());
      ClearEvent(event);
      InsertText(text);
      Update(true);
      break;
    }
    case evCommand: {
      const std::uint16_t command = event.message.command;
      // Sorts out foreign commands before the event is cleared, so they travel on untouched.
      switch (command) {
        case cmCut:
        case cmCopy:
        case cmPaste:
        case cmUndo:
        case cmClear:
        case cmFind:
        case cmReplace:
        case cmSearchAgain:
          break;
        default:
          return;
      }
      // Copied before the event is cleared, because undo below still has to look at the key.
      const KeyDownEvent key = event.keyDown;
      ClearEvent(event);
      switch (command) {
        case cmCut:
          ClipCut();
          break;
        case cmCopy:
          ClipCopy();
          break;
        case cmPaste:
          ClipPaste();
          break;
        case cmUndo:
          // Made by the menu from Alt+Backspace; with Shift or Ctrl as well,
          // the key is redo's.
          if (key.keyCode == kbAltBack && (key.modifiers & (kbShift | kbCtrlShift))) {
            Redo();
          } else {
            Undo();
          }
          break;
        case cmClear:
          ClearSelection();
          break;
        case cmFind:
          Find();
          break;
        case cmReplace:
          Replace();
          break;
        default:
          // Can only be cmSearchAgain, as the first switch let nothing else through.
          SearchAgain();
          break;
      }
      Update(true);
      break;
    }
    case evBroadcast:
      if (!syncing_ && event.message.command == cmScrollBarChanged &&
          event.message.infoPtr != nullptr &&
          (event.message.infoPtr == hScrollBar || event.message.infoPtr == vScrollBar)) {
        // Without a bar in one direction, the view keeps its place there.
        ScrollTo(hScrollBar != nullptr ? hScrollBar->value : delta.x,
                 vScrollBar != nullptr ? vScrollBar->value : delta.y);
        // Other lines are in view now, so the widest one is measured again and the bars follow.
        UpdateLimits(Where());
        SyncScrollBars();
      }
      break;
    default:
      break;
  }
}

// --- Streams ---

void TEditor::RestorePlace() {
  EditorModel& m = model();
  // The stored offsets may lie beyond the end of the present text, so each is cut to its size.
  m.SetSelection(std::min(loaded_.anchor, m.size()), std::min(loaded_.cursor, m.size()));
  // Update keeps the lines inside the text.
  delta = loaded_.delta;
  Update(false);
}

}  // namespace tui
