/*
 * Checks a round trip through PNG bytes in memory and through a file, along with the refusals:
 * input that is not a PNG, an exclusive write onto an existing file, and a missing directory.
 * Failed calls report through a bool and an error string, whose text is compared in two cases.
 */
#include "platform/gfx/png.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace gfx {
namespace {

TEST(Png, PixelsReadBackAsWritten) {
  Framebuffer f(640, 480);
  for (int y = 0; y < 480; ++y) {
    // Bands 7 pixels wide and 5 high run through all sixteen colours; pixel (14, 10) gets 2 + 2 =
    // 4.
    for (int x = 0; x < 640; ++x) f.set(x, y, static_cast<std::uint8_t>((x / 7 + y / 5) % 16));
  }
  const std::string bytes = EncodePng(f);
  ASSERT_FALSE(bytes.empty());
  // The signature's first byte is not text, so the letters start at index 1.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  Framebuffer back;
  std::string error;
  ASSERT_TRUE(DecodePng(bytes, back, error)) << error;
  EXPECT_EQ(back, f);
}

TEST(Png, RefusesWhatIsNotAPaletteImage) {
  Framebuffer f(2, 1);
  std::string error;
  EXPECT_FALSE(DecodePng("not a png", f, error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos);
}

TEST(Png, AnExclusiveWriteLeavesAnExistingFileAlone) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("png-test-" + std::to_string(::getpid()) + ".png"))
          .string();
  { std::ofstream(path) << "keep"; }
  std::string error;
  EXPECT_FALSE(WritePngFile(Framebuffer(4, 4), path, true, error));
  EXPECT_EQ(std::filesystem::file_size(path), 4u);
  EXPECT_TRUE(WritePngFile(Framebuffer(4, 4), path, false, error)) << error;
  Framebuffer back;
  EXPECT_TRUE(ReadPngFile(path, back, error)) << error;
  EXPECT_EQ(back, Framebuffer(4, 4));
  std::filesystem::remove(path);
  EXPECT_FALSE(WritePngFile(Framebuffer(4, 4), "/nonexistent-dir/x.png", false, error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace gfx
