#pragma once
// TClockIndicator: the time of day as hh:mm:ss at the right end of the menu
// bar, in the menu bar's colour.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/host/host.h"
#include "platform/tui/core/view.h"

namespace sumvelta {

class TClockIndicator : public tui::TView {
 public:
  using TimeSource = std::function<host::TimeOfDay()>;

  static constexpr int kWidth = 9;

  // Reads the time at once, so the first frame shows it.
  explicit TClockIndicator(const tui::TRect& bounds, TimeSource now = host::LocalTime);

  // The text from the left edge, blanks to the right.
  void Draw() override;
  // Reads the clock and redraws when the seconds have moved on by the
  // refresh interval since the time shown.
  void Update();
  // When the shown time next changes: just after the system clock's next
  // whole second (the local time's seconds turn over with it). The program
  // wakes then and the application's Idle calls Update.
  tui::TWakeTime WakeUpTime() const override;

  const std::string& text() const { return text_; }

 private:
  TimeSource now_;
  int refresh_ = 1;  // seconds
  // The time shown; 0xFFFF before the first update, so that it always draws.
  int hour_ = 0xFFFF;
  int minute_ = 0xFFFF;
  int second_ = 0xFFFF;
  std::string text_;
};

}  // namespace sumvelta
