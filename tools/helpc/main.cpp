// helpc: compiles the help source into the help file.
//
//   helpc [--contexts LIST] [--extract DIR] -o OUTPUT SOURCE...
//
// Every fault in the sources is printed as file:line: message and the exit
// status is 1; OUTPUT is then left as it was. --contexts names the list of
// help contexts that must each have a topic; --extract also writes the
// example input files that the help shows into DIR.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tui/help/help_file.h"
#include "tools/helpc/help_source.h"
#include "tools/helpc/help_writer.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  return !ec;
}

int Usage() {
  std::cerr << "usage: helpc [--contexts LIST] [--extract DIR] -o OUTPUT SOURCE...\n";
  return 2;
}

// The written file read back by the program's own reader must give every
// topic exactly as compiled.
bool ReadsBack(const std::string& bytes, const helpc::HelpSource& source, std::string& why) {
  const auto help = tui::THelpFile::Parse(bytes, &why);
  if (!help) return false;
  for (const helpc::SourceTopic& topic : source.topics) {
    const tui::THelpTopic expected = helpc::ExpectedTopic(source, topic);
    for (const std::uint16_t context : topic.contexts) {
      const tui::THelpTopic* got = help->Find(context);
      if (!got || !(*got == expected)) {
        why = "topic " + topic.name + " reads back differently";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output, contexts_file, extract_dir;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "-o" && has_value) {
      output = argv[++i];
    } else if (arg == "--contexts" && has_value) {
      contexts_file = argv[++i];
    } else if (arg == "--extract" && has_value) {
      extract_dir = argv[++i];
    } else if (arg.starts_with("-")) {
      return Usage();
    } else {
      sources.push_back(arg);
    }
  }
  if (output.empty() || sources.empty()) return Usage();

  helpc::HelpSource source;
  std::vector<helpc::Diagnostic> errors;
  for (const std::string& file : sources) {
    const auto text = ReadFile(file);
    if (!text) {
      std::cerr << "helpc: cannot read " << file << "\n";
      return 1;
    }
    helpc::ParseSource(file, *text, source, errors);
  }
  std::vector<helpc::RequiredContext> required;
  if (!contexts_file.empty()) {
    const auto text = ReadFile(contexts_file);
    if (!text) {
      std::cerr << "helpc: cannot read " << contexts_file << "\n";
      return 1;
    }
    required = helpc::ParseContextList(contexts_file, *text, errors);
  }
  if (errors.empty()) helpc::CheckSource(source, required, errors);
  if (!errors.empty()) {
    for (const helpc::Diagnostic& d : errors) std::cerr << d.Format() << "\n";
    std::cerr << "helpc: " << errors.size() << (errors.size() == 1 ? " fault" : " faults") << "; "
              << output << " not written\n";
    return 1;
  }

  const std::string bytes = helpc::WriteHelpFile(source);
  std::string why;
  if (!ReadsBack(bytes, source, why)) {
    std::cerr << "helpc: internal error: " << why << "\n";
    return 1;
  }
  if (!WriteFile(output, bytes)) {
    std::cerr << "helpc: cannot write " << output << "\n";
    return 1;
  }
  if (!extract_dir.empty()) {
    std::error_code ec;
    fs::create_directories(extract_dir, ec);
    for (const helpc::Example& example : source.examples) {
      if (!WriteFile(fs::path(extract_dir) / example.name, example.text)) {
        std::cerr << "helpc: cannot write " << example.name << " in " << extract_dir << "\n";
        return 1;
      }
    }
  }
  return 0;
}
