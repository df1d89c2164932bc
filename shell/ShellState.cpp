/*
 * Keeps the shell's one ShellState and can put it back to its pre-start-up values.
 */
#include "shell/ShellState.h"

namespace lrx {

void ShellState::Reset() {
  started = false;
  app = nullptr;
  backCanvas.reset();
  backBuffer = Surface();
  lastScrollRequest = 0;
  measureCanvas.reset();
  savedMeasureFont = kNoFont;
  caption[0] = 0;
  savedCaption[0] = 0;
  startPath.clear();
  waitingForWindow = false;
  windowShown = false;
  handedOver.clear();
  handedOverPosted = false;
}

// A function-local static: built on the first call and the same object on every later one.
ShellState& Shell() {
  static ShellState state;
  return state;
}

}  // namespace lrx
