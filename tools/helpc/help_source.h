#pragma once
// The help source: topics written as plain text in help/*.txt, read into
// memory and checked as a whole before the help file is written.
// help/README.md describes the source language.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tui/help/help_file.h"

namespace helpc {

// A place in the source and what is wrong there; printed as file:line: text.
struct Diagnostic {
  std::string file;
  int line = 0;
  std::string message;
  std::string Format() const { return file + ":" + std::to_string(line) + ": " + message; }
};

struct SourceRef {
  std::size_t start = 0;  // span of the block's text
  std::size_t length = 0;
  std::string target;  // the name of the topic it leads to
  int line = 0;
};

struct SourceBlock {
  tui::THelpBlock::Kind kind = tui::THelpBlock::Kind::kParagraph;
  std::uint8_t hang = 0;
  bool joined = false;
  std::string text;
  std::vector<SourceRef> refs;
};

struct SourceTopic {
  std::vector<std::uint16_t> contexts;  // the first is the topic's own, the rest aliases
  std::vector<int> context_lines;       // where each context was given
  std::string name;
  std::string title;
  std::vector<SourceBlock> blocks;
  std::string file;
  int line = 0;
};

// Something the help quotes from the report of one of its examples: a whole
// report line, or a number (or other word) that must stand in the report.
// Whole lines of one example are quoted in the order of the report.
struct Quote {
  std::string example;  // the example's file name
  std::string text;
  bool whole_line = false;
  std::string file;
  int line = 0;
};

// An input file the help shows, with the method that reads it.
struct Example {
  std::string method;  // as the batch command names it: bisection, horner, ...
  std::string name;    // file name, unique in the help
  std::string text;    // the file's lines, each ended by '\n'
  std::string file;
  int line = 0;
};

// A formula and what the calculator shows for it.
struct Calculation {
  std::string formula;
  std::string result;
  std::string file;
  int line = 0;
};

// A help context the program uses, from the list of contexts that must have
// a topic.
struct RequiredContext {
  std::uint16_t context = 0;
  std::string what;
  std::string file;
  int line = 0;
};

struct HelpSource {
  std::vector<SourceTopic> topics;
  std::vector<Example> examples;
  std::vector<Quote> quotes;
  std::vector<Calculation> calculations;
};

// The widest preformatted line: a help window on an 80-column screen shows
// it whole.
inline constexpr std::size_t kMaxPreformattedWidth = 76;
// The name of the topic the help window opens for the index.
inline constexpr std::string_view kContentsName = "contents";

// Reads one source file into source; every fault found is appended to errors.
void ParseSource(const std::string& file, std::string_view text, HelpSource& source,
                 std::vector<Diagnostic>& errors);

// Reads a list of contexts: one "CONTEXT what" per line, "#" starting a
// comment line.
std::vector<RequiredContext> ParseContextList(const std::string& file, std::string_view text,
                                              std::vector<Diagnostic>& errors);

// Checks the source as a whole: no context or topic name twice, every
// reference and every quoted report leads to something, every required
// context and the contents topic exist.
void CheckSource(const HelpSource& source, const std::vector<RequiredContext>& required,
                 std::vector<Diagnostic>& errors);

}  // namespace helpc
