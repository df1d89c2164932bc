#pragma once
// The soft-key bars and their menus, kept as data, one set per program
// (Profile::menus). The Pocket PC bars: 135 home, 133 reading, 137
// dictionary and look-up, 139 vocabulary, 141 sentences, 143 listening, 145
// exam; the Pocket PC 2003 program has the same bars as rows of several
// buttons. The Smartphone bars: 131 home, 136 reading, 139 dictionary and
// look-up, 143 vocabulary, 154 listening, 157 exam, 159 sentences, and the
// dialogs' 125 unpacking progress ("取消" alone), 126 courseware list, 127
// dictionary settings, 129 settings and choosers (two plain soft keys), 137
// search and 149 bookmarks. The ids in the
// bars are the program's own (Profile::commandIds translates them).
#include "modes/Profile.h"
#include "platform/MenuBarHost.h"

namespace lrx {

// Command of the right soft key, which opens the menu.
constexpr std::uint16_t kCommandMenuKey = 40001;

// The bar of the id in the current profile's set; null for an id the
// program has no bar for.
const MenuBarTemplate* FindMenuBarTemplate(int id);
// The same in a given set.
const MenuBarTemplate* FindMenuBarTemplate(MenuSet set, int id);
// Every bar of a set.
const std::vector<MenuBarTemplate>& MenuBarTemplates(MenuSet set);

// The bar id of a learning mode (0..7) in the current profile.
int MenuBarIdOfMode(int mode);

}  // namespace lrx
