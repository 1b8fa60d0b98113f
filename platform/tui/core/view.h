#pragma once
// TView: the base of everything on the screen. A view has bounds in its
// owner's coordinates, state and option flags, a help context and a palette.
// It draws itself in Draw() with the Write* functions (in its own
// coordinates, clipped to what is visible) and reacts to events in
// HandleEvent().

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/terminal/terminal.h"
#include "platform/tui/core/command_set.h"
#include "platform/tui/core/commands.h"
#include "platform/tui/core/draw_buffer.h"
#include "platform/tui/core/event.h"
#include "platform/tui/core/geometry.h"
#include "platform/tui/core/palette.h"
#include "platform/tui/core/streamable.h"

namespace tui {

class TGroup;

// A moment on the steady clock; kNoWakeUp for never.
using TWakeTime = std::chrono::steady_clock::time_point;
inline constexpr TWakeTime kNoWakeUp = TWakeTime::max();

// State flags (TView::state()).
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfCursorIns = 0x0004;  // block cursor (overwrite mode)
inline constexpr std::uint16_t sfShadow = 0x0008;
inline constexpr std::uint16_t sfActive = 0x0010;    // inside the active window
inline constexpr std::uint16_t sfSelected = 0x0020;  // the current view of its owner
inline constexpr std::uint16_t sfFocused = 0x0040;   // on the focus chain
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;
inline constexpr std::uint16_t sfDefault = 0x0400;
inline constexpr std::uint16_t sfExposed = 0x0800;

// Option flags (TView::options).
inline constexpr std::uint16_t ofSelectable = 0x0001;
inline constexpr std::uint16_t ofTopSelect = 0x0002;  // selecting brings the view to the front
// the click that selects the view is also handled by it
inline constexpr std::uint16_t ofFirstClick = 0x0004;
inline constexpr std::uint16_t ofFramed = 0x0008;
// sees focused events before the focused view
inline constexpr std::uint16_t ofPreProcess = 0x0010;
inline constexpr std::uint16_t ofPostProcess = 0x0020;  // sees focused events the focused view left
inline constexpr std::uint16_t ofBuffered = 0x0040;
inline constexpr std::uint16_t ofTileable = 0x0080;
inline constexpr std::uint16_t ofCenterX = 0x0100;  // centred horizontally when inserted
inline constexpr std::uint16_t ofCenterY = 0x0200;
inline constexpr std::uint16_t ofCentered = 0x0300;
// asked Valid(cmReleasedFocus) before it loses the focus
inline constexpr std::uint16_t ofValidate = 0x0400;

// Grow modes (TView::growMode): which edges follow the owner's bottom-right
// corner when the owner changes size.
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowAll = 0x0F;
inline constexpr std::uint8_t gfGrowRel = 0x10;  // edges move in proportion instead

// Drag modes (TView::dragMode and DragView).
inline constexpr std::uint8_t dmDragMove = 0x01;
inline constexpr std::uint8_t dmDragGrow = 0x02;
inline constexpr std::uint8_t dmLimitLoX = 0x10;  // the left edge stays inside the limits
inline constexpr std::uint8_t dmLimitLoY = 0x20;
inline constexpr std::uint8_t dmLimitHiX = 0x40;
inline constexpr std::uint8_t dmLimitHiY = 0x80;
inline constexpr std::uint8_t dmLimitAll = 0xF0;

// A dialog's data record: one value per view that carries data, in insertion
// order (input lines: the text; check boxes: the bit mask; radio buttons and
// lists: the index).
using TFieldValue = std::variant<std::int64_t, std::string>;
using TDataRecord = std::vector<TFieldValue>;

class TView : public TStreamable {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // --- Geometry (owner coordinates) ---
  TRect GetBounds() const { return {origin_, origin_ + size_}; }
  TRect GetExtent() const { return {{0, 0}, size_}; }
  TPoint origin() const { return origin_; }
  TPoint size() const { return size_; }
  // Sets the bounds without asking anything (no limits, no subview layout).
  void SetBounds(const TRect& bounds);
  // Moves and resizes; groups lay out their subviews by their grow modes.
  virtual void ChangeBounds(const TRect& bounds);
  // The new bounds of this view when its owner's size changed by delta: the
  // grow mode applied, the size kept within SizeLimits, a view that lay
  // inside its owner moved back inside as far as it fits, and a centred view
  // (ofCenterX/Y) that is still where centring put it centred again. The
  // view remembers where it wanted to be, so that a later resize undoes
  // what a small owner forced on it (until something else moves it).
  virtual void CalcBounds(TRect& bounds, TPoint delta);
  // Smallest and largest size the view accepts (default: 0x0 to the owner's size).
  virtual void SizeLimits(TPoint& min, TPoint& max);
  // ChangeBounds with the size kept within SizeLimits.
  void Locate(TRect bounds);
  void MoveTo(int x, int y);
  void GrowTo(int x, int y);
  TPoint MakeGlobal(TPoint local) const;
  TPoint MakeLocal(TPoint global) const;
  // True when the screen point lies inside this view's bounds.
  bool MouseInView(TPoint global) const;

