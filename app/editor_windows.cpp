#include "app/editor_windows.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/messages.h"
#include "platform/tui/controls/scroll_bar.h"
#include "platform/tui/controls/scroller.h"
#include "platform/tui/core/desktop.h"
#include "platform/tui/core/program.h"

namespace sumvelta {

namespace {

// INTERIM: a read-only view of the file's lines stands in for the file
// editor until the windowing layer has one.
class TFileTextView final : public tui::TScroller {
 public:
  TFileTextView(const tui::TRect& bounds, tui::TScrollBar* h, tui::TScrollBar* v,
                std::vector<std::string> lines)
      : tui::TScroller(bounds, h, v), lines_(std::move(lines)) {
    options |= tui::ofSelectable;
    growMode = tui::gfGrowHiX | tui::gfGrowHiY;
    std::size_t widest = 0;
    for (const std::string& line : lines_) widest = std::max(widest, line.size());
    SetLimit(static_cast<int>(widest), static_cast<int>(lines_.size()));
  }

  void Draw() override {
    const std::uint8_t color = MapColor(1);
    for (int y = 0; y < size().y; ++y) {
      tui::TDrawBuffer b;
      b.MoveChar(0, ' ', color, size().x);
      const std::size_t row = static_cast<std::size_t>(delta.y + y);
      if (row < lines_.size() && static_cast<std::size_t>(delta.x) < lines_[row].size()) {
        b.MoveStr(0, std::string_view(lines_[row]).substr(static_cast<std::size_t>(delta.x)),
                  color);
      }
      WriteLine(0, y, size().x, 1, b);
    }
  }

 private:
  std::vector<std::string> lines_;
};

bool ReadLines(const std::string& name, std::vector<std::string>& lines) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(name, error)) return false;
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    lines.push_back(std::move(line));
  }
  return !in.bad();
}

}  // namespace

tui::TWindow* OpenEditorWindow(std::string_view file_name, bool visible) {
  tui::TProgram* program = tui::TProgram::application;
  if (program == nullptr || tui::TProgram::desktop == nullptr) return nullptr;
  const std::string name(file_name);
  std::error_code error;
  const std::string path = std::filesystem::absolute(name, error).lexically_normal().string();
  std::vector<std::string> lines;
  if (!ReadLines(name, lines)) {
    ShowMessage(2, path, kErrorBox);
    return nullptr;
  }
  const tui::TRect bounds = tui::TProgram::desktop->GetExtent();
  auto window = std::make_unique<tui::TWindow>(bounds, path, tui::wnNoNumber);
  window->options |= tui::ofTileable;
  tui::TScrollBar* h = window->StandardScrollBar(false);
  tui::TScrollBar* v = window->StandardScrollBar(true);
  tui::TRect inside = window->GetExtent();
  inside.Grow(-1, -1);
  window->Insert(std::make_unique<TFileTextView>(inside, h, v, std::move(lines)));
  auto valid = program->ValidView(std::move(window));
  if (!valid) return nullptr;
  if (!visible) valid->Hide();
  return &tui::TProgram::desktop->Insert(std::move(valid));
}

}  // namespace sumvelta
