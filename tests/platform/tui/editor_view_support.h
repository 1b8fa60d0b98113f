#pragma once
// Helpers for the editor views: a scripted dialog function that records
// what the editors ask and answers from a script, and an application with
// edit windows on the desktop.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/tui/tui_test_support.h"

namespace tui::testing {

// Installs itself as the editors' dialog function for its lifetime (and
// puts the shared editor state back afterwards). Each question is
// recorded with the text its info carries; answers come from the script
// in order (cmCancel when it runs out). A kSaveAs answer takes the next
// name; kFind and kReplace fill their records from find and replace.
class DialogScript {
 public:
  struct Call {
    EditorDialog code;
    std::string info;  // the path or name, the find text, or "x,y"
    int error = 0;     // for a failure: its errno value
  };

  DialogScript() {
    current_ = this;
    TEditor::editorDialog = &DialogScript::Answer;
    Reset();
  }
  ~DialogScript() {
    TEditor::editorDialog = DefEditorDialog;
    Reset();
    current_ = nullptr;
  }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  std::vector<Call> calls;
  std::deque<std::uint16_t> answers;
  std::deque<std::string> names;
  TFindDialogRec find;
  TReplaceDialogRec replace;

  // The codes asked, in order.
  std::vector<EditorDialog> Codes() const {
    std::vector<EditorDialog> codes;
    for (const Call& c : calls) codes.push_back(c.code);
    return codes;
  }

 private:
  static void Reset() {
    TEditor::SetClipboard(nullptr);
    TEditor::findRecord = {};
    TEditor::replaceRecord = {};
    TEditor::lastSearch = {};
  }

  static std::uint16_t Answer(EditorDialog code, void* info) {
    DialogScript& s = *current_;
    Call call{code, {}, 0};
    switch (code) {
      case EditorDialog::kReadError:
      case EditorDialog::kWriteError:
      case EditorDialog::kCreateError:
      case EditorDialog::kFileTooLarge:
        call.info = static_cast<FileFailure*>(info)->path;
        call.error = static_cast<FileFailure*>(info)->error;
        break;
      case EditorDialog::kSaveModified:
      case EditorDialog::kChangedOnDisk:
      case EditorDialog::kReadOnly:
      case EditorDialog::kOpenLargeFile:
        call.info = *static_cast<std::string*>(info);
        break;
      case EditorDialog::kSaveAs:
        call.info = *static_cast<std::string*>(info);
        if (!s.names.empty()) {
          *static_cast<std::string*>(info) = s.names.front();
          s.names.pop_front();
        }
        break;
      case EditorDialog::kFind:
        call.info = static_cast<TFindDialogRec*>(info)->find;
        *static_cast<TFindDialogRec*>(info) = s.find;
        break;
      case EditorDialog::kReplace:
        call.info = static_cast<TReplaceDialogRec*>(info)->find;
        *static_cast<TReplaceDialogRec*>(info) = s.replace;
        break;
      case EditorDialog::kReplacePrompt: {
        const TPoint at = *static_cast<TPoint*>(info);
        call.info = std::to_string(at.x) + "," + std::to_string(at.y);
        break;
      }
      default:
        break;
    }
    s.calls.push_back(call);
    if (s.answers.empty()) return cmCancel;
    const std::uint16_t answer = s.answers.front();
    s.answers.pop_front();
    return answer;
  }

  static inline DialogScript* current_ = nullptr;
};

// An application with an empty top row, the desktop under it and a status
// line ("Alt-X Exit") at the bottom: on 80 x 25 the desktop is 80 x 23.
class EditorApp : public ScriptedApp {
 public:
  explicit EditorApp(term::HeadlessTerminal& t) : ScriptedApp(t), terminal(t) { InitViews(); }

  // An edit window over the whole desktop (or r) on a file ("" untitled);
  // null when it was not valid.
  TEditWindow* Open(const std::string& file) { return Open(file, desktop->GetExtent()); }
  TEditWindow* Open(const std::string& file, TRect r) {
    return static_cast<TEditWindow*>(InsertWindow(std::make_unique<TEditWindow>(r, file)));
  }
  // The hidden clipboard window, made the editors' clipboard.
  TEditWindow* OpenClipboard() {
    auto w = std::make_unique<TEditWindow>(desktop->GetExtent(), "");
    TEditWindow* clip = w.get();
    desktop->Insert(std::move(w));
    TEditor::SetClipboard(clip->editor);
    clip->Hide();
    return clip;
  }

  void Feed(std::vector<TEvent> events) {
    for (TEvent& e : events) PutEvent(e);
    RunUntilIdle();
  }

  term::HeadlessTerminal& terminal;
};

// A key event; text for typing a character that has no key code.
inline TEvent KeyEvent(std::uint16_t code, std::uint8_t modifiers = 0) {
  return TEvent::Key(code, modifiers);
}
inline TEvent CharEvent(char32_t ch) {
  TEvent e;
  e.what = evKeyDown;
  e.keyDown.text = ch;
  if (ch < 0x80) e.keyDown.keyCode = KeyCodeFor(static_cast<char>(ch));
  return e;
}

// A file that exists for the test's lifetime under a fresh directory.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/sumvelta-editor-view-XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name, const std::string& text) const {
    const std::string p = path_ + "/" + name;
    FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return p;
  }
  static std::string Read(const std::string& p) {
    std::string out;
    FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) return "<missing>";
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
  }

 private:
  std::string path_;
};

}  // namespace tui::testing
