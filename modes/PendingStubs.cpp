// Stand-ins for operations of the mode framework that are not in the program
// yet. Each one is safe: start-up succeeds with nothing installed, and the
// dispatch operations hand the event to the installed handler slot, if any.
// A module that provides the operation removes its stand-in from this file.
#include "modes/ModeFramework.h"

namespace lrx {

int StartUpApp(AppContext*, const char*, const char16_t*, int, int) { return 0; }

int HandleNavKey(AppContext* app, int key) {
  return app && app->handlers.Key ? app->handlers.Key(app, key) : 0;
}

int HandleTap(AppContext* app, int x, int y, int penDown) {
  return app && app->handlers.Tap ? app->handlers.Tap(app, x, y, penDown) : 0;
}

int DispatchTimer(AppContext* app, std::uint32_t timerId) {
  return app && app->handlers.Tick ? app->handlers.Tick(app, timerId) : 0;
}

int DispatchPlayerEvent(AppContext* app, int type, std::uint32_t data) {
  return app && app->handlers.AudioEvent ? app->handlers.AudioEvent(app, type, data) : 0;
}

int HandleCommand(AppContext* app, int command) {
  return app && app->handlers.Command ? app->handlers.Command(app, command) : 0;
}

void PaintView(AppContext* app, Canvas*) {
  if (app && app->handlers.Paint) app->handlers.Paint(app);
}

}  // namespace lrx
