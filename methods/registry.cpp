/*
 * Holds one constant table that ties each batch name and title to the function that runs the
 * method, and lends out pointers into it.
 */
#include "methods/methods.h"

#include <iterator>

namespace sumvelta {

namespace {
// clang-format off
constexpr MethodInfo kMethods[] = {
    {"bisection",     "Bisection Method", Bisection},
    {"horner",        "Horner's Method", Horner},
    {"neville",       "Neville's Iterated Interpolation Method", NevilleInterpolation},
    {"simpson",       "Composite Simpson's Rule", CompositeSimpson},
    {"euler",         "Euler's Method", EulerMethod},
    {"matrix-add",    "Matrix Addition", MatrixAddition},
    {"matrix-sub",    "Matrix Subtraction", MatrixSubtraction},
    {"matrix-mul",    "Matrix Multiplication", MatrixMultiplication},
    {"gauss",         "Gaussian Elimination with Backward Substitution", GaussianElimination},
    {"least-squares", "Polynomial Least Squares Approximation", PolynomialLeastSquares},
    {"power",         "Eigenvalue Power Method", PowerMethod},
    {"newton",        "Newton's Method for Nonlinear Systems", NewtonSystems},
    {"shooting",      "Linear Shooting Method", LinearShooting},
    {"poisson",       "Poisson Equation Finite-Difference Method", PoissonFiniteDifference},
};
// clang-format on
}  // namespace

// The pointer leads to the first element of a static array, so it stays valid for the whole run
// and must not be freed; count tells the caller where to stop.
const MethodInfo* AllMethods(std::size_t& count) {
  count = std::size(kMethods);
  return kMethods;
}

// A linear scan for an exact, case-sensitive match: "power" finds the PowerMethod entry, "Power"
// gives null, so test the result before using it.
const MethodInfo* FindMethod(std::string_view batch_name) {
  for (const MethodInfo& m : kMethods) {
    if (m.batch_name == batch_name) return &m;
  }
  return nullptr;
}

}  // namespace sumvelta
