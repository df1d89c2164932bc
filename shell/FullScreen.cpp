#include "shell/FullScreen.h"

#include "modes/Profile.h"
#include "platform/MenuBarHost.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "shell/ProgramShell.h"

namespace lrx {

namespace {

bool g_fullScreen = false;    // the display setting asks for full screen
bool g_heldByLookup = false;  // left while the look-up box is open
bool g_softKeysUp = false;    // shown for a moment in full screen

// The window keeps its size: the full screen shows the whole back buffer, and
// the soft keys, when they come up, lie over its bottom.
void Show(bool full, bool softKeys) {
  if (!HasPlatform()) return;
  const Profile& p = CurrentProfile();
  if (full) {
    Sys().SetViewArea(p.backBufferWidth, p.backBufferHeight);
  } else {
    Sys().SetViewArea(p.viewWidth, p.viewHeight);
    softKeys = true;
  }
  if (MenuBarHost* host = Sys().MenuBars()) host->SetBarVisible(softKeys);
}

}  // namespace

void ProgramShell::SetFullScreen(bool on) {
  if (!CurrentProfile().fullScreenToggle) return;
  if (g_heldByLookup) {
    // The box keeps the normal display; the setting is taken when it closes.
    g_fullScreen = on;
    return;
  }
  if (on == g_fullScreen) return;
  g_fullScreen = on;
  g_softKeysUp = false;
  Show(on, false);
}

void ResetFullScreen() {
  g_fullScreen = false;
  g_heldByLookup = false;
  g_softKeysUp = false;
}

bool InFullScreen() { return g_fullScreen && !g_heldByLookup; }

bool SoftKeysHidden() { return InFullScreen() && !g_softKeysUp; }

void LeaveFullScreenForLookup() {
  if (!InFullScreen()) return;
  g_heldByLookup = true;
  g_softKeysUp = false;
  Show(false, true);
}

void ReturnToFullScreenAfterLookup() {
  if (!g_heldByLookup) return;
  g_heldByLookup = false;
  if (g_fullScreen) Show(true, false);
}

bool FullScreenKeyUp(std::uint32_t vk) {
  if (!InFullScreen()) return false;
  if (vk == VK_F1 || vk == VK_F2) {
    if (!g_softKeysUp) {
      g_softKeysUp = true;
      Show(true, true);
    }
    return true;
  }
  FullScreenCommandGiven();
  return false;
}

void FullScreenCommandGiven() {
  if (!InFullScreen() || !g_softKeysUp) return;
  g_softKeysUp = false;
  Show(true, false);
}

}  // namespace lrx
