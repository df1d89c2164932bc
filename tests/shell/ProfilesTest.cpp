// Every build configuration as a profile: each is found by its program and
// name, its bars and menus exist in its menu set with the right soft keys,
// its command ids translate both ways without loss, and its fixed parts fit
// its screen; the Pocket PC 2003 bars carry the 240x320 commands on several
// buttons. --profile picks a profile of the program's own family only.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "modes/Commands.h"
#include "modes/Profile.h"
#include "shell/MainWindow.h"
#include "shell/MenuTemplates.h"
#include "shell/Program.h"

namespace lrx {
namespace {

std::string NameOf(const Profile& p) { return std::string(p.program) + " " + p.name; }

void CollectIds(const std::vector<MenuItemTemplate>& menu, std::vector<int>& out) {
  for (const MenuItemTemplate& item : menu) {
    if (item.IsPopup()) {
      CollectIds(item.items, out);
    } else if (item.id != 0) {
      out.push_back(item.id);
    }
  }
}

TEST(Profiles, EachIsFoundByItsProgramAndNameAndTheReferenceComesFirst) {
  std::set<std::string> seen;
  std::set<std::string> programs;
  for (const Profile* p : AllProfiles()) {
    EXPECT_TRUE(seen.insert(NameOf(*p)).second) << NameOf(*p);
    EXPECT_EQ(FindProfile(p->program, p->name), p) << NameOf(*p);
    if (programs.insert(p->program).second) {
      // The first of a program is its reference build.
      EXPECT_EQ(p, std::string(p->program) == "lrxppc" ? &PocketPcProfile() : &SmartphoneProfile());
    }
    EXPECT_EQ(p->smartphone, std::string(p->program) == "lrxsp") << NameOf(*p);
  }
  EXPECT_EQ(programs, (std::set<std::string>{"lrxppc", "lrxsp"}));
  EXPECT_EQ(FindProfile("lrxppc", "176x220"), nullptr);
  EXPECT_EQ(FindProfile("lrxsp", "480x640"), nullptr);
}

TEST(Profiles, TheWindowAndItsFixedPartsFitTheScreen) {
  for (const Profile* p : AllProfiles()) {
    SCOPED_TRACE(NameOf(*p));
    EXPECT_LE(p->viewWidth, p->backBufferWidth);
    EXPECT_LE(p->viewHeight, p->backBufferHeight);
    EXPECT_LE(p->backBufferWidth, p->screenWidth);
    EXPECT_LE(p->backBufferHeight, p->screenHeight);
    // The volume panel (45x107) and the look-up box lie inside the window.
    EXPECT_LE(p->volumePanelOrigin.x + 45, p->viewWidth);
    EXPECT_LE(p->volumePanelOrigin.y + 107, p->viewHeight);
    const Cell& box = p->dictionary.lookupBox;
    EXPECT_LE(box.x + box.width, p->viewWidth);
    EXPECT_LE(box.y + box.height, p->viewHeight);
    // The full-screen toggle needs a back buffer the size of the screen.
    if (p->fullScreenToggle) {
      EXPECT_EQ(p->backBufferWidth, p->screenWidth);
      EXPECT_EQ(p->backBufferHeight, p->screenHeight);
    }
    EXPECT_EQ(p->letterKeys, p->composesCaption);
  }
}

TEST(Profiles, EveryModeAndDialogHasItsBarInTheProfilesMenus) {
  for (const Profile* p : AllProfiles()) {
    SCOPED_TRACE(NameOf(*p));
    for (int mode = 0; mode < 8; ++mode) {
      const MenuBarTemplate* bar = FindMenuBarTemplate(p->menus, p->modeBars.byMode[mode]);
      ASSERT_NE(bar, nullptr) << mode;
      // Home ends the program, every other mode goes back: the left soft key,
      // or the first button of a bar of several.
      const int left = CommandOfShownId(*p, bar->HasButtons() ? bar->buttons[0].id : bar->left.command);
      EXPECT_EQ(left, mode == 0 || mode == 7 ? kCommandExit : kCommandBack) << mode;
      if (bar->HasButtons()) {
        EXPECT_FALSE(bar->buttons[0].IsPopup());
        EXPECT_GE(bar->buttons.size(), 2u);
      } else {
        EXPECT_EQ(bar->right.caption, u"菜单");
        EXPECT_FALSE(bar->menu.empty());
      }
    }
    EXPECT_NE(FindMenuBarTemplate(p->menus, p->dictionary.lookupBar), nullptr);
    const DialogSet& d = p->dialogs;
    for (int id : {d.coursewareListBar, d.chooserBar, d.bookmarkBar, d.searchBar, d.dictionarySettingsBar,
                   d.listeningSettingsBar, d.readingSettingsBar}) {
      // A program whose dialogs have soft keys has every one of their bars.
      EXPECT_EQ(id != 0, p->smartphone) << id;
      if (id != 0) {
        EXPECT_NE(FindMenuBarTemplate(p->menus, id), nullptr) << id;
      }
    }
  }
}

TEST(Profiles, CommandIdsTranslateBothWaysWithoutLoss) {
  for (const Profile* p : AllProfiles()) {
    SCOPED_TRACE(NameOf(*p));
    std::set<int> shown, commands;
    for (const CommandIdPair& pair : p->commandIds) {
      EXPECT_TRUE(shown.insert(pair.shown).second) << "shown twice: " << pair.shown;
      EXPECT_TRUE(commands.insert(pair.command).second) << "command twice: " << pair.command;
    }
    for (const MenuBarTemplate& bar : MenuBarTemplates(p->menus)) {
      std::vector<int> ids;
      if (!bar.HasButtons()) ids.push_back(bar.left.command);
      CollectIds(bar.menu, ids);
      CollectIds(bar.buttons, ids);
      for (int id : ids) {
        const int command = CommandOfShownId(*p, id);
        EXPECT_NE(command, 0) << "bar " << bar.id << " item " << id;
        EXPECT_EQ(ShownCommandId(*p, command), id) << "bar " << bar.id << " item " << id;
      }
    }
  }
}

TEST(Profiles, CommandsOfTheSmartphoneProgramsUnderTheirOwnIds) {
  struct Case {
    const Profile* profile;
    int shown;
    int command;  // 0: none of this program's ids
  } cases[] = {
      {&SmartphoneProfile(), 32771, kCommandExit},
      {&SmartphoneProfile(), 40000, 0},  // the Pocket PC exit does nothing here
      {&SmartphoneProfile(), 40063, 40017},
      {&SmartphoneProfile(), 40121, 40234},
      {&SmartphoneProfile(), 32802, 40108},
      {&SmartphoneProfile(), 40108, 0},
      {&SmartphoneProfile(), 32789, 32789},
      {&SmartphoneSmallProfile(), 40108, kCommandDisplayTurnedLeft},
      {&SmartphoneSmallProfile(), 40109, kCommandDisplayTurnedRight},
      {&SmartphoneSmallProfile(), 32802, 40108},
      {&SmartphoneSmallProfile(), 40117, 40109},
      {&SmartphoneOlderProfile(), 32788, kCommandEnterDictionary},
      {&PocketPcProfile(), 40000, kCommandExit},
      {&PocketPcProfile(), 40108, 40108},
      {&PocketPcProfile(), 32771, 32771},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandOfShownId(*c.profile, c.shown), c.command) << NameOf(*c.profile) << " " << c.shown;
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

// The Pocket PC 2003 program's bars: several buttons each, as listed; "功能"
// holds the rest of the 240x320 program's menu, so that every command of the
// 240x320 bar is on the 2003 bar, and nothing else.
TEST(Profiles, ThePocketPc2003BarsCarryEveryCommandOnSeveralButtons) {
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
    std::vector<int> ids, olderIds{older->left.command};
    CollectIds(bar->buttons, ids);
    CollectIds(older->menu, olderIds);
    std::sort(ids.begin(), ids.end());
    std::sort(olderIds.begin(), olderIds.end());
    if (c.bar == 141) {
      EXPECT_EQ(std::count(olderIds.begin(), olderIds.end(), 40004), 1);
    }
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

TEST(ProfileOption, PicksAProfileOfTheProgramsFamilyAndTakesTheOptionOut) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const Profile* expected;  // null: refused
    std::vector<std::string> left;
  } cases[] = {
      {"lrxsp", {}, &SmartphoneProfile(), {}},
      {"lrxppc", {"a.lrx"}, &PocketPcProfile(), {"a.lrx"}},
      {"lrxsp", {"--profile", "176x220", "a.lrx"}, &SmartphoneSmallProfile(), {"a.lrx"}},
      {"lrxsp", {"a.lrx", "--profile=240x320"}, &SmartphoneTallProfile(), {"a.lrx"}},
      {"lrxppc", {"--profile", "240x320"}, &PocketPcSmallProfile(), {}},
      {"lrxppc", {"--profile=240x320-2003"}, &PocketPc2003Profile(), {}},
      {"lrxsp", {"--profile", "320x240-older"}, &SmartphoneOlderProfile(), {}},
      {"lrxppc", {"--profile", "176x220"}, nullptr, {}},  // another family's
      {"lrxsp", {"--profile", "nonsense"}, nullptr, {}},
      {"lrxsp", {"--profile"}, nullptr, {}},  // no name
      {"lrxsp", {"--profile="}, nullptr, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> storage{c.program};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    testing::internal::CaptureStderr();
    const Profile* got = TakeProfileOption(c.program, argc, argv.data());
    const std::string message = testing::internal::GetCapturedStderr();
    ASSERT_EQ(got, c.expected) << c.program << " " << c.args.size();
    if (!got) {
      // The message names the program's profiles.
      EXPECT_NE(message.find(std::string(c.program) == "lrxsp" ? "320x240, " : "480x640, "), std::string::npos)
          << message;
      continue;
    }
    std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(argv[argc], nullptr);
  }
}

}  // namespace
}  // namespace lrx
