#pragma once
// THelpWindow: the help viewer in a window of its own, on a help file it
// keeps. Modal as the help command runs it; movable, resizable and zoomable;
// Esc and the close box end it. The title is the topic's. Its colours are
// the application palette's help entries: frame passive, frame active,
// frame icons, scroll bar page, scroll bar controls, text, reference and
// selected reference.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/tui/core/window.h"
#include "platform/tui/help/help_file.h"

namespace tui {

class THelpViewer;

class THelpWindow : public TWindow {
 public:
  // A window on the topic of context (the notice when the file has none),
  // with a vertical scroll bar, and a horizontal one while a line is wider
  // than the window.
  THelpWindow(const TRect& bounds, THelpFile file, std::uint16_t context);

  // The topic's title ("Help" for a topic without one).
  std::string GetTitle(int max_size) const override;
  void HandleEvent(TEvent& event) override;
  // cmValid: false while the window has no help file (loaded from a stream
  // and not given one yet).
  bool Valid(std::uint16_t command) override;
  const TPalette& GetPalette() const override;

  // Gives a window loaded from a stream its help file: it then shows the
  // topic, selection, position and history it was stored with.
  void AttachFile(THelpFile file);
  const THelpFile* helpFile() const { return file_.get(); }

  THelpViewer* viewer = nullptr;  // its own subview

  // --- Streams: the window and which subview is the viewer. The help file
  // is not stored: the help command opens it anew each time, so a loaded
  // window stays invalid until AttachFile.
  explicit THelpWindow(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

 private:
  std::unique_ptr<THelpFile> file_;  // a fixed place for the viewer to observe
};

}  // namespace tui
