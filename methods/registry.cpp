#include "methods/methods.h"

#include <iterator>

namespace sumvelta {

namespace {
// clang-format off
constexpr MethodInfo kMethods[] = {
    {"bisection",     "Bisection Method", Bisection},
    {"horner",        "Horner's Method", nullptr},
    {"neville",       "Neville's Iterated Interpolation", nullptr},
    {"simpson",       "Composite Simpson's Rule", nullptr},
    {"euler",         "Euler Method", nullptr},
    {"matrix-add",    "Matrix Addition", nullptr},
    {"matrix-sub",    "Matrix Subtraction", nullptr},
    {"matrix-mul",    "Matrix Multiplication", nullptr},
    {"gauss",         "Gaussian Elimination with Backward Substitution", nullptr},
    {"least-squares", "Polynomial Least Squares Approximation", nullptr},
    {"power",         "Power Method", nullptr},
    {"newton",        "Newton Method for Non-Linear Systems", nullptr},
    {"shooting",      "Linear Shooting Method", LinearShooting},
    {"poisson",       "Poisson Equation Finite-Difference Method", PoissonFiniteDifference},
};
// clang-format on
}  // namespace

const MethodInfo* AllMethods(std::size_t& count) {
  count = std::size(kMethods);
  return kMethods;
}

const MethodInfo* FindMethod(std::string_view batch_name) {
  for (const MethodInfo& m : kMethods) {
    if (m.batch_name == batch_name) return &m;
  }
  return nullptr;
}

}  // namespace sumvelta
