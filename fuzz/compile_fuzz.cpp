// Any bytes compiled directly as a statement, longer than the buffer holds
// too, and the same bytes emitted as operations by hand. Nothing may crash
// or overrun, and:
// - Compile always gives a program that Run may run;
// - the fused program, the program of separate pushes and (for texts the
//   buffer holds, with the ";" every caller appends) the evaluator give the
//   same value, ok and variables, bit for bit;
// - a program that is not well formed is refused and changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/real.h"
#include "expr/program.h"
#include "expr/session.h"

namespace {

using sumvelta::kVariableCount;
using sumvelta::expr::Op;
using sumvelta::expr::OpCode;
using sumvelta::expr::Operand;
using sumvelta::expr::Program;
using sumvelta::expr::StatementBuffer;

using Variables = long double[kVariableCount];

constexpr Variables kStart = {1.5L, -2, 0.5L, 3, 0, 1E20L, -1E-20L, 1.0L / 3, 7, -0.0L, 2, 1E38L};

bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}

bool SameVariables(const Variables& a, const Variables& b) {
  for (int v = 0; v < kVariableCount; ++v) {
    if (!SameBits(a[v], b[v])) return false;
  }
  return true;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Outcome {
  long double value;
  bool ok;
  Variables variables;
};

Outcome RunFromStart(const Program& program) {
  Outcome out;
  std::memcpy(out.variables, kStart, sizeof kStart);
  const std::optional<long double> value = sumvelta::expr::Run(program, out.variables);
  out.ok = value.has_value();
  out.value = value.value_or(0);
  return out;
}

bool Same(const Outcome& a, const Outcome& b) {
  return a.ok == b.ok && SameBits(a.value, b.value) && SameVariables(a.variables, b.variables);
}

// A session on text (";" appended), from the same variables; its value
// compared as a session finishes a run: the final range test, then real.
void CheckEvaluator(std::string_view text, const Outcome& run, bool parse_anew) {
  sumvelta::expr::Session session;
  for (int v = 0; v < kVariableCount; ++v) {
    session.SetVariable(static_cast<sumvelta::Variable>(v), kStart[v]);
  }
  const sumvelta::expr::Evaluation e =
      parse_anew ? session.EvaluateParsingAnew(text) : session.Evaluate(text);
  const bool expected_ok = run.ok && sumvelta::InRealRange(run.value);
  Check(e.ok() == expected_ok);
  Check(e.value.value() == (expected_ok ? sumvelta::Real(run.value).value() : 0.0));
  if (e.error) {
    Check(e.error->position >= 1 &&
          static_cast<std::size_t>(e.error->position) <= session.statement().size() + 1);
  }
  for (int v = 0; v < kVariableCount; ++v) {
    Check(SameBits(session.variable(static_cast<sumvelta::Variable>(v)), run.variables[v]));
  }
}

void CompileText(std::string_view text) {
  static Program fused, separate;
  separate.DisableFusion();
  sumvelta::expr::Compile(text, fused);
  sumvelta::expr::Compile(text, separate);
  Check(fused.runnable() && separate.runnable());
  const Outcome a = RunFromStart(fused);
  // Separate pushes take more room: compared while they fit.
  if (separate.size() < Program::kMaxOps) Check(Same(a, RunFromStart(separate)));
  if (text.size() <= StatementBuffer::kCapacity) {
    CheckEvaluator(text, a, false);
    CheckEvaluator(text, a, true);
  }
}

// Four bytes an operation, most of them plausible: a code (a push of a
// constant made from the bytes when the top bit is set), an index a little
// beyond the valid ones, now and then an operand source of its own.
void EmitBytes(const std::uint8_t* data, std::size_t size) {
  static Program fused, separate;
  separate.DisableFusion();
  fused.Clear();
  separate.Clear();
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    const std::uint8_t* b = data + i;
    if (b[0] & 0x80) {
      std::int16_t bits;
      std::memcpy(&bits, b + 1, 2);
      const long double value = static_cast<long double>(bits) / (b[3] | 1);
      fused.EmitPush(value);
      separate.EmitPush(value);
      continue;
    }
    const Op op{static_cast<OpCode>(b[0] % 12), static_cast<std::uint8_t>(b[1] % 16),
                static_cast<Operand>(b[2] % 16 == 0 ? b[2] / 16 % 4 : 0),
                static_cast<std::uint8_t>(b[3] % 16)};
    fused.Emit(op);
    separate.Emit(op);
  }
  const Outcome a = RunFromStart(fused);
  if (separate.size() < Program::kMaxOps) {
    Check(fused.runnable() == separate.runnable());
    Check(Same(a, RunFromStart(separate)));
  }
  if (!fused.runnable()) Check(!a.ok && a.value == 0 && SameVariables(a.variables, kStart));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CompileText(text);
  // A short input repeated into a statement longer than a program holds
  // ("+x" 1500 times), which mutation alone reaches only slowly.
  if (size > 0 && size <= 16) {
    std::string repeated;
    while (repeated.size() < 3000) repeated += text;
    CompileText(repeated);
  }
  EmitBytes(data, size);
  return 0;
}
