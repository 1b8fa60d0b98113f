#pragma once
// The layout of the help file VELTHELP.HLP, shared by the help compiler that
// writes it and the reader that loads it. help/README.md describes it in
// prose; every number is little-endian.
//
//   header (28 bytes)
//     0  8  kHelpSignature
//     8  2  kHelpVersion
//    10  2  the contents context (the topic shown for the index)
//    12  4  the size of the whole file in bytes
//    16  4  CRC-32 of every byte after the header
//    20  4  C, the number of contexts
//    24  4  T, the number of topics
//   context index: C entries of 4 bytes, contexts strictly ascending
//     u16 context, u16 topic number (0 .. T-1)
//   topic table: T entries of 8 bytes
//     u32 offset of the topic record from the start of the file, u32 its size
//   topic records, each exactly its size:
//     u8 title length, the title
//     u16 block count, then each block:
//       u8 kind (kBlock*), u8 hanging indent, u8 flags (kBlockJoined)
//       u16 text length, the text (preformatted text separates lines by LF)
//       u16 reference count, then each reference (ascending, not overlapping):
//         u16 start, u16 length (a span of the text), u16 target context

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tui {

inline constexpr std::string_view kHelpSignature{"SVHELP\r\x1a", 8};
inline constexpr std::uint16_t kHelpVersion = 1;
inline constexpr std::size_t kHelpHeaderSize = 28;
inline constexpr std::size_t kHelpContextEntrySize = 4;
inline constexpr std::size_t kHelpTopicEntrySize = 8;
// A help file is text for people to read; anything larger is not one of ours,
// and refusing it bounds what a load may allocate.
inline constexpr std::size_t kHelpMaxFileSize = 8u << 20;

// Block kinds.
inline constexpr std::uint8_t kBlockParagraph = 0;     // wrapped to the window's width
inline constexpr std::uint8_t kBlockPreformatted = 1;  // lines shown as they stand
inline constexpr std::uint8_t kBlockHeading = 2;       // a wrapped line that heads a section
// Block flags.
inline constexpr std::uint8_t kBlockJoined = 0x01;  // no empty line before it (list items)
// Hanging indents beyond this are not ours.
inline constexpr std::uint8_t kHelpMaxIndent = 16;

// CRC-32 (the polynomial of zip and PNG) of data.
constexpr std::uint32_t HelpCrc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : data) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace tui
