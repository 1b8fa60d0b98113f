#pragma once
// An input file read back into its form's record, so that a prepared file
// can be changed in its form and run or saved again. The items are read in
// the method's order (the form's field table) with the method's own
// readers, and each field gets the text the input-file writer would have
// written for it: an input line's text without its "\t # caption" comment,
// a data memo's lines as they stand (joined by LF), the Comments between
// the separator line and the notes that repeat the memos. For every
// record, writing it, reading the file back and writing that again gives
// the same bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "methodio/form_records.h"

namespace sumvelta {

struct FormFileReading {
  explicit FormFileReading(FormKind kind) : record(kind) {}

  FormRecord record;
  // The text as it was read: its line ends made LF, cut at a Ctrl-Z, ending
  // with a line end.
  std::string text;
  // Where each field's item lies in text, for the fields that were read
  // (the Comments are not an item): its first character, one past its last
  // one (its line end included), and the line it starts on (1 for the first).
  struct Extent {
    std::size_t begin = 0;
    std::size_t end = 0;
    int line = 0;
  };
  std::vector<Extent> items;  // by slot, as far as the items were read

  // The field that could not be read, and why; the fields from it on (but
  // the Comments) are empty.
  struct Failure {
    std::size_t slot = 0;
    int line = 0;           // where it could not be read; one past the last line at the end
    bool too_long = false;  // it was read, but does not fit the field
  };
  std::optional<Failure> failure;

  // Makes the field whose item the method's own reader failed on the
  // failing one, unless a failure comes before it already: consumed is how
  // far that reader got in text followed by one more empty line (so that
  // beyond text.size() it failed at the end).
  void FailAt(std::size_t consumed);
  // The number of lines of text.
  int line_count() const;
  // The line that holds position at (one past the last line at the end).
  int LineOf(std::size_t at) const;
};

// Reads the text of an input file into a record of the form kind. Value
// and formula lines are not evaluated here: whether the method accepts them
// is its own reader's to say (FailAt).
FormFileReading ReadFormFile(FormKind kind, std::string_view file_text);

}  // namespace sumvelta
