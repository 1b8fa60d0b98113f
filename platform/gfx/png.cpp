/*
 * Turns framebuffers into palette PNGs and back, using libpng's simplified API through functions
 * looked up at run time. Encoding and decoding both start with LoadPng and give up with its reason
 * when it returns null. EncodePng stores the framebuffer's bytes as colour indexes with Palette()
 * as the colour map. Reading goes the other way in two steps: DecodePngRgb expands the image to
 * RGB, then DecodePng looks each pixel up in the same palette. The file functions work on a
 * complete PNG held in memory.
 */
#include "platform/gfx/png.h"

// libpng's header gives the types and constants; the library (and zlib
// with it) is loaded when a picture is first encoded or decoded, so a run
// that writes no PNG never maps them.
#include <dlfcn.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <vector>

#include "platform/gfx/image_file.h"

namespace gfx {

namespace {

// The run-time library of libpng 1.6 (the soname its Debian package installs).
constexpr const char* kPngLibrary = "libpng16.so.16";

// The simplified-API functions the encoder and decoder call, each of the
// type the header declares.
struct PngLibrary {
  // Taking the types from the header's own declarations keeps the calls through these pointers
  // checked by the compiler.
  decltype(&::png_image_write_to_memory) write_to_memory = nullptr;
  decltype(&::png_image_begin_read_from_memory) begin_read_from_memory = nullptr;
  decltype(&::png_image_finish_read) finish_read = nullptr;
  decltype(&::png_image_free) free = nullptr;
};

// The library, loaded on the first call and kept for the rest of the run;
// null with the reason when it cannot be loaded or lacks a function (tried
// again on the next call).
const PngLibrary* LoadPng(std::string& reason) {
  static PngLibrary library;
  // The table is filled by one assignment after all lookups succeeded, so a non-null free stands
  // for all four functions.
  if (library.free != nullptr) return &library;
  void* handle = ::dlopen(kPngLibrary, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    reason = std::string("the PNG library cannot be loaded (") + (why ? why : kPngLibrary) + ")";
    return nullptr;
  }
  // The lookups go into a local table, so an attempt that fails halfway leaves the static one
  // empty for the next call.
  PngLibrary found;
  const char* missing = nullptr;
  auto find = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(handle, name));
    // Just the first missing name is kept for the message.
    if (fn == nullptr && missing == nullptr) missing = name;
  };
  find(found.write_to_memory, "png_image_write_to_memory");
  find(found.begin_read_from_memory, "png_image_begin_read_from_memory");
  find(found.finish_read, "png_image_finish_read");
  find(found.free, "png_image_free");
  if (missing != nullptr) {
    reason = std::string(kPngLibrary) + " has no " + missing;
    ::dlclose(handle);
    return nullptr;
  }
  library = found;
  return &library;
}

}  // namespace

// A colour's position in this table is its index in the framebuffer and in the PNG's colour map,
// so the order must not change. The entries are all different, which lets DecodePng map a colour
// back to a single index.
const std::array<Rgb, kColourCount>& Palette() {
  static constexpr std::array<Rgb, kColourCount> kPalette = {{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  return kPalette;
}

bool PngAvailable(std::string& reason) {
  return LoadPng(reason) != nullptr;
}

std::string EncodePng(const Framebuffer& pixels) {
  std::string ignored;
  return EncodePng(pixels, ignored);
}

std::string EncodePng(const Framebuffer& pixels, std::string& error) {
  const PngLibrary* png = LoadPng(error);
  if (png == nullptr) return {};
  // The zeroed structure matters: libpng expects its opaque pointer to be null before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width());
  image.height = static_cast<png_uint_32>(pixels.height());
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = kColourCount;
  // Three bytes for each colour in index order: colour 6 takes bytes 18 to 20, which hold AA 55
  // 00.
  std::array<std::uint8_t, 3 * kColourCount> colormap{};
  for (int i = 0; i < kColourCount; ++i) {
    colormap[3 * i] = Palette()[i].r;
    colormap[3 * i + 1] = Palette()[i].g;
    colormap[3 * i + 2] = Palette()[i].b;
  }
  png_alloc_size_t size = 0;
  // With no buffer, libpng just reports the size needed. The row stride of 0 means that the rows
  // follow each other without padding.
  if (!png->write_to_memory(&image, nullptr, &size, 0, pixels.pixels().data(), 0,
                            colormap.data())) {
    error = "the image could not be encoded";
    return {};
  }
  std::string out(size, '\0');
  if (!png->write_to_memory(&image, out.data(), &size, 0, pixels.pixels().data(), 0,
                            colormap.data())) {
    error = "the image could not be encoded";
    return {};
  }
  // The second call sets size to the bytes it really wrote, so the string is cut to that.
  out.resize(size);
  return out;
}

bool DecodePngRgb(std::string_view bytes, RgbImage& pixels, std::string& error) {
  const PngLibrary* png = LoadPng(error);
  if (png == nullptr) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // This reads the header and fills in the width and height that the buffer size below depends on.
  if (!png->begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("not a PNG image: ") + image.message;
    return false;
  }
  // The format has to be set before PNG_IMAGE_SIZE is used, as the size follows from it: three
  // bytes a pixel, whatever the file stores.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png->finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = std::string("unreadable PNG image: ") + image.message;
    png->free(&image);
    return false;
  }
  pixels.width = static_cast<int>(image.width);
  pixels.height = static_cast<int>(image.height);
  pixels.pixels.resize(rgb.size() / 3);
  for (std::size_t i = 0; i < pixels.pixels.size(); ++i) {
    pixels.pixels[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  }
  return true;
}

bool DecodePng(std::string_view bytes, Framebuffer& pixels, std::string& error) {
  RgbImage image;
  if (!DecodePngRgb(bytes, image, error)) return false;
  // The result is built in a local framebuffer, so the caller's pixels stay as they were when a
  // colour is rejected.
  Framebuffer out(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const Rgb colour = image.at(x, y);
      int index = 0;
      while (index < kColourCount && !(Palette()[index] == colour)) ++index;
      if (index == kColourCount) {
        error = "the pixel at (" + std::to_string(x) + ", " + std::to_string(y) +
                ") is not a palette colour";
        return false;
      }
      out.set(x, y, static_cast<std::uint8_t>(index));
    }
  }
  pixels = std::move(out);
  return true;
}

bool WritePngFile(const Framebuffer& pixels, const std::string& path, bool exclusive,
                  std::string& error) {
  const std::string bytes = EncodePng(pixels, error);
  // A valid PNG starts with a signature and so is never empty; an empty string can stand for
  // failure.
  if (bytes.empty()) return false;
  return WriteImageFile(bytes, path, exclusive, error);
}

bool ReadPngFile(const std::string& path, Framebuffer& pixels, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodePng(bytes, pixels, error);
}

}  // namespace gfx
