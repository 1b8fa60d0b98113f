/*
 * Reads a method's input file into its form record and words the message when something stops it.
 * The file is taken in whole and closed, ReadFormFile makes a record and a text from it, and the
 * method's own reader then goes over that text to show where it would stop. The record and the
 * message both come from that one reading.
 */
#include "desktop/form_from_file.h"

#include "methodio/form_file_reader.h"
#include "methodio/input_source.h"
#include "methodio/report.h"

namespace sumvelta {

namespace {

// More than any form holds, with its notes.
constexpr std::size_t kMaxFormFileSize = 1 << 20;

FileMessage FailureMessage(const FormFileReading& reading, const std::string& path) {
  const FormFileReading::Failure& failure = *reading.failure;
  const FormField& field = reading.record.layout().fields[failure.slot];
  const std::string name = PrintableName(path);
  const std::string field_name = "the form's " + FieldName(field) + " field";
  FileMessage message;
  if (failure.too_long) {
    message.lines = {
        "Line " + std::to_string(failure.line) + " of " + name,
        "is longer than " + field_name + " takes (" + std::to_string(field.limit) + " characters).",
        "The form holds what was read before it."};
  } else if (failure.line > reading.line_count()) {
    message.lines = {name, "ends before " + field_name + " could be read.",
                     "The form holds what was read before it."};
  } else {
    message.lines = {"Line " + std::to_string(failure.line) + " of " + name,
                     "could not be read into " + field_name + ".",
                     "The form holds what was read before it."};
  }
  return message;
}

}  // namespace

FormFromFile ReadFileIntoForm(const MethodInfo& method, const std::string& path) {
  FormFromFile result{.opened = false, .record = FormRecord(method.form), .message = {}};
  InputSource file;
  if (const OpenResult opened = file.OpenFile(path); !opened) {
    result.message = FileMessage{
        {IoErrorReason(opened.error_code), "Unable to open input file:", PrintableName(path)}};
    return result;
  }
  std::string text;
  // A file longer than the limit is read only up to it, so text never exceeds kMaxFormFileSize
  // characters.
  for (int c = file.Get(); c != InputSource::kEnd && text.size() < kMaxFormFileSize;
       c = file.Get()) {
    text += static_cast<char>(c);
  }
  file.Close();
  result.opened = true;

  FormFileReading reading = ReadFormFile(method.form, text);
  // One more empty line, so that a reader that goes past the text shows it
  // by where it stopped.
  InputSource in = InputSource::FromText(reading.text + "\n");
  expr::Session session;
  session.PresetVariables();
  Report unwritten;  // never created: the reader's report lines go nowhere
  // FailAt has to run before the message and the record are taken from reading, or they would miss
  // where the method's reader stopped.
  if (!method.read_parameters(in, session, unwritten)) reading.FailAt(in.consumed());
  if (reading.failure) result.message = FailureMessage(reading, path);
  result.record = reading.record;
  return result;
}

}  // namespace sumvelta
