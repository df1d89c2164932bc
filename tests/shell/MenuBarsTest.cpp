#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "modes/AppContext.h"
#include "modes/Profile.h"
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
  } cases[] = {{32772, false, false}, {40099, true, true}, {40066, true, false}, {32785, true, false},
               {40017, false, true}};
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

namespace {

// The ids of the items of a menu and its pop-ups, and of a bar's command
// buttons.
void CollectIds(const std::vector<MenuItemTemplate>& items, std::set<int>& out) {
  for (const MenuItemTemplate& item : items) {
    if (item.IsPopup()) {
      CollectIds(item.items, out);
    } else if (item.id != 0) {
      out.insert(item.id);
    }
  }
}

// A bar's buttons as "caption" for a command button (with its id) and
// "caption{...}" for a pop-up button.
std::vector<std::string> Buttons(const MenuBarTemplate& bar) {
  std::vector<std::string> v;
  for (const MenuItemTemplate& b : bar.buttons) {
    const std::string s = ToUtf8(b.caption);
    v.push_back(b.IsPopup() ? s + "{}" : s + " " + std::to_string(b.id));
  }
  return v;
}

std::string U8(const char16_t* s) { return ToUtf8(s); }

}  // namespace

// The Pocket PC 2003 program's bars: several buttons each, as listed; "功能"
// holds the rest of the 240x320 program's menu, so that every command of the
// 240x320 bar is on the 2003 bar, and nothing else.
TEST(MenuTemplates, ThePocketPc2003BarsCarryEveryCommandOnSeveralButtons) {
  ASSERT_EQ(PocketPc2003Profile().menus, MenuSet::kPocketPc2003);
  ASSERT_EQ(PocketPcSmallProfile().menus, MenuSet::kPocketPcOlder);
  const auto cmd = [](const char16_t* caption, int id) { return U8(caption) + " " + std::to_string(id); };
  const auto popup = [](const char16_t* caption) { return U8(caption) + "{}"; };
  const std::string back = cmd(u"返回", 32776), functions = popup(u"功能");
  const std::string content = popup(u"显示内容"), style = popup(u"显示方式");
  struct Case {
    int bar;
    std::vector<std::string> buttons;
  } cases[] = {
      {135, {cmd(u"退出", 40000), cmd(u"下载", 40072), cmd(u"选课件", 32772), cmd(u"社区", 40108), functions}},
      {133, {back, content, style, functions}},
      {141, {back, content, style, cmd(u"播放", 40004), functions}},
      {139, {back, popup(u"强制记忆"), popup(u"快速记忆"), functions}},
      {143, {back, functions}},
      {145, {back, cmd(u"选卷子", 32795), functions}},
      {137, {back, cmd(u"单词列表", 32777), cmd(u"发声", 32787), cmd(u"帮助", 40035)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    const MenuBarTemplate* bar = FindMenuBarTemplate(MenuSet::kPocketPc2003, c.bar);
    const MenuBarTemplate* older = FindMenuBarTemplate(MenuSet::kPocketPcOlder, c.bar);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(Buttons(*bar), c.buttons);
    EXPECT_TRUE(bar->menu.empty());
    std::set<int> ids, olderIds{older->left.command};
    CollectIds(bar->buttons, ids);
    CollectIds(older->menu, olderIds);
    if (c.bar == 141) EXPECT_EQ(olderIds.count(40004), 1u);
    EXPECT_EQ(ids, olderIds);
  }
  // The home bar's "功能" menu, in its order.
  const MenuBarTemplate* home = FindMenuBarTemplate(MenuSet::kPocketPc2003, 135);
  std::vector<int> functionIds;
  for (const MenuItemTemplate& item : home->buttons.back().items) functionIds.push_back(item.id);
  EXPECT_EQ(functionIds, (std::vector<int>{40091, 40035, 40109, 32773, 40032}));
  // The 2003 program has every mode's bar and the look-up bar under the
  // Pocket PC ids, and its command ids are those of the Pocket PC program.
  const Profile& p = PocketPc2003Profile();
  for (int mode = 0; mode < 8; ++mode) EXPECT_NE(FindMenuBarTemplate(p.menus, p.modeBars.byMode[mode]), nullptr);
  EXPECT_NE(FindMenuBarTemplate(p.menus, p.dictionary.lookupBar), nullptr);
  EXPECT_TRUE(p.commandIds.empty());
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
