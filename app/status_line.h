#pragma once
// TMainStatusLine: the program's status line. Besides the items it shows a
// message now and then ("Printed default.out."), in place of the items, for
// a few seconds of the application's clock; the keys of the items work all
// the while. While the last run's report is in front it shows a second set
// of items, which names the key of that run's graphs.

#include <string>
#include <vector>

#include "app/clock_indicator.h"
#include "platform/tui/menus/status_line.h"

namespace sumvelta {

class TMainStatusLine : public tui::TStatusLine {
 public:
  // How long a message stays: it goes at the first update at least this
  // many seconds of the clock after it was shown.
  static constexpr int kMessageSeconds = 4;

  // report_defs: the items while the last run's report is in front.
  TMainStatusLine(const tui::TRect& bounds, std::vector<tui::TStatusDef> defs,
                  TClockIndicator::TimeSource clock, std::vector<tui::TStatusDef> report_defs = {});

  // Shows the report's items (on) or the usual ones; redrawn only when that
  // changes.
  void SetReportInFront(bool on);
  bool report_in_front() const { return reportInFront_; }

  // Shows text (code-page text, cut at the line's end) in place of the
  // items, replacing any message shown before.
  void ShowMessage(std::string text);
  // Takes the message away once its time is up; the application calls it
  // when idle.
  void Update();
  // The message shown; empty for none.
  const std::string& message() const { return message_; }

  void Draw() override;
  // Presses of any button but the left one alone are ignored, as the rest
  // of the desktop does (the status line sees presses before the
  // application filters them). A left press while a message shows takes
  // the message away and does nothing else: the items come back before one
  // can be clicked.
  void HandleEvent(tui::TEvent& event) override;

 private:
  // The clock's seconds since midnight.
  int Now() const;

  TClockIndicator::TimeSource clock_;
  std::vector<tui::TStatusDef> usualDefs_;
  std::vector<tui::TStatusDef> reportDefs_;
  bool reportInFront_ = false;
  std::string message_;
  int shownAt_ = 0;
};

// Shows text on the running program's status line for a few seconds; does
// nothing when the program has no such status line.
void ShowStatusMessage(std::string text);

}  // namespace sumvelta
