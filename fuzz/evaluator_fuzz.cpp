// Any text as a statement: the evaluator must answer without crashing,
// overrunning or looping.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "expr/evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  sumvelta::EvalText.Set(std::string_view(reinterpret_cast<const char*>(data), size));
  bool ok;
  sumvelta::Evaluate(ok);
  return 0;
}
