#pragma once
// The numerical methods. Each takes the input-file name, the report and the
// formula session, and says how it ended (MethodEnding): finished with an
// ending of its own, or stopped on an error. Each reads its parameters with
// its reader (methods/parameters.h) before it computes. What else the program
// knows of each method is in its row of the catalogue (methods/catalogue.h).

#include <string>

#include "methodio/method_run.h"
#include "methodio/report.h"

namespace sumvelta {

MethodEnding Bisection(const std::string& input_name, Report& report, expr::Session& session);
MethodEnding Horner(const std::string& input_name, Report& report, expr::Session& session);
MethodEnding NevilleInterpolation(const std::string& input_name, Report& report,
                                  expr::Session& session);
MethodEnding CompositeSimpson(const std::string& input_name, Report& report,
                              expr::Session& session);
MethodEnding EulerMethod(const std::string& input_name, Report& report, expr::Session& session);
MethodEnding PolynomialLeastSquares(const std::string& input_name, Report& report,
                                    expr::Session& session);
MethodEnding PowerMethod(const std::string& input_name, Report& report, expr::Session& session);
MethodEnding NewtonSystems(const std::string& input_name, Report& report, expr::Session& session);
MethodEnding MatrixAddition(const std::string& input_name, Report& report, expr::Session& session);
MethodEnding MatrixSubtraction(const std::string& input_name, Report& report,
                               expr::Session& session);
MethodEnding MatrixMultiplication(const std::string& input_name, Report& report,
                                  expr::Session& session);
MethodEnding GaussianElimination(const std::string& input_name, Report& report,
                                 expr::Session& session);
MethodEnding LinearShooting(const std::string& input_name, Report& report, expr::Session& session);
MethodEnding PoissonFiniteDifference(const std::string& input_name, Report& report,
                                     expr::Session& session);

}  // namespace sumvelta
