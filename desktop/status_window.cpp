/*
 * Builds the status window and keeps track of the one on the desktop. Show begins with Hide, so a
 * second call replaces the window instead of stacking another.
 */
#include "desktop/status_window.h"

#include "platform/tui/controls/static_text.h"
#include "platform/tui/core/desktop.h"

namespace sumvelta {

std::unique_ptr<tui::TDialog> MakeStatusWindow(std::string title) {
  auto window = std::make_unique<tui::TDialog>(tui::TRect(4, 6, 77, 16), std::move(title));
  window->options |= tui::ofCentered;
  window->options &= static_cast<std::uint16_t>(~tui::ofSelectable);
  window->flags &= static_cast<std::uint8_t>(~tui::wfClose);
  // The first \x03 has a literal of its own because the E that follows is a hex digit and would be
  // read as part of the escape.
  auto text = std::make_unique<tui::TStaticText>(
      tui::TRect(13, 3, 53, 7),
      "\x03"
      "Executing Numerical Method.\n\x03\n\x03Have Patience. This may take a while...");
  text->options |= tui::ofCentered;  // centred in the window when inserted
  window->Insert(std::move(text));
  return window;
}

void StatusWindowOnDesktop::Show(std::string_view title) {
  Hide();
  tui::TDesktop* desktop = program_.desktop;
  if (desktop == nullptr) return;
  if (auto window = program_.ValidView(MakeStatusWindow(std::string(title)))) {
    shown_ = &desktop->Insert(std::move(window));
  }
  program_.UpdateScreen();
}

void StatusWindowOnDesktop::Hide() {
  if (shown_ == nullptr) return;
  if (program_.desktop != nullptr) program_.desktop->Remove(shown_);
  shown_ = nullptr;
}

}  // namespace sumvelta
