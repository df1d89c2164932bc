#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/FileIO.h"
#include "fixtures/CoursewareBuilder.h"
#include "fixtures/SmallCourseware.h"
#include "fixtures/StorageTree.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/HomeView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/CoursewareListDialog.h"
#include "tests/support/HomeApp.h"

namespace lrx {
namespace {

using test::Bytes;
using test::StorageTree;

Bytes Courseware(int kind, std::u16string title, std::uint32_t number) {
  return test::SmallCourseware(kind, std::move(title), number);
}

class CoursewareListDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    App().modalFlag = 0;  // the program's count of open boxes and dialogs
    tree = std::make_unique<StorageTree>(fake, std::vector<std::string>{"CARD"});
    lib = tree->Folder(tree->Card(0) + "/Lexora") + "/";
    app = test::StartHomeApp(tree->Root() + "lrx.cfg");
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    if (app) test::StopHomeApp(*app);
    SetPlatform(nullptr);
  }
  void ThreeCoursewares() {
    tree->File(lib + "a.lrx", Courseware(2, u"甲", 1));
    tree->File(lib + "b.lrx", Courseware(6, u"乙", 2));
    tree->File(lib + "c.lrx", Courseware(2, u"丙", 3));
  }
  FakePlatform fake;
  std::unique_ptr<StorageTree> tree;
  std::string lib;
  std::unique_ptr<AppContext> app;
};

TEST_F(CoursewareListDialogTest, NothingToListIsNeverShown) {
  EXPECT_EQ(RunCoursewareListDialog(app.get(), 0), kListNotBuilt);
  ASSERT_EQ(fake.dialogs.runs.size(), 1u);
  EXPECT_FALSE(fake.dialogs.runs[0].shown);
  auto boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"没有可用课件！");
}

TEST_F(CoursewareListDialogTest, ListsWithKindIconsAndDeletesAfterConfirmation) {
  ThreeCoursewares();
  fake.boxAnswers = {IDNO, IDYES, IDYES, IDYES};
  fake.dialogs.scripts.push_back([&](FakeDialogWindow& w) {
    // Home lists every learning kind, sorted by kind: reading first, exam last.
    EXPECT_EQ(w.Items(1019), (std::vector<std::u16string>{u"甲", u"丙", u"乙"}));
    EXPECT_EQ(w.Find(1019)->items[0].image, 1);
    EXPECT_EQ(w.Find(1019)->items[2].image, 4);
    EXPECT_EQ(w.SelectedItem(1019), 0);
    EXPECT_EQ(w.Caption(), u"选择课件");
    w.Choose(1019, 2);
    w.Click(1008);  // answered No: nothing happens
    EXPECT_EQ(w.ItemCount(1019), 3);
    w.Click(1008);  // the bottom item goes; the new bottom one is selected
    EXPECT_EQ(w.Items(1019), (std::vector<std::u16string>{u"甲", u"丙"}));
    EXPECT_EQ(w.SelectedItem(1019), 1);
    EXPECT_FALSE(std::filesystem::exists(lib + "b.lrx"));
    w.Click(1008);
    EXPECT_FALSE(w.Ended());
    w.Click(1008);  // the last one: the dialog ends
    EXPECT_TRUE(w.Ended());
  });
  EXPECT_EQ(RunCoursewareListDialog(app.get(), 0), kListNothingOpened);
  EXPECT_EQ(fake.dialogs.runs.back().result, IDCANCEL);
  EXPECT_EQ(App().modalFlag, 0);
}

TEST_F(CoursewareListDialogTest, DoubleClickOpensTheChosenCourseware) {
  ThreeCoursewares();
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(1019, 1); });
  EXPECT_EQ(RunCoursewareListDialog(app.get(), kKindReading), kListOpened);
  EXPECT_EQ(fake.dialogs.runs.back().items.at(1019), (std::vector<std::u16string>{u"甲", u"丙"}));
  EXPECT_EQ(ToUtf8(std::u16string_view(app->openCourseware.path, app->openCourseware.pathLength)), lib + "c.lrx");
  EXPECT_EQ(app->coursewareNumber, 3u);
}

// With no row selected (the learner clicked an empty part of the list), the
// buttons and Enter act on nothing: no question, nothing deleted or opened.
TEST_F(CoursewareListDialogTest, NothingSelectedDeletesAndOpensNothing) {
  ThreeCoursewares();
  fake.boxAnswers = {IDYES};
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) {
    w.ClickEmpty(1019);
    w.Click(1008);
    w.Click(1);
    w.PressEnter();
    EXPECT_FALSE(w.Ended());
    EXPECT_EQ(w.ItemCount(1019), 3);
    EXPECT_EQ(w.FocusedControl(), 1019);
  });
  EXPECT_EQ(RunCoursewareListDialog(app.get(), 0), kListNothingOpened);
  EXPECT_TRUE(fake.TakeBoxes().empty());
  for (const char* name : {"a.lrx", "b.lrx", "c.lrx"}) EXPECT_TRUE(std::filesystem::exists(lib + name)) << name;
  EXPECT_FALSE(CoursewareFile::IsOpen(app->coursewareFile));
}

