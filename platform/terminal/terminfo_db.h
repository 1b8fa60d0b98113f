#pragma once
// The terminfo database calls, kept in a file of their own: <term.h>
// declares a global `struct term`, which clashes with namespace term, and a
// great many lower-case macros.

#include <string>

namespace terminfo_db {

// Loads the entry for `name`; false when it is missing.
bool Load(const char* name);
// A string capability of the loaded entry; nullptr when absent or empty.
const char* String(const char* cap);
// A numeric capability; negative when absent.
int Number(const char* cap);
// A boolean capability.
bool Flag(const char* cap);
// A string capability with its parameters put in (tiparm); empty when it
// cannot be expanded.
std::string Expand(const char* value, int p1, int p2);
// Frees the loaded entry.
void Unload();

}  // namespace terminfo_db
