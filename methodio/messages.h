#pragma once
// File-level failures (an input file that cannot be opened, a report that
// cannot be written) are shown through a sink that the program installs: a
// message box on the desktop, the box's lines on standard error in batch mode.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sumvelta {

struct FileMessage {
  std::vector<std::string> lines;  // each shown centred in the box
};

using MessageSink = std::function<void(const FileMessage&)>;

// Installs the sink; an empty sink restores the default (standard error).
void SetMessageSink(MessageSink sink);
void ShowFileMessage(const FileMessage& message);

// Error codes beyond the DOS ones, for failures DOS never had.
inline constexpr int kNotRegularFile = 0x100;  // a device, a pipe or a socket

// The reason line for a DOS-style I/O error code (or kNotRegularFile).
std::string IoErrorReason(int code);

// The reason line for a failed file operation (an errno value): the DOS
// reasons, and "Disk Full", "Disk Write Error" and "File Too Large" for the
// failures DOS had no code for.
std::string FileErrorReason(int errno_value);

// A file name (or any text from outside) as it may be shown on a terminal, in
// a message box or in a report line: every byte of a control character (C0,
// DEL, C1) and every byte that is not part of well-formed UTF-8 is written as
// \xNN (two lower-case hex digits); everything else is kept. Names without
// such bytes come back unchanged, and the result never holds one.
std::string PrintableName(std::string_view name);

}  // namespace sumvelta
