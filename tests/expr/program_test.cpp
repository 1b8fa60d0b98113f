// Compiled programs on their own: a statement too long for its program
// fails, and Run refuses a program that is not well formed.

#include "expr/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sumvelta::expr {
namespace {

TEST(Compile, AStatementLongerThanItsProgramFails) {
  // Each "+x" takes one fused operation, or two on their own; each "+1" a
  // constant. The shortest text of each kind that no longer fits fails,
  // one term shorter runs to its value.
  struct Case {
    std::string term;
    int fits;  // terms after the first that still fit
    bool fused;
  };
  for (const Case& c :
       {Case{"+x", Program::kMaxOps - 2, true}, Case{"+x", (Program::kMaxOps - 2) / 2, false},
        Case{"+1", Program::kMaxConstants - 1, true}}) {
    for (int extra : {0, 1, 50}) {
      std::string text = c.term.substr(1);
      for (int i = 0; i < c.fits + extra; ++i) text += c.term;
      Program program;
      if (!c.fused) program.DisableFusion();
      Compile(text, program);
      long double vars[12] = {1};
      bool ok;
      const long double value = expr::Run(program, vars, ok);
      EXPECT_EQ(ok, extra == 0) << c.term << " x " << c.fits + extra + 1
                                << (c.fused ? "" : " unfused");
      EXPECT_EQ(value, extra == 0 ? c.fits + 1 : 0) << c.term;
      EXPECT_EQ(program.failed(), extra != 0);
    }
  }
}

TEST(Compile, AnAssignmentBeforeTheProgramRunsOutKeepsItsEffect) {
  std::string text = "(y=3)";
  while (text.size() < 2000) text += "+x";
  Program program;
  Compile(text, program);
  long double vars[12] = {};
  bool ok;
  expr::Run(program, vars, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(vars[1], 3.0L);
}

TEST(Run, RefusesAMalformedProgramAndChangesNothing) {
  struct Case {
    const char* what;
    std::vector<Op> ops;
    int constants;  // pushes of 1 emitted first
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"two values left", {{OpCode::kLoad, 0}}, 1},
      {"binary without its left operand", {{OpCode::kAdd}}, 1},
      {"binary on an empty stack", {{OpCode::kMul}}, 0},
      {"negation of nothing", {{OpCode::kNeg}}, 0},
      {"store of nothing", {{OpCode::kStore, 1}}, 0},
      {"store after a failed operand", {{OpCode::kAdd}, {OpCode::kStore, 1}}, 1},
      {"no such constant", {{OpCode::kPush, 1}}, 1},
      {"no such variable", {{OpCode::kLoad, 12}, {OpCode::kAdd}}, 1},
      {"store into no variable", {{OpCode::kStore, 12}}, 1},
      {"no such function", {{OpCode::kCall, 14}}, 1},
      {"an operand fused from outside", {{OpCode::kAdd, 0, Operand::kConstant, 100}}, 1},
      {"no such operation", {{static_cast<OpCode>(11)}}, 1},
  };
  for (const Case& c : cases) {
    Program program;
    for (int i = 0; i < c.constants; ++i) program.EmitPush(1);
    for (const Op& op : c.ops) program.Emit(op);
    // Whatever follows cannot repair it.
    program.Emit({OpCode::kStore, 0});
    long double vars[12] = {};
    bool ok = true;
    EXPECT_EQ(expr::Run(program, vars, ok), 0.0L) << c.what;
    EXPECT_FALSE(ok) << c.what;
    EXPECT_FALSE(program.runnable()) << c.what;
    for (long double v : vars) EXPECT_EQ(v, 0.0L) << c.what;
  }
}

TEST(Run, AWellFormedProgramBuiltByHandRuns) {
  // q1 := 2 * (x + 1), as "q1 = 2*(x+1)" compiles.
  Program program;
  program.EmitPush(2);
  program.Emit({OpCode::kLoad, 0});
  program.EmitPush(1);
  program.Emit({OpCode::kAdd});
  program.Emit({OpCode::kMul});
  program.Emit({OpCode::kStore, 3});
  ASSERT_TRUE(program.runnable());
  long double vars[12] = {0.5L};
  bool ok;
  EXPECT_EQ(expr::Run(program, vars, ok), 3.0L);
  EXPECT_TRUE(ok);
  EXPECT_EQ(vars[3], 3.0L);
}

}  // namespace
}  // namespace sumvelta::expr
