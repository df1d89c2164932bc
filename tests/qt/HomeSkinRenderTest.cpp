// The home screen drawn from the real skin picture, decoded by the Qt
// back-end: every part lands where the home view's table puts it.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "modes/AppContext.h"
#include "modes/HomeView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Glue.h"

namespace lrx {
namespace {

// Saves the frame next to the build for a look (LRX_BINARY_DIR).
void SaveFrame(const Surface& s, const char* name) {
  const char* dir = std::getenv("LRX_BINARY_DIR");
  if (!dir) return;
  QImage img(reinterpret_cast<const uchar*>(s.pixels.data()), s.width, s.height, s.width * 4,
             QImage::Format_RGB32);
  img.save(QString::fromUtf8((std::string(dir) + "/" + name).c_str()));
}

bool SamePart(const Surface& frame, Point at, const Surface& skin, Point source, Size size) {
  for (int y = 0; y < size.height; y += 3)
    for (int x = 0; x < size.width; x += 3)
      if (frame.Get(at.x + x, at.y + y) != skin.Get(source.x + x, source.y + y)) return false;
  return true;
}

TEST(HomeSkinRender, EveryPartLandsWhereTheTableSays) {
  SetCurrentProfile(PocketPcProfile());
  QtPlatform qt;
  SetPlatform(&qt);
  auto app = std::make_unique<AppContext>();
  app->drawingArea = Size{480, 536};
  app->selectedHomeItem = 5;
  HomeView::Install(app.get());
  ASSERT_EQ(app->handlers.Init(app.get(), 1), 0);
  ASSERT_TRUE(app->skin.Loaded());
  ASSERT_GE(app->skin.width, 480 + 145);
  ASSERT_GE(app->skin.height, 536 + 2 * 196);
  const Surface& skin = *app->skin.pixels;
  const HomeLayout& l = PocketPcHomeLayout();

  Surface frame(480, 536, 0);
  Canvas canvas(frame, &qt.Fonts());
  for (int row : {5, 0, 3}) {
    SCOPED_TRACE(row);
    app->selectedHomeItem = static_cast<std::uint8_t>(row);
    app->redrawMask = row == 5 ? kRedrawAll : kRedrawChanged;
    PaintView(app.get(), &canvas);
    const HomeItem& it = l.items[row];
    EXPECT_TRUE(SamePart(frame, {it.tileX, it.tileY}, skin, l.tileSource[row], l.tile));
    EXPECT_TRUE(SamePart(frame, {it.iconX, it.iconY}, skin, l.iconSource[row], l.icon));
    EXPECT_TRUE(SamePart(frame, l.labelAt, skin, l.labelSource[row], l.label));
    for (int r = 0; r < 6; ++r) {
      if (r == row) continue;
      const HomeItem& o = l.items[r];
      EXPECT_TRUE(SamePart(frame, {o.iconX, o.iconY}, skin, {o.iconX, o.iconY}, l.icon)) << "quiet icon " << r;
    }
    SaveFrame(frame, ("home_screen_" + std::to_string(row) + ".png").c_str());
  }
  // Artwork, not a flat fill.
  std::set<std::uint32_t> colours(frame.pixels.begin(), frame.pixels.end());
  EXPECT_GT(colours.size(), 100u);

  app->handlers.Init(app.get(), 0);
  EXPECT_FALSE(app->skin.Loaded());
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace lrx
