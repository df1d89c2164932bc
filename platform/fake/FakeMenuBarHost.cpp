/*
 * Keeps the last soft-key bar shown and the item and button states applied to it, so tests can
 * query them; showing or destroying a bar drops all earlier state.
 */
#include "platform/fake/FakeMenuBarHost.h"

namespace lrx {

namespace {
// Searches nested menus depth first; id 0 never matches.
bool Contains(const std::vector<MenuItemTemplate>& menu, std::uint16_t id) {
  for (const MenuItemTemplate& item : menu) {
    if (item.id == id && id != 0) return true;
    if (Contains(item.items, id)) return true;
  }
  return false;
}
}  // namespace

bool FakeMenuBarHost::ShowBar(const MenuBarTemplate& b) {
  // The old bar goes first, so a failed ShowBar leaves no bar at all.
  DestroyBar();
  if (failNextBar) {
    failNextBar = false;
    return false;
  }
  bar = b;
  barId = b.id;
  shown = true;
  visible = true;
  ++barsCreated;
  return true;
}

void FakeMenuBarHost::DestroyBar() {
  shown = false;
  visible = false;
  barId = 0;
  bar = MenuBarTemplate{};
  items.clear();
  buttonEnabled.clear();
}

void FakeMenuBarHost::SetItemState(std::uint16_t id, bool enabled, bool checked) {
  items[id] = ItemState{enabled, checked};
}

FakeMenuBarHost::ItemState FakeMenuBarHost::StateOf(std::uint16_t id) const {
  auto it = items.find(id);
  return it == items.end() ? ItemState{} : it->second;
}

bool FakeMenuBarHost::HasItem(std::uint16_t id) const {
  if (Contains(bar.menu, id)) return true;
  // Only popup buttons' menus are searched; a plain button's own id does not count as an item.
  for (const MenuItemTemplate& button : bar.buttons) {
    if (button.IsPopup() && Contains(button.items, id)) return true;
  }
  return false;
}

bool FakeMenuBarHost::ButtonEnabled(std::uint16_t id) const {
  auto it = buttonEnabled.find(id);
  return it == buttonEnabled.end() || it->second;
}

}  // namespace lrx
