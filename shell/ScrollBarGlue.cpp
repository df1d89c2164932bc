// The vertical scroll bar of the Pocket PC views: placing it, keeping its
// range and thumb in step with the page, and reading what the learner asked.
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/Profile.h"
#include "platform/Platform.h"
#include "shell/ProgramShell.h"
#include "shell/ShellState.h"

namespace lrx {

namespace {
ScrollBarControl* Bar() { return HasPlatform() ? Sys().ScrollBar() : nullptr; }
}  // namespace

void ProgramShell::PlaceScrollBar(AppContext*, int top, int height) {
  const Profile& profile = CurrentProfile();
  ScrollBarControl* bar = Bar();
  if (!bar || profile.scrollBarWidth <= 0) return;
  // At the right edge of the drawing area: x 455, 25 wide on 480-wide screens.
  bar->Move(profile.backBufferWidth - profile.scrollBarWidth, top, profile.scrollBarWidth, height);
}

void ProgramShell::UpdateScrollBar(int newMaximum, int newPosition) {
  ScrollBarControl* bar = Bar();
  if (!bar) return;
  ScrollInfo info;
  if (!bar->GetInfo(info)) return;
  bool changed = false;
  if (newMaximum != 0 && newMaximum != info.maximum) {
    info.maximum = newMaximum;
    changed = true;
  }
  if (newPosition != info.position) {
    info.position = newPosition;
    changed = true;
  }
  if (changed) bar->SetInfo(info);
}

void ProgramShell::SetLastScrollRequest(std::uint32_t wParam) { Shell().lastScrollRequest = wParam; }

int ProgramShell::GetScrollRequest() {
  const std::uint32_t request = Shell().lastScrollRequest;
  switch (request & 0xFFFF) {
    case SB_LINEUP: return -2;
    case SB_LINEDOWN: return -3;
    case SB_PAGEUP: return -4;
    case SB_PAGEDOWN: return -5;
    case SB_THUMBPOSITION: return static_cast<int>((request >> 16) & 0xFFFF);
    case SB_TOP: return 0;
    case SB_BOTTOM: return -1;
    default: return -6;  // SB_THUMBTRACK, SB_ENDSCROLL
  }
}

}  // namespace lrx
