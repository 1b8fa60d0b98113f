/*
 * Shows file failures through one replaceable sink and words their reasons. A caller picks the
 * reason line with IoErrorReason or FileErrorReason, passes outside names through PrintableName,
 * and hands the finished lines to ShowFileMessage. The sink is the only state kept between calls;
 * standard error serves until another is installed.
 */
#include "methodio/messages.h"

#include <cerrno>
#include <cstdio>

#include "methodio/input_source.h"

namespace sumvelta {

namespace {
void PrintToStandardError(const FileMessage& message) {
  for (const std::string& line : message.lines) std::fprintf(stderr, "%s\n", line.c_str());
}

// The sink lives inside the function, so it is built on first use and is ready even for a message
// shown during static initialization.
MessageSink& Sink() {
  static MessageSink sink = PrintToStandardError;
  return sink;
}

// The length of the well-formed UTF-8 sequence at the start of s that encodes
// a character other than a C1 control, or 0.
std::size_t PrintableSequence(std::string_view s) {
  // Reads bytes as unsigned, so the range tests work where char is signed; s must not be empty,
  // because byte(0) is read at once.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;  // U+0080..U+009F are the C1 controls
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    // Control characters, DEL, stray continuation bytes and leads that no well-formed sequence
    // uses, such as 0xC0 or 0xF5, end here.
    return 0;
  }
  // The length test comes first and keeps byte(1) inside s when a name ends in the middle of a
  // sequence.
  if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}
}  // namespace

void SetMessageSink(MessageSink sink) {
  Sink() = sink ? std::move(sink) : PrintToStandardError;
}

void ShowFileMessage(const FileMessage& message) {
  Sink()(message);
}

std::string IoErrorReason(int code) {
  switch (code) {
    case 2:
      return "File Not Found";
    case 3:
      return "Path Not Found";
    case 4:
      return "Too Many Open Files";
    case 5:
      return "Access Denied";
    case 6:
      return "Invalid Handle";
    case 8:
      return "Not Enough Memory";
    case 10:
      return "Invalid Format";
    case 18:
      return "No Files Available";
    case kNotRegularFile:
      return "Not a Regular File";
    default:
      return "An undetermined File I/O error has occurred.";
  }
}

std::string FileErrorReason(int errno_value) {
  switch (errno_value) {
    // DosErrorCode gives 0 for these, which would read as an undetermined error, so they are named
    // before falling back to it.
    case ENOSPC:
    case EDQUOT:
      return "Disk Full";
    case EIO:
      return "Disk Write Error";
    case EFBIG:
      return "File Too Large";
    case ENOENT:
      return IoErrorReason(3);  // creating a file fails so only when its directory is missing
    default:
      return IoErrorReason(DosErrorCode(errno_value));
  }
}

std::string PrintableName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(name.size());
  while (!name.empty()) {
    if (const std::size_t n = PrintableSequence(name)) {
      shown.append(name.substr(0, n));
      name.remove_prefix(n);
      continue;
    }
    // Only the one bad byte is escaped, so a good sequence right after it is still kept: the bytes
    // 41 1B 42 become A\x1bB.
    const auto b = static_cast<unsigned char>(name.front());
    shown += "\\x";
    shown += kHex[b >> 4];
    shown += kHex[b & 0xF];
    name.remove_prefix(1);
  }
  return shown;
}

}  // namespace sumvelta
