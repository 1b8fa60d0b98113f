#pragma once
// THelpViewer: the scrolling text of a help window. It shows a topic wrapped
// to its width (wrapped again when the width changes, keeping the text at
// the top in view) with the cross-references highlighted, and takes the help
// keys:
//
//   Tab, Shift+Tab     select the next or previous reference (scrolled into view)
//   Enter, a click     follow the selected or clicked reference
//   Alt+F1             back to the topic seen before
//   F1, Shift+F1       the contents
//   arrows, PgUp, PgDn, Home, End, Ctrl+PgUp, Ctrl+PgDn, the wheel: scroll

#include <cstdint>

#include "platform/tui/controls/scroller.h"
#include "platform/tui/help/help_browser.h"

namespace tui {

class THelpViewer : public TScroller {
 public:
  // Blank columns left and right of the text.
  static constexpr int kMargin = 1;

  // Shows the topic of context in file (observed: the window that holds the
  // viewer keeps the file; null shows nothing until SetFile).
  THelpViewer(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar,
              const THelpFile* file, std::uint16_t context);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  // Wraps the text again for a new width; the text at the top stays in view.
  void ChangeBounds(const TRect& bounds) override;
  // Remembers where the user scrolled to, in text rather than lines.
  void ScrollDraw() override;
  // 1 text, 2 reference, 3 selected reference (the help window's 6, 7 and 8).
  const TPalette& GetPalette() const override;

  // Takes the help file (a loaded viewer gets one this way) and shows the
  // topic, selection and position it had.
  void SetFile(const THelpFile* file);
  const THelpBrowser& browser() const { return browser_; }

  // What the keys do.
  void SelectNext(bool forwards);
  // False when no reference is selected.
  bool FollowSelected();
  // False when no topic was seen before.
  bool GoBack();
  void ShowContents();

  // --- Streams: the scroller, then the context, the selected reference,
  // where the text is scrolled to and the history; not the file.
  explicit THelpViewer(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 private:
  int TextWidth() const;
  // Limits and scroll bars for the lines as they are laid out now.
  void UpdateLimits();
  // A topic was opened: its text from anchor on is shown.
  void ShowTopic(int anchor);
  // Scrolls so that reference ref can be seen.
  void Reveal(int ref);
  // The reference under a point of the screen, -1 for none.
  int RefUnder(TPoint global) const;

  THelpBrowser browser_;
  // Where the user scrolled to (see THelpBrowser::AnchorOf). It changes only
  // when the user scrolls, not when the text is wrapped again, so that
  // narrowing a window and widening it again comes back to the same place.
  int topAnchor_ = 0;
  int anchoredTop_ = 0;  // the top line topAnchor_ was taken from
  bool relayout_ = false;
  // The selection a loaded viewer shows once it has a file.
  int restoreSelected_ = -1;
};

}  // namespace tui
