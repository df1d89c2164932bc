#pragma once
// The soft-key menu bar at the bottom of the main window: a left soft key
// that sends its command at once, and a right soft key that opens a pop-up
// menu; or a row of several buttons, each sending its command or opening a
// menu of its own. Before a menu opens, the host sends WM_INITMENUPOPUP
// (wParam the bar's id) to the main window so that the item states can be
// applied; the chosen item arrives as WM_COMMAND with its id.
#include <cstdint>
#include <string>
#include <vector>

namespace lrx {

// One item of a menu: a command (id not 0), a separator (id 0, no items) or a
// pop-up (id 0 with items).
struct MenuItemTemplate {
  std::uint16_t id = 0;
  std::u16string caption;
  std::vector<MenuItemTemplate> items;

  bool IsSeparator() const { return id == 0 && items.empty(); }
  bool IsPopup() const { return !items.empty(); }
};

struct SoftKeyTemplate {
  std::uint16_t command = 0;
  std::u16string caption;
};

// A bar and the menu of the same id.
struct MenuBarTemplate {
  int id = 0;
  SoftKeyTemplate left;
  SoftKeyTemplate right;  // opens the menu
  std::vector<MenuItemTemplate> menu;
  // A bar of several buttons, left to right, in place of the two soft keys
  // (left, right and menu are then empty): a command item is a button that
  // sends its id, a pop-up item a button that opens its items as a menu.
  std::vector<MenuItemTemplate> buttons;

  bool HasButtons() const { return !buttons.empty(); }
};

class MenuBarHost {
 public:
  virtual ~MenuBarHost() = default;
  // Creates the bar from the template, replacing the bar shown before; false
  // when it cannot be created (then no bar is shown).
  virtual bool ShowBar(const MenuBarTemplate& bar) = 0;
  // Hides (false) or shows again (true) the current bar.
  virtual void SetBarVisible(bool visible) = 0;
  // Removes the current bar.
  virtual void DestroyBar() = 0;
  // Greys or enables, and checks or unchecks, every menu item with the id.
  virtual void SetItemState(std::uint16_t id, bool enabled, bool checked) = 0;
  // Greys or enables the soft key, or the bar's button, with the command id.
  virtual void SetButtonEnabled(std::uint16_t id, bool enabled) = 0;
};

}  // namespace lrx
