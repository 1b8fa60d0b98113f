#pragma once
// The desktop's message texts, looked up by key. Every text starts with the
// character 3, which centres the line in a message box; "%s" is replaced by
// the caller's parameter.

#include <string>
#include <string_view>

namespace sumvelta {

// The text stored under key, or an empty text for a key the list lacks.
std::string_view MessageText(int key);

// The text with "%s" replaced by parameter.
std::string FormatMessage(int key, std::string_view parameter = {});

}  // namespace sumvelta
