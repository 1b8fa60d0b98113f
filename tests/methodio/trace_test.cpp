// The trace's files (CSV and JSON), the Steps lines of a report and the
// ending message a run records.

#include "methodio/trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/real.h"
#include "methodio/method_run.h"
#include "methodio/report.h"
#include "methodio/trace_files.h"

namespace sumvelta {
namespace {

// Each row gives a value and the exact text expected for it. kNoValue and an infinite value both
// turn into an empty string, so neither can be taken for a number such as 0 in a written trace.
TEST(TraceNumberText, ShortestTextThatReadsBackTheSameValue) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {
      {1.5L, "1.5"},
      {-3, "-3"},
      {0, "0"},
      // A real keeps its own digits, not those of the decimal it was read from.
      {static_cast<long double>(Real(0.1L)), "0.10000000000002274"},
      {kNoValue, ""},
      {HUGE_VALL, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TraceNumberText(c.value), c.text) << c.text;
  // An extended value that no double holds keeps its extended digits.
  const long double third = 1.0L / 3;
  // Equality has to be exact. If the text carried only the digits of a double, then wherever long
  // double is wider, std::stold would return a neighbour of 1/3.
  EXPECT_EQ(std::stold(TraceNumberText(third)), third);
}

// Shared by the CSV and JSON tests, whose expected texts change with it. It holds a comma and
// quotes in the input name, parameters of three types and a first row without lambda.
Trace SmallTrace() {
  Trace trace;
  trace.method = "bisection";
  trace.title = "Bisection Method";
  trace.input = "odd, \"name\".in";
  trace.AddParameter("f", std::string("x^2-2"));
  trace.AddParameter("n", 3LL);
  trace.AddParameter("v", std::vector<long double>{1, 2});
  TraceTable& t = trace.AddTable("iterations", {"n", "p", "lambda"});
  t.AddRow({1, 1.5L, kNoValue});
  t.AddRow({2, 1.25L, 0.5L});
  trace.AddResult("root", 1.25L);
  trace.ending = TraceEnding::kEnded;
  trace.message = "The Method failed to converge after 2 iterations.";
  return trace;
}

TEST(TraceCsv, SectionsWithQuotedFieldsAndEmptyMissingValues) {
  // Quotes inside a quoted field are doubled, the missing lambda leaves a trailing comma so that
  // the row keeps three fields, and the vector v spreads over two fields. The checks section keeps
  // its header although no check was added.
  EXPECT_EQ(TraceCsv(SmallTrace()),
            "run\r\n"
            "method,title,input,ending,message\r\n"
            "bisection,Bisection Method,\"odd, \"\"name\"\".in\",ended,"
            "The Method failed to converge after 2 iterations.\r\n"
            "\r\nparameters\r\nname,value\r\nf,x^2-2\r\nn,3\r\nv,1,2\r\n"
            "\r\niterations\r\nn,p,lambda\r\n1,1.5,\r\n2,1.25,0.5\r\n"
            "\r\nresults\r\nname,value\r\nroot,1.25\r\n"
            "\r\nchecks\r\nname,value\r\n");
  EXPECT_EQ(TableCsv(SmallTrace().tables.front()), "n,p,lambda\r\n1,1.5,\r\n2,1.25,0.5\r\n");
}

TEST(TraceJson, OneObjectWithNullForMissingValues) {
  Trace trace = SmallTrace();
  // The byte 0xff cannot occur in UTF-8, which JSON text needs, so the writer is expected to put
  // U+FFFD in its place, the bytes EF BF BD.
  trace.input = "bad\xff.in";  // not UTF-8
  // parse() throws on malformed text, which fails the test. The object is const, so the lookups
  // below must name keys that exist; operator[] cannot insert them here.
  const nlohmann::json json = nlohmann::json::parse(TraceJson(trace));
  EXPECT_EQ(json["method"], "bisection");
  EXPECT_EQ(json["input"], "bad\xEF\xBF\xBD.in");
  EXPECT_EQ(json["parameters"]["n"], 3);
  EXPECT_EQ(json["parameters"]["v"], nlohmann::json::array({1.0, 2.0}));
  EXPECT_EQ(json["tables"][0]["name"], "iterations");
  EXPECT_TRUE(json["tables"][0]["rows"][0][2].is_null());
  EXPECT_EQ(json["tables"][0]["rows"][1][1], 1.25);
  EXPECT_EQ(json["results"]["root"], 1.25);
  EXPECT_EQ(json["ending"]["kind"], "ended");
}

// A Steps line never splits a standard line: one written in the middle of
// a line waits for its end; without Steps nothing is written.
TEST(ReportSteps, MarkedLinesWaitForTheLineToEnd) {
  for (const bool on : {false, true}) {
    Report report;
    report.set_memory_only(true);
    report.set_steps(on);
    ASSERT_TRUE(report.Create());
    report.WriteLn("title");
    report.WriteStep("first");
    report.Write("row ");
    // Two steps arrive while "row " is still open. Both are held and come out in order after "row
    // goes on" has ended.
    report.WriteStep("second");
    report.WriteStep("third");
    report.Write("goes on");
    report.WriteLn();
    report.Write("unfinished");
    report.WriteStep("last");
    // With Steps on, Close() has to end the unfinished line before it can write the waiting step.
    // With Steps off the text stays without a final newline.
    report.Close();
    EXPECT_EQ(report.text(),
              on ? "title\n| first\nrow goes on\n| second\n| third\nunfinished\n| last\n"
                 : "title\nrow goes on\nunfinished")
        << on;
    if (on) {
      EXPECT_EQ(StepsText(report.text()), "| first\n| second\n| third\n| last\n");
      EXPECT_EQ(StandardText(report.text()), "title\nrow goes on\nunfinished\n");
    }
  }
}

// The first report has only a closing line, which is itself the message. In the second, the step
// line is dropped and the indented line loses its leading spaces.
TEST(EndingMessage, TheParagraphBeforeTheTrailerOrTheClosingLine) {
  const struct {
    const char* report;
    const char* message;
  } cases[] = {
      {"T\n\nrows\n\nThe method completed successfully.\n", "The method completed successfully."},
      {"T\n\nBoth f(a) and f(b) are positive.\n  evaluate to\n| step\n\nOne or more errors were "
       "encountered during processing.\n\nProcedure terminated.\n",
       "Both f(a) and f(b) are positive.\nevaluate to"},
      {"T\n\n The maximum number of iterations has been exceeded.\n\n Procedure terminated.\n",
       "The maximum number of iterations has been exceeded."},
  };
  for (const auto& c : cases) EXPECT_EQ(EndingMessage(c.report), c.message) << c.report;
}

}  // namespace
}  // namespace sumvelta
