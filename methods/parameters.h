#pragma once
// What each method reads from its input file, as values, and the readers
// that take it from an input source in the method's order. A reader writes
// the report lines its method's reading writes (a note for a defaulted
// tolerance, the message of a bad item) and gives nothing when an item stops
// the method; it neither opens, heads nor closes anything. Each method's
// procedure reads with its reader and then computes on what was read; the
// same readers read text held in memory (InputSource::FromText) as well.

#include <optional>
#include <string>
#include <variant>

#include "core/arrays.h"
#include "core/real.h"
#include "expr/session.h"
#include "methodio/input_source.h"
#include "methodio/readers.h"
#include "methodio/report.h"

namespace sumvelta {

struct BisectionParameters {
  Real a, b;
  Real tolerance;
  int max_iterations = 0;
  std::string function;
};

struct HornerParameters {
  Real x0;  // the initial approximation
  Real tolerance;
  int max_iterations = 0;
  int degree = 0;
  Coefficients coefficients;  // index = power of x
};

inline constexpr int kMaxNevillePoints = PointAbscissas::kHigh + 1;
struct NevilleParameters {
  Real x;          // where the polynomial is evaluated
  int points = 0;  // the points 0..points-1
  PointAbscissas xs;
  PointAbscissas values;  // f at xs[i]
};

struct SimpsonParameters {
  Real a, b;
  int subintervals = 0;  // even
  std::string function;
};

struct EulerParameters {
  Real a, b;
  int steps = 0;
  std::string function;
  Real alpha;  // y(a)
};

// Matrix addition and subtraction.
struct MatrixSumParameters {
  int rows = 0;
  int columns = 0;
  Matrix a, b;
};

struct MatrixProductParameters {
  int rows_a = 0;
  int columns_a = 0;  // also the rows of B
  int columns_b = 0;
  Matrix a, b;
};

struct GaussParameters {
  int n = 0;
  AugmentedMatrix system;  // the n equations in file order
};

struct LeastSquaresParameters {
  int points = 0;
  DataArray x, y;
  int degree = 0;
};

struct PowerParameters {
  int n = 0;
  Matrix a;
  Vector guess;  // a non-zero vector
  Real tolerance;
  int max_iterations = 0;
};

inline constexpr int kMaxNewtonEquations = 9;  // one per variable q1..q9
struct NewtonParameters {
  int n = 0;
  IndexedArray<std::string, 1, kMaxNewtonEquations> functions;
  // Row i: the partial derivatives of f_i by q1..qn; formulas a row's line
  // does not hold stay empty.
  Grid<std::string, 1, kMaxNewtonEquations, 1, kMaxNewtonEquations> derivatives;
  Vector start;
  Real tolerance;
  int max_iterations = 0;
};

struct ShootingParameters {
  Real a, b;
  Real alpha, beta;  // y(a) and y(b)
  int subintervals = 0;
  std::string p, q, r;
};

struct PoissonParameters {
  Real a, b, c, d;
  int rows = 0;     // m
  int columns = 0;  // n
  Real tolerance;
  int max_iterations = 0;
  // f(x, y), then u on x = a, x = b, y = c and y = d.
  std::string formulas[5];
};

// Each method's reader: its parameters, or nothing when an item stopped it.
std::optional<BisectionParameters> ReadBisectionParameters(InputSource& in, expr::Session& session,
                                                           Report& report);
std::optional<HornerParameters> ReadHornerParameters(InputSource& in, expr::Session& session,
                                                     Report& report);
std::optional<NevilleParameters> ReadNevilleParameters(InputSource& in, expr::Session& session,
                                                       Report& report);
std::optional<SimpsonParameters> ReadSimpsonParameters(InputSource& in, expr::Session& session,
                                                       Report& report);
std::optional<EulerParameters> ReadEulerParameters(InputSource& in, expr::Session& session,
                                                   Report& report);
std::optional<MatrixSumParameters> ReadMatrixSumParameters(InputSource& in, expr::Session& session,
                                                           Report& report);
std::optional<MatrixProductParameters> ReadMatrixProductParameters(InputSource& in,
                                                                   expr::Session& session,
                                                                   Report& report);
std::optional<GaussParameters> ReadGaussParameters(InputSource& in, expr::Session& session,
                                                   Report& report);
std::optional<LeastSquaresParameters> ReadLeastSquaresParameters(InputSource& in,
                                                                 expr::Session& session,
                                                                 Report& report);
std::optional<PowerParameters> ReadPowerParameters(InputSource& in, expr::Session& session,
                                                   Report& report);
std::optional<NewtonParameters> ReadNewtonParameters(InputSource& in, expr::Session& session,
                                                     Report& report);
std::optional<ShootingParameters> ReadShootingParameters(InputSource& in, expr::Session& session,
                                                         Report& report);
std::optional<PoissonParameters> ReadPoissonParameters(InputSource& in, expr::Session& session,
                                                       Report& report);

// The parameters of any method, and a reader of any method as the catalogue
// holds it.
using MethodParameters =
    std::variant<BisectionParameters, HornerParameters, NevilleParameters, SimpsonParameters,
                 EulerParameters, MatrixSumParameters, MatrixProductParameters, GaussParameters,
                 LeastSquaresParameters, PowerParameters, NewtonParameters, ShootingParameters,
                 PoissonParameters>;
using ParameterReader = std::optional<MethodParameters> (*)(InputSource& in, expr::Session& session,
                                                            Report& report);

// A method's own reader as a ParameterReader.
template <auto Read>
std::optional<MethodParameters> ReadAsParameters(InputSource& in, expr::Session& session,
                                                 Report& report) {
  auto parameters = Read(in, session, report);
  if (!parameters) return std::nullopt;
  return MethodParameters(std::move(*parameters));
}

}  // namespace sumvelta
