/*
 * Frames a help viewer and owns the file it reads. The constructor supplies both at once; a window
 * read by Load has a viewer but no file, and Valid refuses cmValid until AttachFile passes one on.
 */
#include "platform/tui/help/help_window.h"

#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/core/stream.h"
#include "platform/tui/help/help_viewer.h"

namespace tui {

THelpWindow::THelpWindow(const TRect& bounds, THelpFile file, std::uint16_t context)
    : TWindow(bounds, std::string(), wnNoNumber),
      file_(std::make_unique<THelpFile>(std::move(file))) {
  TScrollBar* v_bar = StandardScrollBar(true);
  TScrollBar* h_bar = StandardScrollBar(false);
  TRect r = GetExtent();
  // Leaves one cell on each side for the frame.
  r.Grow(-1, -1);
  viewer = &Insert(std::make_unique<THelpViewer>(r, h_bar, v_bar, file_.get(), context));
}

std::string THelpWindow::GetTitle(int max_size) const {
  if (max_size <= 0 || viewer == nullptr) return {};
  return viewer->browser().Title().substr(0, static_cast<std::size_t>(max_size));
}

void THelpWindow::HandleEvent(TEvent& event) {
  // The base class goes first, so Esc or cancel ends the window only if the event is still there
  // afterwards.
  TWindow::HandleEvent(event);
  const bool esc = event.what == evKeyDown && event.keyDown.keyCode == kbEsc;
  const bool cancel = event.what == evCommand && event.message.command == cmCancel;
  if (esc || cancel) {
    // Cleared before the window ends, so nothing here touches the event or the window after Close.
    ClearEvent(event);
    if (GetState(sfModal)) {
      EndModal(cmCancel);
    } else {
      Close();
    }
  }
}

bool THelpWindow::Valid(std::uint16_t command) {
  if (command == cmValid && (file_ == nullptr || viewer == nullptr)) return false;
  return TWindow::Valid(command);
}

const TPalette& THelpWindow::GetPalette() const {
  static const TPalette p = {128, 129, 130, 131, 132, 133, 134, 135};
  return p;
}

void THelpWindow::AttachFile(THelpFile file) {
  file_ = std::make_unique<THelpFile>(std::move(file));
  if (viewer != nullptr) viewer->SetFile(file_.get());
}

// --- Streams ---

THelpWindow::THelpWindow(TStreamableInit) : TWindow(streamableInit) {}

void THelpWindow::Store(TStream& s) const {
  TWindow::Store(s);
  s.WriteSubview(*this, viewer);
}

void THelpWindow::Load(TStream& s) {
  TWindow::Load(s);
  viewer = s.ReadSubview<THelpViewer>(*this);
  // A stream without a viewer is marked as failed, since the window has nothing to show without
  // one.
  s.Check(viewer != nullptr);
}

}  // namespace tui
