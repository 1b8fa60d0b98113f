#include "resources/strings.h"

namespace sumvelta {

std::string_view MessageText(int key) {
  // clang-format off
  switch (key) {
    case 1: return "\x03Not enough memory available to complete operation.";
    case 2: return "\x03" "Error reading file %s.";
    case 3: return "\x03" "Error writing file %s.";
    case 4: return "\x03" "Error creating file %s.";
    case 5: return "\x03%s has been modified. Save?";
    case 6: return "\x03Save untitled file?";
    case 7: return "\x03Search string not found.";
    case 8: return "\x03Replace this occurence?";
    case 9: return "\x03" "Could not open help file.";
    case 10: return "\x03" "Could not open desktop file";
    case 11: return "\x03" "Error reading desktop file";
    case 12: return "\x03" "Error: Invalid Desktop file.";
    case 13: return "\x03" "Could not create Sumvelta.DSK.";
    case 14: return "\x03" "Error printing file. Print operation terminated.";
    case 15: return "\x03" "Error reading file. Print operation terminated.";
    case 17: return "\x03Not enough memory available to open file %s.";
    // A file changed by someone else since the editor read it.
    case 18: return "\x03%s has been changed on disk. Overwrite it?";
    // A file without write permission (it stays read-only when replaced).
    case 19: return "\x03%s is read-only. Overwrite it?";
    // A file larger than the editor opens without asking.
    case 20: return "\x03%s is very large and would take much of the memory. Open it anyway?";
    default: return {};
  }
  // clang-format on
}

std::string FormatMessage(int key, std::string_view parameter) {
  std::string text(MessageText(key));
  // Only the first "%s" is replaced. A text without one ignores the parameter, and an unknown key
  // such as 16 stays empty.
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, parameter);
  return text;
}

}  // namespace sumvelta
