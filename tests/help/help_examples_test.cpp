// The help as it is shipped: the compiled file has a topic for every context
// the program uses, every example input file it shows runs, and everything it
// quotes from a report or from the calculator is what the program prints.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tui/help/help_file.h"
#include "tools/helpc/help_source.h"

namespace helpc {
namespace {

namespace fs = std::filesystem;

const fs::path kHelpDir = fs::path(SUMVELTA_SOURCE_DIR) / "help";
const std::string kProgram = std::string(SUMVELTA_BINARY_DIR) + "/sumvelta";

// A file that cannot be opened gives an empty string, not an error, so a caller that needs the
// file has to test for that.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The faults are kept beside the source because parsing happens while the tests are being listed,
// when no test could report them yet.
struct ParsedHelp {
  HelpSource source;
  std::vector<Diagnostic> errors;
};

// The help source as the build compiles it (read once: the examples are
// listed from it before the tests run).
const ParsedHelp& Parsed() {
  // The lambda runs on the first call only; later calls share the same result, so references into
  // it stay valid for the whole run.
  static const ParsedHelp parsed = [] {
    ParsedHelp p;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(kHelpDir / "topics")) {
      if (f.path().extension() == ".txt") files.push_back(f.path());
    }
    // A directory is listed in no fixed order. Sorting fixes the order of examples and quotes,
    // since all the files are read into one source.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) ParseSource(f.string(), ReadAll(f), p.source, p.errors);
    return p;
  }();
  return parsed;
}

const HelpSource& Source() {
  return Parsed().source;
}

struct ProgramRun {
  int status;
  std::string out;
};

// The program runs inside dir, so relative names refer to files there and its report lands there
// too. args goes to the shell as it is, so callers quote each part first. The status is -1 when
// the program did not exit by itself.
ProgramRun RunProgram(const std::string& args, const fs::path& dir) {
  const std::string command = "cd '" + dir.string() + "' && '" + kProgram + "' " + args + " 2>&1";
  std::FILE* p = ::popen(command.c_str(), "r");
  ProgramRun r{-1, {}};
  for (int c; (c = std::fgetc(p)) != EOF;) r.out += static_cast<char>(c);
  const int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Formulas hold characters the shell would act on, such as * and parentheses. Inside single quotes
// only the quote itself needs care: a'b becomes 'a'\''b', which closes the string, adds an escaped
// quote and opens it again.
std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Blanks and carriage returns at the end of a line are dropped, while leading blanks and empty
// lines stay.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// word stands in text with no digit, point or letter glued to either side.
bool ContainsWord(const std::string& text, const std::string& word) {
  const auto glued = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.'; };
  // The search goes on one character after each hit, so a glued occurrence does not hide a good
  // one. For 1.5, the text "11.50" has no match, but "x = 1.5" has one.
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    // A neighbour counts only if the word's own edge could be glued to it: a word that starts with
    // a minus sign may follow a digit.
    const bool left = at == 0 || !glued(text[at - 1]) || !glued(word.front());
    const std::size_t end = at + word.size();
    const bool right = end == text.size() || !glued(text[end]) || !glued(word.back());
    if (left && right) return true;
  }
  return false;
}

TEST(HelpFile, TheSourceReadsWithoutFaults) {
  for (const Diagnostic& d : Parsed().errors) ADD_FAILURE() << d.Format();
}

TEST(HelpFile, TheBuiltFileHasATopicForEveryContextOfTheProgram) {
  std::string why;
  const auto help = tui::THelpFile::Open(std::string(SUMVELTA_BINARY_DIR) + "/VELTHELP.HLP", &why);
  ASSERT_TRUE(help) << why;
  std::vector<Diagnostic> errors;
  const auto required =
      ParseContextList("contexts.list", ReadAll(kHelpDir / "contexts.list"), errors);
  ASSERT_TRUE(errors.empty());
  // Without this bound, an empty or badly shortened list would let the loop below pass with little
  // or nothing checked.
  ASSERT_GT(required.size(), 100u);
  for (const RequiredContext& need : required) {
    EXPECT_NE(help->Find(need.context), nullptr) << need.context << " " << need.what;
  }
  EXPECT_NE(help->Find(help->ContentsContext()), nullptr);
}

// The parameter is the example's file name, which serves to look the example up, to name its
// folder and to name the test, so it has to be unique.
class HelpExample : public ::testing::TestWithParam<std::string> {};

TEST_P(HelpExample, RunsAndItsReportHoldsWhatTheHelpQuotes) {
  const auto& examples = Source().examples;
  const auto example = std::find_if(examples.begin(), examples.end(),
                                    [&](const Example& e) { return e.name == GetParam(); });
  ASSERT_NE(example, examples.end());
  const fs::path dir = fs::temp_directory_path() /
                       ("sumvelta-help-" + std::to_string(::getpid()) + "-" + example->name);
  fs::create_directories(dir);
  std::ofstream(dir / example->name, std::ios::binary) << example->text;

  const ProgramRun run =
      RunProgram("--run " + ShellQuote(example->method) + " " + ShellQuote(example->name), dir);
  // Both 0 and 1 are accepted because an example may show a run that does not succeed; anything
  // else, such as -1 after a signal, fails.
  ASSERT_TRUE(run.status == 0 || run.status == 1) << run.out;
  const std::string report = ReadAll(dir / "default.out");
  ASSERT_FALSE(report.empty());
  const std::vector<std::string> lines = Lines(report);
  std::size_t next = 0;  // quoted lines stand in the report in the order quoted
  int quotes = 0;
  for (const Quote& quote : Source().quotes) {
    if (quote.example != example->name) continue;
    ++quotes;
    if (quote.whole_line) {
      std::string wanted = quote.text;
      while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
      // The search starts after the previous match: a hit at index 4 moves next to 5, so a line
      // quoted twice must also stand twice in the report.
      const auto at = std::find(lines.begin() + static_cast<long>(next), lines.end(), wanted);
      EXPECT_TRUE(at != lines.end())
          << quote.file << ":" << quote.line << ": the report of " << example->name
          << " has no line [" << wanted << "] here or after the line quoted before it\n"
          << report;
      // After a miss, next stays where it was, so one wrong quote does not make the following ones
      // fail too.
      if (at != lines.end()) next = static_cast<std::size_t>(at - lines.begin()) + 1;
    } else {
      // A value quoted within a sentence may stand anywhere in the report and does not move next.
      EXPECT_TRUE(ContainsWord(report, quote.text))
          << quote.file << ":" << quote.line << ": the report of " << example->name
          << " does not show " << quote.text << "\n"
          << report;
    }
  }
  EXPECT_GT(quotes, 0) << example->name << " is shown but nothing of its report is quoted";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Help, HelpExample, ::testing::ValuesIn([] {
                           std::vector<std::string> names;
                           for (const Example& e : Source().examples) names.push_back(e.name);
                           return names;
                         }()),
                         [](const auto& info) {
                           // A file name has a point, which a test name may not: b.in becomes
                           // b_in.
                           std::string name = info.param;
                           for (char& c : name)
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// Each formula goes through the real program's --eval, and the comparison is of text, so the
// number of digits shown matters as well as the value.
TEST(HelpCalculations, EachFormulaShowsWhatTheHelpSays) {
  ASSERT_FALSE(Source().calculations.empty());
  for (const Calculation& c : Source().calculations) {
    ProgramRun run = RunProgram("--eval " + ShellQuote(c.formula), fs::temp_directory_path());
    while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
    // The calculator shows a scientific value after a blank; the help shows it trimmed.
    const std::string shown = run.out.starts_with(" ") ? run.out.substr(1) : run.out;
    EXPECT_EQ(shown, c.result) << c.file << ":" << c.line << ": " << c.formula;
  }
}

}  // namespace
}  // namespace helpc
