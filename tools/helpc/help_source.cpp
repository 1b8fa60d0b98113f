/*
 * Turns help source text into topics, examples, quotations and calculations, and gathers
 * everything wrong with it as diagnostics instead of stopping at the first error. ParseSource
 * hands each line to a Parser, which adds to the caller's HelpSource. A line goes to the open
 * block if there is one, otherwise to a directive or to the paragraph being collected. Topic
 * references and quoted examples are recorded only by name while parsing. CheckSource resolves
 * them, so it has to run once all the text has been parsed. ParseContextList reads the separate
 * list of contexts that must have a topic.
 */
#include "tools/helpc/help_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include "platform/tui/help/help_format.h"

namespace helpc {
namespace {

using Kind = tui::THelpBlock::Kind;

// Upper case is refused. Topic names, example methods and file names all pass through this one
// set.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// The test for empty is needed because all_of holds for an empty range. NextWord gives an empty
// word at the end of a line, so a missing operand fails here.
bool IsName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsNameChar);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The next blank-separated word of s, removed from it.
std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  // With no blank left find returns npos. The minimum makes that the whole rest, as remove_prefix
  // must not go past the end.
  const std::size_t end = std::min(s.find(' '), s.size());
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

std::optional<std::uint16_t> ParseContext(std::string_view word) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars takes no sign or leading blank for an unsigned value, and reports overflow in ec.
  // The comparison with the end refuses "12x", which would otherwise pass as 12, and the range
  // refuses 0 and 65536.
  if (ec != std::errc() || end != word.data() + word.size() || value < 1 || value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// The width of a list item's marker ("- " or "12. ") at the start of a line,
// or 0 when the line does not start an item.
std::size_t ListMarkerWidth(std::string_view line) {
  if (line.starts_with("- ")) return 2;
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  // "12. Save" has two digits and gives 4, the marker with its blank. "12.5" and "1234. x" give 0
  // and stay plain text.
  if (digits > 0 && digits <= 3 && line.substr(digits).starts_with(". ")) return digits + 2;
  return 0;
}

// Reads one source file. Text between directives is paragraphs; the block
// directives collect raw lines up to "@end".
class Parser {
 public:
  // The parser keeps references to all three arguments, so they must outlive it.
  Parser(const std::string& file, HelpSource& source, std::vector<Diagnostic>& errors)
      : file_(file), source_(source), errors_(errors) {}

  void Line(std::string_view line, int number) {
    line_ = number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // A refused line is dropped whole, with one error, and reading goes on. The check comes before
    // the one for comments, so "@#" lines must be printable ASCII too.
    if (!CharactersAreClean(line)) return;
    // Comments are dropped before the block is looked at, so they vanish inside a block as well,
    // and they do not end a paragraph.
    if (line.starts_with("@#")) return;
    if (block_) {
      BlockLine(line);
      return;
    }
    if (line.starts_with("@") && !line.starts_with("@@")) {
      Directive(line.substr(1));
      return;
    }
    // A doubled "@" stands for a text line that begins with one: "@@home" becomes "@home". Block
    // lines have returned by now, and BlockLine undoes the doubling for them.
    if (line.starts_with("@@")) line.remove_prefix(1);
    TextLine(line);
  }

  void Finish() {
    if (block_) {
      // An unclosed block is discarded, not added, so its topic may be reported as having no text
      // as well.
      Error(block_->line, "@" + block_->directive + " block not closed by @end");
      block_.reset();
    }
    EndTopic();
  }

 private:
  struct OpenBlock {
    std::string directive;  // pre, example, report or calc
    std::string method, name;
    int line = 0;
    // Each line keeps its own number, because comments and refused lines leave gaps and the number
    // cannot be counted from the start of the block.
    std::vector<std::pair<std::string, int>> lines;
  };

  void Error(int line, std::string message) {
    errors_.push_back({file_, line, std::move(message)});
  }
  void Error(std::string message) { Error(line_, std::move(message)); }

  bool CharactersAreClean(std::string_view line) {
    for (const char c : line) {
      if (c == '\t') {
        Error("TAB character: indent with blanks");
        return false;
      }
      const auto u = static_cast<unsigned char>(c);
      if (u < 32 || u > 126) {
        Error("character outside printable ASCII");
        return false;
      }
    }
    return true;
  }

  // The flag decides, not whether the list is empty, since topics that have ended stay in the
  // list. The pointer holds only until the next topic is added, which may move them all.
  SourceTopic* Topic() { return in_topic_ ? &source_.topics.back() : nullptr; }

  // directive: "topic" CONTEXT NAME '"' TITLE '"' | "alias" CONTEXT {CONTEXT} | "heading" TEXT
  //          | "pre" | "example" METHOD FILE | "report" FILE | "calc" | "end"
  void Directive(std::string_view rest) {
    const std::string word(NextWord(rest));
    // These two words are handled before the test for an open topic: @topic is what opens one, and
    // a stray @end gets its own message.
    if (word == "topic") return TopicLine(rest);
    if (word == "end") return Error("@end without an open block");
    if (!Topic()) return Error("@" + word + " outside a topic");
    if (word == "alias") {
      if (Trim(rest).empty()) return Error("@alias needs one or more contexts");
      while (!Trim(rest).empty()) {
        const std::string_view context_word = NextWord(rest);
        const auto context = ParseContext(context_word);
        if (!context)
          return Error("context must be a number from 1 to 65535: " + std::string(context_word));
        // The two lists grow in step, and CheckSource uses one index for both. Contexts read
        // before a bad word stay: "@alias 5 x 7" adds 5, reports x and never reaches 7.
        Topic()->contexts.push_back(*context);
        Topic()->context_lines.push_back(line_);
      }
      return;
    }
    if (word == "heading") {
      // The paragraph before must be added first, or it would land behind the heading.
      FlushParagraph();
      const std::string_view text = Trim(rest);
      if (text.empty()) return Error("@heading needs its text");
      AddBlock({Kind::kHeading, 0, false, std::string(text), {}});
      return;
    }
    if (word == "pre" || word == "calc" || word == "example" || word == "report") {
      FlushParagraph();
      OpenBlock block{word, {}, {}, line_, {}};
      if (word == "example") {
        block.method = NextWord(rest);
        block.name = NextWord(rest);
        // A bad header opens no block, so the lines that follow are read as ordinary text and the
        // @end is reported too.
        if (!IsName(block.method) || !IsName(block.name)) {
          return Error("expected @example METHOD FILE-NAME");
        }
        // Later {=...} quotations refer to this example until another @example or @report names a
        // new one, even across topics of the same file.
        last_example_ = block.name;
      } else if (word == "report") {
        block.name = NextWord(rest);
        if (!IsName(block.name)) return Error("expected @report FILE-NAME of an example");
        last_example_ = block.name;
      }
      if (!Trim(rest).empty()) return Error("unexpected text after @" + word);
      block_ = std::move(block);
      return;
    }
    Error("unknown directive @" + word);
  }

  void TopicLine(std::string_view rest) {
    // The old topic is closed before the new header is checked. If the header is bad no topic is
    // open, and the text below it is not added to the topic before.
    EndTopic();
    const std::string_view context_word = NextWord(rest);
    const std::string_view name = NextWord(rest);
    const std::string_view title = Trim(rest);
    const auto context = ParseContext(context_word);
    if (!context)
      return Error("expected @topic CONTEXT NAME \"TITLE\" with a context from 1 to 65535");
    if (!IsName(name)) {
      return Error("topic name must be lower-case letters, digits and '-': " + std::string(name));
    }
    // The size test keeps a lone quote from serving as both ends, which would also make size() - 2
    // wrap around.
    if (title.size() < 2 || title.front() != '"' || title.back() != '"') {
      return Error("expected the topic's title in double quotes");
    }
    const std::string_view inner = title.substr(1, title.size() - 2);
    if (inner.empty() || inner.size() > 255) return Error("a title has 1 to 255 characters");
    SourceTopic topic;
    topic.contexts.push_back(*context);
    topic.context_lines.push_back(line_);
    topic.name = name;
    topic.title = inner;
    topic.file = file_;
    topic.line = line_;
    source_.topics.push_back(std::move(topic));
    in_topic_ = true;
  }

  void EndTopic() {
    // The flush must precede the test for blocks: the text of a topic with a single paragraph may
    // still be waiting in pending_.
    FlushParagraph();
    if (SourceTopic* topic = Topic(); topic && topic->blocks.empty()) {
      Error(topic->line, "topic " + topic->name + " has no text");
    }
    in_topic_ = false;
  }

  void BlockLine(std::string_view line) {
    // The match is exact. With a blank after it, @end counts as a directive inside the block, and
    // the block stays open.
    if (line == "@end") return CloseBlock();
    if (line.starts_with("@") && !line.starts_with("@@")) {
      return Error("directive inside a @" + block_->directive + " block (close it with @end)");
    }
    if (line.starts_with("@@")) line.remove_prefix(1);
    while (line.ends_with(' ')) line.remove_suffix(1);
    // Measured after the doubled "@" and the trailing blanks are gone. A line that is too long is
    // reported but still kept.
    if (line.size() > kMaxPreformattedWidth) {
      Error("preformatted line longer than " + std::to_string(kMaxPreformattedWidth) + " columns");
    }
    block_->lines.emplace_back(std::string(line), line_);
  }

  void CloseBlock() {
    // The block is taken out and closed before any of the checks below can return, so parsing goes
    // on outside it even after an error.
    OpenBlock block = std::move(*block_);
    block_.reset();
    while (!block.lines.empty() && block.lines.back().first.empty()) block.lines.pop_back();
    if (block.lines.empty()) return Error(block.line, "empty @" + block.directive + " block");
    std::string text;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      if (i > 0) text += '\n';
      text += block.lines[i].first;
    }
    if (text.size() > 0xFFFF) return Error(block.line, "block longer than 65535 characters");
    // All four kinds are shown as preformatted text. The branches below also record what the last
    // three hold.
    AddBlock({Kind::kPreformatted, 0, false, text, {}});
    if (block.directive == "example") {
      source_.examples.push_back({block.method, block.name, text + '\n', file_, block.line});
    } else if (block.directive == "report") {
      for (const auto& [line, number] : block.lines) {
        // Blank lines and "..." are shown in the topic but not recorded as quotations.
        if (Trim(line).empty() || Trim(line) == "...") continue;
        source_.quotes.push_back({block.name, line, true, file_, number});
      }
    } else if (block.directive == "calc") {
      for (const auto& [line, number] : block.lines) {
        if (Trim(line).empty()) continue;
        // The last gap splits the line, so a formula may hold wide gaps but a result may not. In
        // "1 + 2   3" the last pair of blanks is at 6, which gives "1 + 2" and "3" once trimmed.
        // BlockLine has cut trailing blanks, so the result is never empty.
        const std::size_t gap = line.rfind("  ");
        if (gap == std::string::npos || Trim(line.substr(0, gap)).empty()) {
          Error(number,
                "a @calc line is FORMULA, two or more blanks, and what the calculator shows");
          continue;
        }
        source_.calculations.push_back({std::string(Trim(line.substr(0, gap))),
                                        std::string(Trim(line.substr(gap))), file_, number});
      }
    }
  }

  void AddBlock(SourceBlock block) {
    if (!Topic()) return OutsideTopic();
    Topic()->blocks.push_back(std::move(block));
  }

  // Said once for a run of lines before the first topic.
  void OutsideTopic() {
    // The flag is never reset, so one file gives this error once at most, also for text after a
    // refused @topic line.
    if (!outside_reported_) Error("text outside a topic (a topic starts with @topic)");
    outside_reported_ = true;
  }

  void TextLine(std::string_view line) {
    if (Trim(line).empty()) {
      FlushParagraph();
      return;
    }
    if (!Topic()) return OutsideTopic();
    // Tested before the line is trimmed, so an indented "- x" continues the paragraph instead of
    // starting an item.
    const std::size_t marker = ListMarkerWidth(line);
    if (marker > 0 || !open_) {
      // Read before the flush clears open_. It is true when an item follows the text above without
      // a blank line between.
      const bool joined = open_;
      FlushParagraph();
      open_ = true;
      pending_ = {Kind::kParagraph, static_cast<std::uint8_t>(marker), joined, {}, {}};
      if (marker > 0) {
        // The marker goes in as it stands, with its blank, and is not searched for markup.
        pending_.text = line.substr(0, marker);
        line.remove_prefix(marker);
      }
    } else {
      // Source lines of one paragraph are joined by a single blank, as each is trimmed before it
      // is added.
      pending_.text += ' ';
    }
    AppendMarkedUp(Trim(line));
  }

  // text: { char | "{{" | "}}" | "{" TEXT "|" NAME "}" | "{=" QUOTED "}" }
  void AppendMarkedUp(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      // "{{" gives "{" and skips the second brace. This comes first, so a doubled brace never
      // opens or closes anything.
      if ((c == '{' || c == '}') && i + 1 < s.size() && s[i + 1] == c) {
        pending_.text += c;
        ++i;
        continue;
      }
      // Errors in this loop leave the rest of the line unread, but the text added before them
      // stays in the paragraph.
      if (c == '}') return Error("'}' without its '{' (write }} for the character)");
      if (c != '{') {
        pending_.text += c;
        continue;
      }
      // The first "}" closes, so neither a quotation nor a reference can contain one.
      const std::size_t close = s.find('}', i);
      if (close == std::string_view::npos) {
        return Error("'{' not closed on its line (write {{ for the character)");
      }
      const std::string_view inside = s.substr(i + 1, close - i - 1);
      i = close;
      if (inside.starts_with("=")) {
        const std::string_view quoted = inside.substr(1);
        if (quoted.empty()) return Error("empty quotation {=}");
        if (last_example_.empty())
          return Error("quotation {=" + std::string(quoted) +
                       "} with no @example or @report before it");
        source_.quotes.push_back({last_example_, std::string(quoted), false, file_, line_});
        pending_.text += quoted;
        continue;
      }
      // The last bar splits, so the text may contain bars: "{a|b|next}" shows "a|b" and refers to
      // "next".
      const std::size_t bar = inside.rfind('|');
      if (bar == std::string_view::npos) return Error("a reference is {text|topic-name}");
      const std::string_view text = Trim(inside.substr(0, bar));
      const std::string_view target = Trim(inside.substr(bar + 1));
      if (text.empty() || !IsName(target)) return Error("a reference is {text|topic-name}");
      // The offset must be taken before the text is appended. For "See {money|time}" it is 4 with
      // length 5, and in a list item the marker counts as well.
      pending_.refs.push_back({pending_.text.size(), text.size(), std::string(target), line_});
      pending_.text += text;
    }
  }

