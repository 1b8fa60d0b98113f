#include "platform/terminal/terminfo_db.h"

// The header gives the functions' types; the library is loaded with the
// first entry, so a run that opens no terminal (the batch command) never
// maps it.
#include <dlfcn.h>
#include <term.h>

#include <initializer_list>
#include <type_traits>

namespace terminfo_db {

namespace {

struct Library {
  decltype(&::setupterm) setupterm = nullptr;
  decltype(&::tigetstr) tigetstr = nullptr;
  decltype(&::tigetnum) tigetnum = nullptr;
  decltype(&::tigetflag) tigetflag = nullptr;
  decltype(&::tiparm) tiparm = nullptr;
  decltype(&::set_curterm) set_curterm = nullptr;
  decltype(&::del_curterm) del_curterm = nullptr;
};

// Loaded once and kept; null when no terminfo library (or one without these
// functions) is installed, which reads as a terminal without an entry.
const Library* Loaded() {
  static const Library* const library = []() -> const Library* {
    static Library found;
    for (const char* file : {"libtinfo.so.6", "libncursesw.so.6"}) {
      void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) continue;
      auto find = [handle](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(handle, name));
        return fn != nullptr;
      };
      if (find(found.setupterm, "setupterm") && find(found.tigetstr, "tigetstr") &&
          find(found.tigetnum, "tigetnum") && find(found.tigetflag, "tigetflag") &&
          find(found.tiparm, "tiparm") && find(found.set_curterm, "set_curterm") &&
          find(found.del_curterm, "del_curterm")) {
        return &found;
      }
      ::dlclose(handle);
    }
    return nullptr;
  }();
  return library;
}

}  // namespace

bool Load(const char* name) {
  const Library* tinfo = Loaded();
  if (tinfo == nullptr) return false;
  int status = 0;
  // -1: no device to ask for the size; the terminal layer reads it itself.
  return tinfo->setupterm(name, -1, &status) == 0 && status == 1;  // 0 is OK; status 1: found
}

const char* String(const char* cap) {
  const Library* tinfo = Loaded();
  if (tinfo == nullptr) return nullptr;
  const char* value = tinfo->tigetstr(cap);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1) || *value == '\0') {
    return nullptr;
  }
  return value;
}

int Number(const char* cap) {
  const Library* tinfo = Loaded();
  return tinfo != nullptr ? tinfo->tigetnum(cap) : -1;
}

bool Flag(const char* cap) {
  const Library* tinfo = Loaded();
  return tinfo != nullptr && tinfo->tigetflag(cap) > 0;
}

std::string Expand(const char* value, int p1, int p2) {
  const Library* tinfo = Loaded();
  if (tinfo == nullptr) return {};
  const char* expanded = tinfo->tiparm(value, p1, p2);
  return expanded ? expanded : "";
}

void Unload() {
  const Library* tinfo = Loaded();
  if (tinfo == nullptr) return;
  if (TERMINAL* entry = tinfo->set_curterm(nullptr)) tinfo->del_curterm(entry);
}

}  // namespace terminfo_db
