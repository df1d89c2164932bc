#pragma once
// The main window's message handling: window messages become calls on the
// current mode, and a handler's request for a repaint redraws the back
// buffer and shows it.
#include <cstdint>

#include "modes/ShellOperations.h"
#include "platform/Messages.h"

namespace lrx {

// Messages of the program's own (WM_EXIT_APP and WM_AUDIO_NOTIFY are in
// platform/Messages.h, the back-end sends them).
enum : std::uint32_t {
  // Switches to the learning mode in the low byte of wParam. Only messages
  // posted inside the program reach it: no other process can send it.
  WM_SWITCH_MODE = WM_USER + 1,
  WM_FORWARDED_KEY = WM_USER + 2,  // a key the look-up box passes on
  // The window's first frame is shown: the paths that waited for it (the
  // start's own, OpenPathOnceStarted, and those handed over) may open.
  WM_OPEN_START_PATH = WM_USER + 3,
  // Opens the next path that waited: the start's own, then those handed over
  // while a box was up or before the first frame.
  WM_OPEN_HANDED_OVER = WM_USER + 4,
};

// Command ids the main window issues or treats itself.
enum : int {
  kCommandPauseAudio = 11,
  kCommandBack = 32776,
  kCommandLookUpWord = 32789,
  kCommandExit = 40000,
  kCommandScroll = 88888,
};

// EN_CHANGE in the high word of WM_COMMAND's wParam: the look-up box's text changed.
constexpr std::uint32_t kEditChangeNotification = 0x300;

// Every message of the main window. WM_DESTROY runs the exit; all others go
// to HandleMainWindowMessage. The result is the message's result.
std::intptr_t MainWndProc(const Message& m);

// 0 not handled, 1 handled, 2 handled and redrawn. While the shell has not
// started (or after its clean-up) every message is left unhandled.
int HandleMainWindowMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// Draws one frame of the current view into the back buffer (nothing before
// the back buffer exists).
void RenderToBackBuffer();

// A box or dialog is about to come up over the window. The window shows the
// screen as it stands now, whole: the soft keys and the scroll bar follow a
// mode as soon as it is entered, its picture only once the message is done,
// and a box raised in between (the question of a courseware being opened)
// would stand over the picture of the screen left. During the start the
// window comes up first, placed where the window manager puts it, so that
// the box stands over it. Nothing before the start has made its first view
// (a start that fails on its settings file shows its box alone).
void ShowScreenUnderBox();

}  // namespace lrx
