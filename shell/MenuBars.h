#pragma once
// The soft-key menu bars of the modes and the look-up box.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modes/ShellOperations.h"

namespace lrx {

struct AppContext;
struct MenuItemState;
struct MenuItemTemplate;
class MenuBarHost;
class LookupEditControl;
struct Message;

// Most state pairs a mode's menu carries.
constexpr int kMaxMenuStates = 40;

// Creates the bar of the id on the platform's menu-bar host, replacing the
// previous one; false when there is no host or the bar cannot be made.
bool CreateMenuBar(int barId);

// The id of the mode bar shown (0 for none).
int CurrentMenuBarId();

// Shows the bar the learner works with again after the main window was
// hidden: the look-up bar while the look-up box is open, else the mode's bar.
void ShowCurrentBar();

// Applies the state pairs to the items of a menu and all its pop-ups: state 1
// greys an item, any other enables it; 3 checks it, any other unchecks it.
// Items not in the pairs keep their state; the first pair of an id wins.
void ApplyMenuItemStates(MenuBarHost* host, const std::vector<MenuItemTemplate>& menu, const MenuItemState* pairs,
                         int count);

// WM_INITMENUPOPUP of the main window: asks the mode for its states and
// applies them to the current bar's menu.
void InitMenuPopup(AppContext* app);

// UpdateMenuBarButtons (modes/ShellOperations.h) for the bar the learner sees. The main window runs it after every
// message it handles, so that the soft keys follow the mode's states as they
// change (a recording ending gives 返回 back), not only when a menu opens.
void UpdateSoftKeys(AppContext* app);

// Whether the left soft key (the first button of a bar of several) of the bar
// the learner works with is enabled by the mode's states now, also while the
// full screen keeps it out of sight. The Back key stands for it.
bool LeftSoftKeyEnabled(AppContext* app);

// n 0 closes the look-up box; any other n opens it with the first n
// characters of text (none when text is null), over the look-up bar. 1, or 0
// when the box cannot be created.
int ToggleLookupEdit(AppContext* app, const char16_t* text, int n);
// The look-up box's window procedure: the box handles the key, and the key
// goes on to the main window as WM_FORWARDED_KEY, except Left and Right that
// only move the caret inside the text. On the Smartphone, Back (Escape)
// deletes the character before the caret and goes no further.
std::intptr_t LookupEditWndProc(LookupEditControl* edit, const Message& m);
// The box's text changed (EN_CHANGE): the view looks up what it holds (at
// most kLookupTextChars characters). 2 when the page changed, else 0.
int HandleLookupEditChange(AppContext* app);
constexpr std::size_t kLookupTextChars = 98;

}  // namespace lrx
