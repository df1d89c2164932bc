// The chrome of a mode around its page: the mode's soft-key bar at the bottom
// and the vertical scroll bar while the mode wants it. The dictionary mode
// and the look-up overlay show the look-up box with a bar of its own instead.
#include "shell/MenuBars.h"

#include <algorithm>
#include <utility>

#include "modes/AppContext.h"
#include "modes/DictionaryView.h"
#include "modes/ModeFramework.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "platform/MenuBarHost.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "shell/FullScreen.h"
#include "shell/MainWindow.h"
#include "shell/MenuTemplates.h"
#include "shell/ProgramShell.h"
#include "shell/Title.h"

namespace lrx {

namespace {

int g_modeBar = 0;    // id of the mode's bar, 0 for none
int g_lookupBar = 0;  // id of the look-up bar while the look-up box is open

MenuBarHost* Host() { return HasPlatform() ? Sys().MenuBars() : nullptr; }
LookupEditControl* Edit() { return HasPlatform() ? Sys().LookupEdit() : nullptr; }

// Whether the look-up box and its bar are up (they go with the main window).
// Only a question: the box's closing takes its bar off itself, and a box
// that goes with the window leaves nothing to undo.
bool LookupBoxOpen() { return g_lookupBar != 0 && Edit() && Edit()->Exists(); }

// The bar the learner sees: the look-up bar while the box is open.
int ShownBar() { return LookupBoxOpen() ? g_lookupBar : g_modeBar; }

// The pair of a menu item or soft key: the bars carry the program's own ids,
// the pairs the commands as the modes know them.
const MenuItemState* FindPair(const MenuItemState* pairs, int count, std::uint16_t shownId) {
  const int command = CommandOfShownId(CurrentProfile(), shownId);
  if (command == 0) return nullptr;
  for (int i = 0; i < count; ++i) {
    if (pairs[i].command == command) return &pairs[i];
  }
  return nullptr;
}

// Shows the bar on the host; while the full screen keeps the soft keys out
// of sight the new bar is hidden at once, so that the first soft key brings
// it up rather than acting.
bool ShowBarOnHost(MenuBarHost* host, const MenuBarTemplate& bar) {
  if (!host->ShowBar(bar)) return false;
  if (SoftKeysHidden()) host->SetBarVisible(false);
  return true;
}

}  // namespace

bool CreateMenuBar(int barId) {
  MenuBarHost* host = Host();
  const MenuBarTemplate* bar = FindMenuBarTemplate(barId);
  g_modeBar = 0;
  if (host == nullptr) return false;
  if (LookupBoxOpen()) {
    // The look-up box keeps its bar; the mode's bar shows when the box closes.
    g_modeBar = bar ? barId : 0;
    return bar != nullptr;
  }
  // A bar that cannot be made leaves the mode without one; the previous bar
  // goes all the same.
  if (bar == nullptr || !ShowBarOnHost(host, *bar)) {
    host->DestroyBar();
    return false;
  }
  g_modeBar = barId;
  return true;
}

int CurrentMenuBarId() { return g_modeBar; }

void ShowCurrentBar() {
  // The host holds one bar, the one shown last: the look-up bar while the box
  // is open.
  MenuBarHost* host = Host();
  if (host && ShownBar() != 0 && !SoftKeysHidden()) host->SetBarVisible(true);
}

int ProgramShell::ShowModeChrome(AppContext* app, int show) {
  if (app->learningMode == kModeDictionary) {
    ToggleLookupEdit(app, nullptr, show);
    return 1;
  }
  ScrollBarControl* scroll = HasPlatform() ? Sys().ScrollBar() : nullptr;
  if (scroll) scroll->SetVisible(show == 1 && app->wantsScrollBar != 0);
  // Hiding keeps the bar until the next mode's bar replaces it.
  if (show != 1) return 1;
  // Only the reading and sentence pages have the full-screen display.
  if (app->learningMode != kModeReading && app->learningMode != kModeSentences) SetFullScreen(false);
  UpdateTitle(app);
  if (CreateMenuBar(MenuBarIdOfMode(app->learningMode))) {
    // The states are applied before the learner first opens the menu.
    Sys().PostMessage(Message{WM_INITMENUPOPUP, static_cast<std::uintptr_t>(g_modeBar), 0});
  }
  return 1;
}

void ApplyMenuItemStates(MenuBarHost* host, const std::vector<MenuItemTemplate>& menu, const MenuItemState* pairs,
                         int count) {
  if (host == nullptr) return;
  for (const MenuItemTemplate& item : menu) {
    if (item.IsPopup()) {
      ApplyMenuItemStates(host, item.items, pairs, count);
      continue;
    }
    if (item.id == 0) continue;
    if (const MenuItemState* p = FindPair(pairs, count, item.id)) {
      host->SetItemState(item.id, p->state != 1, p->state == 3);
    }
  }
}

void InitMenuPopup(AppContext* app) {
  MenuBarHost* host = Host();
  const MenuBarTemplate* bar = FindMenuBarTemplate(ShownBar());
  if (host == nullptr || bar == nullptr) return;
  // Room for the mode's pairs and the look-up pair that follows them.
  MenuItemState pairs[kMaxMenuStates + 8] = {};
  const int n = std::min(BuildMenuStates(app, pairs), kMaxMenuStates);
  ApplyMenuItemStates(host, bar->menu, pairs, n);
  // A bar of several buttons: the menus of its pop-up buttons.
  for (const MenuItemTemplate& button : bar->buttons) {
    if (button.IsPopup()) ApplyMenuItemStates(host, button.items, pairs, n);
  }
  UpdateSoftKeys(app);
}

void UpdateSoftKeys(AppContext* app) { UpdateMenuBarButtons(app, LookupBoxOpen() ? 1 : 0); }

bool LeftSoftKeyEnabled(AppContext* app) {
  const MenuBarTemplate* bar = FindMenuBarTemplate(ShownBar());
  if (app == nullptr || bar == nullptr) return true;
  std::uint16_t command = bar->left.command;
  if (bar->HasButtons()) command = bar->buttons.front().IsPopup() ? 0 : bar->buttons.front().id;
  if (command == 0) return true;
  MenuItemState pairs[kMaxMenuStates + 8] = {};
  const int n = std::min(BuildMenuStates(app, pairs), kMaxMenuStates);
  const MenuItemState* p = FindPair(pairs, n, command);
  return p == nullptr || p->state != 1;
}

void ProgramShell::UpdateMenuBarButtons(AppContext* app, int which) {
  // Only the bar the learner sees has buttons on the host.
  const int id = which ? g_lookupBar : g_modeBar;
  if (id == 0 || id != ShownBar()) return;
  MenuBarHost* host = Host();
  const MenuBarTemplate* bar = FindMenuBarTemplate(id);
  if (host == nullptr || bar == nullptr) return;
  MenuItemState pairs[kMaxMenuStates + 8] = {};
  const int n = std::min(BuildMenuStates(app, pairs), kMaxMenuStates);
  const auto apply = [&](std::uint16_t command) {
    if (const MenuItemState* p = FindPair(pairs, n, command)) host->SetButtonEnabled(command, p->state != 1);
  };
  for (const SoftKeyTemplate* key : {&bar->left, &bar->right}) apply(key->command);
  for (const MenuItemTemplate& button : bar->buttons) {
    if (!button.IsPopup() && button.id != 0) apply(button.id);
  }
}

// --- the look-up box -------------------------------------------------------------

std::intptr_t LookupEditWndProc(LookupEditControl* edit, const Message& m) {
  if (m.id == WM_KEYDOWN && m.wParam == VK_ESCAPE && CurrentProfile().smartphone) {
    // Back in the box deletes the character before the caret and stays there.
    return edit->DefaultProc(Message{WM_KEYDOWN, VK_BACK, 0});
  }
  int caret = -1;
  const std::size_t length = edit->Text().size();
  if (m.id == WM_KEYDOWN && (m.wParam == VK_LEFT || m.wParam == VK_RIGHT) && length > 0) caret = edit->SelectionStart();
  const std::intptr_t result = edit->DefaultProc(m);
  if (m.id == WM_KEYDOWN) {
    // Left at the start and Right at the end of the text leave the box to the
    // view; every other key reaches both.
    const bool keptLeft = m.wParam == VK_LEFT && caret > 0;
    const bool keptRight = m.wParam == VK_RIGHT && caret >= 0 && static_cast<std::size_t>(caret) < length;
    if (!keptLeft && !keptRight) Sys().PostMessage(Message{WM_FORWARDED_KEY, m.wParam, m.lParam});
  }
  return result;
}

int ToggleLookupEdit(AppContext* app, const char16_t* text, int n) {
  LookupEditControl* edit = Edit();
  MenuBarHost* host = Host();
  ScrollBarControl* scroll = HasPlatform() ? Sys().ScrollBar() : nullptr;
  const DictionaryGeometry& g = CurrentProfile().dictionary;
  if (n == 0) {
    const bool wasOpen = edit && edit->Exists();
    if (wasOpen) RestoreCaptionAfterLookup(app);
    // The mode's bar is back before the box goes: a box that has the focus
    // gives it to the main window as it goes, whose message handling sets the
    // soft keys of the bar shown then, which must be the mode's.
    if (std::exchange(g_lookupBar, 0) != 0 && host) {
      const MenuBarTemplate* bar = FindMenuBarTemplate(g_modeBar);
      if (!bar || !ShowBarOnHost(host, *bar)) host->DestroyBar();
    }
    if (edit) edit->Destroy();
    if (HasPlatform()) Sys().FocusMainWindow();
    if (scroll) scroll->SetVisible(app && app->wantsScrollBar != 0);
    ReturnToFullScreenAfterLookup();
    return 1;
  }
  // The box and its bar need the normal display.
  LeaveFullScreenForLookup();
  if (!edit || !edit->Create(g.lookupBox.x, g.lookupBox.y, g.lookupBox.width, g.lookupBox.height,
                             app ? HeaderFont(app) : kNoFont, g.lookupLimit)) {
    ReturnToFullScreenAfterLookup();
    return 0;
  }
  if (scroll) scroll->SetVisible(false);
  const MenuBarTemplate* bar = FindMenuBarTemplate(g.lookupBar);
  if (host && bar && ShowBarOnHost(host, *bar)) {
    g_lookupBar = g.lookupBar;
  } else {
    g_lookupBar = 0;
  }
  ShowLookupCaption(app);
  edit->SetProc(&LookupEditWndProc);
  edit->Focus();
  if (text && n > 0) edit->SetText(std::u16string_view(text, static_cast<std::size_t>(n)));
  UpdateMenuBarButtons(app, 1);
  return 1;
}

int ProgramShell::OpenLookupEdit(AppContext* app, const char16_t* text, int n) {
  return ToggleLookupEdit(app, text, n);
}

int HandleLookupEditChange(AppContext* app) {
  LookupEditControl* edit = Edit();
  // The box's own text is set while the overlay opens: that is no typing.
  if (!app || !edit || !edit->Exists() || app->lookupOverlayState == 1) return 0;
  std::u16string text = edit->Text();
  if (text.size() > kLookupTextChars) text.resize(kLookupTextChars);
  return LookupTypedText(app, text.c_str(), static_cast<int>(text.size())) == 0 ? 2 : 0;
}

}  // namespace lrx
