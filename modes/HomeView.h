#pragma once
// The home view: the launcher with one item per learning mode, drawn from one
// skin picture.
#include <cstdint>

#include "modes/ViewLayouts.h"
#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct Profile;

// The layout of the current profile.
const HomeLayout& CurrentHomeLayout();

struct HomeView {
  // Installs the home handlers (the mode framework's home row) and the
  // home fields; the caller sets the learning mode.
  static void Install(AppContext* app);

  static int Init(AppContext* app, int enter);
  static void Paint(AppContext* app);
  static int Key(AppContext* app, int key);
  static int Tap(AppContext* app, int x, int y, int penDown);
  // kCommandEnterDictionary ("珑典" of the older keypad home menu) enters the
  // dictionary mode as choosing its item does; every other command is left
  // to the global ones.
  static int Command(AppContext* app, int command);
  static void CoursewareChanged(AppContext* app, int opened);
};

}  // namespace lrx
