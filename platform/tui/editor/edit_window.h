#pragma once
// TEditWindow: a tileable window holding a file editor, with vertical and
// horizontal scroll bars and the line:column indicator on its frame. Its
// title is the file's full path, "Untitled" for untitled text, and
// "Clipboard" for the clipboard's window, which only hides when closed.

#include <string>

#include "platform/tui/core/window.h"
#include "platform/tui/editor/file_editor.h"
#include "platform/tui/editor/indicator.h"

namespace tui {

class TEditWindow : public TWindow {
 public:
  // file_name empty: untitled. The editor loads the file (see TFileEditor);
  // a file that cannot be read makes the window invalid (Valid(cmValid)).
  TEditWindow(const TRect& bounds, const std::string& file_name, int number = wnNoNumber);

  // Hides the clipboard's window; closes any other when its editor agrees.
  void Close() override;
  // The title, shortened from the left (the end of a path matters most).
  std::string GetTitle(int max_size) const override;
  void SizeLimits(TPoint& min, TPoint& max) override;

  TFileEditor* editor = nullptr;  // the window's own subview

  // Whether the window that was stored held the clipboard (set by Load; the
  // program decides what becomes of such a window).
  bool storedAsClipboard = false;

  // --- Streams: the window, then which subview is the editor and whether
  // it was the clipboard ---
  explicit TEditWindow(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 private:
  // The title in the code page: control characters as \xNN, characters the
  // code page lacks as "?".
  std::string PlainTitle() const;
};

}  // namespace tui
