// Any bytes as a help file: read as they are, then again with their size and
// CRC made right (so that the structure checks behind them are reached), and
// every topic read is laid out. Nothing may crash, overrun or allocate
// without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/tui/help/help_file.h"
#include "platform/tui/help/help_format.h"
#include "platform/tui/help/help_wrap.h"

namespace {

void Use(const std::string& bytes, int width) {
  const auto help = tui::THelpFile::Parse(bytes);
  if (!help) return;
  for (const std::uint16_t context : help->Contexts()) tui::WrapTopic(help->Topic(context), width);
  tui::WrapTopic(help->Topic(0), width);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const int width = size > 0 ? data[0] % 90 : 1;
  Use(bytes, width);
  if (bytes.size() < tui::kHelpHeaderSize) return 0;
  bytes.replace(0, tui::kHelpSignature.size(), tui::kHelpSignature);
  bytes[8] = static_cast<char>(tui::kHelpVersion);
  bytes[9] = 0;
  Put32(bytes, 12, static_cast<std::uint32_t>(bytes.size()));
  Put32(bytes, 16, tui::HelpCrc32(std::string_view(bytes).substr(tui::kHelpHeaderSize)));
  Use(bytes, width);
  return 0;
}
