#pragma once
// The main window and its message queue: the window shows the back buffer,
// input, timers and posted messages reach the program as the window's
// messages, and the message loop runs until the program quits.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Messages.h"
#include "platform/Surface.h"

namespace lrx {

// Handles every message of the main window; the result is the message's result.
using MessageHandler = std::function<std::intptr_t(const Message&)>;

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // --- main window -------------------------------------------------------
  // Creates the main window with a client area of the given size (the view
  // area; see SetScreenSize); messages go to the handler from then on.
  virtual bool CreateMainWindow(std::u16string_view title, int width, int height, MessageHandler handler) = 0;
  // Shows the main window (a minimised one is restored), brings it to the
  // front and gives it the keyboard focus.
  virtual void ShowMainWindow() = 0;
  // Shows the main window as ShowMainWindow does and returns once its first
  // frame is on the screen, where the window manager placed it: a box opened
  // next stands over the window. Input waits meanwhile.
  virtual void ShowMainWindowNow() { ShowMainWindow(); }
  // False while the main window is hidden or minimised.
  virtual bool MainWindowVisible() { return true; }
  virtual void DestroyMainWindow() = 0;
  // The back buffer whose pixels the window shows; null for none.
  virtual void AttachBackBuffer(const Surface* buffer) = 0;
  // Asks for the window to be shown again from the back buffer.
  virtual void Invalidate() = 0;
  // Posts a message to the main window; safe from any thread.
  virtual void PostMessage(const Message& m) = 0;
  // Posts it once the main window's first frame is on the screen, and with
  // it the window's place (a dialog opened then stands over the window); at
  // once when the frame is there or the back-end has none. UI thread only.
  virtual void PostMessageAfterFirstFrame(const Message& m) { PostMessage(m); }
  // Runs the message loop until Quit; returns the exit code.
  virtual int RunMessageLoop() = 0;
  virtual void Quit(int code) = 0;
  // Gives the keyboard focus to the main window itself.
  virtual void FocusMainWindow() {}
  // The main window's caption, shown as it stands (no character of it is a
  // placeholder or markup).
  virtual void SetMainWindowTitle(std::u16string_view) {}
  virtual std::u16string MainWindowTitle() const { return {}; }

  // --- timers ------------------------------------------------------------
  // WM_TIMER with wParam = id every intervalMs milliseconds until stopped.
  virtual void StartTimer(std::uint32_t id, std::uint32_t intervalMs) = 0;
  virtual void StopTimer(std::uint32_t id) = 0;

  // --- the window's area and the full-screen display --------------------------
  // The main window covers a screen of this size: the view area (the client
  // size the window was created with) at its top, the soft keys in the band
  // below it. The window keeps this size from then on.
  virtual void SetScreenSize(int width, int height) {}
  // Shows the top left width x height of the back buffer (the full-screen
  // display: the whole screen). The window keeps its size; the soft keys,
  // while the menu-bar host shows them, lie over the band at its bottom.
  virtual void SetViewArea(int width, int height) {}
};

}  // namespace lrx
