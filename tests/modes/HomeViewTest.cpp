// The home view: keys with wrap-around, pen down and up, and what a paint
// takes from which part of the skin.
#include "ModesTestSupport.h"
#include "modes/Glue.h"
#include "modes/HomeView.h"
#include "modes/Profile.h"
#include "platform/Resources.h"

namespace lrx::testing {
namespace {

// A skin whose every part has its own colour.
constexpr ColorRef kBackground = 0x202020;
ColorRef TileColour(int r) { return MakeColorRef(200, 10 * r, 0); }
ColorRef IconColour(int r) { return MakeColorRef(0, 200, 10 * r); }
ColorRef LabelColour(int r) { return MakeColorRef(10 * r, 0, 200); }

LoadedPicture MakeSkin() {
  const HomeLayout& l = PocketPcProfile().home;
  Surface surface(625, 928, 0xFFFFFF);
  Surface* s = &surface;
  auto fill = [&](int x, int y, Size size, ColorRef c) {
    for (int j = 0; j < size.height; ++j)
      for (int i = 0; i < size.width; ++i) s->Set(x + i, y + j, c);
  };
  fill(0, 0, l.background, kBackground);
  for (int r = 0; r < 6; ++r) {
    fill(l.tileSource[r].x, l.tileSource[r].y, l.tile, TileColour(r));
    fill(l.iconSource[r].x, l.iconSource[r].y, l.icon, IconColour(r));
    fill(l.labelSource[r].x, l.labelSource[r].y, l.label, LabelColour(r));
  }
  return PictureOf(surface);
}

class HomeViewTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    WriteAll(ConfigPath(), FreshConfig());
    ASSERT_EQ(Start(), 0);
    fake.TakeBoxes();
    ASSERT_TRUE(app->skin.Loaded()) << "the home view loads its skin";
    FreePicture(&app->skin);
    app->skin = MakeSkin();
    ASSERT_TRUE(app->skin.Loaded());
  }
  const HomeLayout& layout = PocketPcProfile().home;
};

TEST_F(HomeViewTest, ItemTableMatchesTheSkin) {
  const int modes[6] = {1, 2, 4, 5, 6, 3};
  const Point icons[6] = {{480, 276}, {545, 276}, {480, 341}, {545, 341}, {480, 406}, {545, 406}};
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(layout.items[r].mode, modes[r]);
    EXPECT_EQ(layout.iconSource[r].x, icons[r].x);
    EXPECT_EQ(layout.iconSource[r].y, icons[r].y);
  }
  EXPECT_EQ(layout.tileSource[4].x, 196);
  EXPECT_EQ(layout.tileSource[4].y, 732);
  EXPECT_EQ(layout.labelSource[5].y, 230);
}

TEST_F(HomeViewTest, SkinImageHoldsEveryPart) {
  auto png = FindResource("JPG", PocketPcProfile().home.skinImage);
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png[1], 'P');
  auto be32 = [&](int at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
  EXPECT_GE(be32(16), 480 + 145);      // background and labels side by side
  EXPECT_GE(be32(20), 536 + 2 * 196);  // background above two rows of tiles
}

TEST_F(HomeViewTest, KeysMoveTheSelectionAndWrap) {
  struct Case {
    int from, key, result, to;
  };
  const Case cases[] = {
      {5, 1, 2, 0}, {0, 1, 2, 1},  {5, 2, 2, 0}, {2, 2, 2, 3},  // down and left: next
      {0, 0, 2, 5}, {3, 0, 2, 2},  {0, 3, 2, 5}, {4, 3, 2, 3},  // up and right: previous
      {2, 7, 0, 2}, {2, -1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    app->selectedHomeItem = static_cast<std::uint8_t>(c.from);
    EXPECT_EQ(HandleNavKey(app.get(), c.key), c.result);
    EXPECT_EQ(app->selectedHomeItem, c.to);
  }
}

TEST_F(HomeViewTest, SmartphoneKeysGoNextOnDownAndRight) {
  for (const Profile* p : {&SmartphoneProfile(), &SmartphoneSmallProfile()}) {
    SCOPED_TRACE(p->name);
    SetCurrentProfile(*p);
    const std::pair<int, int> cases[] = {{1, 1}, {3, 1}, {0, 5}, {2, 5}};
    for (auto [key, to] : cases) {
      app->selectedHomeItem = 0;
      EXPECT_EQ(HandleNavKey(app.get(), key), 2);
      EXPECT_EQ(app->selectedHomeItem, to) << "key " << key;
    }
    // Enter on the dictionary item, with no dictionary chosen, asks for one.
    app->dictionaryState = 1;
    app->selectedHomeItem = 5;
    EXPECT_EQ(HandleNavKey(app.get(), 4), 2);
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"请先在主界面\"珑典设置\"字典课件!"});
  }
  SetCurrentProfile(PocketPcProfile());
}

