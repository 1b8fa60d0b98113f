#pragma once
// The lab sheet of a run: one self-contained HTML page with the standard
// report, the Steps lines and every result graph inline as SVG. It needs no
// network and no script, reads on a phone (the graphs scale to the width,
// the report scrolls sideways) and prints (each graph kept on one page, the
// report wrapped).

#include <string>
#include <vector>

namespace sumvelta {

struct LabSheetGraph {
  std::string caption;  // what the graph shows
  std::string svg;      // an SVG document, as gfx::EncodeSvg writes it
};

struct LabSheet {
  std::string method;      // the report's title
  std::string input_file;  // as the report names it
  std::string report;      // the standard report
  std::string steps;       // the Steps lines; empty: no such section
  std::vector<LabSheetGraph> graphs;
};

// The page. Texts are escaped; bytes that are not UTF-8 show as U+FFFD.
std::string LabSheetHtml(const LabSheet& sheet);

}  // namespace sumvelta
