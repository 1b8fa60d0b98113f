#pragma once
// The numerical methods. Each takes the input-file name, the report and the
// completion flag (true when it closed the report itself).

#include <string>
#include <string_view>

#include "methodio/method_run.h"
#include "methodio/report.h"

namespace sumvelta {

void Bisection(const std::string& input_name, Report& report, expr::Session& session, bool& done);
void Horner(const std::string& input_name, Report& report, expr::Session& session, bool& done);
void NevilleInterpolation(const std::string& input_name, Report& report, expr::Session& session,
                          bool& done);
void CompositeSimpson(const std::string& input_name, Report& report, expr::Session& session,
                      bool& done);
void EulerMethod(const std::string& input_name, Report& report, expr::Session& session, bool& done);
void PolynomialLeastSquares(const std::string& input_name, Report& report, expr::Session& session,
                            bool& done);
void PowerMethod(const std::string& input_name, Report& report, expr::Session& session, bool& done);
void NewtonSystems(const std::string& input_name, Report& report, expr::Session& session,
                   bool& done);
void MatrixAddition(const std::string& input_name, Report& report, expr::Session& session,
                    bool& done);
void MatrixSubtraction(const std::string& input_name, Report& report, expr::Session& session,
                       bool& done);
void MatrixMultiplication(const std::string& input_name, Report& report, expr::Session& session,
                          bool& done);
void GaussianElimination(const std::string& input_name, Report& report, expr::Session& session,
                         bool& done);
void LinearShooting(const std::string& input_name, Report& report, expr::Session& session,
                    bool& done);
void PoissonFiniteDifference(const std::string& input_name, Report& report, expr::Session& session,
                             bool& done);

struct MethodInfo {
  std::string_view batch_name;  // the name the batch command takes
  std::string_view title;       // the report's title
  MethodProcedure procedure;    // null while the method is not built yet
};

// Every method, in menu order.
const MethodInfo* AllMethods(std::size_t& count);
// The method with this batch name, or null.
const MethodInfo* FindMethod(std::string_view batch_name);

}  // namespace sumvelta
