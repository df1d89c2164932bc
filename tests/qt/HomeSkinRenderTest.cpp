// The home screen drawn from the real skin picture, decoded by the Qt
// back-end: every part lands where the home view's table puts it.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/HomeView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

// Saves the frame next to the build for a look (LRX_BINARY_DIR).
void SaveFrame(const Surface& s, const char* name) {
  const char* dir = std::getenv("LRX_BINARY_DIR");
  if (!dir) return;
  QImage img(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height, s.width * 4, QImage::Format_RGB32);
  img.save(QString::fromUtf8((std::string(dir) + "/" + name).c_str()));
}

// Compares every third pixel across and down, so a 30 by 30 part is checked at 10 by 10 = 100
// points; the first mismatch fails it.
bool SamePart(const Surface& frame, Point at, const Surface& skin, Point source, Size size) {
  for (int y = 0; y < size.height; y += 3)
    for (int x = 0; x < size.width; x += 3)
      if (frame.Get(at.x + x, at.y + y) != skin.Get(source.x + x, source.y + y)) return false;
  return true;
}

class HomeSkinRender : public ::testing::TestWithParam<const Profile*> {};

TEST_P(HomeSkinRender, EveryPartLandsWhereTheTableSays) {
  const Profile& profile = *GetParam();
  // Profile and platform are process-wide, so both are put back at the end of the test for the
  // tests that follow.
  SetCurrentProfile(profile);
  QtPlatform qt;
  SetPlatform(&qt);
  auto app = std::make_unique<AppContext>();
  app->drawingArea = Size{profile.backBufferWidth, profile.backBufferHeight};
  app->selectedHomeItem = 5;
  HomeView::Install(app.get());
  // Init with 1 loads the skin; Init with 0 at the end unloads it, which the test checks.
  ASSERT_EQ(app->handlers.Init(app.get(), 1), 0);
  ASSERT_TRUE(app->skin.Loaded());
  const Surface& skin = app->skin.picture->Bitmap();
  const HomeLayout& l = CurrentHomeLayout();
  // Room for every part of the table.
  for (int r = 0; r < 6; ++r) {
    EXPECT_LE(l.tileSource[r].x + l.tile.width, skin.width);
    EXPECT_LE(l.tileSource[r].y + l.tile.height, skin.height);
    EXPECT_LE(l.iconSource[r].x + l.icon.width, skin.width);
    EXPECT_LE(l.labelSource[r].y + l.label.height, skin.height);
  }

  Surface frame(profile.backBufferWidth, profile.backBufferHeight, 0);
  Canvas canvas(frame, &qt.Fonts());
  // Row 5 is painted first with a full redraw; rows 0 and 3 then repaint only what changed, so
  // those checks show that a partial repaint alone moves the selection.
  for (int row : {5, 0, 3}) {
    SCOPED_TRACE(row);
    app->selectedHomeItem = static_cast<std::uint8_t>(row);
    app->redrawMask = row == 5 ? kRedrawAll : kRedrawChanged;
    PaintView(app.get(), &canvas);
    const HomeItem& it = l.items[row];
    EXPECT_TRUE(SamePart(frame, {it.tileX, it.tileY}, skin, l.tileSource[row], l.tile));
    EXPECT_TRUE(SamePart(frame, {it.iconX, it.iconY}, skin, l.iconSource[row], l.icon));
    EXPECT_TRUE(SamePart(frame, l.labelAt, skin, l.labelSource[row], l.label));
    // An unselected icon must match the skin at its own screen position, so it is the background
    // artwork left untouched.
    for (int r = 0; r < 6; ++r) {
      if (r == row) continue;
      const HomeItem& o = l.items[r];
      EXPECT_TRUE(SamePart(frame, {o.iconX, o.iconY}, skin, {o.iconX, o.iconY}, l.icon)) << "quiet icon " << r;
    }
    SaveFrame(frame, (std::string(profile.program) + "_home_" + std::to_string(row) + ".png").c_str());
  }
  // Artwork, not a flat fill.
  std::set<std::uint32_t> colours(frame.pixels.begin(), frame.pixels.end());
  EXPECT_GT(colours.size(), 100u);

  app->handlers.Init(app.get(), 0);
  EXPECT_FALSE(app->skin.Loaded());
  SetPlatform(nullptr);
  SetCurrentProfile(PocketPcProfile());
}

// Each instance is named after its profile's program.
INSTANTIATE_TEST_SUITE_P(Builds, HomeSkinRender, ::testing::Values(&PocketPcProfile(), &SmartphoneProfile()),
                         [](const auto& info) { return std::string(info.param->program); });

}  // namespace
}  // namespace lrx
