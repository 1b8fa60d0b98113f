// Any text as a formula: the session must answer without crashing,
// overrunning or looping, the cached route must give what parsing anew
// gives (the error and its place included), and an error's place must lie
// within the statement or just past its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "expr/session.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sumvelta::expr::Session cached, anew;
  const sumvelta::expr::Evaluation a = cached.Evaluate(text);
  const sumvelta::expr::Evaluation b = anew.EvaluateParsingAnew(text);
  Check(a.ok() == b.ok() && a.value.value() == b.value.value() && a.error == b.error);
  if (a.error) {
    Check(a.error->position >= 1 &&
          static_cast<std::size_t>(a.error->position) <= cached.statement().size() + 1);
  }
  for (int v = 0; v < sumvelta::kVariableCount; ++v) {
    const long double x = cached.variable(static_cast<sumvelta::Variable>(v));
    const long double y = anew.variable(static_cast<sumvelta::Variable>(v));
    Check(std::memcmp(&x, &y, 10) == 0);
  }
  return 0;
}
