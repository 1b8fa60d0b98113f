// What the renderer costs per frame on a 200 x 60 screen of text, without
// the terminal's editing capabilities and with an xterm's (which it plans
// line and character moves with): a character typed in a line, a line
// opened (the lines below move down), a page of new text, and a dialog box
// drawn over half the screen. Each runs five times; compare the medians.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "platform/terminal/renderer.h"

namespace {

constexpr int kCols = 200, kRows = 60;

std::string TextLine(int n) {
  std::string line = "  " + std::to_string(n) + "   x = 0." + std::to_string(1000000 / (n + 1));
  while (line.size() < 150) line += "   f(x) = x^3 + 4*x^2 - 10   step " + std::to_string(7 * n);
  return line;
}

term::CellBuffer Screen(int first_line) {
  term::CellBuffer b(kCols, kRows);
  b.Fill(term::Cell{U' ', 0x1E});
  for (int y = 1; y < kRows - 1; ++y) {
    b.Put(0, y, {U'\u2551', 0x1F});
    b.PutText(1, y, TextLine(first_line + y), 0x1E);
    b.Put(kCols - 1, y, {U'\u2592', 0x31});
  }
  return b;
}

using Change = std::function<void(term::CellBuffer&)>;

void BM_Render(benchmark::State& state, Change change, bool editing) {
  term::RenderOptions options;
  if (editing) options.editing = term::EditingCaps::Xterm();
  const term::CellBuffer before = Screen(0);
  term::CellBuffer after = before;
  change(after);
  term::Renderer r(options);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.Render(before, {5, 30, true});
    state.ResumeTiming();
    bytes = r.Render(after, {6, 30, true}).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void Typing(term::CellBuffer& b) {
  for (int x = kCols - 2; x > 5; --x) b.at(x, 30) = b.at(x - 1, 30);
  b.Put(5, 30, {U'X', 0x1E});
}
void Enter(term::CellBuffer& b) {
  for (int y = kRows - 2; y > 31; --y) {
    for (int x = 1; x < kCols - 1; ++x) b.at(x, y) = b.at(x, y - 1);
  }
  for (int x = 5; x < kCols - 1; ++x) b.at(x, 30) = {U' ', 0x1E};
}
void Page(term::CellBuffer& b) {
  b = Screen(kRows - 3);
}
void Dialog(term::CellBuffer& b) {
  for (int y = 10; y < 45; ++y) {
    for (int x = 40; x < 140; ++x) b.Put(x, y, {U' ', 0x70});
  }
  b.PutText(60, 20, "Functions Available: abs arccos arcsin arctan cos cot exp", 0x70);
}

#define SUMVELTA_RENDER_BENCH(name, change)                         \
  BENCHMARK_CAPTURE(BM_Render, name##_Plain, Change(change), false) \
      ->Unit(benchmark::kMicrosecond)                               \
      ->Repetitions(5)                                              \
      ->ReportAggregatesOnly(true);                                 \
  BENCHMARK_CAPTURE(BM_Render, name##_Xterm, Change(change), true)  \
      ->Unit(benchmark::kMicrosecond)                               \
      ->Repetitions(5)                                              \
      ->ReportAggregatesOnly(true)

SUMVELTA_RENDER_BENCH(Typing, Typing);
SUMVELTA_RENDER_BENCH(Enter, Enter);
SUMVELTA_RENDER_BENCH(Page, Page);
SUMVELTA_RENDER_BENCH(Dialog, Dialog);

}  // namespace

BENCHMARK_MAIN();
