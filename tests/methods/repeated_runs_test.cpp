#include <gtest/gtest.h>

#include <string>

#include "tests/methods/method_runner.h"

namespace sumvelta::testing {
namespace {

// A method keeps nothing from one run to the next: a run repeated after a
// different one, in the same process and the same formula session (as the
// desktop runs them), writes the same report.
TEST(RepeatedRuns, WriteTheSameReport) {
  const struct {
    const char* method;
    const char* first;
    const char* other;
  } cases[] = {
      {"least-squares", "5\n0.25 1.284\n0.5 1.6487\n0.75 2.117\n1.0 2.7183\n1.25 3.4903\n2\n",
       "3\n-1 4\n0 1\n2 9\n1\n"},
      {"power", "3\n-4 14 0\n-5 13 0\n-1 0 2\n1 1 1\n0.0001\n100\n", "2\n0 1\n0 0\n0 1\n"},
      {"newton", "2\nq1^2+q2^2-4\nq1*q2-1\n2*q1;2*q2\nq2;q1\n2 0.3\n0.00001\n100\n",
       "3\nq1-7\nq2+q3\nq3^2-9\n1;0;0\n0;1;1\n0;0;2*q3\n-1 -2 -3\n"},
  };
  for (const auto& c : cases) {
    expr::Session session;
    const MethodRun first = RunMethodOnText(c.method, c.first, session);
    RunMethodOnText(c.method, c.other, session);
    const MethodRun again = RunMethodOnText(c.method, c.first, session);
    EXPECT_TRUE(first.outcome.completed) << c.method << "\n" << first.report;
    EXPECT_EQ(first.report, again.report) << c.method;
  }
}

}  // namespace
}  // namespace sumvelta::testing
