#pragma once
// The printer: each call sends one print job, whole, to where the user's
// SUMVELTA_PRINTER setting says:
//   unset or empty   the job is piped to `lp -s -o raw` (bytes unchanged);
//   "|command args"  the command is run without a shell (words split at
//                    blanks; "..." or '...' keep blanks) and reads the job
//                    on its standard input;
//   anything else    the name of a file or device the job is appended to.

#include <optional>
#include <string>
#include <string_view>

namespace host {

// What follows the reason when SUMVELTA_PRINTER is unset and there is no lp
// to run: how to print without it.
inline constexpr std::string_view kNoLpHint =
    "; set SUMVELTA_PRINTER to a file to print into (SUMVELTA_PRINTER=/tmp/print.txt) or to "
    "|command to print through a command";

// Sends the job to the printer the environment names. False with a reason
// a user can act on ("lp ended with exit status 1: lp: no default
// destination", "cannot open /dev/usb/lp0: Permission denied") when the job
// did not get through. A command's reason says how it ended, then the first
// line it wrote on its standard error; with SUMVELTA_PRINTER unset and no lp
// installed, the reason ends with kNoLpHint.
bool SendPrintJob(std::string_view job, std::string& error);

// The same with the setting given (nothing: unset).
bool SendPrintJobTo(const std::optional<std::string>& setting, std::string_view job,
                    std::string& error);

}  // namespace host