TEST_F(CoursewareListDialogTest, DownloadEndsTheDialogAndCancelOpensNothing) {
  ThreeCoursewares();
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) { w.Click(40072); });
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  EXPECT_EQ(RunCoursewareListDialog(app.get(), 0), kListNothingOpened);
  EXPECT_TRUE(fake.dialogs.runs.back().shown);
  EXPECT_EQ(RunCoursewareListDialog(app.get(), 0), kListNothingOpened);
  EXPECT_FALSE(CoursewareFile::IsOpen(app->coursewareFile));
}

// "刷新" of the keypad programs' list searches storage again: what was added
// or removed meanwhile shows, the selected courseware stays selected where it
// is still found (the first row when it is gone), and a storage left empty
// ends the list with its message, as when it first opens.
TEST(KeypadCoursewareListRefresh, SearchesAgainAndKeepsTheSelection) {
  for (const Profile* profile : {&SmartphoneTallProfile(), &SmartphoneSmallProfile()}) {
    SCOPED_TRACE(profile->name);
    SetCurrentProfile(*profile);
    FakePlatform fake;
    SetPlatform(&fake);
    {
      StorageTree tree(fake, std::vector<std::string>{"CARD"});
      const std::string lib = tree.Folder(tree.Card(0) + "/Lexora") + "/";
      tree.File(lib + "a.lrx", Courseware(2, u"甲", 1));
      tree.File(lib + "c.lrx", Courseware(2, u"丙", 3));
      tree.File(lib + "e.lrx", Courseware(6, u"戊", 5));
      auto app = test::StartHomeApp(tree.Root() + "lrx.cfg");
      ASSERT_NE(app, nullptr);
      fake.dialogs.scripts.push_back([&](FakeDialogWindow& w) {
        ASSERT_EQ(w.Items(1019), (std::vector<std::u16string>{u"甲", u"丙", u"戊"}));
        w.Choose(1019, 1);
        // Meanwhile a courseware comes and one goes.
        tree.File(lib + "b.lrx", Courseware(2, u"乙", 2));
        std::filesystem::remove(lib + "a.lrx");
        ASSERT_TRUE(w.ChooseSoftKeyItem(IDC_REFRESH));
        EXPECT_FALSE(w.Ended());
        EXPECT_EQ(w.Items(1019), (std::vector<std::u16string>{u"乙", u"丙", u"戊"}));
        EXPECT_EQ(w.SelectedItem(1019), 1);  // still "丙"
        EXPECT_EQ(w.FocusedControl(), 1019);
        // The selected one goes: the list starts again at its first row.
        std::filesystem::remove(lib + "c.lrx");
        ASSERT_TRUE(w.ChooseSoftKeyItem(IDC_REFRESH));
        EXPECT_EQ(w.Items(1019), (std::vector<std::u16string>{u"乙", u"戊"}));
        EXPECT_EQ(w.SelectedItem(1019), 0);
        // Enter opens what is selected after a refresh.
        w.Choose(1019, 1);
        ASSERT_TRUE(w.ChooseSoftKeyItem(IDC_REFRESH));
        EXPECT_EQ(w.SelectedItem(1019), 1);
        w.PressEnter();
        EXPECT_TRUE(w.Ended());
      });
      EXPECT_EQ(RunCoursewareListDialog(app.get(), 0), kListOpened);
      EXPECT_EQ(ToUtf8(std::u16string_view(app->openCourseware.path, app->openCourseware.pathLength)), lib + "e.lrx");
      SwitchMode(app.get(), kModeHome, 0);
      EXPECT_TRUE(fake.TakeBoxes().empty());

      // Nothing left on storage: the refresh says so and the list ends.
      fake.dialogs.scripts.push_back([&](FakeDialogWindow& w) {
        for (const char* name : {"b.lrx", "e.lrx"}) std::filesystem::remove(lib + name);
        ASSERT_TRUE(w.ChooseSoftKeyItem(IDC_REFRESH));
        EXPECT_TRUE(w.Ended());
      });
      EXPECT_EQ(RunCoursewareListDialog(app.get(), 0), kListNotBuilt);
      const auto boxes = fake.TakeBoxes();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, u"没有可用课件！");
      test::StopHomeApp(*app);
    }
    SetPlatform(nullptr);
  }
  SetCurrentProfile(PocketPcProfile());
}

}  // namespace
}  // namespace lrx
