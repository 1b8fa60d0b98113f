/*
 * Lends the program's terminal to a graph and then puts the desktop back around the result. Show
 * builds the presenter chooser on its first call and keeps it for later ones, and gives the
 * caller's draw function an output that opens its presenter through that chooser. The desktop is
 * repainted before an error box or notice appears.
 */
#include "desktop/graph_screen.h"

#include <algorithm>

#include "graph/interactive_output.h"
#include "platform/gfx/terminal_channel.h"
#include "platform/tui/controls/message_box.h"

namespace sumvelta {

TGraphScreen::TGraphScreen(tui::TProgram& program, PrintJobSink printer, Notice notice)
    : program_(program), printer_(std::move(printer)), notice_(std::move(notice)) {}

std::string GraphNotice(const std::vector<std::string>& saved, bool printed) {
  std::string text;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    // For three names a, b and c the separators give "Saved a, b and c"; a single name takes the
    // first case, so it never gets " and ".
    text += i == 0 ? "Saved " : i + 1 == saved.size() ? " and " : ", ";
    text += saved[i];
  }
  if (!text.empty()) text += ".";
  if (printed) text += text.empty() ? "Printed the graph." : " Printed the graph.";
  return text;
}

TGraphScreen::~TGraphScreen() = default;

GraphOutcome TGraphScreen::Show(const Draw& draw) {
  if (!chooser_) {
    term::Terminal& terminal = program_.terminal();
    chooser_ =
        std::make_unique<gfx::PresenterChooser>([&terminal] { return &terminal; },
                                                [this, &terminal]() -> gfx::TerminalChannel* {
                                                  // The member owns the channel and the chooser gets a
                                                  // bare pointer to it. channel_ is declared before
                                                  // chooser_, so it is destroyed after it.
                                                  channel_ = gfx::ChannelOf(terminal);
                                                  return channel_.get();
                                                });
  }
  GraphOutcome outcome;
  std::string notice;
  {
    InteractiveGraphOutput output([this](std::string& reason) { return chooser_->Open(reason); },
                                  printer_);
    outcome = draw(output);
    // The notice must be built here, while the output that holds the results still exists.
    notice = GraphNotice(output.saved_files(), output.printed());
  }
  // The terminal may have changed size while the graph was up, and what the
  // graph covered must be painted again.
  const term::Size now = program_.terminal().size();
  const tui::TPoint wanted{std::max(now.cols, program_.minimumSize().x),
                           std::max(now.rows, program_.minimumSize().y)};
  if (program_.size() != wanted) program_.SetScreenSize(now);
  program_.Redraw();
  if (outcome.status == GraphOutcome::Status::kCannotStart) {
    // The standard box, taller when the reason needs more than its rows.
    constexpr int kWidth = 40;
    tui::MessageBoxWide(kWidth, outcome.message, tui::mfError | tui::mfOKButton);
  }
  if (!notice.empty() && notice_) notice_(std::move(notice));
  return outcome;
}

}  // namespace sumvelta
