#pragma once
// TButton: a two-row push button with a shadow. Pressed by a click, by Alt
// with its hot letter (the letter alone when the focused control does not
// take it), by Space or Enter while focused; the default button also by
// Enter anywhere in its dialog (while no other button has the focus). A
// button whose command is disabled is disabled with it.

#include <string>

#include "platform/tui/core/view.h"

namespace tui {

// Button flags.
inline constexpr std::uint16_t bfNormal = 0x00;
inline constexpr std::uint16_t bfDefault = 0x01;
inline constexpr std::uint16_t bfLeftJust = 0x02;
inline constexpr std::uint16_t bfBroadcast = 0x04;  // press broadcasts the command to the owner

class TButton : public TView {
 public:
  TButton(const TRect& bounds, std::string title, std::uint16_t command, std::uint16_t flags);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t flags, bool enable) override;
  // 1 normal, 2 default, 3 selected, 4 disabled text; 5-7 their shortcut
  // letters; 8 the shadow.
  const TPalette& GetPalette() const override;
  // Records histories, then issues the command (queued, or broadcast).
  virtual void Press();
  // Drawn (and pressed by Enter) as the default button just now.
  bool IsDefaultNow() const { return amDefault_; }

  // --- Streams: the view, then title, command and flags ---
  explicit TButton(TStreamableInit);
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::string title;
  std::uint16_t command;
  std::uint16_t flags;

 private:
  void DrawState(bool down);
  bool amDefault_;
  bool down_ = false;
};

}  // namespace tui
