#pragma once
// Shows the picture in the terminal's own cells, so it works in every
// terminal (tmux, screen, the Linux console): lines as Braille dots (2 x 4
// per cell) or as half blocks (1 x 2 per cell, for consoles without Braille
// glyphs), in the picture's colours; texts as characters at their scaled
// places, so they stay readable. The bottom row is the status line.

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/presenter.h"
#include "platform/terminal/terminal.h"

namespace gfx {

enum class TextMode { kBraille, kHalfBlocks };

// Braille, or half blocks on the Linux console (TERM=linux).
TextMode TextModeForTerminal();

// Draws the picture into the cells of the rectangle of cols x rows at the
// top left of cells.
void RenderPictureAsText(const Picture& picture, TextMode mode, int cols, int rows,
                         term::CellBuffer& cells);

// The keys of a terminal key event, as presenters report them; nothing for
// a key the presenters do not use.
std::optional<Key> KeyFromTerminal(const term::KeyEvent& key);

class TextPresenter final : public Presenter {
 public:
  // Draws on terminal, which must outlive the presenter; Close() puts back
  // the cells it found.
  TextPresenter(term::Terminal& terminal, TextMode mode);
  ~TextPresenter() override;

  void Show(const Picture& picture) override;
  void SetStatus(std::string_view text) override;
  std::optional<Key> ReadKey(int timeout_ms) override;
  void Close() override;
  std::string_view name() const override { return "text"; }

 private:
  void Draw();

  term::Terminal& terminal_;
  TextMode mode_;
  term::CellBuffer saved_;
  std::optional<Picture> picture_;
  std::string status_;
  bool closed_ = false;
};

// Draws the status line into the bottom row of cells.
void DrawStatusLine(term::CellBuffer& cells, std::string_view text);

}  // namespace gfx
