/*
 * Serialises a checked help source into one byte string. For each topic, ExpectedTopic turns
 * reference names into context numbers and TopicRecord encodes the result; WriteHelpFile then lays
 * out header, context index, topic table and records. The source must have passed CheckSource
 * first, since the lookups here rely on every topic having a context and every referenced name
 * existing.
 */
#include "tools/helpc/help_writer.h"

#include <algorithm>
#include <map>

#include "platform/tui/help/help_format.h"

namespace helpc {
namespace {

// Appends the low width bytes of value, lowest first: 0x1234 with width 2 becomes 34 12. Higher
// bytes are dropped, so the value must fit the width.
void Put(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Overwrites bytes already in out without growing it, so at + width must lie within the string.
void PutAt(std::string& out, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// For a repeated name emplace keeps the first topic's context.
std::map<std::string, std::uint16_t> ContextsByName(const HelpSource& source) {
  std::map<std::string, std::uint16_t> out;
  for (const SourceTopic& topic : source.topics) out.emplace(topic.name, topic.contexts.front());
  return out;
}

std::string TopicRecord(const tui::THelpTopic& topic) {
  std::string out;
  Put(out, static_cast<std::uint32_t>(topic.title.size()), 1);
  out += topic.title;
  Put(out, static_cast<std::uint32_t>(topic.blocks.size()), 2);
  for (const tui::THelpBlock& block : topic.blocks) {
    Put(out, static_cast<std::uint32_t>(block.kind), 1);
    Put(out, block.hang, 1);
    Put(out, block.joined ? tui::kBlockJoined : 0, 1);
    Put(out, static_cast<std::uint32_t>(block.text.size()), 2);
    out += block.text;
    Put(out, static_cast<std::uint32_t>(block.refs.size()), 2);
    for (const tui::THelpRef& ref : block.refs) {
      Put(out, ref.start, 2);
      Put(out, ref.length, 2);
      Put(out, ref.target, 2);
    }
  }
  return out;
}

}  // namespace

tui::THelpTopic ExpectedTopic(const HelpSource& source, const SourceTopic& topic) {
  const auto contexts = ContextsByName(source);
  tui::THelpTopic out;
  out.title = topic.title;
  for (const SourceBlock& block : topic.blocks) {
    tui::THelpBlock b{block.kind, block.hang, block.joined, block.text, {}};
    for (const SourceRef& ref : block.refs) {
      // at() throws std::out_of_range if no topic bears the target name.
      b.refs.push_back({static_cast<std::uint16_t>(ref.start),
                        static_cast<std::uint16_t>(ref.length), contexts.at(ref.target)});
    }
    out.blocks.push_back(std::move(b));
  }
  return out;
}

std::string WriteHelpFile(const HelpSource& source) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> index;  // context, topic number
  std::vector<std::string> records;
  for (std::size_t t = 0; t < source.topics.size(); ++t) {
    const SourceTopic& topic = source.topics[t];
    // Aliases share one record: topic 3 with contexts 10 and 25 yields the entries (10, 3) and
    // (25, 3).
    for (const std::uint16_t context : topic.contexts) {
      index.emplace_back(context, static_cast<std::uint16_t>(t));
    }
    records.push_back(TopicRecord(ExpectedTopic(source, topic)));
  }
  // Pairs compare by context first, so the index ends up in ascending context order.
  std::sort(index.begin(), index.end());

  std::string out(tui::kHelpSignature);
  Put(out, tui::kHelpVersion, 2);
  Put(out, ContextsByName(source).at(std::string(kContentsName)), 2);
  const std::size_t size_at = out.size();
  Put(out, 0, 4);  // file size, filled in below
  Put(out, 0, 4);  // CRC, likewise
  Put(out, static_cast<std::uint32_t>(index.size()), 4);
  Put(out, static_cast<std::uint32_t>(records.size()), 4);
  for (const auto& [context, topic] : index) {
    Put(out, context, 2);
    Put(out, topic, 2);
  }
  // Offsets count from the start of the file, so the table's own size is added before it is
  // written. With 100 bytes so far and three 8-byte entries, the first record starts at 124.
  std::size_t offset = out.size() + records.size() * tui::kHelpTopicEntrySize;
  for (const std::string& record : records) {
    Put(out, static_cast<std::uint32_t>(offset), 4);
    Put(out, static_cast<std::uint32_t>(record.size()), 4);
    offset += record.size();
  }
  for (const std::string& record : records) out += record;
  PutAt(out, size_at, static_cast<std::uint32_t>(out.size()), 4);
  // The checksum must come after the tables and records are in place, as it covers everything from
  // kHelpHeaderSize to the end.
  PutAt(out, size_at + 4, tui::HelpCrc32(std::string_view(out).substr(tui::kHelpHeaderSize)), 4);
  return out;
}

}  // namespace helpc
