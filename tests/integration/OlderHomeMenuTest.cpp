// "珑典" of the older keypad home menu enters the dictionary mode as choosing
// the dictionary's item on the home screen does, on every profile with that
// menu; the other menus do not carry it, and it does nothing away from home.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/Commands.h"
#include "modes/HomeView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MenuTemplates.h"
#include "shell/ShellState.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

struct Seen {
  int mode = -1;
  int bar = 0;
  bool box = false;
  bool boxFocused = false;
  int selectedHomeItem = -1;
  std::u16string caption;
  bool operator==(const Seen&) const = default;
};

class OlderHomeMenuTest : public ::testing::Test, protected test::LibraryProgram {
 protected:
  void Start(const Profile& p) {
    ASSERT_TRUE(test::WriteAllViewsLibraryAndSettings(library, data.Path()));
    ASSERT_TRUE(StartProgram(p));
  }
  Seen Now() const {
    const AppContext& app = App();
    return Seen{app.learningMode,         fake->menuBar.barId,  fake->lookupEdit.exists,
                fake->lookupEdit.focused, app.selectedHomeItem, fake->windowTitle};
  }
  // Home again with the left soft key, the selection moved off the dictionary.
  void BackHome() {
    while (App().learningMode != kModeHome) ASSERT_TRUE(fake->PressLeftSoftKey());
    while (CurrentHomeLayout().items[App().selectedHomeItem].mode == kModeDictionary) fake->KeyDown(VK_DOWN);
  }
};

TEST_F(OlderHomeMenuTest, EntersTheDictionaryAsItsItemOnTheHomeScreenDoes) {
  for (const Profile* p : {&SmartphoneOlderProfile(), &SmartphoneTallProfile(), &SmartphoneSmallProfile()}) {
    SCOPED_TRACE(p->name);
    Start(*p);
    ASSERT_EQ(App().learningMode, kModeHome);
    while (CurrentHomeLayout().items[App().selectedHomeItem].mode == kModeDictionary) fake->KeyDown(VK_DOWN);
    ASSERT_TRUE(fake->ChooseMenuItem(kCommandEnterDictionary)) << "not on the home menu";
    const Seen fromMenu = Now();
    EXPECT_EQ(fromMenu.mode, kModeDictionary);
    EXPECT_TRUE(fromMenu.box);
    EXPECT_TRUE(fromMenu.boxFocused);
    EXPECT_EQ(fromMenu.bar, p->dictionary.lookupBar);

    BackHome();
    while (CurrentHomeLayout().items[App().selectedHomeItem].mode != kModeDictionary) fake->KeyDown(VK_DOWN);
    fake->KeyDown(VK_RETURN);
    EXPECT_EQ(Now(), fromMenu) << "the home screen's item enters otherwise";

    // Away from home the command does nothing.
    BackHome();
    ASSERT_EQ(OpenFromLibrary("fables.lrx"), 1);
    fake->Send(Message{WM_COMMAND, kCommandEnterDictionary, 0});
    fake->DispatchAll();
    EXPECT_EQ(App().learningMode, kModeReading);
    test::StopProgramOnFake(fake);
  }
}

TEST_F(OlderHomeMenuTest, OnlyTheOlderKeypadMenusCarryIt) {
  for (const Profile* p : AllProfiles()) {
    const MenuBarTemplate* home = FindMenuBarTemplate(p->menus, p->modeBars.byMode[kModeHome]);
    ASSERT_NE(home, nullptr) << p->name;
    bool carries = false;
    for (const MenuItemTemplate& item : home->menu) carries = carries || item.id == kCommandEnterDictionary;
    EXPECT_EQ(carries, p->menus == SmartphoneOlderProfile().menus || p->menus == SmartphoneTallProfile().menus ||
                           p->menus == SmartphoneSmallProfile().menus)
        << p->program << " " << p->name;
  }
}

}  // namespace
}  // namespace lrx
