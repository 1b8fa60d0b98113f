/*
 * Shows a picture as a kitty or sixel image over the terminal's cells, with a status line beside
 * it. Show keeps the pixels and Draw does the output: it first presents blank cells and the
 * status, then writes the image's escape sequence raw through the channel, because presenting
 * afterwards would paint over the image. SetStatus and a resize seen in ReadKey go through Draw as
 * well, reusing what was sent or encoded where they can. Close removes a kitty image and puts the
 * earlier screen back.
 */
#include "platform/gfx/image_presenter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/gfx/png.h"
#include "platform/gfx/text_presenter.h"

namespace gfx {

namespace {

constexpr int kImageId = 7311;  // any number; the program shows one image at a time
// A multiple of 4, so each full chunk ends on a whole Base64 group.
constexpr std::size_t kKittyChunk = 4096;
constexpr int kAskTimeoutMs = 200;

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One or two bytes are left over and are padded to a full group: the single byte 0x4D gives the
  // digits 19 and 16, so "TQ==".
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The largest cols x rows box within the area whose pixel shape is the
// screen's 4:3; cells of unknown size are taken as 10 x 20 pixels.
void FitCells(std::optional<CellPixels> cell, int area_cols, int area_rows, int& cols, int& rows) {
  const long cw = cell && cell->width > 0 ? cell->width : 10;
  const long ch = cell && cell->height > 0 ? cell->height : 20;
  // rows * ch / (cols * cw) = 3 / 4
  cols = area_cols;
  // The full width is tried first, and the height limits it if needed. An area of 80 x 24 cells of
  // 10 x 20 pixels would need 30 rows, so rows becomes 24 and cols 4 * 24 * 20 / 30 = 64, which is
  // 640 x 480 pixels.
  rows = static_cast<int>(3L * cols * cw / (4L * ch));
  if (rows > area_rows) {
    rows = area_rows;
    cols = static_cast<int>(4L * rows * ch / (3L * cw));
  }
  // Even an area without rows or columns yields a box of at least one cell.
  cols = std::clamp(cols, 1, std::max(1, area_cols));
  rows = std::clamp(rows, 1, std::max(1, area_rows));
}

}  // namespace

std::optional<CellPixels> AskCellPixels(TerminalChannel& channel) {
  const std::optional<std::string> answer = channel.Ask("\x1b[16t", "t", kAskTimeoutMs);
  if (!answer) return std::nullopt;
  int h = 0, w = 0;
  const std::size_t at = answer->find("\x1b[6;");
  // The answer gives the height before the width: "6;20;10" becomes a cell 10 wide and 20 high.
  // Sizes of zero or less are refused, as Draw scales by them unchecked.
  if (at == std::string::npos || std::sscanf(answer->c_str() + at, "\x1b[6;%d;%dt", &h, &w) != 2 ||
      h <= 0 || w <= 0) {
    return std::nullopt;
  }
  return CellPixels{w, h};
}

std::string KittyImage(const Framebuffer& pixels, int id, int cols, int rows) {
  const std::string data = Base64(EncodePng(pixels));
  std::string out;
  // The first chunk alone carries the image's settings, and m=1 announces that more follows. 10000
  // digits go out as 4096, 4096 and 1808, the last with m=0.
  for (std::size_t at = 0; at < data.size() || at == 0; at += kKittyChunk) {
    const bool more = at + kKittyChunk < data.size();
    out += "\x1b_G";
    if (at == 0) {
      // q=2 silences the terminal's replies, which would otherwise arrive among the key input; C=1
      // leaves the cursor where it is.
      out += "a=T,f=100,t=d,q=2,C=1,i=" + std::to_string(id) + ",p=1,c=" + std::to_string(cols) +
             ",r=" + std::to_string(rows) + ",";
    }
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, kKittyChunk);
    out += "\x1b\\";
    if (data.empty()) break;
  }
  return out;
}

// Shows an image the terminal already holds under this id, without sending the pixels again. The
// same placement number p=1 makes it replace the earlier placement, also at a new size.
std::string KittyPlacement(int id, int cols, int rows) {
  return "\x1b_Ga=p,q=2,C=1,i=" + std::to_string(id) + ",p=1,c=" + std::to_string(cols) +
         ",r=" + std::to_string(rows) + "\x1b\\";
}

std::string KittyDelete(int id) {
  return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\";
}

