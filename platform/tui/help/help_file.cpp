/*
 * Loads a help file into memory and looks its topics up by context. Open reads a regular file into
 * one buffer and hands it to Parse, which checks signature, size and CRC before it reads the
 * context index, the topic table and the records. Each record passes down through ReadTopic,
 * ReadBlock and ReadRef; the first one to return false makes Parse give up the whole file. Find
 * then relies on the order and ranges that Parse has checked.
 */
#include "platform/tui/help/help_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "platform/tui/help/help_format.h"

namespace tui {
namespace {

// Reads little-endian numbers and byte strings from a span of the file, never
// past its end: a read that would go beyond it fails, and so does every read
// after it.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  // Puts the lowest byte first: the bytes 34 12 (hex) read with width 2 give 0x1234. A failed read
  // gives 0, which is also a valid value, so callers must ask ok() before they trust what they
  // read.
  std::uint32_t Number(int width) {
    if (!Fits(static_cast<std::size_t>(width))) return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    }
    pos_ += static_cast<std::size_t>(width);
    return value;
  }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Number(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Number(2)); }
  std::uint32_t U32() { return Number(4); }

  // The result is a view into the file's buffer; callers copy it into a string because the buffer
  // does not outlive the load.
  std::string_view Bytes(std::size_t count) {
    if (!Fits(count)) return {};
    const std::string_view out = bytes_.substr(pos_, count);
    pos_ += count;
    return out;
  }

 private:
  // Compares count with what is left instead of adding it to pos_, so a huge count cannot wrap
  // around. ok_ stays false after a failure, which lets callers read several fields and check
  // once.
  bool Fits(std::size_t count) {
    if (ok_ && count <= Remaining()) return true;
    ok_ = false;
    return false;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// What went wrong, for the caller that wants to know.
struct Failure {
  // Stays empty when a record simply ran out of bytes; Parse then gives its general message about
  // the topic record.
  std::string why;
};

// Characters a help text may hold: printable ASCII and the code page's
// glyphs; a preformatted text also its line ends.
bool TextIsClean(std::string_view text, bool line_ends_allowed) {
  return std::all_of(text.begin(), text.end(), [&](char c) {
    // Without the cast, bytes from 128 up could be negative and fail the comparison with 32. Tabs
    // and carriage returns are refused in both modes.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 32 && u != 127) || (line_ends_allowed && c == '\n');
  });
}

// reference: u16 start, u16 length, u16 target
bool ReadRef(ByteReader& in, THelpRef& ref) {
  ref.start = in.U16();
  ref.length = in.U16();
  ref.target = in.U16();
  return in.ok();
}

// block: u8 kind, u8 hang, u8 flags, u16 length, text, u16 count, { reference }
bool ReadBlock(ByteReader& in, THelpBlock& block, Failure& failure) {
  const std::uint8_t kind = in.U8();
  block.hang = in.U8();
  const std::uint8_t flags = in.U8();
  const std::uint16_t length = in.U16();
  block.text = std::string(in.Bytes(length));
  const std::uint16_t count = in.U16();
  // Must come before the values are judged: failed reads return 0, which would pass as a paragraph
  // without flags.
  if (!in.ok()) return false;
  // The cast to Kind below depends on this range check and on the enumerators keeping the same
  // numbers as the kBlock constants.
  if (kind > kBlockHeading || (flags & ~kBlockJoined) != 0 || block.hang > kHelpMaxIndent) {
    failure.why = "unknown block kind or flags";
    return false;
  }
  block.kind = static_cast<THelpBlock::Kind>(kind);
  block.joined = (flags & kBlockJoined) != 0;
  // The kind has to be set by now, since it decides whether line ends are allowed.
  if (!TextIsClean(block.text, block.kind == THelpBlock::Kind::kPreformatted)) {
    failure.why = "control characters in a text";
    return false;
  }
  // Each reference takes 6 bytes: a count beyond what is left is damage, found
  // before anything is allocated for it.
  if (count > in.Remaining() / 6) return false;
  block.refs.resize(count);
  std::size_t end_of_last = 0;
  for (THelpRef& ref : block.refs) {
    if (!ReadRef(in, ref)) return false;
    // References must be in order and may touch but not overlap: after one that covers 0 to 4, a
    // start of 5 passes and 4 is refused. The sum is computed as int, so two 16-bit values cannot
    // wrap.
    if (ref.length == 0 || ref.start < end_of_last || ref.start + ref.length > length) {
      failure.why = "a reference outside its text";
      return false;
    }
    end_of_last = ref.start + ref.length;
  }
  return true;
}

// topic: u8 length, title, u16 count, { block }
bool ReadTopic(ByteReader& in, THelpTopic& topic, Failure& failure) {
  const std::uint8_t length = in.U8();
  topic.title = std::string(in.Bytes(length));
  const std::uint16_t count = in.U16();
  if (!in.ok()) return false;
  if (!TextIsClean(topic.title, false)) {
    failure.why = "control characters in a title";
    return false;
  }
  // A block takes at least 7 bytes.
  if (count > in.Remaining() / 7) return false;
  // Those 7 bytes are kind, hang, flags, a 2-byte text length and a 2-byte reference count, with
  // an empty text. With 20 bytes left, a count above 2 has already been refused.
  topic.blocks.resize(count);
  for (THelpBlock& block : topic.blocks) {
    if (!ReadBlock(in, block, failure)) return false;
  }
  if (!in.AtEnd()) {
    failure.why = "a topic record longer than its contents";
    return false;
  }
  return true;
}

}  // namespace

