// The chrome of a mode around its page. The vertical scroll bar is shown only
// while the mode wants it; the soft-key bars and the look-up box are not part
// of this program yet, so their commands are reached through keys and taps.
#include "shell/MenuBars.h"

#include "modes/AppContext.h"
#include "platform/Platform.h"

namespace lrx {

int ShowModeChrome(AppContext* app, int show) {
  ScrollBarControl* bar = HasPlatform() ? Sys().ScrollBar() : nullptr;
  if (bar) bar->SetVisible(show == 1 && app->wantsScrollBar != 0);
  return 1;
}

}  // namespace lrx
