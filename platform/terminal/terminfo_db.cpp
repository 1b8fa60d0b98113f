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

void Unload() {
  if (cur_term != nullptr) del_curterm(cur_term);
}

}  // namespace terminfo_db
