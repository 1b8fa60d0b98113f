/*
 * Hands file messages to one replaceable sink shared by the whole program, and turns I/O error
 * codes into reason texts.
 */
#include "framework/messages.h"

#include <cstdio>

namespace sumvelta {

namespace {
void PrintToStandardError(const FileMessage& message) {
  for (const std::string& line : message.lines) std::fprintf(stderr, "%s\n", line.c_str());
}

MessageSink& Sink() {
  // Built on the first call, so it is ready even for callers that run during static
  // initialization.
  static MessageSink sink = PrintToStandardError;
  return sink;
}
}  // namespace

void SetMessageSink(MessageSink sink) { Sink() = sink ? std::move(sink) : PrintToStandardError; }

// The sink can be called untested: SetMessageSink swaps an empty one for the default.
void ShowFileMessage(const FileMessage& message) { Sink()(message); }

std::string IoErrorReason(int code) {
  switch (code) {
    case 2: return "File Not Found";
    case 3: return "Path Not Found";
    case 5: return "Access Denied";
    case 6: return "Invalid Handle";
    case 8: return "Not Enough Memory";
    case 10: return "Invalid Format";
    case 18: return "No Files Available";
    default: return "An undetermined File I/O error has occurred.";
  }
}

}  // namespace sumvelta
