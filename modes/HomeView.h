#pragma once
// The home view: the launcher with one item per learning mode, drawn from one
// skin picture.
#include <cstdint>

#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct Profile;

// One row of the item table: the mode it enters, the origin of its hit box,
// where its large tile is drawn and where its small icon sits.
struct HomeItem {
  std::uint16_t mode;
  std::uint16_t hitX, hitY;
  std::uint16_t tileX, tileY;
  std::uint16_t iconX, iconY;
};

constexpr int kHomeItemCount = 6;

// The geometry of the home view and of its skin picture for one screen.
struct HomeLayout {
  HomeItem items[kHomeItemCount];
  Size hitBox;
  Size background;  // the background part, at (0, 0) of the skin
  Size tile;
  Size icon;
  Point tileSource[kHomeItemCount];  // tile parts in the skin
  Point iconSource[kHomeItemCount];  // highlighted icons in the skin
  Size label;
  Point labelSource[kHomeItemCount];
  Point labelAt;                     // where the label of the selected item goes
  bool nextOnRight;                  // keypad builds: right selects the next item, left the previous
};

const HomeLayout& PocketPcHomeLayout();
const HomeLayout& SmartphoneHomeLayout();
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
  static void CoursewareChanged(AppContext* app, int opened);
};

}  // namespace lrx
