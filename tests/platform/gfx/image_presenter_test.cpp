// The kitty and sixel encodings decoded back to the pixels they carry, and
// the image presenter's use of the terminal.

#include "platform/gfx/image_presenter.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_channel.h"
#include "platform/gfx/png.h"

namespace gfx {
namespace {

// Draws two axes, a parabola and a text in three colours, so that the encoders meet long runs,
// scattered pixels and colour changes. The curve stays on the screen: at x = 639 the quotient is
// 478, which puts it in row 1.
Picture SamplePicture() {
  Device d;
  d.InitGraph();
  d.Line(0, 239, 639, 239);
  d.Line(0, 0, 0, 479);
  d.SetColor(kYellow);
  for (int x = 0; x < 639; ++x)
    d.Line(x, 479 - (x * x) / 853, x + 1, 479 - ((x + 1) * (x + 1)) / 853);
  d.SetColor(kLightRed);
  d.OutTextXY(10, 1, "Sample picture 1.25");
  return d.picture();
}

// Gathers 6 bits per character and emits a byte once 8 are there, so four characters give three
// bytes. Bits left over at the end are dropped.
std::string Base64Decode(std::string_view in) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : in) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else
      continue;  // padding
    // Old bits shift out at the top without harm: the type is unsigned, and at most the lowest 12
    // bits are still needed.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

struct KittyChunk {
  std::string keys;     // the control data
  std::string payload;  // base64
};

// The graphics commands (ESC _ G keys ; payload ESC \) in the bytes.
std::vector<KittyChunk> KittyChunks(const std::string& bytes) {
  std::vector<KittyChunk> chunks;
  std::size_t at = 0;
  while ((at = bytes.find("\x1b_G", at)) != std::string::npos) {
    // The search starts at the command's opening, so it finds that command's own terminator. The 3
    // skipped below are ESC, _ and G, and the 2 are the terminator.
    const std::size_t end = bytes.find("\x1b\\", at);
    const std::string body = bytes.substr(at + 3, end - at - 3);
    const std::size_t semi = body.find(';');
    // A command without a semicolon, such as one that places an image sent earlier, gets an empty
    // payload.
    chunks.push_back(
        {body.substr(0, semi), semi == std::string::npos ? "" : body.substr(semi + 1)});
    at = end + 2;
  }
  return chunks;
}

// A sixel image as colour indexes: registers select colours, "!n" repeats,
// "$" returns to the band's start, "-" goes to the next band.
Framebuffer DecodeSixel(const std::string& bytes) {
  // The first q opens the sixel data, and the quoted attributes right after it give the picture's
  // width and height.
  const std::size_t q = bytes.find('q');
  std::size_t i = q + 1;
  int width = 0, height = 0;
  EXPECT_EQ(bytes[i], '"');
  std::sscanf(bytes.c_str() + i, "\"1;1;%d;%d", &width, &height);
  Framebuffer f(width, height);
  for (int y = 0; y < height; ++y) {
    // The filler makes a pixel the encoder failed to paint show up as a difference when the
    // pictures are compared.
    for (int x = 0; x < width; ++x) f.set(x, y, 0xFF);  // unpainted
  }
  while (i < bytes.size() && bytes[i] != '#') ++i;
  // The register in use, the column, and the top row of the current band, which is 6 rows high.
  int colour = 0, x = 0, top = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\x1b') break;
    // A # with a number alone selects a register; with parameters it defines one. Definitions are
    // skipped and the register number is taken as the colour index, so the encoder must number its
    // registers by colour.
    if (c == '#') {
      int n = 0, end = 0;
      std::sscanf(bytes.c_str() + i, "#%d%n", &n, &end);
      i += static_cast<std::size_t>(end);
      if (bytes[i] == ';') {  // a colour definition
        while (bytes[i] != '#' && bytes[i] != '\x1b' && !(bytes[i] >= '?' && bytes[i] <= '~')) ++i;
        continue;
      }
      colour = n;
      continue;
    }
    int repeat = 1;
    if (c == '!') {
      int end = 0;
      std::sscanf(bytes.c_str() + i, "!%d%n", &repeat, &end);
      i += static_cast<std::size_t>(end);
    }
    const char s = bytes[i++];
    if (s == '$') {
      x = 0;
    } else if (s == '-') {
      x = 0;
      top += 6;
    } else if (s >= '?' && s <= '~') {
      for (int r = 0; r < repeat; ++r, ++x) {
        for (int b = 0; b < 6; ++b) {
          // The character's distance from ? is a mask of six rows with the lowest bit on top: A
          // gives 2, which paints only the second row. A ? paints nothing but still moves on a
          // column, leaving what other colours drew.
          if (((s - '?') >> b) & 1) {
            EXPECT_TRUE(f.Contains(x, top + b));
            if (f.Contains(x, top + b)) f.set(x, top + b, static_cast<std::uint8_t>(colour));
          }
        }
      }
    }
  }
  return f;
}

