// The help-file reader: topics by context, the notice for a context without
// one, refusal of every damaged or foreign file, and topics laid out in lines.

#include "platform/tui/help/help_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/tui/help/help_format.h"
#include "platform/tui/help/help_wrap.h"
#include "tools/helpc/help_source.h"
#include "tools/helpc/help_writer.h"

namespace tui {
namespace {

using Kind = THelpBlock::Kind;

// A small help file made by the help compiler.
std::string Fixture() {
  helpc::HelpSource source;
  std::vector<helpc::Diagnostic> errors;
  // The contents topic comes first and becomes the first record, on which the offsets of the
  // damage cases below rely. Its text is stored as "See Tolerance.", 14 characters, because the
  // braces and the target name are dropped.
  helpc::ParseSource("f.txt", R"(@topic 1000 contents "Contents"
See {Tolerance|tolerance}.
@topic 324 tolerance "Tolerance"
@alias 59
A small positive number.
@pre
1 # Endpoint A
@end
)",
                     source, errors);
  helpc::CheckSource(source, {}, errors);
  EXPECT_TRUE(errors.empty());
  return helpc::WriteHelpFile(source);
}

// Writes the lowest byte first, as the file stores its numbers: 2000 is 0x07D0, so a width of 2
// writes D0 and then 07. The caller must see to it that all the bytes lie inside the string.
void Patch(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The CRC of a changed file made right again, so that the change reaches the
// structure checks behind it.
void FixCrc(std::string& bytes) {
  // The sum at offset 16 covers only what follows the header, so a changed header field does not
  // disturb it. A file shorter than the header has no place for the sum and is left as it is.
  if (bytes.size() >= kHelpHeaderSize) {
    Patch(bytes, 16, HelpCrc32(std::string_view(bytes).substr(kHelpHeaderSize)), 4);
  }
}

// Each byte passes through unsigned char first. A negative char such as 0x80 would otherwise widen
// to 0xFFFFFF80 and set all the higher bits of the result.
std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}

// Where the first topic's record starts (the contents topic, "Contents").
std::size_t FirstRecord(const std::string& bytes) {
  // The number of contexts is at offset 20 of the header. The context entries come right behind
  // the header and the topic table behind them; its first four bytes are the offset of the first
  // record.
  const std::uint32_t contexts = Read32(bytes, 20);
  return Read32(bytes, kHelpHeaderSize + contexts * kHelpContextEntrySize);
}

TEST(HelpFile, FindsTopicsByContextAndAlias) {
  const auto help = THelpFile::Parse(Fixture());
  ASSERT_TRUE(help);
  EXPECT_EQ(help->Contexts(), (std::vector<std::uint16_t>{59, 324, 1000}));
  EXPECT_EQ(help->ContentsContext(), 1000);
  const THelpTopic* tolerance = help->Find(324);
  ASSERT_NE(tolerance, nullptr);
  // The same pointer, not an equal copy: an alias is a second context entry that leads to one
  // topic.
  EXPECT_EQ(help->Find(59), tolerance);
  EXPECT_EQ(tolerance->title, "Tolerance");
  ASSERT_EQ(tolerance->blocks.size(), 2u);
  EXPECT_EQ(tolerance->blocks[1].kind, Kind::kPreformatted);
  EXPECT_EQ(tolerance->blocks[1].text, "1 # Endpoint A");
  const THelpRef ref = help->Find(1000)->blocks[0].refs.at(0);
  // The link text starts after "See " at 4 and is 9 characters long, and its target name has
  // become the context 324.
  EXPECT_EQ(ref, (THelpRef{4, 9, 324}));
}

TEST(HelpFile, AContextWithoutATopicGivesTheNotice) {
  const auto help = THelpFile::Parse(Fixture());
  ASSERT_TRUE(help);
  EXPECT_EQ(help->Find(52), nullptr);
  // Find gives null for such a context, while Topic gives a topic in any case, so a caller that
  // only wants to show something needs no check.
  const THelpTopic none = help->Topic(52);
  ASSERT_EQ(none.blocks.size(), 1u);
  EXPECT_EQ(none.blocks[0].text, " No help available in this context.");
  EXPECT_EQ(help->Topic(324).title, "Tolerance");
}

TEST(HelpFile, OpensAFileAndFailsOnAMissingOne) {
  // The process id in the name keeps test runs at the same time from using each other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("help-" + std::to_string(::getpid()) + ".hlp"))
          .string();
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before it is opened for reading.
  std::ofstream(path, std::ios::binary) << Fixture();
  EXPECT_TRUE(THelpFile::Open(path));
  std::filesystem::remove(path);
  std::string why;
  EXPECT_FALSE(THelpFile::Open(path, &why));
  EXPECT_NE(why.find("cannot open"), std::string::npos);
}

TEST(HelpFile, OpensOnlyARegularFileAndNeverWaits) {
  const std::string pipe =
      (std::filesystem::temp_directory_path() / ("help-" + std::to_string(::getpid()) + ".fifo"))
          .string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // Open for writing too, so that a reader waiting for a writer would not
  // wait forever.
  const int held = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);
  // A pipe could make the reader wait, the device never comes to an end, and a directory has no
  // bytes to read. All three must be refused for what they are, before any reading.
  for (const std::string& path : {pipe, std::string("/dev/zero"), std::string("/tmp")}) {
    std::string why;
    EXPECT_FALSE(THelpFile::Open(path, &why)) << path;
    EXPECT_NE(why.find("is not a regular file"), std::string::npos) << path << ": " << why;
  }
  ::close(held);
  std::filesystem::remove(pipe);
}

