#pragma once
// A method's input file opened in the method's form (the file dialog's Form
// button): the file read back into the form's record with the method's own
// readers, and what to tell the user when the readers stopped in it.

#include <optional>
#include <string>

#include "methodio/form_records.h"
#include "methodio/messages.h"
#include "methods/catalogue.h"

namespace sumvelta {

struct FormFromFile {
  // False when the file could not be opened: nothing else holds then.
  bool opened = false;
  FormRecord record;
  // What to show before the form opens: why the file could not be opened,
  // or the first line the readers could not read into the form.
  std::optional<FileMessage> message;
};

// Reads the input file for the method's form. What the readers could read
// fills the record (the fields from the first one they stopped in are
// empty, the Comments are kept). The method's own reader decides what it
// accepts, in a session of its own: the program's variables are untouched.
FormFromFile ReadFileIntoForm(const MethodInfo& method, const std::string& path);

}  // namespace sumvelta
