#pragma once
// Modal dialogs built from templates kept as data. A dialog host creates the
// dialog's window and its controls from a `DialogTemplate`, hands every
// message to the dialog procedure (the same message model as the main
// window), and runs the dialog modally until the procedure ends it.
//
// Messages a dialog procedure receives:
//   WM_SETFONT       before WM_INITDIALOG (the procedure has no object yet)
//   WM_INITDIALOG    lParam = the parameter given to Run; a non-zero answer
//                    lets the host focus the first control that takes input
//   WM_COMMAND       wParam = MakeCommandParam(control id, notification code),
//                    lParam = the control id; IDOK (Enter, the default button)
//                    and IDCANCEL (Escape, closing the window) with code 0
//   WM_NOTIFY        from list views; lParam points at a NotifyHeader
//   WM_TIMER         wParam = the id of a timer the dialog started (SetTimer)
//   WM_DESTROY       once, when the dialog's window goes away
// Changes made by the program itself (SetText, SelectItem, ...) send no
// notification; only the learner's input does.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MenuBarHost.h"
#include "platform/Messages.h"
#include "platform/Types.h"

namespace lrx {

enum : std::uint32_t {
  WM_SIZE = 0x0005,
  WM_SETFONT = 0x0030,
  WM_HOTKEY = 0x0312,
  WM_NOTIFY = 0x004E,
  WM_INITDIALOG = 0x0110,
};

// Notification codes.
enum : int {
  BN_CLICKED = 0,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  CBN_SELCHANGE = 1,
  EN_CHANGE = 0x0300,
  NM_CLICK = -2,
  NM_DBLCLK = -3,
  LVN_ITEMCHANGED = -101,
};

// The Back key of a keypad, in the high word of WM_HOTKEY's lParam once the
// dialog has taken it over (DialogWindow::OverrideBackKey). Escape is Back.
constexpr std::uint32_t VK_TBACK = VK_ESCAPE;

// lParam of WM_NOTIFY.
struct NotifyHeader {
  int idFrom = 0;
  int code = 0;
};

constexpr std::uintptr_t MakeCommandParam(int id, int code) {
  return (static_cast<std::uint32_t>(code & 0xFFFF) << 16) | static_cast<std::uint32_t>(id & 0xFFFF);
}
constexpr int CommandId(std::uintptr_t w) { return static_cast<int>(w & 0xFFFF); }
constexpr int CommandCode(std::uintptr_t w) { return static_cast<int>((w >> 16) & 0xFFFF); }

enum class ControlKind : std::uint8_t {
  kListView,  // one column of items with small icons
  kListBox,
  kComboBox,  // drop-down list
  kButton,
  kCheckBox,  // toggles itself, then sends BN_CLICKED
  kStatic,
  kEdit,
  kSpinList,  // a choice stepped through with Left and Right (a combo box's items)
  kProgress,  // a bar that shows how far a piece of work is (SetProgress)
};

// A progress bar runs from 0 to this value.
constexpr int kProgressScale = 1000;

constexpr int kStaticControlId = -1;

// Where a static text stands in its box.
enum class TextAlign : std::uint8_t { kLeft, kCentre, kRight };

// One control of a template. Positions are in dialog units: a quarter of
// the dialog font's average character width across, an eighth of its height
// down.
struct DialogControl {
  int id = kStaticControlId;
  ControlKind kind = ControlKind::kStatic;
  int x = 0, y = 0, width = 0, height = 0;
  std::u16string text;
  bool visible = true;
  bool defaultButton = false;          // Enter presses it (IDOK)
  int textLimit = 0;                   // edits: at most this many characters (0: no limit)
  TextAlign align = TextAlign::kLeft;  // static texts
  std::vector<int> imageIcons;         // list views: icon resource ("ICON") of each image index
};

// A static text standing at the right or in the middle of its box.
inline DialogControl Aligned(DialogControl c, TextAlign align) {
  c.align = align;
  return c;
}

// A control of the usual form; button 1 (IDOK) is the default button.
inline DialogControl MakeControl(int id, ControlKind kind, int x, int y, int width, int height,
                                 std::u16string text = {}, bool visible = true) {
  DialogControl c;
  c.id = id;
  c.kind = kind;
  c.x = x;
  c.y = y;
  c.width = width;
  c.height = height;
  c.text = std::move(text);
  c.visible = visible;
  c.defaultButton = (id == 1 && kind == ControlKind::kButton);
  return c;
}

struct DialogTemplate {
  int id = 0;
  std::u16string caption;
  int width = 0, height = 0;  // dialog units
  std::vector<DialogControl> controls;

