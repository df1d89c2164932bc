#pragma once
// The soft-key bars and their menus, kept as data. Bar ids: 135 home,
// 133 reading, 137 dictionary and look-up, 139 vocabulary, 141 sentences,
// 143 listening, 145 exam.
#include "platform/MenuBarHost.h"

namespace lrx {

// Command of the right soft key, which opens the menu.
constexpr std::uint16_t kCommandMenuKey = 40001;

// The bar of the id; null for an id the program has no bar for.
const MenuBarTemplate* FindMenuBarTemplate(int id);

// The bar id of a learning mode (0..7).
int MenuBarIdOfMode(int mode);

}  // namespace lrx
