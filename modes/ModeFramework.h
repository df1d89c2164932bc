#pragma once
// Start-up and shut-down of the learning state, and the dispatch operations
// through which the main window reaches the current mode.
#include <cstdint>

#include "modes/AppContext.h"
#include "platform/Canvas.h"

namespace lrx {

struct WordSpans;

// With a folder: start-up (0 ready, -1 "lrx.cfg" cannot be opened, -2 out of
// memory), then the courseware or package at commandLine (the system's bytes
// of its path; null or empty: none) is opened. With a null folder: shut-down (0).
int StartUpApp(AppContext* app, const char* folder, const char* commandLine, int backBufferWidth, int backBufferHeight);

int SwitchMode(AppContext* app, int mode, int fromLauncher);
int DispatchPlayerEvent(AppContext* app, int type, std::uint32_t data);
int SetPlayback(AppContext* app, int how);  // 0 pause, 1 resume, 2 toggle
int PlaySegment(AppContext* app, AudioSegment* segment, int play);
int DispatchTimer(AppContext* app, std::uint32_t timerId);
int BuildMenuStates(AppContext* app, MenuItemState* pairs);
// Paints the current view into the back buffer behind the canvas.
void PaintView(AppContext* app, Canvas* backBuffer);
int HandleNavKey(AppContext* app, int key);  // 0 up, 1 down, 2 left, 3 right, 4 enter
int HandleTap(AppContext* app, int x, int y, int penDown);
int HandleScrollBar(AppContext* app);
int TapWord(AppContext* app, LineLayout* layout, int x, int y, int fontIndex, WordSpans* spans);
int HitTestTextScroll(AppContext* app, LineLayout* layout, int x, int y);
int MoveWordSelection(AppContext* app, LineLayout* layout, WordSpans* spans, int key);

// Common handler slots: IgnoreViewEvent does nothing and returns 0, one
// overload per slot signature (Init, Key and Command share the first).
int IgnoreViewEvent(AppContext* app, int value);
int IgnoreViewEvent(AppContext* app, std::uint32_t timerId);
int IgnoreViewEvent(AppContext* app, int type, std::uint32_t data);
int IgnoreViewEvent(AppContext* app, MenuItemState* pairs);
int IgnoreViewEvent(AppContext* app, int x, int y, int penDown);
// Paint slot of the transition between two modes: fills the drawing area
// with the white brush.
void ClearDrawingArea(AppContext* app);

// The view of each mode as the framework reaches it, one row per mode
// (kModeHome .. kModeExam), defined with the views in modes/ModeViews.cpp.
struct ModeView {
  // Installs the view's handlers; 1, or 0 when it cannot (the switch then
  // frees what it left with InstallFailed, goes home and shows failedText).
  int (*Install)(AppContext* app) = nullptr;
  void (*InstallFailed)(AppContext* app) = nullptr;
  int failedText = 0;  // interface text shown after a failed install
  // The courseware-changed slot left in place between two modes (the home row's).
  void (*CoursewareChanged)(AppContext* app, int opened) = nullptr;
  // The page moved (the exam decodes the pictures now in view); null: nothing.
  void (*PageMoved)(AppContext* app) = nullptr;
  // How a tapped page line is centred: 2 in the large font, 1 in the small
  // one, 0 not centred; null: no line is.
  int (*CentredLine)(AppContext* app, int pageLine) = nullptr;
  // The mode plays its coursewares' audio (the view sets modeUsesAudio): a
  // courseware of its kind appended to an MP3 file is listed.
  bool playsAudio = false;
};
// Whether the mode of a courseware kind plays its audio (kModeViews).
bool ModePlaysAudio(int mode);
constexpr int kModeCount = kModeExam + 1;
extern const ModeView kModeViews[kModeCount];

// The menu command path of every mode (global commands first, then the
// mode's Command slot); returns 0, 1 or 2.
int HandleCommand(AppContext* app, int command);

}  // namespace lrx
