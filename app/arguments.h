#pragma once
// The words of a batch mode: what follows its option on the command line.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sumvelta {

// Prints the usage error on standard error ("sumvelta: ..., see sumvelta
// --help") and returns the usage exit status, 2.
int UsageError(const std::string& message);

// True for a word that starts like an option ("-x", "--report").
bool LooksLikeOption(std::string_view word);

// The words that follow a mode's option: plain words in order, and the file
// name given to each option of file_options. A word that looks like an option
// is never taken as a file name (a file of such a name is written ./-name).
struct ModeArguments {
  std::vector<std::string> words;
  std::map<std::string, std::string, std::less<>> files;
};

// Splits args[1..]; on a usage error returns false with its message.
bool SplitArguments(const std::vector<std::string>& args,
                    std::initializer_list<std::string_view> file_options, ModeArguments& out,
                    std::string& error);

}  // namespace sumvelta