  // --- Drawing ---
  // Draws the whole view in its own coordinates. Groups draw their subviews
  // after this, back to front.
  virtual void Draw();
  // Asks for the view to be drawn again; the program redraws before it next
  // shows the screen.
  void DrawView();
  // The palette mapping this view's colour numbers to its owner's; empty to
  // pass them through.
  virtual const TPalette& GetPalette() const;
  // Maps a colour number of this view through the palettes of its owner chain
  // to an attribute byte; an unmapped number gives kErrorAttr.
  std::uint8_t MapColor(std::uint8_t color) const;
  TAttrPair GetColor(std::uint8_t normal, std::uint8_t highlight) const;
  // These write only while the view is being drawn (from Draw), clipped to
  // what of the view is visible. Colours are palette numbers of this view;
  // characters are code-page bytes.
  void WriteChar(int x, int y, std::uint8_t ch, std::uint8_t color, int count);
  void WriteStr(int x, int y, std::string_view str, std::uint8_t color);
  // The first w cells of the buffer on each of h rows from (x, y).
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
  void WriteBuf(int x, int y, int w, const TDrawBuffer& buffer) { WriteLine(x, y, w, 1, buffer); }
  // Paints this view (and its subviews) into a cell buffer at its screen
  // position, clipped to its owners (a TPainter for one view). The program
  // paints the whole screen; tests can paint one view.
  void DrawInto(term::CellBuffer& buffer);

  // --- Cursor (shown when the view is focused and has sfCursorVis) ---
  void SetCursor(int x, int y);
  TPoint cursor() const { return cursor_; }
  void ShowCursor() { SetState(sfCursorVis, true); }
  void HideCursor() { SetState(sfCursorVis, false); }
  void NormalCursor() { SetState(sfCursorIns, false); }
  void BlockCursor() { SetState(sfCursorIns, true); }

  // --- State ---
  std::uint16_t state() const { return state_; }
  bool GetState(std::uint16_t mask) const { return (state_ & mask) == mask; }
  virtual void SetState(std::uint16_t flags, bool enable);
  void Show();
  void Hide();
  // Makes the view its owner's current view (when it is selectable).
  void Select();
  // Selects the view and its owners up to the modal view; false when the
  // view that has the focus refuses to give it up.
  bool Focus();
  // True when the view and all its owners are visible.
  bool Exposed() const;

  // --- Events ---
  virtual void HandleEvent(TEvent& event);
  // The next event for this view: from the owner chain, finally the program.
  virtual void GetEvent(TEvent& event);
  // Queues an event for the next GetEvent.
  virtual void PutEvent(const TEvent& event);
  // Marks the event as handled (what = evNothing, infoPtr = this).
  void ClearEvent(TEvent& event);
  // Reads events until one in mask or a mouse release arrives; false for the
  // release (or, with a made-up release, when the program is stopping, the
  // modal run ends or the view left the tree).
  bool MouseEvent(TEvent& event, std::uint16_t mask);
  // True while some view follows a held button with MouseEvent: until the
  // release, a press elsewhere belongs to that view, not to the status line.
  static bool FollowingMouse();
  // Runs the view modally; TView itself returns cmCancel at once.
  virtual std::uint16_t Execute();
  // Ends the innermost modal view around this one with the command.
  virtual void EndModal(std::uint16_t command);
  // May the view be closed or left with this command? cmValid asks whether
  // it was built correctly.
  virtual bool Valid(std::uint16_t command);
  virtual std::uint16_t GetHelpCtx() const;
  // The next moment this view needs the program awake without input (the
  // clock's next second, say): the program then runs Idle and redraws.
  // kNoWakeUp, the default, when input is all it waits for. A group answers
  // for its subviews too.
  virtual TWakeTime WakeUpTime() const;
  // Moves or resizes the view with the mouse (event is the mouse-down) or
  // with the keyboard (any other event): arrows move, Shift+arrows resize,
  // Enter keeps, Esc restores. The view stays inside limits as mode says.
  void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint min_size, TPoint max_size);