TEST_F(HomeViewTest, TapsSelectAndEnter) {
  app->dictionaryState = 1;  // entering the dictionary is refused with a message
  struct Case {
    int selected, x, y, penDown, result, selectedAfter;
    bool entered;
  };
  const Case cases[] = {
      {5, 4, 375, 1, 1, 5, false},    // pen down on the selected row
      {5, 306, 76, 1, 2, 0, false},   // pen down on row 0 selects it
      {5, 405, 175, 1, 2, 0, false},  // last pixel of row 0's hit box
      {5, 406, 175, 1, 0, 5, false},  // just outside
      {5, 470, 10, 0, 0, 5, false},   // pen up on nothing
      {0, 50, 420, 0, 2, 5, true},    // pen up on the dictionary enters it
      {0, 460, 520, 1, 0, 0, false},  // nothing there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " pen " + std::to_string(c.penDown));
    app->selectedHomeItem = static_cast<std::uint8_t>(c.selected);
    EXPECT_EQ(HandleTap(app.get(), c.x, c.y, c.penDown), c.result);
    EXPECT_EQ(app->selectedHomeItem, c.selectedAfter);
    EXPECT_EQ(BoxTexts().size(), c.entered ? 1u : 0u);
  }
}

TEST_F(HomeViewTest, PenDownOnAnItemThenUpOutsideOnlySelects) {
  app->dictionaryState = 1;
  EXPECT_EQ(HandleTap(app.get(), 150, 400, 1), 2);  // the exam row
  EXPECT_EQ(HandleTap(app.get(), 470, 10, 0), 0);
  EXPECT_EQ(app->selectedHomeItem, 4);
  EXPECT_EQ(app->learningMode, kModeHome);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(HomeViewTest, WithoutItemsNothingIsHit) {
  app->homeItemCount = 0;
  EXPECT_EQ(HandleTap(app.get(), 310, 80, 1), 0);
  EXPECT_EQ(HandleTap(app.get(), 310, 80, 0), 0);
  EXPECT_EQ(app->selectedHomeItem, 5);
}

TEST_F(HomeViewTest, EnterStartsTheSelectedMode) {
  app->dictionaryState = 1;
  app->selectedHomeItem = 5;
  EXPECT_EQ(HandleNavKey(app.get(), 4), 2);
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"请先在主界面\"珑典设置\"字典课件!"});
  // A courseware mode with no last courseware shows its list and stays home.
  app->selectedHomeItem = 1;
  EXPECT_EQ(HandleNavKey(app.get(), 4), 2);
  EXPECT_EQ(app->learningMode, kModeHome);
  EXPECT_EQ(app->handlers.Key, &HomeView::Key);
}

// Checks that the selected row's tile, icon and label are drawn, and that
// the quiet rows show the background.
void ExpectSelected(HomeViewTest* t, const HomeLayout& l, int row, const Surface& back) {
  SCOPED_TRACE("selected " + std::to_string(row));
  const HomeItem& s = l.items[row];
  EXPECT_EQ(back.Get(s.tileX, s.tileY), TileColour(row));
  EXPECT_EQ(back.Get(s.tileX + 195, s.tileY + 195), TileColour(row));
  EXPECT_EQ(back.Get(s.iconX, s.iconY), IconColour(row));
  EXPECT_EQ(back.Get(s.iconX + 64, s.iconY + 64), IconColour(row));
  EXPECT_EQ(back.Get(298, 433), LabelColour(row));
  EXPECT_EQ(back.Get(442, 478), LabelColour(row));
  for (int r = 0; r < 6; ++r) {
    if (r == row) continue;
    const HomeItem& o = l.items[r];
    // The corner of a quiet icon that no tile or label covers.
    const int x = o.iconX + 64, y = o.iconY + 64;
    const bool covered = (x >= s.tileX && x < s.tileX + 196 && y >= s.tileY && y < s.tileY + 196) ||
                         (x >= 298 && x < 443 && y >= 433 && y < 479);
    if (!covered) {
      EXPECT_EQ(back.Get(x, y), kBackground) << "icon of row " << r;
    }
  }
  EXPECT_EQ(back.Get(479, 0), kBackground);
  EXPECT_EQ(back.Get(0, 535), kBackground);
}

TEST_F(HomeViewTest, FirstPaintShowsTheDictionarySelectedAndMovesRepaintOnlyTheItems) {
  Paint();
  ExpectSelected(this, layout, 5, *backBuffer);
  EXPECT_EQ(app->redrawMask, 0);

  // A partial paint after a key: only the old and new items change.
  backBuffer->Set(470, 20, 0xABCDEF);
  EXPECT_EQ(HandleNavKey(app.get(), 1), 2);
  app->redrawMask = kRedrawChanged;
  Paint();
  ExpectSelected(this, layout, 0, *backBuffer);
  EXPECT_EQ(Pixel(470, 20), 0xABCDEFu) << "untouched outside the items";
  // Row 5's tile place that row 0's tile does not cover shows the background again.
  EXPECT_EQ(Pixel(60, 339), kBackground);
  EXPECT_EQ(Pixel(59, 443), kBackground);
}

}  // namespace
}  // namespace lrx::testing
