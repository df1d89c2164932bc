#pragma once
// The soft-key menu bars of the modes and the look-up box.
namespace lrx {
struct AppContext;
// Shows (1) or hides (0) the current mode's bar, scroll bar and look-up box; 1.
int ShowModeChrome(AppContext* app, int show);
}  // namespace lrx
