#pragma once
// THelpFile: the help file loaded into memory. The file is untrusted: Open and
// Parse check every byte of it and refuse a damaged, truncated or foreign
// file as a whole, so a help window never meets a half-read topic.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// A cross-reference: the span [start, start + length) of its block's text,
// which leads to the topic of the target context.
struct THelpRef {
  std::uint16_t start = 0;
  std::uint16_t length = 0;
  std::uint16_t target = 0;
  bool operator==(const THelpRef&) const = default;
};

struct THelpBlock {
  enum class Kind : std::uint8_t { kParagraph, kPreformatted, kHeading };
  Kind kind = Kind::kParagraph;
  std::uint8_t hang = 0;  // indent of a paragraph's second and later lines
  bool joined = false;    // follows the block before without an empty line
  std::string text;       // preformatted text separates its lines by '\n'
  std::vector<THelpRef> refs;
  bool operator==(const THelpBlock&) const = default;
};

struct THelpTopic {
  std::string title;
  std::vector<THelpBlock> blocks;
  bool operator==(const THelpTopic&) const = default;
};

// The text shown for a context that has no topic.
inline constexpr const char* kNoHelpText = " No help available in this context.";

class THelpFile {
 public:
  // Reads and checks the file at path, which must be a regular file (a named
  // pipe or a device is refused without waiting for it). Nothing when it
  // cannot be read or is not a sound help file; why (if given) then says
  // what was wrong.
  static std::optional<THelpFile> Open(const std::string& path, std::string* why = nullptr);
  // The same for the file's bytes.
  static std::optional<THelpFile> Parse(std::string_view bytes, std::string* why = nullptr);

  // The topic of a context, or nullptr when the file has none for it.
  const THelpTopic* Find(std::uint16_t context) const;
  // The topic of a context; for a context without one, a topic whose only
  // paragraph is kNoHelpText.
  THelpTopic Topic(std::uint16_t context) const;
  // The context of the contents topic, which links everything.
  std::uint16_t ContentsContext() const { return contents_; }
  // Every context that has a topic, ascending.
  std::vector<std::uint16_t> Contexts() const;

 private:
  struct Entry {
    std::uint16_t context;
    std::uint16_t topic;
  };
  THelpFile() = default;

  std::uint16_t contents_ = 0;
  std::vector<Entry> index_;  // ascending contexts
  std::vector<THelpTopic> topics_;
};

}  // namespace tui
