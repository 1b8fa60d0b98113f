/*
 * Finds a method's catalogue row by scanning kMethods for an exact match; the returned pointer
 * refers to that static table.
 */
#include "methods/catalogue.h"

namespace sumvelta {

const MethodInfo* FindMethod(std::string_view batch_name) {
  for (const MethodInfo& m : kMethods) {
    if (m.batch_name == batch_name) return &m;
  }
  return nullptr;
}

const MethodInfo* FindMethodByCommand(std::uint16_t command) {
  for (const MethodInfo& m : kMethods) {
    if (m.command == command) return &m;
  }
  return nullptr;
}

}  // namespace sumvelta
