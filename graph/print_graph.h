#pragma once
// The graph screen on an HP PCL printer, turned by 90 degrees: each screen
// column becomes one raster row, each pixel two dots along it.

#include <functional>
#include <string>
#include <string_view>

#include "platform/gfx/device.h"

namespace sumvelta {

// Sends one print job; false with the reason when it did not get through.
using PrintJobSink = std::function<bool(std::string_view job, std::string& error)>;

// The printout of the device's screen: the resolution command, then per
// column (left to right) one raster row of Round(maxY / 8) + 1 groups of 8
// pixels, bottom group first, then the form feed. escape_pressed is asked
// after each group; when it says yes, nothing more of that column is sent.
// The viewport (and current position) are as before afterwards.
std::string GraphPrintout(gfx::Device& device, const std::function<bool()>& escape_pressed);

// The printout sent to the printer as one job. False with the printer's
// reason when it did not get through.
bool PrintGraph(gfx::Device& device, const std::function<bool()>& escape_pressed,
                const PrintJobSink& printer, std::string& error);

}  // namespace sumvelta
