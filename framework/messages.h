#pragma once
// File-level failures (an input file that cannot be opened, a report that
// cannot be written) are shown through a sink that the program installs: a
// message box on the desktop, the box's lines on standard error in batch mode.

#include <functional>
#include <string>
#include <vector>

namespace sumvelta {

struct FileMessage {
  std::vector<std::string> lines;  // each shown centred in the box
};

using MessageSink = std::function<void(const FileMessage&)>;

// Installs the sink; an empty sink restores the default (standard error).
void SetMessageSink(MessageSink sink);
void ShowFileMessage(const FileMessage& message);

// The reason line for a DOS-style I/O error code.
std::string IoErrorReason(int code);

}  // namespace sumvelta
