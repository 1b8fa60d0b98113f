#pragma once
// The numerical methods. Each takes the input-file name, the report, the
// formula session and the trace it records its steps into (null: none), and
// says how it ended (MethodEnding): finished with an ending of its own, or
// stopped on an error. Each reads its parameters with its reader
// (methods/parameters.h) before it computes. What else the program knows of
// each method is in its row of the catalogue (methods/catalogue.h).

#include <string>

#include "methodio/method_run.h"
#include "methodio/report.h"
#include "methodio/trace.h"

namespace sumvelta {

MethodEnding Bisection(const std::string& input_name, Report& report, expr::Session& session,
                       Trace* trace);
MethodEnding Horner(const std::string& input_name, Report& report, expr::Session& session,
                    Trace* trace);
MethodEnding NevilleInterpolation(const std::string& input_name, Report& report,
                                  expr::Session& session, Trace* trace);
MethodEnding CompositeSimpson(const std::string& input_name, Report& report, expr::Session& session,
                              Trace* trace);
MethodEnding EulerMethod(const std::string& input_name, Report& report, expr::Session& session,
                         Trace* trace);
MethodEnding PolynomialLeastSquares(const std::string& input_name, Report& report,
                                    expr::Session& session, Trace* trace);
MethodEnding PowerMethod(const std::string& input_name, Report& report, expr::Session& session,
                         Trace* trace);
MethodEnding NewtonSystems(const std::string& input_name, Report& report, expr::Session& session,
                           Trace* trace);
MethodEnding MatrixAddition(const std::string& input_name, Report& report, expr::Session& session,
                            Trace* trace);
MethodEnding MatrixSubtraction(const std::string& input_name, Report& report,
                               expr::Session& session, Trace* trace);
MethodEnding MatrixMultiplication(const std::string& input_name, Report& report,
                                  expr::Session& session, Trace* trace);
MethodEnding GaussianElimination(const std::string& input_name, Report& report,
                                 expr::Session& session, Trace* trace);
MethodEnding LinearShooting(const std::string& input_name, Report& report, expr::Session& session,
                            Trace* trace);
MethodEnding PoissonFiniteDifference(const std::string& input_name, Report& report,
                                     expr::Session& session, Trace* trace);

}  // namespace sumvelta
