#pragma once
// Events as views see them: mouse, key, paste, command and broadcast.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/tui/core/geometry.h"

namespace tui {

class TView;

inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
// repeated while a button is held and the mouse rests
inline constexpr std::uint16_t evMouseAuto = 0x0008;
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evMouseWheel = 0x0020;
// a block of pasted text for the focused view (paste.text); never keystrokes
inline constexpr std::uint16_t evPaste = 0x0040;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;
inline constexpr std::uint16_t evMouse =
    evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel;
inline constexpr std::uint16_t evKeyboard = evKeyDown;
inline constexpr std::uint16_t evMessage = 0xFF00;

// Events that go to the view under the mouse.
inline constexpr std::uint16_t positionalEvents = evMouse;

// Events that go along the focus chain (with pre- and post-processing).
inline constexpr std::uint16_t focusedEvents = evKeyboard | evPaste | evCommand;

// Mouse buttons in MouseEventType::buttons.
inline constexpr std::uint8_t mbLeftButton = 0x01;
inline constexpr std::uint8_t mbRightButton = 0x02;
inline constexpr std::uint8_t mbMiddleButton = 0x04;

struct MouseEventType {
  TPoint where;  // screen coordinates; TView::MakeLocal converts
  std::uint8_t buttons = 0;
  std::uint8_t modifiers = 0;  // kbShift, kbCtrlShift, kbAltShift
  bool doubleClick = false;
  int wheel = 0;  // evMouseWheel: -1 up, +1 down
};

struct KeyDownEvent {
  std::uint16_t keyCode = 0;  // BIOS word, see keys.h
  std::uint8_t modifiers = 0;
  char32_t text = 0;  // the character typed, 0 for none

  // The character in the low byte of the code (0 for function keys).
  char charCode() const { return static_cast<char>(keyCode & 0xFF); }
  std::uint8_t scanCode() const { return static_cast<std::uint8_t>(keyCode >> 8); }
};

// Pasted text in code-page bytes, as views hold text: every line end is
// "\n", tabs stay, other control characters are gone and a character the
// code page lacks is "?". A view that takes text inserts it as one edit.
struct PasteEventType {
  std::string text;
  // The same paste as the terminal sent it: UTF-8, line ends and control
  // characters as received (empty for a paste made in code: take text).
  // Views that hold UTF-8 text (the editors) read this one.
  std::string utf8;
  // The bytes the terminal sent beyond what a paste keeps (the end of a
  // very long paste): 0 when utf8 is the whole paste.
  std::size_t droppedBytes = 0;
};

struct MessageEvent {
  std::uint16_t command = 0;
  // Observed, never owned: the view or data the message is about.
  void* infoPtr = nullptr;
  long infoLong = 0;
};

struct TEvent {
  std::uint16_t what = evNothing;
  MouseEventType mouse;
  KeyDownEvent keyDown;
  PasteEventType paste;
  MessageEvent message;

  static TEvent Command(std::uint16_t command, void* info = nullptr) {
    TEvent e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = info;
    return e;
  }
  static TEvent Broadcast(std::uint16_t command, void* info = nullptr) {
    TEvent e = Command(command, info);
    e.what = evBroadcast;
    return e;
  }
  static TEvent Paste(std::string text) {
    TEvent e;
    e.what = evPaste;
    e.paste.text = std::move(text);
    return e;
  }
  static TEvent Key(std::uint16_t key_code, std::uint8_t modifiers = 0) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = key_code;
    e.keyDown.modifiers = modifiers;
    auto ch = static_cast<unsigned char>(key_code & 0xFF);
    if (ch >= 0x20 && ch < 0x7F) e.keyDown.text = ch;
    return e;
  }
};

}  // namespace tui
