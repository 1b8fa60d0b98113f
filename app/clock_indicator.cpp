#include "app/clock_indicator.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace sumvelta {

TClockIndicator::TClockIndicator(const tui::TRect& bounds, TimeSource now)
    : tui::TView(bounds), now_(std::move(now)) {
  growMode = tui::gfGrowLoX | tui::gfGrowHiX;
  Update();
}

void TClockIndicator::Draw() {
  // Colour 2 of the owner: the menu bar's normal colour.
  const std::uint8_t color = MapColor(2);
  tui::TDrawBuffer b;
  b.MoveChar(0, ' ', color, size().x);
  b.MoveStr(0, text_, color);
  WriteLine(0, 0, size().x, 1, b);
}

void TClockIndicator::Update() {
  const host::TimeOfDay t = now_();
  // The absolute difference lets the step from 59 back to 0 count as 59 and pass the test.
  if (std::abs(t.second - second_) < refresh_) return;
  hour_ = t.hour;
  minute_ = t.minute;
  second_ = t.second;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour_ % 100, minute_ % 100, second_ % 100);
  text_ = buf;
  DrawView();
}

tui::TWakeTime TClockIndicator::WakeUpTime() const {
  using namespace std::chrono;
  const auto since_second = system_clock::now().time_since_epoch() % seconds(1);
  // A millisecond late rather than early: waking before the second turns
  // over would show the old time once more.
  return steady_clock::now() + (seconds(1) - since_second) + milliseconds(1);
}

}  // namespace sumvelta
