// The editor's text model on large files. Two comparisons matter:
//   - opening a 20 MB file and producing its first screen (80x23 cells
//     through the visible-lines reader) against reading the same file into
//     memory and nothing else: the target is within 3x;
//   - a keystroke (insert one character at the cursor, produce the 23 lines
//     around it, the cursor's line and column for the indicator and the line
//     count for the scroll bar) in the middle of a 20 MB text against the
//     same in a 1 KB text: the target is within 2x.
// The same two through the views: opening a 20 MB file in an edit window
// and drawing it, and a keystroke through TEditor::HandleEvent with the
// window drawn after it (scroll bars, indicator and all), in a 20 MB text
// against a 1 KB one.
// Find over a 20 MB text for a word that is not in it, with letter case
// ignored against case-sensitive: the target is within 2x.
// Each runs five times; compare the medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"
#include "platform/tui/core/application.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/keys.h"
#include "platform/tui/editor/edit_window.h"
#include "platform/tui/editor/file_editor_model.h"
#include "platform/tui/editor/search.h"
#include "platform/tui/editor/text_buffer.h"

namespace {

// Lines like those of a method's report, about bytes in all.
std::string ReportText(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 64);
  for (long i = 0; text.size() < bytes; ++i) {
    text += "  " + std::to_string(i % 1000) + "\t" + std::to_string(1.0 / (1 + i % 977)) +
            "  x^3+4*x^2-10  step " + std::to_string(i) + "\n";
  }
  text.resize(bytes);
  return text;
}

// A file of the report text that lives as long as the program.
class ScratchFile {
 public:
  explicit ScratchFile(std::size_t bytes) {
    char name[] = "/tmp/sumvelta-editor-bench-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    const std::string text = ReportText(bytes);
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    ::close(fd);
    path_ = name;
  }
  ~ScratchFile() { ::unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& LargeFile() {
  static const ScratchFile file(std::size_t{20} << 20);
  return file.path();
}

void BM_ReadFileIntoMemory(benchmark::State& state) {
  const std::string& path = LargeFile();
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    ::fstat(fd, &st);
    const auto size = static_cast<std::size_t>(st.st_size);
    auto data = std::make_unique_for_overwrite<char[]>(size);
    for (std::size_t used = 0; used < size;) {
      const ssize_t n = ::read(fd, data.get() + used, size - used);
      if (n <= 0) break;
      used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(data.get());
  }
}
BENCHMARK(BM_ReadFileIntoMemory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_OpenFileAndShowFirstScreen(benchmark::State& state) {
  const std::string& path = LargeFile();
  for (auto _ : state) {
    tui::FileEditorModel file;
    if (!file.Load(path).ok()) {
      state.SkipWithError("the file did not load");
      break;
    }
    const auto rows = file.editor().ReadScreen(0, 0, 80, 23);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_OpenFileAndShowFirstScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Keystroke(benchmark::State& state, std::size_t bytes) {
  tui::EditorModel model(ReportText(bytes));
  model.SetCursor(model.LineStart(model.LineCount() / 2) + 3);
  // The first edit there brings the buffer's gaps to the cursor, once.
  model.Type("x");
  std::vector<tui::ScreenCell> row;
  int typed = 0;
  for (auto _ : state) {
    // Enter now and then keeps the typed lines as short as real ones.
    if (++typed % 40 == 0) {
      model.NewLine();
    } else {
      model.Type("x");
    }
    const std::size_t line = model.CursorLine();
    const int column = model.CursorColumn();
    const std::size_t lines = model.LineCount();
    const std::size_t top = line > 11 ? line - 11 : 0;
    for (int r = 0; r < 23; ++r) {
      model.ReadLine(top + static_cast<std::size_t>(r), 0, 80, row);
      benchmark::DoNotOptimize(row.data());
    }
    benchmark::DoNotOptimize(line);
    benchmark::DoNotOptimize(column);
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK_CAPTURE(BM_Keystroke, 1KB, std::size_t{1} << 10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Keystroke, 20MB, std::size_t{20} << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A program on a headless terminal, for the views' palettes and drawing.
struct Desktop {
  term::HeadlessTerminal terminal{{80, 25}};
  tui::TApplication app{terminal};
  Desktop() { app.InitViews(); }
  tui::TEditWindow* Open(const std::string& path) {
    return static_cast<tui::TEditWindow*>(app.InsertWindow(
        std::make_unique<tui::TEditWindow>(tui::TProgram::desktop->GetExtent(), path)));
  }
};

void BM_OpenEditWindowAndDrawIt(benchmark::State& state) {
  const std::string& path = LargeFile();
  Desktop d;
  for (auto _ : state) {
    tui::TEditWindow* w = d.Open(path);
    if (w == nullptr) {
      state.SkipWithError("the file did not load");
      break;
    }
    w->DrawInto(d.terminal.screen());
    state.PauseTiming();
    tui::TProgram::desktop->Destroy(w);
    d.app.RunUntilIdle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenEditWindowAndDrawIt)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_KeystrokeInEditWindow(benchmark::State& state, std::size_t bytes) {
  Desktop d;
  tui::TEditWindow* w = d.Open("");
  tui::TFileEditor& editor = *w->editor;
  editor.SetText(ReportText(bytes));
  editor.model().SetCursor(editor.model().LineStart(editor.model().LineCount() / 2) + 3);
  editor.model().Type("x");
  editor.Refresh();
  int typed = 0;
  for (auto _ : state) {
    tui::TEvent key =
        ++typed % 40 == 0 ? tui::TEvent::Key(tui::kbEnter) : tui::TEvent::Key(tui::KeyCodeFor('x'));
    editor.HandleEvent(key);
    w->DrawInto(d.terminal.screen());
    benchmark::DoNotOptimize(d.terminal.screen().at(1, 1));
  }
}
BENCHMARK_CAPTURE(BM_KeystrokeInEditWindow, 1KB, std::size_t{1} << 10)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_KeystrokeInEditWindow, 20MB, std::size_t{20} << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FindText(benchmark::State& state, const char* word, std::uint16_t options) {
  // The gap in the middle, where the cursor of an edited text leaves it.
  tui::TextBuffer text(ReportText(std::size_t{20} << 20));
  text.Insert(text.size() / 2, "x");
  for (auto _ : state) {
    const auto match = tui::FindText(text, word, 0, options);
    benchmark::DoNotOptimize(match);
  }
}
#define SUMVELTA_FIND_BENCH(name, word, options)      \
  BENCHMARK_CAPTURE(BM_FindText, name, word, options) \
      ->Unit(benchmark::kMillisecond)                 \
      ->Repetitions(5)                                \
      ->ReportAggregatesOnly(true)
// A word whose letters the text is full of, and a short formula.
SUMVELTA_FIND_BENCH(tolerance_CaseSensitive, "tolerance", std::uint16_t{tui::kCaseSensitive});
SUMVELTA_FIND_BENCH(tolerance_IgnoringCase, "tolerance", std::uint16_t{0});
SUMVELTA_FIND_BENCH(x4_CaseSensitive, "x^4", std::uint16_t{tui::kCaseSensitive});
SUMVELTA_FIND_BENCH(x4_IgnoringCase, "x^4", std::uint16_t{0});

}  // namespace

BENCHMARK_MAIN();
