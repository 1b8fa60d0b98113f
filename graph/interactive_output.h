#pragma once
// A graph shown on the screen until the user enters a line: Return alone
// leaves; a line that begins with P (a printable graph) prints it and
// leaves; a line that begins with S saves it as graph-N.png (the next free
// N) in the save directory and says so. Several graphs of one run are
// pages: PgDn shows the next, PgUp the one before. The presenter's status
// line names these keys and echoes what is typed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graph/graph_output.h"
#include "graph/print_graph.h"
#include "platform/gfx/presenter.h"

namespace sumvelta {

class InteractiveGraphOutput final : public GraphOutput {
 public:
  // Opens the presenter; null with the reason when none can show the graph.
  using PresenterFactory = std::function<std::unique_ptr<gfx::Presenter>(std::string& reason)>;

  InteractiveGraphOutput(PresenterFactory open_presenter, PrintJobSink printer,
                         std::string save_directory = ".");

  bool Open(gfx::Device& device, std::string& reason) override;
  void Finish(gfx::Device& device, bool printable) override;
  void FinishPages(gfx::Device& device, const Pages& pages) override;
  void Close(gfx::Device& device) override;

  // The files saved and whether the graph was printed, since construction.
  const std::vector<std::string>& saved_files() const { return saved_; }
  bool printed() const { return printed_; }

 private:
  // The answer loop; pages null for a single graph.
  void Answer(gfx::Device& device, bool printable, const Pages* pages);

  PresenterFactory open_presenter_;
  PrintJobSink printer_;
  std::string save_directory_;
  std::unique_ptr<gfx::Presenter> presenter_;
  std::vector<std::string> saved_;
  bool printed_ = false;
};

// Saves the pixels as graph-N.png in directory, N the smallest number from
// 1 whose file does not exist yet (an existing file is never overwritten).
// True with the file's name; false with the reason.
bool SaveGraphPng(const gfx::Framebuffer& pixels, const std::string& directory, std::string& name,
                  std::string& error);

}  // namespace sumvelta
