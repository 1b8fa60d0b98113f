/*
 * Shows either the status items or a timed message on the same row. ShowMessage stores the text
 * and the time, Update clears it once it has expired, and Draw chooses by whether message_ is
 * empty. The item sets swap independently of this, so a change made under a message appears when
 * the message goes.
 */
#include "app/status_line.h"

#include <utility>

#include "platform/tui/core/program.h"

namespace sumvelta {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

}  // namespace

// The base class is initialised first, so it gets defs before they are moved into usualDefs_.
TMainStatusLine::TMainStatusLine(const tui::TRect& bounds, std::vector<tui::TStatusDef> defs,
                                 TClockIndicator::TimeSource clock,
                                 std::vector<tui::TStatusDef> report_defs)
    : tui::TStatusLine(bounds, defs),
      clock_(std::move(clock)),
      usualDefs_(std::move(defs)),
      reportDefs_(std::move(report_defs)) {}

void TMainStatusLine::SetReportInFront(bool on) {
  if (on == reportInFront_ || (on && reportDefs_.empty())) return;
  reportInFront_ = on;
  defs = on ? reportDefs_ : usualDefs_;
  DrawView();
}

int TMainStatusLine::Now() const {
  // Without a clock no time ever passes, and a message stays until it is replaced or clicked away.
  if (!clock_) return 0;
  const host::TimeOfDay t = clock_();
  return (t.hour * 60 + t.minute) * 60 + t.second;
}

void TMainStatusLine::ShowMessage(std::string text) {
  message_ = std::move(text);
  shownAt_ = Now();
  DrawView();
}

void TMainStatusLine::Update() {
  if (message_.empty()) return;
  // The clock is a time of day: a message shown before midnight goes after
  // it all the same.
  const int elapsed = ((Now() - shownAt_) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
  // Shown at second 86398 and checked at second 2, the difference -86396 wraps to 4 and the
  // message goes; at second 1 it is 3 and stays.
  if (elapsed < kMessageSeconds) return;
  message_.clear();
  DrawView();
}

void TMainStatusLine::Draw() {
  if (message_.empty()) {
    tui::TStatusLine::Draw();
    return;
  }
  const std::uint8_t color = GetColor(1, 3).normal;
  const int width = size().x;
  tui::TDrawBuffer b;
  b.MoveChar(0, ' ', color, width);
  // One blank column is kept at each side: a width of 80 leaves 78 for text.
  const std::size_t room = width > 2 ? static_cast<std::size_t>(width - 2) : 0;
  b.MoveStr(1, std::string_view(message_).substr(0, room), color);
  WriteLine(0, 0, width, 1, b);
}

void TMainStatusLine::HandleEvent(tui::TEvent& event) {
  if (event.what == tui::evMouseDown) {
    if (event.mouse.buttons != tui::mbLeftButton) return;
    if (!message_.empty()) {
      message_.clear();
      DrawView();
      ClearEvent(event);
      return;
    }
  }
  tui::TStatusLine::HandleEvent(event);
}

void ShowStatusMessage(std::string text) {
  if (auto* line = dynamic_cast<TMainStatusLine*>(tui::TProgram::statusLine)) {
    line->ShowMessage(std::move(text));
  }
}

}  // namespace sumvelta