struct Damage {
  const char* what;
  void (*apply)(std::string&);
  const char* why;  // a part of the reason given
};

// GoogleTest finds this function by the type of its argument and prints the case's name with it,
// instead of the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.what;
}

class HelpFileRefuses : public ::testing::TestWithParam<Damage> {};

TEST_P(HelpFileRefuses, ADamagedOrForeignFile) {
  std::string bytes = Fixture();
  GetParam().apply(bytes);
  std::string why;
  EXPECT_FALSE(THelpFile::Parse(bytes, &why));
  // The reason is compared too, so a case cannot pass because some earlier check happened to
  // refuse the file.
  EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpFileRefuses,
    ::testing::Values(
        Damage{"empty", [](std::string& b) { b.clear(); }, "signature"},
        Damage{"foreign", [](std::string& b) { b = "Sumvelta Desktop File" + b; }, "signature"},
        Damage{"header only", [](std::string& b) { b.resize(kHelpHeaderSize); }, "truncated"},
        Damage{"one byte short", [](std::string& b) { b.pop_back(); }, "truncated"},
        Damage{"one byte more", [](std::string& b) { b += 'x'; }, "truncated or extended"},
        Damage{"other version", [](std::string& b) { Patch(b, 8, 2, 2); }, "another version"},
        Damage{"changed text", [](std::string& b) { b[b.size() - 3] ^= 0x20; }, "CRC"},
        Damage{"huge context count",
               [](std::string& b) {
                 // This count times the size of an entry does not fit in 32 bits, so a product
                 // that wrapped round could look small enough.
                 Patch(b, 20, 0xFFFFFFFF, 4);
                 FixCrc(b);
               },
               "table sizes"},
        Damage{"no topics",
               [](std::string& b) {
                 Patch(b, 24, 0, 4);
                 FixCrc(b);
               },
               "table sizes"},
        Damage{"contexts out of order",
               [](std::string& b) {
                 // The first context, 59, becomes 2000 and now stands before 324, which breaks the
                 // rising order of the index.
                 Patch(b, kHelpHeaderSize, 2000, 2);
                 FixCrc(b);
               },
               "context index"},
        Damage{"context of a topic that is not there",
               [](std::string& b) {
                 // The second half of a context entry is the number of its topic. The file has two
                 // topics, so 7 is none of them.
                 Patch(b, kHelpHeaderSize + 2, 7, 2);
                 FixCrc(b);
               },
               "context index"},
        Damage{"topic beyond the end",
               [](std::string& b) {
                 // Goes past the three context entries (59, 324 and 1000) to the first offset in
                 // the topic table.
                 Patch(b, kHelpHeaderSize + 3 * kHelpContextEntrySize, 0x7FFFFFF0, 4);
                 FixCrc(b);
               },
               "topic table"},
        Damage{"title longer than its record",
               [](std::string& b) {
                 Patch(b, FirstRecord(b), 250, 1);
                 FixCrc(b);
               },
               "topic record"},
        Damage{"block count beyond the record",
               [](std::string& b) {
                 // A record starts with one byte for the length of the title and then the title,
                 // here the 8 letters of "Contents"; the number of blocks follows.
                 Patch(b, FirstRecord(b) + 1 + 8, 60000, 2);
                 FixCrc(b);
               },
               "topic record"},
        Damage{"unknown block kind",
               [](std::string& b) {
                 Patch(b, FirstRecord(b) + 1 + 8 + 2, 9, 1);
                 FixCrc(b);
               },
               "block kind"},
        Damage{"control character in a text",
               [](std::string& b) {
                 // Two bytes of block count and five bytes of block header lie before the text, so
                 // this replaces the 'S' of "See".
                 Patch(b, FirstRecord(b) + 1 + 8 + 2 + 5, 7, 1);
                 FixCrc(b);
               },
               "control characters"},
        Damage{"reference past its text",
               [](std::string& b) {
                 // block: kind, hang, flags, u16 length, "See Tolerance.", u16 count, start
                 Patch(b, FirstRecord(b) + 1 + 8 + 2 + 5 + 14 + 2, 10, 2);
                 // The start moves from 4 to 10. With its length of 9 the reference would end at
                 // 19, in a text of 14 characters.
                 FixCrc(b);
               },
               "reference outside its text"},
        Damage{"reference to no topic",
               [](std::string& b) {
                 // Four bytes further on, past the start and the length, is the context the
                 // reference leads to.
                 Patch(b, FirstRecord(b) + 1 + 8 + 2 + 5 + 14 + 2 + 4, 77, 2);
                 FixCrc(b);
               },
               "reference to no topic"},
        Damage{"contents topic missing", [](std::string& b) { Patch(b, 10, 77, 2); },
               "no contents topic"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "one byte short"
      // becomes "one_byte_short". Two cases must not end up with the same name.
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Every cut and every changed byte (with the CRC made right, so that the
// structure checks see it) is refused or read; the sanitizers watch that no
// read goes past the bytes.
TEST(HelpFile, NoCutOrChangedByteReadsPastTheEnd) {
  const std::string good = Fixture();
  for (std::size_t size = 0; size < good.size(); ++size) {
    std::string cut = good.substr(0, size);
    EXPECT_FALSE(THelpFile::Parse(cut)) << size;
    if (cut.size() < kHelpHeaderSize) continue;
    // Offset 12 holds the size of the file. With size and sum both fitting the cut, only the
    // structure checks are left to notice it.
    Patch(cut, 12, static_cast<std::uint32_t>(cut.size()), 4);
    FixCrc(cut);
    EXPECT_FALSE(THelpFile::Parse(cut)) << "cut at " << size << " with size and CRC made right";
  }
  // Starts behind the header, where the sum applies and FixCrc can make a change acceptable again.
  for (std::size_t at = kHelpHeaderSize; at < good.size(); ++at) {
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string changed = good;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      FixCrc(changed);
      if (const auto help = THelpFile::Parse(changed)) {
        // A changed letter can still give a valid file. Laying out each of its topics then uses
        // all the texts and references that were accepted.
        for (const std::uint16_t c : help->Contexts()) WrapTopic(help->Topic(c), 20);
      }
    }
  }
}

THelpTopic Paragraph(std::string text, std::vector<THelpRef> refs = {}, std::uint8_t hang = 0) {
  THelpTopic t;
  t.blocks.push_back({Kind::kParagraph, hang, false, std::move(text), std::move(refs)});
  return t;
}

std::vector<std::string> Texts(const std::vector<THelpLine>& lines) {
  std::vector<std::string> out;
  for (const THelpLine& l : lines) out.push_back(l.text);
  return out;
}

TEST(WrapTopic, FillsLinesAtBlanksAndCutsAWordWiderThanTheLine) {
  struct Case {
    std::string text;
    int width;
    // The number of blanks in front of every line after the first. They count towards the width:
    // with 8 and 2, a long word is cut into pieces of 6.
    std::uint8_t hang;
    std::vector<std::string> lines;
  };
  // "the quick" fills a width of 9 exactly, so the limit itself still fits. At 4 the rest "ij"
  // does not take "xy" along, as "ij xy" would need 5. A width of 0 still puts one character on
  // each line, so the layout comes to an end.
  const Case cases[] = {
      {"the quick brown fox", 9, 0, {"the quick", "brown fox"}},
      {"the quick brown fox", 10, 0, {"the quick", "brown fox"}},
      {"the  quick   brown", 80, 0, {"the quick brown"}},
      {"abcdefghij xy", 4, 0, {"abcd", "efgh", "ij", "xy"}},
      {"1. Halve the interval again", 12, 3, {"1. Halve the", "   interval", "   again"}},
      {"- averyveryverylongword", 8, 2, {"-", "  averyv", "  eryver", "  ylongw", "  ord"}},
      {"", 10, 0, {""}},
      {"a b", 0, 0, {"a", "b"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Texts(WrapTopic(Paragraph(c.text, {}, c.hang), c.width)), c.lines)
        << c.text << " at " << c.width;
  }
}

TEST(WrapTopic, ReferencesKeepTheirSpansAcrossLineBreaks) {
  // "See the tolerance field and the maximum iterations."
  //      ^4 "the tolerance field" (19)      ^32 "maximum iterations" (18)
  const THelpTopic topic = Paragraph("See the tolerance field and the maximum iterations.",
                                     {{4, 19, 324}, {32, 18, 325}});
  const auto lines = WrapTopic(topic, 20);
  EXPECT_EQ(Texts(lines), (std::vector<std::string>{"See the tolerance", "field and the",
                                                    "maximum iterations."}));
  // A span holds its start and length in the line, the context, and the number of the reference.
  // The first reference breaks after "the tolerance" (13) and goes on with "field" (5); with the
  // blank lost at the break these make its 19. Both parts carry number 0, so they can be
  // recognised as one link.
  EXPECT_EQ(lines[0].spans, (std::vector<THelpSpan>{{4, 13, 324, 0}}));
  EXPECT_EQ(lines[1].spans, (std::vector<THelpSpan>{{0, 5, 324, 0}}));
  EXPECT_EQ(lines[2].spans, (std::vector<THelpSpan>{{0, 18, 325, 1}}));
}

TEST(WrapTopic, PreformattedLinesStandAndBlocksAreSeparated) {
  THelpTopic topic;
  topic.blocks.push_back({Kind::kHeading, 0, false, "Input file", {}});
  topic.blocks.push_back(
      {Kind::kPreformatted, 0, false, "1      # Endpoint A\n\n2  # B  long line", {}});
  topic.blocks.push_back({Kind::kParagraph, 0, false, "Steps:", {}});
  // The braces are ordinary characters of the text here; the link is marked only by the reference,
  // which starts at 6 and is 4 long. The true in this block is what keeps a blank line from being
  // put between it and "Steps:".
  topic.blocks.push_back({Kind::kParagraph, 3, true, "1. Go {on}.", {{6, 4, 1000}}});
  const auto lines = WrapTopic(topic, 8);
  EXPECT_EQ(Texts(lines),
            (std::vector<std::string>{"Input", "file", "", "1      # Endpoint A", "",
                                      "2  # B  long line", "", "Steps:", "1. Go", "   {on}."}));
  // The link started at 6 in the block's text, but its line begins with the three blanks of the
  // hang, so it now starts at 3. That line, "   {on}.", fills the width of 8 exactly.
  EXPECT_EQ(lines[9].spans, (std::vector<THelpSpan>{{3, 4, 1000, 0}}));
}

}  // namespace
}  // namespace tui
