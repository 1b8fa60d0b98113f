#pragma once
// Presenters that send the picture to the terminal as an image, through its
// raw-output channel: the kitty graphics protocol or sixel. The image covers
// the rows above the status line, scaled to them with the aspect kept.

#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/presenter.h"
#include "platform/terminal/terminal.h"

namespace gfx {

// The size of one character cell in pixels, as the terminal reports it.
struct CellPixels {
  int width = 0;
  int height = 0;
};

// Asks the terminal for its cell size (CSI 16 t); nothing when it does not
// answer.
std::optional<CellPixels> AskCellPixels(TerminalChannel& channel);

// The kitty graphics protocol: the picture as a PNG, shown over cols x rows
// cells at the cursor, in chunks of at most 4096 base64 characters. `id`
// names the image so it can be replaced and deleted.
std::string KittyImage(const Framebuffer& pixels, int id, int cols, int rows);
// The placement of an image sent before, over cols x rows cells.
std::string KittyPlacement(int id, int cols, int rows);
std::string KittyDelete(int id);

// The pixels as a sixel image at width x height pixels (nearest neighbour),
// the 16 palette colours as its colour registers 0-15.
std::string SixelImage(const Framebuffer& pixels, int width, int height);

enum class ImageProtocol { kKitty, kSixel };

class ImagePresenter final : public Presenter {
 public:
  // terminal and channel must outlive the presenter. cell: the cell size in
  // pixels, when the terminal told it.
  ImagePresenter(ImageProtocol protocol, term::Terminal& terminal, TerminalChannel& channel,
                 std::optional<CellPixels> cell);
  ~ImagePresenter() override;

  void Show(const Picture& picture) override;
  void SetStatus(std::string_view text) override;
  std::optional<Key> ReadKey(int timeout_ms) override;
  void Close() override;
  std::string_view name() const override {
    return protocol_ == ImageProtocol::kKitty ? "kitty" : "sixel";
  }

 private:
  void Draw(bool new_image);

  ImageProtocol protocol_;
  term::Terminal& terminal_;
  TerminalChannel& channel_;
  std::optional<CellPixels> cell_;
  term::CellBuffer saved_;
  std::optional<Framebuffer> pixels_;
  std::string sixel_;  // the encoded image for the current size
  std::string status_;
  bool sent_ = false;
  bool closed_ = false;
};

}  // namespace gfx