  const DialogControl* Find(int controlId) const {
    for (const DialogControl& c : controls)
      if (c.id == controlId) return &c;
    return nullptr;
  }
};

// The running dialog as its procedure sees it. Controls are reached by id;
// operations on an id that names no control do nothing and answer 0, -1 or
// an empty text.
class DialogWindow {
 public:
  virtual ~DialogWindow() = default;

  // Ends the modal run with the result; the window is destroyed once the
  // procedure returns to the host. Ending during WM_INITDIALOG means the
  // dialog is never shown.
  virtual void End(int result) = 0;
  virtual bool Ended() const = 0;
  virtual void SetCaption(std::u16string_view caption) = 0;
  virtual std::u16string Caption() const = 0;

  virtual bool HasControl(int id) const = 0;
  virtual void SetText(int id, std::u16string_view text) = 0;
  virtual std::u16string GetText(int id) const = 0;
  virtual void Show(int id, bool visible) = 0;
  virtual bool IsVisible(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void SetFocus(int id) = 0;
  virtual int FocusedControl() const = 0;  // 0 when none
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool IsChecked(int id) const = 0;

  // Items of list views, list boxes and combo boxes.
  virtual int ItemCount(int id) const = 0;
  // Inserts at index (-1 or past the end: appends); the index used, or -1.
  // image is the image index of a list view item (-1 none).
  virtual int InsertItem(int id, int index, std::u16string_view text, std::intptr_t data = 0, int image = -1) = 0;
  // Removes the item; afterwards no item of that control is selected.
  virtual bool DeleteItem(int id, int index) = 0;
  virtual void ClearItems(int id) = 0;
  virtual std::u16string ItemText(int id, int index) const = 0;
  virtual std::intptr_t ItemData(int id, int index) const = 0;
  virtual void SetItemData(int id, int index, std::intptr_t data) = 0;
  // Marks the characters [start, start + length) of a list item's text as
  // the part that must stay in view: a row too narrow for the whole text
  // shows the mark with the words around it (TextAroundMark,
  // platform/TextAroundMark.h) rather than the text's start.
  virtual void MarkItemText(int id, int index, int start, int length) = 0;
  // Makes the item the focused and selected one; -1 or an index out of
  // range selects nothing.
  virtual void SelectItem(int id, int index) = 0;
  virtual int SelectedItem(int id) const = 0;  // -1 when none

  // Progress bars: how far the work is, 0 to kProgressScale (clamped).
  virtual void SetProgress(int id, int value) = 0;
  virtual int Progress(int id) const = 0;  // -1 when the id names no progress bar

  // Sends the dialog procedure WM_TIMER (wParam id) every intervalMs
  // milliseconds, 0: as soon as the dialog has nothing else to do (its
  // input and painting come first), until the timer is killed or the dialog
  // ends; a second call for an id restarts it. False when the host cannot.
  virtual bool SetTimer(std::uint32_t id, std::uint32_t intervalMs) = 0;
  virtual void KillTimer(std::uint32_t id) = 0;

  // --- full-screen dialogs with soft keys (the keypad programs) ------------
  // The dialog covers the screen area of the main window, soft keys
  // included; WM_SIZE (lParam: width and height as MakePointParam) follows.
  // False when the host cannot.
  virtual bool SetFullScreen() { return false; }
  // A soft-key bar of the dialog's own at its bottom: the left key and the
  // items of the right key's menu arrive as WM_COMMAND (id, code 0). False
  // when the host cannot.
  virtual bool ShowSoftKeys(const MenuBarTemplate&) { return false; }
  // From now on Back arrives as WM_HOTKEY (high word of lParam VK_TBACK)
  // instead of IDCANCEL.
  virtual void OverrideBackKey() {}
  // Whether the focus is in an edit box, and that box deleting the character
  // before its caret.
  virtual bool FocusIsEdit() const { return false; }
  virtual void BackspaceInFocusedEdit() {}
  // The inside of the dialog above its soft keys, in pixels, and a control
  // moved there.
  virtual Size ClientSize() const { return Size{}; }
  virtual void MoveControl(int, const Rect&) {}

  // The dialog procedure's own slot (the object bound to the window).
  void* userData = nullptr;
};

using DialogProc = std::intptr_t (*)(DialogWindow* window, const Message& message);

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Runs the dialog modally over the window in front (owner when given);
  // returns the value given to End, or -1 when the dialog cannot be created.
  virtual int Run(const DialogTemplate& dialog, DialogProc procedure, std::intptr_t initParam, DialogWindow* owner) = 0;
};

}  // namespace lrx