std::string SixelImage(const Framebuffer& pixels, int width, int height) {
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int c = 0; c < kColourCount; ++c) {
    const Rgb& rgb = Palette()[static_cast<std::size_t>(c)];
    // Sixel colours are percentages, rounded to the nearest: 170 becomes (17000 + 127) / 255 = 67.
    out += "#" + std::to_string(c) + ";2;" + std::to_string((rgb.r * 100 + 127) / 255) + ";" +
           std::to_string((rgb.g * 100 + 127) / 255) + ";" +
           std::to_string((rgb.b * 100 + 127) / 255);
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width));
  std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * 6);
  auto emit_run = [&out](int count, char ch) {
    // A repeat count takes at least three characters, so it saves nothing for runs of three or
    // fewer.
    if (count > 3) {
      out += "!" + std::to_string(count);
      out += ch;
    } else {
      out.append(static_cast<std::size_t>(count), ch);
    }
  };
  for (int top = 0; top < height; top += 6) {
    // The band's six rows of colour indexes, sampled from the pixels.
    for (int dy = 0; dy < 6; ++dy) {
      const int y = top + dy;
      for (int x = 0; x < width; ++x) {
        // Rows below the picture get 0xFF, which equals no colour index and so sets no bits. A
        // height of 100 ends with a band of four real rows and two such rows.
        band[static_cast<std::size_t>(dy * width + x)] =
            y < height ? pixels.at(x * pixels.width() / width, y * pixels.height() / height) : 0xFF;
      }
    }
    bool first_colour = true;
    for (int c = 0; c < kColourCount; ++c) {
      bool used = false;
      for (std::uint8_t v : band) used = used || v == c;
      if (!used) continue;
      // Each colour is a separate pass over the same band, and "$" returns to the band's left edge
      // between passes.
      if (!first_colour) out += "$";
      first_colour = false;
      out += "#" + std::to_string(c);
      char run_ch = 0;
      int run = 0;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        for (int dy = 0; dy < 6; ++dy) {
          if (band[static_cast<std::size_t>(dy * width + x)] == c) bits |= 1 << dy;
        }
        // Bit 0 is the band's top row, and '?' stands for no pixels: rows 0 and 2 set give 5,
        // hence 'D'.
        const char ch = static_cast<char>('?' + bits);
        if (ch == run_ch) {
          ++run;
        } else {
          if (run > 0) emit_run(run, run_ch);
          run_ch = ch;
          run = 1;
        }
      }
      if (run_ch != '?') emit_run(run, run_ch);  // a trailing empty run is left out
    }
    // No line feed after the last band: the cursor stays on the image, so a
    // picture reaching the bottom row does not scroll the screen.
    if (top + 6 < height) out += "-";
  }
  out += "\x1b\\";
  return out;
}

// The screen is taken into saved_ before the first Draw, so that Close has something to put back.
ImagePresenter::ImagePresenter(ImageProtocol protocol, term::Terminal& terminal,
                               TerminalChannel& channel, std::optional<CellPixels> cell)
    : protocol_(protocol),
      terminal_(terminal),
      channel_(channel),
      cell_(cell),
      saved_(terminal.screen()) {
  terminal_.SetCursor(0, 0, false);
}

ImagePresenter::~ImagePresenter() {
  Close();
}

// Pass true when the pixels changed. With false a kitty image already sent is placed again, and
// the sixel text is reused unless it was cleared. Before the first Show there are no pixels, and
// the status line alone is drawn.
void ImagePresenter::Draw(bool new_image) {
  term::CellBuffer& cells = terminal_.screen();
  cells.Fill({U' ', 0x07});
  DrawStatusLine(cells, status_);
  terminal_.Present();
  if (!pixels_) return;
  int cols, rows;
  // One row is held back from the image for the status line.
  FitCells(cell_, cells.cols(), cells.rows() - 1, cols, rows);
  // The cells were just drawn again, over the image: it is sent (or placed)
  // anew each time.
  std::string bytes = "\x1b[H";
  if (protocol_ == ImageProtocol::kKitty) {
    bytes += new_image || !sent_ ? KittyImage(*pixels_, kImageId, cols, rows)
                                 : KittyPlacement(kImageId, cols, rows);
  } else {
    // Sixel pixels are the terminal's own: the picture is scaled to the
    // cells it covers (cells of unknown size taken as 10 x 20 pixels).
    const CellPixels cell = cell_.value_or(CellPixels{10, 20});
    int width = pixels_->width(), height = pixels_->height();
    // The smaller factor keeps the picture inside the box in both directions: 64 x 24 cells of 8 x
    // 16 pixels give 0.8 both ways, so 640 x 480 becomes 512 x 384.
    const double scale = std::min(static_cast<double>(cols * cell.width) / width,
                                  static_cast<double>(rows * cell.height) / height);
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
    if (new_image || sixel_.empty()) sixel_ = SixelImage(*pixels_, width, height);
    bytes += sixel_;
  }
  channel_.WriteRaw(bytes);
  sent_ = true;
}

void ImagePresenter::Show(const Picture& picture) {
  // The pixels are kept so that a new status or a resize can redraw them without the caller.
  pixels_ = picture.image;
  Draw(true);
}

void ImagePresenter::SetStatus(std::string_view text) {
  status_ = std::string(text);
  Draw(false);
}

std::optional<Key> ImagePresenter::ReadKey(int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so events other than keys do not prolong the wait: a resize 200 ms
  // into a 500 ms timeout leaves about 300 ms. A negative timeout has no deadline.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    int wait = -1;
    if (timeout_ms >= 0) {
      wait = std::max(0, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - Clock::now())
                                              .count()));
    }
    std::optional<term::InputEvent> event = terminal_.ReadEvent(wait);
    if (!event) return std::nullopt;
    if (const auto* key = std::get_if<term::KeyEvent>(&*event)) return KeyFromTerminal(*key);
    if (std::holds_alternative<term::ResizeEvent>(*event)) {
      sixel_.clear();  // sized for the old window
      Draw(false);
    }
    if (timeout_ms >= 0 && Clock::now() >= deadline) return std::nullopt;
  }
}

void ImagePresenter::Close() {
  // The destructor calls this too, so an earlier explicit Close must not restore the screen a
  // second time.
  if (closed_) return;
  closed_ = true;
  if (protocol_ == ImageProtocol::kKitty && sent_) channel_.WriteRaw(KittyDelete(kImageId));
  term::CellBuffer& cells = terminal_.screen();
  // After a resize the saved cells no longer fit, and the current ones are left as they are.
  if (cells.size() == saved_.size()) cells = saved_;
  terminal_.Present();
}

}  // namespace gfx
