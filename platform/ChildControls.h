#pragma once
// The child controls of the main window: the vertical scroll bar and the
// look-up box. What the learner does with them reaches the main window as
// its messages.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FontEngine.h"
#include "platform/Messages.h"

namespace lrx {

// Scroll codes in the low word of WM_VSCROLL's wParam; SB_THUMBPOSITION and
// SB_THUMBTRACK carry the thumb position in the high word.
enum : std::uint32_t {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

struct ScrollInfo {
  int minimum = 0;
  int maximum = 0;
  int position = 0;
};

// The vertical scroll bar, a child control of the main window. Created hidden
// with the main window; what the learner does with it arrives as WM_VSCROLL.
class ScrollBarControl {
 public:
  virtual ~ScrollBarControl() = default;
  virtual void SetVisible(bool visible) = 0;
  // Position and size in client coordinates of the main window.
  virtual void Move(int x, int y, int width, int height) = 0;
  // False when the control cannot be read.
  virtual bool GetInfo(ScrollInfo& info) = 0;
  virtual void SetInfo(const ScrollInfo& info) = 0;
};

class LookupEditControl;

// The window procedure of the look-up box: every WM_KEYDOWN typed into the
// box reaches it first; it runs the box's own handling through
// LookupEditControl::DefaultProc and answers the message's result.
using LookupEditProc = std::intptr_t (*)(LookupEditControl* edit, const Message& m);

// The one-line edit box of the word look-up, a child of the main window over
// its page. Changes of its text, the program's own as well as the learner's,
// are sent to the main window at once as WM_COMMAND with EN_CHANGE (0x300)
// in the high word of wParam.
class LookupEditControl {
 public:
  virtual ~LookupEditControl() = default;
  // Creates the box in client coordinates with the font and a text limit
  // (0: none), replacing a box that exists; false when it cannot be made.
  virtual bool Create(int x, int y, int width, int height, FontHandle font, int limit) = 0;
  virtual void Destroy() = 0;
  virtual bool Exists() const = 0;
  // The window procedure that sees the box's keys (null: the box's own only).
  virtual void SetProc(LookupEditProc proc) = 0;
  // The box's own handling of a key message (moves the caret, edits the text).
  virtual std::intptr_t DefaultProc(const Message& m) = 0;
  virtual void SetText(std::u16string_view text) = 0;
  virtual std::u16string Text() const = 0;
  // Start of the selection, which is the caret when nothing is selected.
  virtual int SelectionStart() const = 0;
  virtual void Focus() = 0;
};

// The main window's child controls.
class ChildControls {
 public:
  virtual ~ChildControls() = default;
  // The main window's vertical scroll bar; null before the window exists.
  virtual ScrollBarControl* ScrollBar() { return nullptr; }
  // The main window's look-up box; null before the window exists.
  virtual LookupEditControl* LookupEdit() { return nullptr; }
};

}  // namespace lrx