TEST(Kitty, TheImageDecodesBackToThePixels) {
  const Picture p = SamplePicture();
  const std::vector<KittyChunk> chunks = KittyChunks(KittyImage(p.image, 5, 60, 22));
  ASSERT_GE(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].keys, "a=T,f=100,t=d,q=2,C=1,i=5,p=1,c=60,r=22,m=" +
                                std::string(chunks.size() > 1 ? "1" : "0"));
  std::string data;
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    // 4096 is the kitty protocol's limit for one chunk's payload.
    EXPECT_LE(chunks[i].payload.size(), 4096u);
    const bool last = i + 1 == chunks.size();
    EXPECT_NE(chunks[i].keys.find(last ? "m=0" : "m=1"), std::string::npos) << i;
    // The chunks are joined before decoding, because together they carry one base64 text.
    data += chunks[i].payload;
  }
  Framebuffer back;
  std::string error;
  ASSERT_TRUE(DecodePng(Base64Decode(data), back, error)) << error;
  EXPECT_EQ(back, p.image);
}

TEST(Sixel, TheImageDecodesBackToThePixels) {
  const Picture p = SamplePicture();
  EXPECT_EQ(DecodeSixel(SixelImage(p.image, 640, 480)), p.image);
  // At half the size every second pixel of every second row is sent.
  Framebuffer half(320, 240);
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) half.set(x, y, p.image.at(2 * x, 2 * y));
  }
  EXPECT_EQ(DecodeSixel(SixelImage(p.image, 320, 240)), half);
}

TEST(ImagePresenter, SendsTheImageAboveTheStatusLineAndDeletesItWhenClosed) {
  term::HeadlessTerminal terminal({80, 25});
  terminal.screen().PutText(0, 0, "desktop", 0x1F);
  terminal.Present();
  testing::FakeChannel channel;
  {
    // Lives in its own block, since its destruction must delete the image and restore the desktop,
    // as checked after the block.
    ImagePresenter kitty(ImageProtocol::kKitty, terminal, channel, CellPixels{10, 20});
    kitty.Show(SamplePicture());
    kitty.SetStatus("Return: close");
    EXPECT_EQ(terminal.snapshot()[24].substr(0, 14), " Return: close");
    EXPECT_EQ(terminal.snapshot()[0].substr(0, 7), "       ");
    // 10 x 20 cells: 80 columns would need 30 rows at 4:3, so 24 rows and 64
    // columns. The second showing places the image sent before.
    const std::vector<KittyChunk> chunks = KittyChunks(channel.raw);
    // 24 rows of 20 pixels are 480 high; at 4:3 that is 640 wide, or 64 columns of 10.
    EXPECT_NE(chunks.front().keys.find("c=64,r=24"), std::string::npos);
    EXPECT_EQ(chunks.back().keys, "a=p,q=2,C=1,i=7311,p=1,c=64,r=24");
    // Cleared so that only the deletion sent on closing is left to compare.
    channel.raw.clear();
  }
  EXPECT_EQ(channel.raw, "\x1b_Ga=d,d=I,q=2,i=7311\x1b\\");
  EXPECT_EQ(terminal.snapshot()[0].substr(0, 7), "desktop");

  channel.raw.clear();
  ImagePresenter sixel(ImageProtocol::kSixel, terminal, channel, CellPixels{8, 16});
  sixel.Show(SamplePicture());
  // 80 x 24 cells of 8 x 16 pixels hold 512 x 384 at 4:3.
  EXPECT_EQ(channel.raw.substr(0, 3), "\x1b[H");
  EXPECT_NE(channel.raw.find("\"1;1;512;384"), std::string::npos);
}

TEST(ImagePresenter, AsksTheCellSizeInPixels) {
  testing::FakeChannel channel;
  // The reply gives the height before the width, so 18;9 is a cell 9 wide and 18 high.
  channel.answers["\x1b[16t"] = "\x1b[6;18;9t";
  const std::optional<CellPixels> cell = AskCellPixels(channel);
  ASSERT_TRUE(cell.has_value());
  EXPECT_EQ(cell->width, 9);
  EXPECT_EQ(cell->height, 18);
  channel.answers.clear();
  EXPECT_FALSE(AskCellPixels(channel).has_value());
}

}  // namespace
}  // namespace gfx