  void FlushParagraph() {
    // Does nothing when no paragraph is open, so callers need not check.
    if (!open_) return;
    open_ = false;
    if (pending_.text.size() > 0xFFFF) return Error("paragraph longer than 65535 characters");
    AddBlock(std::move(pending_));
    // A moved-from block has unspecified contents, so it is set back to empty.
    pending_ = {};
  }

  const std::string& file_;
  HelpSource& source_;
  std::vector<Diagnostic>& errors_;
  int line_ = 0;
  bool in_topic_ = false;
  bool outside_reported_ = false;
  bool open_ = false;  // a paragraph is being collected
  SourceBlock pending_;
  std::optional<OpenBlock> block_;
  std::string last_example_;
};

}  // namespace

void ParseSource(const std::string& file, std::string_view text, HelpSource& source,
                 std::vector<Diagnostic>& errors) {
  Parser parser(file, source, errors);
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    parser.Line(text.substr(0, end), ++number);
    // A last line without a line end has end equal to the size, and the minimum keeps the removal
    // within the text. "a\nb" gives "a" and "b", and a final line end adds no empty line.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  parser.Finish();
}

std::vector<RequiredContext> ParseContextList(const std::string& file, std::string_view text,
                                              std::vector<Diagnostic>& errors) {
  std::vector<RequiredContext> out;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // Removed before the tests below, whose continue would otherwise meet the same line forever.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (Trim(line).empty() || Trim(line).starts_with("#")) continue;
    // Takes the word off the line, so what remains is the description stored below.
    const std::string_view word = NextWord(line);
    const auto context = ParseContext(word);
    if (!context) {
      errors.push_back({file, number, "expected a context from 1 to 65535, then what carries it"});
      continue;
    }
    out.push_back({*context, std::string(Trim(line)), file, number});
  }
  return out;
}

