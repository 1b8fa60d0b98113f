/*
 * Writes a picture's recorded primitives as an SVG document, so shapes and text stay shapes and
 * text instead of pixels. Writer makes two passes over the list: Clips defines the clip rectangles
 * in use, then Element writes the primitives in their order, so later ones cover earlier ones. The
 * clip pass has to come first, because ClipAttribute looks up the names it gave. Both append to
 * one output string, which Document hands over at the end.
 */
#include "platform/gfx/svg.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "platform/gfx/image_file.h"

namespace gfx {

namespace {

std::string Hex(std::uint8_t colour) {
  // The mask keeps the index inside the 16 entries: 22 becomes 6, written as #aa5500.
  const Rgb& c = Palette()[colour & 0x0F];
  // Room for the hash sign, six digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// A pixel's centre, where a one-unit stroke covers exactly that pixel.
std::string Centre(long long v) {
  return std::to_string(v) + ".5";
}

// The font has glyphs for printable ASCII alone; every other byte shows as
// a blank, and XML could not hold the control characters anyway.
std::string EscapedText(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // One blank for each byte keeps the column count equal to text.size(), from which Element
        // works out the text length.
        out += c >= 32 && c <= 126 ? ch : ' ';
    }
  }
  return out;
}

bool FullScreen(const ViewPort& clip) {
  // The right and bottom edges belong to the viewport, hence the - 1.
  return clip.left == 0 && clip.top == 0 && clip.right == kScreenWidth - 1 &&
         clip.bottom == kScreenHeight - 1;
}

using ClipKey = std::tuple<int, int, int, int>;
// Viewports with the same four edges give the same key and so share one clip definition.
ClipKey KeyOf(const ViewPort& v) {
  return {v.left, v.top, v.right, v.bottom};
}

class Writer {
 public:
  // Keeps a reference, so the picture must outlive the writer.
  explicit Writer(const Picture& picture) : picture_(picture) {}

  // Meant for one call on a writer, as it moves the output string out.
  std::string Document() {
    out_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"640\" "
        "height=\"480\" viewBox=\"0 0 640 480\">\n";
    Clips();
    out_ += "<rect width=\"640\" height=\"480\" fill=\"#000000\"/>\n";
    out_ +=
        "<g shape-rendering=\"crispEdges\" stroke-width=\"1\" stroke-linecap=\"square\" "
        "fill=\"none\" font-family=\"monospace\" font-size=\"9\">\n";
    const auto& ops = picture_.primitives;
    // Element returns where to go on, since one polyline can use up several primitives.
    for (std::size_t i = 0; i < ops.size();) i = Element(i);
    out_ += "</g>\n</svg>\n";
    return std::move(out_);
  }

 private:
  void Clips() {
    for (const Primitive& p : picture_.primitives) {
      // Full-screen clips get no definition; ClipAttribute leaves them out by the same test, and
      // the two must agree.
      if (FullScreen(p.clip) || clip_ids_.contains(KeyOf(p.clip))) continue;
      // The names count up in order of first use: clip1, clip2 and so on.
      const std::string id = "clip" + std::to_string(clip_ids_.size() + 1);
      clip_ids_[KeyOf(p.clip)] = id;
      defs_ += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(p.clip.left) + "\" y=\"" +
               std::to_string(p.clip.top) + "\" width=\"" +
               std::to_string(p.clip.right - p.clip.left + 1) + "\" height=\"" +
               std::to_string(p.clip.bottom - p.clip.top + 1) + "\"/></clipPath>\n";
    }
    if (!defs_.empty()) out_ += "<defs>\n" + defs_ + "</defs>\n";
  }

  std::string ClipAttribute(const ViewPort& clip) const {
    if (FullScreen(clip)) return "";
    // A clip that Clips did not record would make at() throw.
    return " clip-path=\"url(#" + clip_ids_.at(KeyOf(clip)) + ")\"";
  }

