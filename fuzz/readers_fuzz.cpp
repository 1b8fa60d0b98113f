// Any bytes as an input file, read by every reader in turn and then run by
// every method, each on the same bytes with the evaluator's variables and
// statement buffer cleared first: nothing may crash, overrun or loop.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "expr/session.h"
#include "methodio/messages.h"
#include "methodio/method_run.h"
#include "methodio/readers.h"
#include "methodio/writers.h"
#include "methods/catalogue.h"

namespace {

using namespace sumvelta;

std::string g_scratch;

void RemoveScratchDirectory() {
  for (const char* name : {"/input.in", "/default.out"}) std::remove((g_scratch + name).c_str());
  ::rmdir(g_scratch.c_str());
}

// A directory of this process's own for the input file and the reports,
// removed when the fuzzer exits.
const std::string& ScratchDirectory() {
  if (g_scratch.empty()) {
    char name[] = "/tmp/sumvelta-fuzz-XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    g_scratch = name;
    std::atexit(RemoveScratchDirectory);
  }
  return g_scratch;
}

void RunEveryReader(std::string_view text, Report& report) {
  InputSource in = InputSource::FromText(text);
  expr::Session session;
  (void)ReadRealLine(in, session);
  (void)ReadIntegerLine(in);
  ReadTolerance(in, session, report);
  ReadMaxIterations(in, report);
  ReadFormula(in);
  Coefficients a;
  (void)ReadCoefficients(in, 20, a);
  PointAbscissas x;
  PointTable t;
  (void)ReadPointTable(in, 99, x, t);
  DataArray dx, dy;
  (void)ReadDataPoints(in, 100, dx, dy);
  Matrix m;
  (void)ReadMatrix(in, 40, 40, m);
  AugmentedMatrix am;
  (void)ReadAugmentedMatrix(in, 40, am);
  Vector v;
  (void)ReadVector(in, 40, v);
  // Every method's own reader, on the same text from its start.
  for (const MethodInfo& method : AllMethods()) {
    InputSource again = InputSource::FromText(text);
    expr::Session own;
    (void)method.read_parameters(again, own, report);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SetMessageSink([](const FileMessage&) {});  // a failed write is no finding
  const std::string input = ScratchDirectory() + "/input.in";
  const std::string report_path = ScratchDirectory() + "/default.out";

  {
    Report report(report_path);
    (void)report.Create();
    RunEveryReader(text, report);
    report.Close();
  }

  std::FILE* f = std::fopen(input.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
  for (const MethodInfo& method : AllMethods()) {
    if (method.procedure == nullptr) continue;
    expr::Session session;
    Report report(report_path);
    RunMethod(method.procedure, input, report, session);
  }
  return 0;
}