void CheckSource(const HelpSource& source, const std::vector<RequiredContext>& required,
                 std::vector<Diagnostic>& errors) {
  // The maps point into the source's own lists, which do not change during the check.
  std::map<std::uint16_t, const SourceTopic*> by_context;
  std::map<std::string, const SourceTopic*> by_name;
  for (const SourceTopic& topic : source.topics) {
    for (std::size_t i = 0; i < topic.contexts.size(); ++i) {
      const std::uint16_t context = topic.contexts[i];
      // emplace keeps the first entry, so each later duplicate is reported against the first topic
      // with that context. A topic that lists a context twice is reported against itself.
      const auto [it, fresh] = by_context.emplace(context, &topic);
      if (!fresh) {
        errors.push_back({topic.file, topic.context_lines[i],
                          "context " + std::to_string(context) + " is already the topic " +
                              it->second->name + "'s (" + it->second->file + ":" +
                              std::to_string(it->second->line) + ")"});
      }
    }
    const auto [it, fresh] = by_name.emplace(topic.name, &topic);
    if (!fresh) {
      errors.push_back({topic.file, topic.line,
                        "a second topic named " + topic.name + " (the first at " +
                            it->second->file + ":" + std::to_string(it->second->line) + ")"});
    }
  }
  // A second pass, because a reference may name a topic that comes later; by_name has to be
  // complete first.
  for (const SourceTopic& topic : source.topics) {
    for (const SourceBlock& block : topic.blocks) {
      for (const SourceRef& ref : block.refs) {
        if (!by_name.count(ref.target)) {
          errors.push_back({topic.file, ref.line, "reference to a missing topic " + ref.target});
        }
      }
    }
  }
  std::map<std::string, const Example*> examples;
  for (const Example& example : source.examples) {
    const auto [it, fresh] = examples.emplace(example.name, &example);
    if (!fresh) {
      errors.push_back({example.file, example.line,
                        "a second example named " + example.name + " (the first at " +
                            it->second->file + ":" + std::to_string(it->second->line) + ")"});
    }
  }
  // Also checked after all examples are known, so a quotation may come before its example.
  for (const Quote& quote : source.quotes) {
    if (!examples.count(quote.example)) {
      errors.push_back(
          {quote.file, quote.line, "quotes the report of a missing example " + quote.example});
    }
  }
  for (const RequiredContext& need : required) {
    if (!by_context.count(need.context)) {
      errors.push_back(
          {need.file, need.line,
           "context " + std::to_string(need.context) + " (" + need.what + ") has no topic"});
    }
  }
  // Skipped when there are no topics, where the last check says so instead.
  if (!source.topics.empty() && !by_name.count(std::string(kContentsName))) {
    errors.push_back({source.topics.front().file, 1,
                      "no topic named " + std::string(kContentsName) + " (the index)"});
  }
  if (source.topics.empty()) errors.push_back({"(help source)", 0, "no topics at all"});
}

}  // namespace helpc
