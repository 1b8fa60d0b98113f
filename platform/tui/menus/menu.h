#pragma once
// Menus: a tree of items (TMenu), shown by the menu bar along the top row
// and by menu boxes that drop from it. Items show their command's state: an
// item whose command is disabled is drawn dimmed and cannot be chosen. The
// state is read from the command set each time an item is drawn or used.
// The boxes of an open menu are pop-ups of its modal run: they are painted
// over the whole tree, and a modal view opened while the menu is open is
// painted over them.
//
// Keyboard: F10 (cmMenu) highlights the bar; Alt+letter opens the bar item
// with that hot letter; arrows move, Enter chooses, Esc closes one level, a
// hot letter chooses in the open box; an item's shortcut key works while the
// menu is closed (and while it is open). Mouse: click a bar item to drop its
// box, click an item to choose it, or press and drag through the menus and
// release on the item.

#include <memory>
#include <string>
#include <vector>

#include "platform/tui/core/keys.h"
#include "platform/tui/core/view.h"

namespace tui {

struct TMenu;

struct TMenuItem {
  std::string name;                 // with the ~hot~ letter; empty for a separator line
  std::uint16_t command = 0;        // 0 for a submenu
  std::uint16_t keyCode = kbNoKey;  // shortcut key
  std::uint16_t helpCtx = hcNoContext;
  std::string param;  // the key text shown at the right edge
  std::unique_ptr<TMenu> subMenu;

  TMenuItem() = default;
  TMenuItem(const TMenuItem& other);
  TMenuItem& operator=(const TMenuItem& other);
  TMenuItem(TMenuItem&&) noexcept = default;
  TMenuItem& operator=(TMenuItem&&) noexcept = default;
  ~TMenuItem();

  bool IsSeparator() const { return name.empty(); }
  // A submenu is always enabled; a command item while its command is
  // (always above 255).
  bool Enabled() const;
};

struct TMenu {
  std::vector<TMenuItem> items;
};

// An item that issues a command.
TMenuItem MenuItem(std::string name, std::uint16_t command, std::uint16_t key_code = kbNoKey,
                   std::uint16_t help_ctx = hcNoContext, std::string param = {});
// An item that opens a submenu.
TMenuItem SubMenu(std::string name, std::uint16_t help_ctx, std::vector<TMenuItem> items);
TMenuItem MenuSeparator();

// The item whose shortcut is key_code, searching submenus too; nullptr if none.
const TMenuItem* FindShortcut(const TMenu& menu, std::uint16_t key_code);

class TMenuView : public TView {
 public:
  TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent);

  // Runs the menu until an item is chosen (its command) or the menu is left (0).
  std::uint16_t Execute() override;
  // The help context of the highlighted item of the deepest open menu.
  std::uint16_t GetHelpCtx() const override;
  // 1 normal, 2 disabled, 3 shortcut, 4 selected, 5 selected disabled,
  // 6 selected shortcut.
  const TPalette& GetPalette() const override;

  // Screen-independent layout, in the view's own coordinates.
  virtual TRect GetItemRect(int index) const = 0;
  virtual bool Horizontal() const = 0;
  // The index of the item with this hot letter, -1 if none.
  int FindItem(char hot) const;
  // The item under a screen point, -1 if none (or a separator).
  int ItemAt(TPoint global) const;

  TMenu* menu;
  TMenuView* parentMenu;
  TMenuView* childMenu = nullptr;  // the box open below this one
  int current = -1;                // the highlighted item

 protected:
  // How the next Execute starts: highlight only, drop the current item's
  // box, or follow a mouse press.
  enum class Start { kHighlight, kDrop, kMouse };
  Start start_ = Start::kHighlight;
  TEvent startEvent_;

 private:
  friend class MenuSession;
};

class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, TMenu menu);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TRect GetItemRect(int index) const override;
  bool Horizontal() const override { return true; }

  // Replaces the menu (the bar keeps its own copy).
  void SetMenu(TMenu menu);
  const TMenu& GetMenu() const { return ownMenu_; }

 private:
  void RunMenu();
  TMenu ownMenu_;
};

class TMenuBox : public TMenuView {
 public:
  TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent);

  void Draw() override;
  TRect GetItemRect(int index) const override;
  bool Horizontal() const override { return false; }

  // The size a box needs to show the menu.
  static TPoint SizeFor(const TMenu& menu);
};

}  // namespace tui
