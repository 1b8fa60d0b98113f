// Writes a few stored objects, one file each, into the directory named on
// the command line: a start for the stream fuzzer, which would take long to
// find whole dialogs on its own.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/calculator.h"
#include "app/stream_types.h"
#include "platform/terminal/terminal.h"
#include "platform/tui/tui.h"

namespace {

using namespace tui;

// Each control goes in before whatever points at it: the input lines before their labels and
// history, the scroll bar before the list. Insert hands back a reference to the inserted view, and
// the pointers taken from it stay usable while the dialog holds the views.
std::unique_ptr<TDialog> Dialog() {
  auto d = std::make_unique<TDialog>(TRect(0, 0, 60, 20), "Seed");
  auto* name = &d->Insert(std::make_unique<TInputLine>(TRect(3, 2, 30, 3), 79));
  d->Insert(std::make_unique<TLabel>(TRect(2, 1, 8, 2), "~N~ame", name));
  // History list 1 is the one the stream fuzzer adds an entry to before loading anything.
  d->Insert(std::make_unique<THistory>(TRect(30, 2, 33, 3), name, 1));
  auto* number = &d->Insert(std::make_unique<TInputLine>(TRect(3, 5, 10, 6), 5,
                                                         std::make_unique<TRangeValidator>(1, 99)));
  d->Insert(std::make_unique<TLabel>(TRect(2, 4, 10, 5), "N~u~mber", number));
  d->Insert(
      std::make_unique<TCheckBoxes>(TRect(3, 7, 25, 9), std::vector<std::string>{"~A~", "~B~"}));
  d->Insert(std::make_unique<TRadioButtons>(TRect(3, 10, 25, 12),
                                            std::vector<std::string>{"~C~", "~D~"}));
  auto* bar = &d->Insert(std::make_unique<TScrollBar>(TRect(50, 2, 51, 8)));
  auto* list = &d->Insert(std::make_unique<TListBox>(TRect(35, 2, 50, 8), 1, bar));
  // Eight items against the six rows from 2 to 8, so the list has something to scroll.
  list->NewList({"one", "two", "three", "four", "five", "six", "seven", "eight"});
  d->Insert(std::make_unique<TStaticText>(TRect(30, 10, 58, 12), "Text"));
  d->Insert(std::make_unique<TButton>(TRect(30, 16, 40, 18), "O~K~", cmOK, bfDefault));
  d->SelectNext(true);
  return d;
}

std::unique_ptr<TWindow> Window() {
  auto w = std::make_unique<TWindow>(TRect(2, 2, 40, 14), "Area", 2);
  TScrollBar* v = w->StandardScrollBar(true);
  TScrollBar* h = w->StandardScrollBar(false);
  TRect inner = w->GetExtent();
  // The extent is in the window's own coordinates, (0, 0, 38, 12) here; one cell off each side
  // leaves (1, 1, 37, 11), inside the frame.
  inner.Grow(-1, -1);
  // The limit exceeds the 36 by 10 view in both directions, which gives both bars a range.
  w->Insert(std::make_unique<TScroller>(inner, h, v)).SetLimit(100, 50);
  return w;
}

// The objects are only borrowed, and are stored in list order. The null after them ends the
// fuzzer's loading loop, which stops at the first null or after eight objects.
void Write(const std::string& path, const std::vector<const TStreamable*>& objects) {
  TMemoryStream s;
  for (const TStreamable* object : objects) s.Put(object);
  s.Put(nullptr);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(s.bytes().data()),
            static_cast<std::streamsize>(s.bytes().size()));
  if (!s.ok() || !out) std::fprintf(stderr, "stream_seeds: could not write %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stream_seeds DIRECTORY\n");
    return 2;
  }
  // Must come before the first Put, which needs the types registered.
  sumvelta::RegisterStreamTypes();
  term::HeadlessTerminal terminal;
  TApplication app(terminal);
  app.InitViews();
  const std::string dir = argv[1];
  auto dialog = Dialog();
  auto window = Window();
  sumvelta::TCalculatorDialog calculator;
  TRangeValidator validator(-5, 5);
  // A help viewer as a loaded help window holds it: a place, no file.
  THelpViewer help(TRect(1, 1, 39, 13), nullptr, nullptr, nullptr, 1000);
  Write(dir + "/dialog", {dialog.get()});
  Write(dir + "/window", {window.get()});
  Write(dir + "/views", {&calculator, window.get(), dialog.get()});
  Write(dir + "/desktop", {app.desktop});
  // Not a view, so the fuzzer checks that it stores again unchanged but does not insert it into
  // the desktop.
  Write(dir + "/validator", {&validator});
  Write(dir + "/help", {&help});
  return 0;
}
