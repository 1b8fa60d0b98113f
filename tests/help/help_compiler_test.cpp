// The help compiler: what it reads from a source, what it refuses (with the
// place and the reason), and that the file it writes reads back the same.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tui/help/help_file.h"
#include "tools/helpc/help_source.h"
#include "tools/helpc/help_writer.h"

namespace helpc {
namespace {

using Kind = tui::THelpBlock::Kind;

// A small source that uses every construct of the language.
constexpr const char* kSource = R"(@# a comment line
@topic 1000 contents "Contents"
Read {the bisection method|bisection} first,
then {{braces}} stay.

@heading Steps
Steps:
1. Halve the interval.
2. Keep the half
   with the sign change.
- a bullet

@topic 52 bisection "Bisection Method"
@alias 53 58
@example bisection b.in
1   # Endpoint A
@@2 # Endpoint B
@end
The root is {=1.4142074585} here.
@report b.in
Iteration No 17 Converged to a root of:   1.4142074585
...
@end
@calc
2^3^2     512
@end
)";

// Every source is parsed under the name t.txt, which is why the places the tests expect begin with
// it. Faults are collected in errors and the source is returned either way, so a caller looks at
// errors before it relies on the result.
HelpSource Parse(const std::string& text, std::vector<Diagnostic>& errors) {
  HelpSource source;
  ParseSource("t.txt", text, source, errors);
  return source;
}

// Parsing and checking are two steps that add to the same list, and each must leave it empty
// before the blocks are indexed below. The empty second argument of CheckSource means that no
// context is required from outside.
TEST(HelpSource, ReadsEveryConstruct) {
  std::vector<Diagnostic> errors;
  const HelpSource source = Parse(kSource, errors);
  ASSERT_TRUE(errors.empty()) << errors.front().Format();
  CheckSource(source, {}, errors);
  ASSERT_TRUE(errors.empty()) << errors.front().Format();

  ASSERT_EQ(source.topics.size(), 2u);
  const SourceTopic& contents = source.topics[0];
  // The six are the paragraph, the heading, the line "Steps:", the two numbered items and the
  // bullet. The blank line between the first two makes no block of its own.
  ASSERT_EQ(contents.blocks.size(), 6u);
  // Source lines of a paragraph join with one blank; a reference is a span of the text.
  EXPECT_EQ(contents.blocks[0].text, "Read the bisection method first, then {braces} stay.");
  ASSERT_EQ(contents.blocks[0].refs.size(), 1u);
  // Offsets count in the finished text, after the markup is gone: "Read " takes 5 characters, so
  // the span starts at 5, and "the bisection method" is 20 long.
  EXPECT_EQ(contents.blocks[0].refs[0].start, 5u);
  EXPECT_EQ(contents.blocks[0].refs[0].length, 20u);
  // At this stage the target is still a topic name; it becomes a context number only in the
  // written file.
  EXPECT_EQ(contents.blocks[0].refs[0].target, "bisection");
  EXPECT_EQ(contents.blocks[1].kind, Kind::kHeading);
  // List items hang under their marker and follow what stands right above them.
  EXPECT_FALSE(contents.blocks[2].joined);
  EXPECT_EQ(contents.blocks[3].text, "1. Halve the interval.");
  // The hang is the width of the marker with its blank: 3 for "1. " and 2 for "- ".
  EXPECT_EQ(contents.blocks[3].hang, 3);
  EXPECT_TRUE(contents.blocks[3].joined);
  // The item's second source line loses its indent and joins the first with one blank, as in a
  // paragraph.
  EXPECT_EQ(contents.blocks[4].text, "2. Keep the half with the sign change.");
  EXPECT_EQ(contents.blocks[5].text, "- a bullet");
  EXPECT_EQ(contents.blocks[5].hang, 2);

  const SourceTopic& bisection = source.topics[1];
  // The topic's own context comes first, then those of its @alias line in the order written.
  EXPECT_EQ(bisection.contexts, (std::vector<std::uint16_t>{52, 53, 58}));
  EXPECT_EQ(bisection.blocks[0].kind, Kind::kPreformatted);
  // A doubled @ at the start of a line stands for a plain one, so the example can hold a line that
  // would otherwise read as a directive. The shown text has no newline at its end, whereas the
  // example's file text below keeps one after its last line.
  EXPECT_EQ(bisection.blocks[0].text, "1   # Endpoint A\n@2 # Endpoint B");
  EXPECT_EQ(bisection.blocks[1].text, "The root is 1.4142074585 here.");

  ASSERT_EQ(source.examples.size(), 1u);
  EXPECT_EQ(source.examples[0].method, "bisection");
  EXPECT_EQ(source.examples[0].text, "1   # Endpoint A\n@2 # Endpoint B\n");
  // One quote comes from the {=...} in the paragraph and one from the @report block, whose "..."
  // line only marks a gap and is not counted. The first may stand anywhere in a line; the second
  // must be a whole line, so its inner run of blanks is kept.
  ASSERT_EQ(source.quotes.size(), 2u);
  EXPECT_FALSE(source.quotes[0].whole_line);
  EXPECT_EQ(source.quotes[0].text, "1.4142074585");
  EXPECT_TRUE(source.quotes[1].whole_line);
  EXPECT_EQ(source.quotes[1].text, "Iteration No 17 Converged to a root of:   1.4142074585");
  ASSERT_EQ(source.calculations.size(), 1u);
  // The run of blanks separates the formula from its result. Powers group from the right here:
  // 2^(3^2) is 2^9, which gives 512.
  EXPECT_EQ(source.calculations[0].formula, "2^3^2");
  EXPECT_EQ(source.calculations[0].result, "512");
}

// One faulty input and the first fault it must give. The cases fill the fields by position, so
// their order matters.
struct Rejection {
  const char* what;
  std::string source;
  std::string required;  // the list of contexts, if any
  std::string where;     // file:line
  std::string message;   // a part of the message
};

// GoogleTest finds this by the type of its argument, so it must stay in Rejection's namespace. It
// makes a failing case print its short description instead of the raw contents of the struct.
void PrintTo(const Rejection& r, std::ostream* os) {
  *os << r.what;
}

const std::string kContents = "@topic 1000 contents \"Contents\"\nText.\n";

class HelpSourceRejects : public ::testing::TestWithParam<Rejection> {};

TEST_P(HelpSourceRejects, WithPlaceAndReason) {
  const Rejection& r = GetParam();
  std::vector<Diagnostic> errors;
  const HelpSource source = Parse(r.source, errors);
  // The list's faults go into the same errors after those of the source, so a fault in the source
  // text stays the first one.
  const auto required = ParseContextList("ctx.list", r.required, errors);
  // The check across topics runs only when both texts read cleanly. Cases such as a missing
  // reference or a duplicate name therefore need a source with no fault of syntax.
  if (errors.empty()) CheckSource(source, required, errors);
  ASSERT_FALSE(errors.empty()) << r.what;
  const std::string first = errors.front().Format();
  // Format gives "t.txt:6: context 5 is ...". Cutting at the first colon followed by a blank
  // leaves "t.txt:6", because the colon before the line number has no blank after it. Only the
  // first fault is compared; later ones may follow from it.
  EXPECT_EQ(first.substr(0, first.find(": ")), r.where) << first;
  EXPECT_NE(first.find(r.message), std::string::npos) << first;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpSourceRejects,
    ::testing::Values(
        Rejection{"duplicate context",
                  kContents + "@topic 5 a \"A\"\nx\n@topic 6 b \"B\"\n@alias 5\nx\n", "", "t.txt:6",
                  "context 5 is already the topic a's (t.txt:3)"},
        Rejection{"duplicate name", kContents + "@topic 5 a \"A\"\nx\n@topic 6 a \"B\"\nx\n", "",
                  "t.txt:5", "a second topic named a"},
        Rejection{"missing reference", kContents + "@topic 5 a \"A\"\nsee\n{it|nowhere}\n", "",
                  "t.txt:5", "reference to a missing topic nowhere"},
        Rejection{"required context", kContents, "# comment\n1000 contents\n52   Bisection item\n",
                  "ctx.list:3", "context 52 (Bisection item) has no topic"},
        Rejection{"no contents", "@topic 5 a \"A\"\nx\n", "", "t.txt:1", "no topic named contents"},
        Rejection{"empty topic", kContents + "@topic 5 a \"A\"\n\n@topic 6 b \"B\"\nx\n", "",
                  "t.txt:3", "topic a has no text"},
        Rejection{"text before a topic", "Hello\n" + kContents, "", "t.txt:1", "outside a topic"},
        Rejection{"context 0", "@topic 0 contents \"C\"\nx\n", "", "t.txt:1", "from 1 to 65535"},
        Rejection{"context too large", kContents + "@alias 65536\n", "", "t.txt:3",
                  "from 1 to 65535"},
        Rejection{"title without quotes", "@topic 1 contents Contents\nx\n", "", "t.txt:1",
                  "title in double quotes"},
        Rejection{"bad name", "@topic 1 Contents \"C\"\nx\n", "", "t.txt:1", "topic name"},
        Rejection{"unknown directive", kContents + "@tpoic 3 x \"X\"\n", "", "t.txt:3",
                  "unknown directive @tpoic"},
        Rejection{"unclosed block", kContents + "@pre\nline\n", "", "t.txt:3",
                  "@pre block not closed by @end"},
        Rejection{"stray end", kContents + "@end\n", "", "t.txt:3", "@end without an open block"},
        Rejection{"directive in a block", kContents + "@pre\n@topic 2 b \"B\"\n@end\n", "",
                  "t.txt:4", "directive inside a @pre block"},
        Rejection{"empty block", kContents + "@pre\n\n@end\n", "", "t.txt:3", "empty @pre block"},
        Rejection{"long preformatted line",
                  kContents + "@pre\n" + std::string(77, 'x') + "\n@end\n", "", "t.txt:4",
                  "longer than 76 columns"},
        Rejection{"TAB", kContents + "a\tb\n", "", "t.txt:3", "TAB character"},
        Rejection{"non-ASCII", kContents + "caf\xc3\xa9\n", "", "t.txt:3", "printable ASCII"},
        Rejection{"unclosed brace", kContents + "see {it|contents\n", "", "t.txt:3",
                  "not closed on its line"},
        Rejection{"lone closing brace", kContents + "a } b\n", "", "t.txt:3", "without its '{'"},
        Rejection{"reference without target", kContents + "see {it}\n", "", "t.txt:3",
                  "{text|topic-name}"},
        Rejection{"quotation without example", kContents + "is {=5}\n", "", "t.txt:3",
                  "no @example or @report before it"},
        Rejection{"report of no example", kContents + "@report nothing.in\nx\n@end\n", "",
                  "t.txt:4", "missing example nothing.in"},
        Rejection{"bad calc line", kContents + "@calc\n2+2 4\n@end\n", "", "t.txt:4",
                  "a @calc line is FORMULA"},
        Rejection{"duplicate example",
                  kContents + "@example bisection a.in\n1\n@end\n@example horner a.in\n2\n@end\n",
                  "", "t.txt:6", "a second example named a.in"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in a test name, so "context 0"
      // becomes "context_0". Two descriptions that differ only in other characters would collide.
      std::string name = info.param.what;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(HelpWriter, FileReadsBackWithAliasesReferencesAndContents) {
  std::vector<Diagnostic> errors;
  const HelpSource source = Parse(kSource, errors);
  CheckSource(source, {}, errors);
  ASSERT_TRUE(errors.empty());
  const std::string bytes = WriteHelpFile(source);
  std::string why;
  const auto help = tui::THelpFile::Parse(bytes, &why);
  ASSERT_TRUE(help) << why;
  // The reader lists contexts in rising order, aliases included, although the source puts topic
  // 1000 first.
  EXPECT_EQ(help->Contexts(), (std::vector<std::uint16_t>{52, 53, 58, 1000}));
  EXPECT_EQ(help->ContentsContext(), 1000);
  const tui::THelpTopic* contents = help->Find(1000);
  ASSERT_NE(contents, nullptr);
  // The whole topic is compared, so text, kinds, hangs and references must all survive the trip
  // through the file.
  EXPECT_EQ(*contents, ExpectedTopic(source, source.topics[0]));
  // A reference leads to its target's own context; an alias opens the same topic.
  EXPECT_EQ(contents->blocks[0].refs[0].target, 52);
  // These are pointers: the alias must lead to the very same topic object, not to an equal copy.
  EXPECT_EQ(help->Find(58), help->Find(52));
  EXPECT_EQ(help->Find(58)->title, "Bisection Method");
}

// The program as the build runs it: faults on standard error, exit 1, the
// old output untouched.
TEST(HelpCompilerProgram, FailsTheBuildOnAFaultyFileAndKeepsTheOldOutput) {
  namespace fs = std::filesystem;
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("helpc-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto write = [&](const char* name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // compiler is started.
    std::ofstream(dir / name, std::ios::binary) << text;
  };
  write("good.txt", kContents);
  write("bad.txt", kContents + "@topic 7 x \"X\"\n{see|nowhere}\n");
  write("old.hlp", "old");
  const auto run = [&](const std::string& args) {
    // popen reads only standard output, so 2>&1 is needed to catch the faults printed on standard
    // error.
    const std::string command =
        "'" + std::string(SUMVELTA_BINARY_DIR) + "/tools/helpc/helpc' " + args + " 2>&1";
    std::FILE* p = ::popen(command.c_str(), "r");
    std::string out;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(p)) != EOF;) out += static_cast<char>(c);
    // pclose gives a wait status, not the exit code; a program ended by a signal is reported as
    // -1.
    const int status = ::pclose(p);
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, out);
  };
  const std::string d = dir.string() + "/";
  const auto [bad_status, bad_out] = run("-o " + d + "old.hlp " + d + "bad.txt");
  EXPECT_EQ(bad_status, 1);
  EXPECT_NE(bad_out.find(d + "bad.txt:4: reference to a missing topic nowhere"), std::string::npos)
      << bad_out;
  std::ostringstream old;
  old << std::ifstream(dir / "old.hlp").rdbuf();
  // The output named in the failed run still holds its earlier three bytes.
  EXPECT_EQ(old.str(), "old");

  const auto [good_status, good_out] = run("-o " + d + "new.hlp " + d + "good.txt");
  EXPECT_EQ(good_status, 0) << good_out;
  // Exit code 0 is not enough: the new file must also open as a help file.
  EXPECT_TRUE(tui::THelpFile::Open(d + "new.hlp"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace helpc
