#include "graph/print_graph.h"

#include <cmath>
#include <cstring>

namespace sumvelta {

namespace {
constexpr char kEsc = '\x1b';
}

std::string GraphPrintout(gfx::Device& device, const std::function<bool()>& escape_pressed) {
  const gfx::ViewPort saved = device.GetViewSettings();
  const int saved_x = device.GetX(), saved_y = device.GetY();
  const int max_x = device.GetMaxX(), max_y = device.GetMaxY();
  device.SetViewPort(0, 0, max_x, max_y, true);

  // 150 dpi for the 640 x 480 VGA mode and Hercules, 100 for the others.
  const bool fine =
      (std::strcmp(device.GetDriverName(), "EGAVGA") == 0 && device.GetGraphMode() == 2) ||
      std::strcmp(device.GetDriverName(), "HERC") == 0;
  std::string out;
  out += kEsc;
  out += fine ? "*t150R" : "*t100R";

  // Round(maxY / 8) in real arithmetic, halves away from zero.
  const int top_group = static_cast<int>(std::llround(static_cast<long double>(max_y) / 8));
  const std::string row_command =
      std::string(1, kEsc) + "*b" + std::to_string(2 * (top_group + 1)) + "W";
  std::string row;
  bool stopped = false;
  for (int x = 0; x <= max_x && !stopped; ++x) {
    row.clear();
    for (int k = top_group; k >= 0; --k) {
      // The pixel at row 8k + b sets bits 2b + 1 and 2b: the group's top
      // pixel lands in the lowest bits. Rows below the screen are unset.
      unsigned word = 0;
      for (int b = 7; b >= 0; --b) {
        if (device.GetPixel(x, 8 * k + b) != 0) word |= 3u << (2 * b);
      }
      if (escape_pressed && escape_pressed()) {
        stopped = true;
        break;
      }
      row += static_cast<char>(word >> 8);
      row += static_cast<char>(word & 0xFF);
    }
    if (stopped) break;
    out += kEsc;
    out += "*r0A";
    out += row_command;
    out += row;
    out += kEsc;
    out += "*rB";
    out += kEsc;
    out += "*p+2Y";
  }
  out += '\f';

  device.SetViewPort(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
  device.MoveTo(saved_x, saved_y);
  return out;
}

bool PrintGraph(gfx::Device& device, const std::function<bool()>& escape_pressed,
                const PrintJobSink& printer, std::string& error) {
  return printer(GraphPrintout(device, escape_pressed), error);
}

}  // namespace sumvelta
