#pragma once
// The picture as an SVG 1.1 document: the screen's 640 x 480 pixels as the
// user units, black behind everything, then every primitive the device
// recorded, in order and in its colour: lines as polylines through the
// pixel centres, fills as polygons, pixels as unit squares, and texts as
// SVG text, so a viewer can scale, search and copy them. A primitive drawn
// inside a clipping viewport is clipped to it.

#include <string>

#include "platform/gfx/device.h"

namespace gfx {

std::string EncodeSvg(const Picture& picture);

// Writes the SVG to path as WriteImageFile writes (a file of that name is
// replaced). False with the reason on failure.
bool WriteSvgFile(const Picture& picture, const std::string& path, std::string& error);

}  // namespace gfx
