/*
 * Composes a run's lab sheet: both text parts are taken from the one report, and each plot is
 * drawn and encoded as SVG.
 */
#include "graph/run_sheet.h"

#include <utility>
#include <vector>

#include "graph/lab_sheet.h"
#include "graph/plot.h"
#include "graph/run_graphs.h"
#include "methodio/report.h"
#include "platform/gfx/svg.h"

namespace sumvelta {

std::string RunSheetHtml(const Trace& trace, std::string_view report_with_steps,
                         expr::Session& session) {
  LabSheet sheet;
  sheet.method = trace.title;
  sheet.input_file = trace.input;
  sheet.report = StandardText(report_with_steps);
  sheet.steps = StepsText(report_with_steps);
  for (const RunPlot& run : RunPlotsOf(trace, session)) {
    // Each graph gets its own device, so its picture holds that graph alone.
    gfx::Device device;
    device.InitGraph();
    plot::DrawPlot(run.plot, device);
    std::string caption = run.what;
    // Capitalizes an ASCII letter by its fixed offset of 32: 'b' (98) becomes 'B' (66).
    if (!caption.empty() && caption[0] >= 'a' && caption[0] <= 'z') caption[0] -= 'a' - 'A';
    sheet.graphs.push_back({std::move(caption), gfx::EncodeSvg(device.picture())});
  }
  return LabSheetHtml(sheet);
}

}  // namespace sumvelta
