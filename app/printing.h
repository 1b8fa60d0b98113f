#pragma once
// Printing text files. A file goes to the printer as one job (see
// host::SendPrintJob for where SUMVELTA_PRINTER sends it): its lines as
// they are, each ended by CR LF, then a form feed and CR LF. No paging,
// headers or margins are added.

#include <string>
#include <string_view>

namespace sumvelta {

// The longest line the printer gets; the rest of a longer line is skipped.
inline constexpr std::size_t kMaxPrintLine = 255;

// What reading a file for the printer gave.
struct PrintJob {
  enum class Status {
    kComplete,   // the whole file, with the form feed at the end
    kOpenError,  // the file could not be opened (or is no regular file); no bytes
    kReadError,  // reading failed: the lines before the failing one, no form feed
  };
  Status status = Status::kComplete;
  std::string bytes;
};

// The printer's bytes for a text: each line (up to LF; a CR just before the
// LF belongs to the line end, a lone CR is kept) cut to kMaxPrintLine bytes,
// never inside a UTF-8 character, and ended by CR LF; then form feed, CR LF.
// An empty text gives only the form feed and its line end.
std::string PrintText(std::string_view text);

// Reads the file into a print job. Only regular files are read: a
// directory, a device or a pipe counts as a file that cannot be opened.
PrintJob ReadPrintJob(const std::string& path);

// Prints the file; true when all of it went to the printer. Message 14 when
// it cannot be opened or the printer refuses the job (the printer's reason
// on a second line), message 15 when reading it fails (the lines before the
// failure are printed).
bool PrintFile(const std::string& file_name);

// The Print dialog ("FilePrintDialog"), proposing the file of the editor
// window in front (all files, "*.*", when the front window holds none);
// unless it is cancelled, prints the file chosen, and a print that went
// through says so on the status line for a few seconds ("Printed NAME.").
void ChooseFileToPrint();

// The status line's text after the file was printed.
std::string PrintedMessage(const std::string& file_name);

}  // namespace sumvelta
