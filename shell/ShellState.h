#pragma once
// What the shell owns besides the application context: the started flag,
// the back buffer and its canvas, the last scroll request and the canvas
// used for measuring text. One instance, on the UI thread.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/Canvas.h"
#include "platform/Surface.h"

namespace lrx {

struct AppContext;

struct ShellState {
  // Set once the page fonts are made and cleared by the clean-up; while it is
  // false the main window leaves every message unhandled.
  bool started = false;
  AppContext* app = nullptr;
  // The back buffer every frame is drawn into; empty until start-up made it.
  Surface backBuffer;
  std::optional<Canvas> backCanvas;
  // wParam of the last WM_VSCROLL.
  std::uint32_t lastScrollRequest = 0;
  // Text measurement: a one-pixel canvas and the font it had before
  // BeginTextMeasure selected another.
  Surface measureSurface{1, 1};
  std::optional<Canvas> measureCanvas;
  FontHandle savedMeasureFont = kNoFont;
  // The caption the programs that compose one build (shell/Title.h), and the
  // caption kept while the look-up box shows its own: 20 characters and the
  // terminator each.
  char16_t caption[21] = {};
  char16_t savedCaption[21] = {};
  // The start's path that waits for the message loop (OpenPathOnceStarted).
  std::string startPath;
  // Set from the window's showing until its first frame (WM_OPEN_START_PATH):
  // until then the window manager may not have placed the window, and what is
  // handed over waits, so that its box stands over the window.
  bool waitingForWindow = false;
  // The start has shown the window: at its end, or before a box it raised
  // (ShowScreenUnderBox), so that the box stands over the window.
  bool windowShown = false;
  // Paths later starts handed over while a box or dialog was up or the window
  // was not yet shown, opened in turn after the start's own path once none is
  // (WM_OPEN_HANDED_OVER), and whether that message is on its way.
  std::deque<std::u16string> handedOver;
  bool handedOverPosted = false;

  // Back to the state before start-up (tests use it between cases).
  void Reset();
};

ShellState& Shell();

}  // namespace lrx
