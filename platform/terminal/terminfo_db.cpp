#include "platform/terminal/terminfo_db.h"

#include <term.h>

namespace terminfo_db {

bool Load(const char* name) {
  int status = 0;
  // -1: no device to ask for the size; the terminal layer reads it itself.
  return setupterm(name, -1, &status) == 0 && status == 1;  // 0 is OK; status 1: found
}

const char* String(const char* cap) {
  const char* value = tigetstr(cap);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
    return nullptr;
  }
  return value;
}

int Number(const char* cap) {
  return tigetnum(cap);
}

bool Flag(const char* cap) {
  return tigetflag(cap) > 0;
}

std::string Expand(const char* value, int p1, int p2) {
  const char* expanded = tiparm(value, p1, p2);
  return expanded ? expanded : "";
}

void Unload() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

}  // namespace terminfo_db
