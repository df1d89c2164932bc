// The chrome of a mode around its page: the mode's soft-key bar at the bottom
// and the vertical scroll bar while the mode wants it. The dictionary mode
// shows the look-up box with a bar of its own instead.
#include "shell/MenuBars.h"

#include <algorithm>

#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "platform/MenuBarHost.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "shell/MenuTemplates.h"

namespace lrx {

namespace {

int g_modeBar = 0;  // id of the bar shown, 0 for none

MenuBarHost* Host() { return HasPlatform() ? Sys().MenuBars() : nullptr; }

const MenuItemState* FindPair(const MenuItemState* pairs, int count, std::uint16_t id) {
  for (int i = 0; i < count; ++i) {
    if (pairs[i].command == id) return &pairs[i];
  }
  return nullptr;
}

}  // namespace

bool CreateMenuBar(int barId) {
  MenuBarHost* host = Host();
  const MenuBarTemplate* bar = FindMenuBarTemplate(barId);
  g_modeBar = 0;
  if (host == nullptr) return false;
  // A bar that cannot be made leaves the mode without one; the previous bar
  // goes all the same.
  if (bar == nullptr || !host->ShowBar(*bar)) {
    host->DestroyBar();
    return false;
  }
  g_modeBar = barId;
  return true;
}

int CurrentMenuBarId() { return g_modeBar; }

int ShowModeChrome(AppContext* app, int show) {
  if (app->learningMode == kModeDictionary) {
    ToggleLookupEdit(app, nullptr, show);
    return 1;
  }
  ScrollBarControl* scroll = HasPlatform() ? Sys().ScrollBar() : nullptr;
  if (scroll) scroll->SetVisible(show == 1 && app->wantsScrollBar != 0);
  // Hiding keeps the bar until the next mode's bar replaces it.
  if (show != 1) return 1;
  if (CreateMenuBar(MenuBarIdOfMode(app->learningMode))) {
    // The states are applied before the learner first opens the menu.
    Sys().PostMessage(Message{WM_INITMENUPOPUP, static_cast<std::uintptr_t>(g_modeBar), 0});
  }
  return 1;
}

void ApplyMenuItemStates(MenuBarHost* host, const std::vector<MenuItemTemplate>& menu,
                         const MenuItemState* pairs, int count) {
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
  const MenuBarTemplate* bar = FindMenuBarTemplate(g_modeBar);
  if (host == nullptr || bar == nullptr) return;
  // Room for the mode's pairs and the look-up pair that follows them.
  MenuItemState pairs[kMaxMenuStates + 8] = {};
  const int n = BuildMenuStates(app, pairs);
  ApplyMenuItemStates(host, bar->menu, pairs, std::min(n, kMaxMenuStates));
  UpdateMenuBarButtons(app, 0);
}

void UpdateMenuBarButtons(AppContext* app, int which) {
  // The look-up bar belongs to the look-up box, which is not part of this
  // program yet.
  if (which != 0) return;
  MenuBarHost* host = Host();
  const MenuBarTemplate* bar = FindMenuBarTemplate(g_modeBar);
  if (host == nullptr || bar == nullptr) return;
  MenuItemState pairs[kMaxMenuStates + 8] = {};
  const int n = std::min(BuildMenuStates(app, pairs), kMaxMenuStates);
  for (const SoftKeyTemplate* key : {&bar->left, &bar->right}) {
    if (const MenuItemState* p = FindPair(pairs, n, key->command)) host->SetButtonEnabled(key->command, p->state != 1);
  }
}

}  // namespace lrx
