#pragma once
// A form's graph shown from the desktop: in a window when there is a
// display, as an image in a terminal that can show one, otherwise drawn in
// the terminal's own cells (SUMVELTA_GRAPHICS decides instead when set).
// While the graph is up the desktop is neither drawn nor sent events; when
// the user is done with it the whole desktop is drawn again, at the size
// the terminal has then. Graphics that cannot start are explained in a
// message box over the desktop; the program goes on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph_output.h"
#include "graph/graphs.h"
#include "graph/print_graph.h"
#include "platform/gfx/choose_presenter.h"
#include "platform/tui/core/program.h"

namespace sumvelta {

class TGraphScreen {
 public:
  using Draw = std::function<GraphOutcome(GraphOutput&)>;
  // Told, once the desktop is back, what became of a graph the user saved
  // or printed ("Saved graph-1.png.", "Printed the graph.").
  using Notice = std::function<void(std::string text)>;

  // The graphs go to the program's terminal; printer prints the function
  // graphs on request. The terminal is asked what it can show once, for the
  // first graph that needs it.
  TGraphScreen(tui::TProgram& program, PrintJobSink printer, Notice notice = {});
  ~TGraphScreen();
  TGraphScreen(const TGraphScreen&) = delete;
  TGraphScreen& operator=(const TGraphScreen&) = delete;

  // Draws the graph, waits until the user is done with it and gives the
  // desktop back.
  GraphOutcome Show(const Draw& draw);

 private:
  tui::TProgram& program_;
  PrintJobSink printer_;
  Notice notice_;
  std::unique_ptr<gfx::TerminalChannel> channel_;
  std::unique_ptr<gfx::PresenterChooser> chooser_;
};

// What the notice says after a graph was shown: the files saved, then
// whether it was printed; empty when neither happened.
std::string GraphNotice(const std::vector<std::string>& saved, bool printed);

}  // namespace sumvelta
