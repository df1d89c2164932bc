#pragma once
// The full-screen reading display of the programs with the full-screen toggle
// (Profile::fullScreenToggle): the window, which always covers the screen,
// shows the whole back buffer without the soft keys; the release of a soft
// key brings them up over the page until the next key is released or command
// is given, and only then do the soft keys act. The look-up box leaves full
// screen while it is open and comes back to it when it closes.
#include <cstdint>

namespace lrx {

struct AppContext;

// The display setting of the reading and sentence modes: true full screen,
// false the normal display. Nothing on profiles without the toggle.
void SetFullScreen(bool on);
bool InFullScreen();
// Back to the normal display's state without showing anything (a new start).
void ResetFullScreen();
// True while the full screen keeps the soft keys out of sight: a bar shown
// then (a mode's bar made on entering the page) is hidden at once.
bool SoftKeysHidden();

// The look-up box opens over a full-screen page (the display is left, and
// kept to be entered again) and closes (the display comes back).
void LeaveFullScreenForLookup();
void ReturnToFullScreenAfterLookup();

// Key releases and commands while in full screen: a soft key's release shows
// the soft keys; any other release, and any command, hides them again. True
// when the message was the soft key's.
bool FullScreenKeyUp(std::uint32_t vk);
void FullScreenCommandGiven();

}  // namespace lrx