  // --- Data record ---
  // Appends this view's values to the record.
  virtual void GetData(TDataRecord& record) const;
  // Takes this view's values from record[next...] and advances next; a missing
  // or mistyped value leaves the view unchanged.
  virtual void SetData(const TDataRecord& record, std::size_t& next);

  // --- Commands ---
  static bool CommandEnabled(std::uint16_t command);
  static void EnableCommand(std::uint16_t command);
  static void DisableCommand(std::uint16_t command);
  static void EnableCommands(const TCommandSet& commands);
  static void DisableCommands(const TCommandSet& commands);
  static TCommandSet GetCommands();
  static void SetCommands(const TCommandSet& commands);
  // True once the command set has changed since the last broadcast of
  // cmCommandSetChanged (the program broadcasts it when idle).
  static bool CommandSetChanged();
  static void ClearCommandSetChanged();

  // --- Place in the tree ---
  TGroup* owner() const { return owner_; }
  // The innermost modal view that holds this one.
  TView* TopView();
  // Neighbours in the owner's z-order: Next is behind, Prev in front.
  TView* NextView() const;
  TView* PrevView() const;
  // Brings the view to the front of its owner.
  void MakeFirst();
  // Moves the view directly in front of target (nullptr: to the back).
  void PutInFrontOf(TView* target);
  // True when the view is not in the running program's tree: it gets no
  // more events, and any loop of it waiting for input ends.
  bool Detached() const;
  // True when a loop of this view that waits for input must end now: the
  // program is stopping, the innermost modal run was ended, or the view
  // left the tree.
  bool StopWaiting() const;
  // A number no other view of this process has had; a pointer to a freed
  // view can be told from a new view at the same address by it.
  std::uint64_t serial() const { return serial_; }

  // --- Streams ---
  // An empty view for Load to fill.
  explicit TView(TStreamableInit);
  // Bounds, cursor, the lasting state flags (not focus, selection,
  // activity, dragging or modality), options, event mask, grow and drag
  // modes and help context.
  void Store(TStream& s) const override;
  void Load(TStream& s) override;

  std::uint16_t options = 0;
  std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;
  std::uint8_t growMode = 0;
  std::uint8_t dragMode = dmLimitLoY;
  std::uint16_t helpCtx = hcNoContext;

  // Attribute of the cells under a shadow, and the shadow's size.
  static std::uint8_t shadowAttr;
  static TPoint shadowSize;

 private:
  friend class TGroup;
  friend class TProgram;
  friend class TPainter;

  std::uint64_t serial_;
  TGroup* owner_ = nullptr;
  TPoint origin_;
  TPoint size_;
  TPoint cursor_;
  std::uint16_t state_ = sfVisible;

  // What CalcBounds works from: the bounds the view had before the owner
  // began to change size, that owner size, and the bounds it last gave the
  // view. Valid while the view still has those bounds.
  struct Layout {
    TRect wanted;
    TPoint ownerSize;
    TRect given;
    bool valid = false;
  };
  Layout layout_;
};

// Paints views into a cell buffer for one frame and remembers which view
// wrote each cell last, so that the cursor is shown only where its view can
// be seen.
class TPainter {
 public:
  explicit TPainter(term::CellBuffer& buffer);
  // Paints the view with its subviews and shadow at its screen position,
  // clipped to its owners. Views inside it for which leave_out is true are
  // not painted, nor what they hold.
  void Paint(TView& view, const std::function<bool(const TView*)>& leave_out = nullptr);
  // Hands over, row by row, the view that wrote each cell last (nullptr
  // where none did or a shadow fell); the painter is done then.
  std::vector<const TView*> TakeWriters() { return std::move(writers_); }

 private:
  void PaintTree(TView& view, const TRect& clip,
                 const std::function<bool(const TView*)>& leave_out);

  term::CellBuffer& buffer_;
  std::vector<const TView*> writers_;
};

// Sends an event straight to receiver's HandleEvent. Returns the view that
// handled it (cleared it), or nullptr when none did or receiver is null.
TView* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* info = nullptr);

// Asks for the whole screen to be drawn again before it is next shown.
void RequestRepaint();

}  // namespace tui
