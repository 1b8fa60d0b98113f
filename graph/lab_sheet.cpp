/*
 * Builds the page as one string, from the head through the report and steps to the graphs. Plain
 * texts pass through Escaped, which asks Utf8Length whether each character is well formed. The SVG
 * goes in as markup through InlineSvg, which changes its declaration, clip ids and label but
 * escapes nothing in it, so it must already be valid markup.
 */
#include "graph/lab_sheet.h"

#include <string_view>

namespace sumvelta {

namespace {

// Goes into the style element unescaped, so it must not contain a closing style tag. The print
// rules wrap the report because paper cannot scroll.
constexpr std::string_view kStyle =
    "body{font-family:system-ui,-apple-system,'Segoe UI',sans-serif;color:#111;"
    "background:#fff;line-height:1.45;margin:0 auto;max-width:62rem;padding:1rem}\n"
    "h1{font-size:1.4rem;margin:0.2rem 0}\n"
    "h2{font-size:1.15rem;margin:1.6rem 0 0.5rem}\n"
    "pre{font-family:ui-monospace,'DejaVu Sans Mono',monospace;font-size:0.8rem;"
    "overflow-x:auto;background:#f4f4f4;border:1px solid #ddd;padding:0.6rem;margin:0}\n"
    "figure{margin:1rem 0}\n"
    "figure svg{display:block;width:100%;max-width:640px;height:auto}\n"
    "figcaption{font-size:0.9rem;color:#444;margin-top:0.3rem}\n"
    "@media print{body{max-width:none;padding:0}"
    "pre{white-space:pre-wrap;overflow:visible;background:none;border:none;font-size:8pt}"
    "figure{break-inside:avoid;page-break-inside:avoid}}\n";

// The length of the UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  // Needs i < text.size(), as the lead byte is read unchecked.
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t n = 0;
  char32_t min = 0;
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values past U+10FFFF,
  // so all of these are refused here.
  if (lead >= 0xC2 && lead <= 0xDF)
    n = 2, min = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    n = 3, min = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    n = 4, min = 0x10000;
  else
    return 0;
  if (i + n > text.size()) return 0;
  // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  // E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC.
  char32_t c = lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  // min rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800. Surrogates are not
  // characters either.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

// Double quotes are escaped too, so the result also fits an attribute, provided that attribute is
// written in double quotes.
std::string Escaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        ++i;
        continue;
      case '<':
        out += "&lt;";
        ++i;
        continue;
      case '>':
        out += "&gt;";
        ++i;
        continue;
      case '"':
        out += "&quot;";
        ++i;
        continue;
      default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\n' && c != '\t') {
      out += "\xEF\xBF\xBD";  // a control character has no place in the page
      ++i;
      continue;
    }
    const std::size_t n = Utf8Length(text, i);
    // Only one byte is skipped, so a valid character right after a broken sequence survives. E2 82
    // followed by "A" gives two replacement marks and the "A".
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

// The SVG as an element of the page: without its XML declaration, and its
// clip-path ids made the page's own, so two graphs never share one.
std::string InlineSvg(std::string svg, std::size_t number, const std::string& caption) {
  // Without a newline, find returns npos and adding 1 wraps to 0, so nothing is erased.
  if (svg.starts_with("<?xml")) svg.erase(0, svg.find('\n') + 1);
  const std::string prefix = "g" + std::to_string(number) + "-";
  std::string out;
  // Definitions and references must change together or the clipping is lost: in graph 2,
  // id="clip1" becomes id="g2-clip1" and url(#clip1) becomes url(#g2-clip1).
  constexpr std::string_view kId = "id=\"clip", kUrl = "url(#clip";
  for (std::size_t i = 0; i < svg.size();) {
    if (svg.compare(i, kId.size(), kId) == 0) {
      out += "id=\"" + prefix + "clip";
      i += kId.size();
    } else if (svg.compare(i, kUrl.size(), kUrl) == 0) {
      out += "url(#" + prefix + "clip";
      i += kUrl.size();
    } else {
      out += svg[i++];
    }
  }
  // The label is inserted after the renaming loop, so a caption that happens to contain
  // "url(#clip" stays unchanged.
  const std::size_t open = out.find("<svg ");
  if (open != std::string::npos) {
    out.insert(open + 5, "role=\"img\" aria-label=\"" + Escaped(caption) + "\" ");
  }
  return out;
}

}  // namespace

std::string LabSheetHtml(const LabSheet& sheet) {
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      Escaped(sheet.method) + ": " + Escaped(sheet.input_file) + "</title>\n<style>\n" +
      std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>" + Escaped(sheet.method) +
      "</h1>\n<p>Input file: " + Escaped(sheet.input_file) + "</p>\n";
  page += "<h2>Report</h2>\n<pre>" + Escaped(sheet.report) + "</pre>\n";
  if (!sheet.steps.empty()) page += "<h2>Steps</h2>\n<pre>" + Escaped(sheet.steps) + "</pre>\n";
  if (!sheet.graphs.empty()) {
    page += "<h2>Graphs</h2>\n";
    for (std::size_t i = 0; i < sheet.graphs.size(); ++i) {
      const LabSheetGraph& g = sheet.graphs[i];
      // The position in the list, from 1, is what keeps the id prefixes distinct within the page.
      page += "<figure>\n" + InlineSvg(g.svg, i + 1, g.caption) + "<figcaption>" +
              Escaped(g.caption) + "</figcaption>\n</figure>\n";
    }
  }
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace sumvelta
