#include <gtest/gtest.h>

#include "modes/AppContext.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MenuBars.h"
#include "shell/MenuTemplates.h"

namespace lrx {

// The scroll bar is shown only when asked to show the chrome of a mode that
// wants it; hiding the chrome always hides it.
TEST(ShowModeChrome, ShowsTheScrollBarOnlyForModesThatWantIt) {
  FakePlatform fake;
  SetPlatform(&fake);
  ASSERT_TRUE(fake.CreateMainWindow(u"t", 480, 536, [](const Message&) { return std::intptr_t{0}; }));
  AppContext app;
  struct Case {
    std::uint8_t wants;
    int show;
    bool visible;
  } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    fake.scrollBar.visible = !c.visible;
    app.wantsScrollBar = c.wants;
    EXPECT_EQ(ShowModeChrome(&app, c.show), 1);
    EXPECT_EQ(fake.scrollBar.visible, c.visible) << int(c.wants) << " " << c.show;
  }
  SetPlatform(nullptr);
}

// State 1 greys, 3 checks, 2 and 4 enable and uncheck; pop-ups are walked;
// the first pair of an id wins; items without a pair keep their state.
TEST(ApplyMenuItemStates, AppliesEachStateToItemsInPopupsToo) {
  FakeMenuBarHost host;
  const MenuBarTemplate* bar = FindMenuBarTemplate(139);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(host.ShowBar(*bar));
  const MenuItemState pairs[] = {{32772, 1}, {40099, 3}, {40066, 4}, {32785, 2}, {32772, 3}, {12345, 3}};
  host.SetItemState(40017, false, true);  // no pair: left as it is
  ApplyMenuItemStates(&host, bar->menu, pairs, 6);
  struct Case {
    std::uint16_t id;
    bool enabled, checked;
  } cases[] = {
      {32772, false, false}, {40099, true, true}, {40066, true, false}, {32785, true, false}, {40017, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(host.StateOf(c.id).enabled, c.enabled) << c.id;
    EXPECT_EQ(host.StateOf(c.id).checked, c.checked) << c.id;
  }
  EXPECT_EQ(host.items.count(12345), 0u);
}

TEST(MenuTemplates, EveryModeHasItsBarWithBackOrExit) {
  const int bars[] = {135, 143, 133, 137, 139, 141, 145, 135};
  for (int mode = 0; mode < 8; ++mode) {
    const MenuBarTemplate* bar = FindMenuBarTemplate(MenuBarIdOfMode(mode));
    ASSERT_NE(bar, nullptr) << mode;
    EXPECT_EQ(bar->id, bars[mode]);
    EXPECT_EQ(bar->left.command, bar->id == 135 ? 40000 : 32776);
    EXPECT_EQ(bar->right.caption, u"菜单");
    EXPECT_FALSE(bar->menu.empty());
  }
}

TEST(ShowModeChrome, ReplacesTheBarAndABarThatCannotBeMadeLeavesNone) {
  FakePlatform fake;
  SetPlatform(&fake);
  ASSERT_TRUE(fake.CreateMainWindow(u"t", 480, 536, [](const Message&) { return std::intptr_t{0}; }));
  AppContext app;
  app.learningMode = kModeSentences;
  ShowModeChrome(&app, 1);
  EXPECT_EQ(fake.menuBar.barId, 141);
  EXPECT_EQ(CurrentMenuBarId(), 141);
  // Hiding keeps the bar until the next one replaces it.
  ShowModeChrome(&app, 0);
  EXPECT_EQ(fake.menuBar.barId, 141);
  app.learningMode = kModeExam;
  fake.menuBar.failNextBar = true;
  ShowModeChrome(&app, 1);
  EXPECT_FALSE(fake.menuBar.shown);
  EXPECT_EQ(CurrentMenuBarId(), 0);
  // The dictionary mode has the look-up box over a bar of its own instead;
  // hiding it brings the mode bar back until the next one replaces it.
  app.learningMode = kModeHome;
  ShowModeChrome(&app, 1);
  app.learningMode = kModeDictionary;
  ShowModeChrome(&app, 1);
  EXPECT_TRUE(fake.lookupEdit.exists);
  EXPECT_TRUE(fake.lookupEdit.focused);
  EXPECT_EQ(fake.menuBar.barId, 137);
  ShowModeChrome(&app, 0);
  EXPECT_FALSE(fake.lookupEdit.exists);
  EXPECT_EQ(fake.menuBar.barId, 135);
  fake.DestroyMainWindow();
  SetPlatform(nullptr);
}

}  // namespace lrx
