/*
 * Sorts the words after a mode's option into plain words and file names, stopping at the first
 * usage error with a message for the caller to print.
 */
#include "app/arguments.h"

#include <cstdio>

#include "methodio/messages.h"

namespace sumvelta {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "sumvelta: %s (see sumvelta --help)\n", message.c_str());
  return 2;
}

bool LooksLikeOption(std::string_view word) {
  return word.size() > 1 && word.front() == '-';
}

bool SplitArguments(const std::vector<std::string>& args,
                    std::initializer_list<std::string_view> file_options, ModeArguments& out,
                    std::string& error) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    bool is_file_option = false;
    for (std::string_view option : file_options) is_file_option = is_file_option || word == option;
    if (is_file_option) {
      // Checked before the word is consumed, so "--report --steps" fails here, while a lone "-"
      // passes as a file name.
      if (i + 1 >= args.size() || LooksLikeOption(args[i + 1])) {
        error = word + " needs a file name";
        return false;
      }
      // The increment steps over the file name; an option given twice keeps the last one.
      out.files[word] = args[++i];
    } else if (LooksLikeOption(word)) {
      error = "unknown option '" + PrintableName(word) + "'; a file of that name is given as ./" +
              PrintableName(word);
      return false;
    } else {
      out.words.push_back(word);
    }
  }
  return true;
}

}  // namespace sumvelta