  // Writes the element of primitive i (lines joined end to start into one
  // polyline while colour and clip stay) and returns the next index.
  std::size_t Element(std::size_t i) {
    const auto& ops = picture_.primitives;
    const Primitive& p = ops[i];
    const std::string clip = ClipAttribute(p.clip);
    if (const auto* line = std::get_if<LineOp>(&p.op)) {
      std::string points = Centre(line->from.x) + "," + Centre(line->from.y) + " " +
                           Centre(line->to.x) + "," + Centre(line->to.y);
      PixelPoint end = line->to;
      std::size_t next = i + 1;
      // Lines (0,0)-(5,5) and (9,5)-(5,5) in one colour and clip become the points 0,0 5,5 9,5,
      // each moved to its pixel's centre: the second line ends where the first did, so its start
      // is the new end. A line that touches neither way starts a polyline of its own.
      for (; next < ops.size(); ++next) {
        const auto* more = std::get_if<LineOp>(&ops[next].op);
        if (more == nullptr || more->colour != line->colour || !(ops[next].clip == p.clip)) break;
        if (more->from == end) {
          end = more->to;
        } else if (more->to == end) {
          end = more->from;  // drawn the other way round: the same pixels
        } else {
          break;
        }
        points += " " + Centre(end.x) + "," + Centre(end.y);
      }
      out_ += "<polyline points=\"" + points + "\" stroke=\"" + Hex(line->colour) + "\"" + clip +
              "/>\n";
      return next;
    }
    if (const auto* pixel = std::get_if<PixelOp>(&p.op)) {
      out_ += "<rect x=\"" + std::to_string(pixel->at.x) + "\" y=\"" + std::to_string(pixel->at.y) +
              "\" width=\"1\" height=\"1\" fill=\"" + Hex(pixel->colour) + "\"" + clip + "/>\n";
      return i + 1;
    }
    if (const auto* fill = std::get_if<FillOp>(&p.op)) {
      std::string points;
      for (const PixelPoint& c : fill->corners) {
        if (!points.empty()) points += ' ';
        // Corners are written as plain coordinates, without the half unit that line points get.
        points += std::to_string(c.x) + "," + std::to_string(c.y);
      }
      out_ +=
          "<polygon points=\"" + points + "\" fill=\"" + Hex(fill->colour) + "\"" + clip + "/>\n";
      return i + 1;
    }
    // Text is the one kind left after the tests above; std::get throws if the primitive holds
    // something else.
    const auto& text = std::get<TextItem>(p.op);
    // The glyphs stand in 8-pixel cells, drawn from the cell's second
    // column down to the baseline on its seventh row.
    out_ +=
        "<text x=\"" + std::to_string(text.x + 1) + "\" y=\"" + std::to_string(text.y + 7) + "\"";
    // Fixes the width whatever monospace font the viewer has: five characters give 8 * 5 - 3 = 37,
    // four full cells and five units of the last. A single character has no gap to adjust.
    if (text.text.size() > 1) {
      out_ += " textLength=\"" + std::to_string(8 * text.text.size() - 3) +
              "\" lengthAdjust=\"spacing\"";
    }
    out_ += " xml:space=\"preserve\" fill=\"" + Hex(text.colour) + "\"" + clip + ">" +
            EscapedText(text.text) + "</text>\n";
    return i + 1;
  }

  // Kept by reference and read by both passes.
  const Picture& picture_;
  std::map<ClipKey, std::string> clip_ids_;
  std::string defs_;
  std::string out_;
};

}  // namespace

std::string EncodeSvg(const Picture& picture) {
  return Writer(picture).Document();
}

bool WriteSvgFile(const Picture& picture, const std::string& path, std::string& error) {
  // Not exclusive, and the caller gets no choice here, unlike with WritePngFile.
  return WriteImageFile(EncodeSvg(picture), path, /*exclusive=*/false, error);
}

}  // namespace gfx
