#pragma once
// Helpers for display text. A tilde pair marks highlighted text, normally the
// one hot letter: "~F~ile" shows as "File" with F highlighted. A single tilde
// highlights to the end ("O~K" highlights K).

#include <initializer_list>
#include <string>
#include <string_view>

namespace tui {

// Length of the text as shown (tildes not counted).
int CStrLen(std::string_view text);
// The text without its tildes.
std::string StripTildes(std::string_view text);
// The upper-case hot letter (the first character after a tilde), 0 for none.
char HotKey(std::string_view text);
// Upper-case of an ASCII character.
char UpCase(char c);

// Replaces each "%s" or "%d" in fmt by the next argument, in order; "%%" gives
// "%". Markers without an argument are dropped.
std::string FormatStr(std::string_view fmt, std::initializer_list<std::string_view> args);

}  // namespace tui