std::optional<THelpFile> THelpFile::Open(const std::string& path, std::string* why) {
  const auto fail = [&](std::string reason) -> std::optional<THelpFile> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Opened without waiting, so that a named pipe or a device cannot block
  // the program; only a regular file is then read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail("cannot open " + path);
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // The size is looked at only for a regular file; otherwise fits is false too, the buffer stays
  // empty and the loop below is skipped.
  const bool fits = regular && static_cast<std::uint64_t>(st.st_size) <= kHelpMaxFileSize;
  std::string bytes(fits ? static_cast<std::size_t>(st.st_size) : 0, '\0');
  std::size_t got = 0;
  // One read may deliver less than asked for, so reading goes on until the buffer is full. An
  // interrupted call is repeated; an error or an early end of file leaves got short, which is
  // reported after the close.
  while (fits && got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // This test comes before the size test because fits is also false for a file that is not
  // regular.
  if (!regular) return fail(path + " is not a regular file");
  if (!fits) return fail("not a help file (size)");
  if (got != bytes.size()) return fail("cannot read " + path);
  return Parse(bytes, why);
}

// file: header, { context entry }, { topic entry }, { topic record }
std::optional<THelpFile> THelpFile::Parse(std::string_view bytes, std::string* why) {
  const auto fail = [&](std::string reason) -> std::optional<THelpFile> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (bytes.size() < kHelpHeaderSize || bytes.substr(0, kHelpSignature.size()) != kHelpSignature) {
    return fail("not a help file (signature)");
  }
  if (bytes.size() > kHelpMaxFileSize) return fail("not a help file (size)");
  // The 20 bytes after the signature are exactly the two u16 and four u32 fields read here, so
  // these reads cannot run out and need no ok() check.
  ByteReader header(bytes.substr(kHelpSignature.size(), kHelpHeaderSize - kHelpSignature.size()));
  const std::uint16_t version = header.U16();
  THelpFile help;
  help.contents_ = header.U16();
  const std::uint32_t size = header.U32();
  const std::uint32_t crc = header.U32();
  const std::uint32_t contexts = header.U32();
  const std::uint32_t topics = header.U32();
  if (version != kHelpVersion) return fail("a help file of another version");
  if (size != bytes.size()) return fail("a truncated or extended help file");
  // The CRC does not cover the header, so the counts taken from there still need the checks below.
  if (crc != HelpCrc32(bytes.substr(kHelpHeaderSize))) return fail("a damaged help file (CRC)");

  const std::size_t tables = bytes.size() - kHelpHeaderSize;
  // Dividing the space left avoids overflow from large counts. With 20 bytes after the header, 2
  // contexts take 8, which leaves room for 1 topic. The limit of 0x10000 topics is what a u16
  // topic number can address.
  if (contexts == 0 || topics == 0 || topics > 0x10000 ||
      contexts > tables / kHelpContextEntrySize ||
      topics > (tables - contexts * kHelpContextEntrySize) / kHelpTopicEntrySize) {
    return fail("a damaged help file (table sizes)");
  }
  ByteReader in(bytes.substr(kHelpHeaderSize));
  help.index_.reserve(contexts);
  for (std::uint32_t i = 0; i < contexts; ++i) {
    // Braces evaluate their items from left to right, so the context is read before the topic
    // number; arguments in a plain function call would have no such fixed order.
    const Entry entry{in.U16(), in.U16()};
    // Strictly ascending contexts make the binary search in Find valid and rule out duplicates;
    // the topic check keeps its index into topics_ in range.
    if (entry.topic >= topics ||
        (!help.index_.empty() && entry.context <= help.index_.back().context)) {
      return fail("a damaged help file (context index)");
    }
    help.index_.push_back(entry);
  }
  const std::size_t records_start =
      kHelpHeaderSize + contexts * kHelpContextEntrySize + topics * kHelpTopicEntrySize;
  help.topics_.resize(topics);
  // Here the reader stands right behind the context index, and the size check above guarantees
  // that the whole topic table is there.
  for (THelpTopic& topic : help.topics_) {
    const std::uint32_t offset = in.U32();
    const std::uint32_t length = in.U32();
    // Offset is compared with the file size first, so that the subtraction cannot wrap below zero.
    if (offset < records_start || offset > bytes.size() || length > bytes.size() - offset) {
      return fail("a damaged help file (topic table)");
    }
    // A reader limited to this record keeps a wrong length inside it from running into the next
    // record.
    ByteReader record(bytes.substr(offset, length));
    Failure failure;
    if (!ReadTopic(record, topic, failure)) {
      return fail(failure.why.empty() ? "a damaged help file (topic record)"
                                      : "a damaged help file (" + failure.why + ")");
    }
  }
  for (const THelpTopic& topic : help.topics_) {
    for (const THelpBlock& block : topic.blocks) {
      for (const THelpRef& ref : block.refs) {
        // After this check, following a reference of a loaded file finds a topic in the same file.
        if (!help.Find(ref.target)) return fail("a damaged help file (reference to no topic)");
      }
    }
  }
  if (!help.Find(help.contents_)) return fail("a damaged help file (no contents topic)");
  return help;
}

// With contexts 2, 5 and 9, a search for 5 finds its entry, while 6 stops at 9 and gives nullptr.
// The pointer leads into topics_, so it must not be used after this object is gone.
const THelpTopic* THelpFile::Find(std::uint16_t context) const {
  const auto it = std::lower_bound(index_.begin(), index_.end(), context,
                                   [](const Entry& e, std::uint16_t c) { return e.context < c; });
  if (it == index_.end() || it->context != context) return nullptr;
  return &topics_[it->topic];
}

// Returns a copy, so the result stays valid without the file. The substitute topic has an empty
// title.
THelpTopic THelpFile::Topic(std::uint16_t context) const {
  if (const THelpTopic* topic = Find(context)) return *topic;
  THelpTopic none;
  none.blocks.push_back({THelpBlock::Kind::kParagraph, 0, false, kNoHelpText, {}});
  return none;
}

std::vector<std::uint16_t> THelpFile::Contexts() const {
  std::vector<std::uint16_t> out;
  out.reserve(index_.size());
  std::transform(index_.begin(), index_.end(), std::back_inserter(out),
                 [](const Entry& e) { return e.context; });
  return out;
}

}  // namespace tui
