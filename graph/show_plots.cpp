/*
 * Opens the output, draws one plot and hands over a callback that redraws whichever page is asked
 * for, then closes.
 */
#include "graph/show_plots.h"

#include <algorithm>

namespace sumvelta {

GraphOutcome ShowPlots(const std::vector<plot::Plot>& plots, int first, GraphOutput& output) {
  if (plots.empty()) return {};
  // With three plots, 5 becomes 2; the list must not be empty here, or the upper bound would be
  // -1.
  first = std::clamp(first, 0, static_cast<int>(plots.size()) - 1);
  gfx::Device& device = output.device();
  std::string reason;
  if (!output.Open(device, reason)) {
    return {GraphOutcome::Status::kCannotStart, "Graphics init error: " + reason};
  }
  plot::DrawPlot(plots[static_cast<std::size_t>(first)], device);
  GraphOutput::Pages pages;
  pages.count = static_cast<int>(plots.size());
  pages.shown = first;
  // Captures locals by reference, so it must not be called after this function returns.
  pages.turn = [&](int page) {
    device.InitGraph();
    plot::DrawPlot(plots[static_cast<std::size_t>(page)], device);
  };
  output.FinishPages(device, pages);
  output.Close(device);
  return {};
}

}  // namespace sumvelta
