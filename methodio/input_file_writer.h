#pragma once
// The input-file writer of every form: it turns a form's data record into the
// method's input file, one line per single-line field in the order the method
// reads them, each data memo's text, the separator line, the Comments memo
// and, in forms with data memos, a note block that repeats each data memo.
// The file is text only: no memo brings the NUL characters of its buffer.
//
// A single-line field is written as typed, then a TAB, a blank, "#", a blank
// and the field's caption. Data memos are trimmed in the record before they
// are written (FieldText::TrimForData); the Comments memo is written as typed.
// Each memo ends with a line end, also the Comments that end the file. The
// form's field table (methodio/form_fields.h) gives the order, the captions
// and the note titles.

#include <string>
#include <string_view>

#include "methodio/backup.h"
#include "methodio/form_records.h"

namespace sumvelta {

// The line that separates the parameters from the comments: 53 "=".
inline constexpr std::string_view kInputFileSeparator =
    "=====================================================";

// The text of a form's input file; trims the record's data memos. line_end
// is the host's LF; "\r\n" gives the file as a DOS program writes it.
std::string ComposeInputFile(FormRecord& record, std::string_view line_end = "\n");

// Writes text as the file called name, all or nothing: the text goes to a
// new file in the same directory, which replaces name only once it is
// complete and on disk. With keep_backup the previous file is first kept
// under its BackupName; a file written over without a copy (no keep_backup,
// or a ".BAK" name) must be writable and keeps its permissions. On failure (a
// directory in name's place, a missing or unwritable directory, a full disk)
// the previous file and its backup are as they were, the outcome holds the
// message, and the method must not run.
FileOutcome SaveInputFile(const std::string& name, std::string_view text, bool keep_backup);

// A form's writer: its record as the input file called name, keeping the
// previous file as ".BAK" where the form's type does (FormLayout::keeps_backup).
FileOutcome WriteInputFile(const std::string& name, FormRecord& record);

}  // namespace sumvelta
