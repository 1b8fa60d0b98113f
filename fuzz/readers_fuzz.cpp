// Any bytes as an input file, read by every reader in turn and by every
// method: nothing may crash, overrun or loop.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/readers.h"
#include "framework/writers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sumvelta;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  InputSource in = InputSource::FromText(text);
  Report report("/dev/null");
  int error;
  report.Create(error);
  bool ok;
  Real r;
  int n;
  std::string line;
  ReadRealLine(in, r, ok);
  ReadIntegerLine(in, n, ok);
  ReadTolerance(in, report, r);
  ReadMaxIterations(in, report, n);
  ReadFormula(in, line);
  Coefficients a;
  ReadCoefficients(in, 20, a, ok);
  PointAbscissas x;
  PointTable t;
  ReadPointTable(in, 99, x, t, ok);
  DataArray dx, dy;
  ReadDataPoints(in, 100, dx, dy, ok);
  Matrix m;
  ReadMatrix(in, 40, 40, m, ok);
  AugmentedMatrix am;
  ReadAugmentedMatrix(in, 40, am, ok);
  Vector v;
  ReadVector(in, 40, v, ok);
  report.Close();
  return 0;
}
