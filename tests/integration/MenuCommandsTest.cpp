// The soft-key bars and the commands common to every mode, end to end on the
// fake platform: the learner leaves a mode with "返回" or Escape, chooses
// another courseware from inside a mode, opens the menus (whose items carry
// the mode's states), the About box, the volume overlay, and exits from home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/Platform.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/DialogTemplates.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

class MenuCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(docs.File("aesop-fables.lrx")));
    Start();
  }
  void TearDown() override { Stop(); }

  void Start() {
    fake = test::StartProgramOnFake(docs.Path(), data.Path());
    ASSERT_NE(fake, nullptr);
  }
  void Stop() { test::StopProgramOnFake(fake); }

  // From the home screen into the reading mode; the courseware list is
  // answered with the first courseware when it comes up.
  void EnterReading(bool expectList) {
    AppContext& app = App();
    if (expectList) fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(1019, 0); });
    while (app.selectedHomeItem != 1) fake->KeyDown(VK_DOWN);
    fake->KeyDown(VK_RETURN);
    fake->DispatchAll();
    ASSERT_EQ(app.learningMode, kModeReading);
    ASSERT_TRUE(CoursewareFile::IsOpen(app.coursewareFile));
    EXPECT_EQ(fake->dialogs.runs.size(), expectList ? 1u : 0u);
    fake->dialogs.runs.clear();
  }

  test::TempDir docs;
  test::TempDir data;
  std::unique_ptr<FakePlatform> fake;
};

TEST_F(MenuCommandsTest, EachModeShowsItsBar) {
  EXPECT_EQ(fake->menuBar.barId, 135);
  EXPECT_EQ(fake->menuBar.bar.left.command, 40000);
  EXPECT_EQ(fake->menuBar.bar.left.caption, u"退出");
  EXPECT_EQ(fake->menuBar.bar.right.caption, u"菜单");
  EnterReading(true);
  EXPECT_EQ(fake->menuBar.barId, 133);
  EXPECT_EQ(fake->menuBar.bar.left.command, 32776);
  EXPECT_EQ(fake->menuBar.bar.left.caption, u"返回");
  EXPECT_TRUE(fake->scrollBar.visible);
  // The states were applied as the bar came up, before any menu was opened.
  EXPECT_TRUE(fake->menuBar.StateOf(40104).checked);
}

// "返回" and Escape both leave the reading mode for home, and the courseware
// left is the one the mode opens next time without asking.
TEST_F(MenuCommandsTest, BackReturnsHomeAndTheModeReopensItsLastCourseware) {
  for (const bool softKey : {true, false}) {
    SCOPED_TRACE(softKey ? "soft key" : "Escape");
    EnterReading(softKey);
    if (softKey) {
      ASSERT_TRUE(fake->PressLeftSoftKey());
    } else {
      fake->KeyDown(VK_ESCAPE);
    }
    EXPECT_EQ(App().learningMode, kModeHome);
    EXPECT_EQ(fake->menuBar.barId, 135);
    EXPECT_FALSE(fake->scrollBar.visible);
    EXPECT_FALSE(fake->quit);
    // A new run of the program remembers it as well.
    Stop();
    Start();
  }
}

TEST_F(MenuCommandsTest, ChooseCoursewareInsideAModeRunsTheListOfTheModesKind) {
  EnterReading(true);
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  ASSERT_TRUE(fake->ChooseMenuItem(32772));
  ASSERT_EQ(fake->dialogs.runs.size(), 1u);
  EXPECT_EQ(fake->dialogs.runs[0].templateId, IDD_COURSEWARE_LIST);
  EXPECT_EQ(App().learningMode, kModeReading);
  EXPECT_TRUE(CoursewareFile::IsOpen(App().coursewareFile));
}

// The reading menu's radio groups carry the view's states when the menu opens.
TEST_F(MenuCommandsTest, OpeningTheReadingMenuAppliesTheModesStates) {
  EnterReading(true);
  fake->menuBar.items.clear();
  fake->OpenMenu();
  const auto& bar = fake->menuBar;
  int checkedContent = 0;
  for (std::uint16_t id : {32778, 32779, 32780}) {
    EXPECT_TRUE(bar.StateOf(id).enabled) << id;
    checkedContent += bar.StateOf(id).checked;
  }
  EXPECT_EQ(checkedContent, 1);
  EXPECT_TRUE(bar.StateOf(40104).checked);
  EXPECT_FALSE(bar.StateOf(40105).checked);
  EXPECT_TRUE(bar.StateOf(40105).enabled);
  EXPECT_TRUE(bar.StateOf(32775).enabled);  // the demo courseware has several chapters
  // No dictionary is configured: the look-up item is greyed and only explains.
  EXPECT_FALSE(bar.StateOf(32789).enabled);
  App().lookupItemState = 1;
  HandleCommand(&App(), 32789);
  const auto boxes = fake->TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"请先在主界面\"珑典设置\"字典课件!");
}

TEST_F(MenuCommandsTest, AboutShowsTheVersionAndClientIdOfTheBuild) {
  ASSERT_TRUE(fake->ChooseMenuItem(40032));
  const auto boxes = fake->TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  const std::u16string& text = boxes[0].text;
  const std::u16string tail = u"程序版本：2.1.1.0 (001)";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_LT(text.size(), 126u);
  // Outside home the id is the mode's, and the About box does not come.
  EnterReading(true);
  HandleCommand(&App(), 40032);
  EXPECT_TRUE(fake->TakeBoxes().empty());
}

// Without a serial number (a desktop computer) the identity digits are
// empty, and so is the "串号" box, whatever device id the platform has.
TEST_F(MenuCommandsTest, WithoutASerialNumberTheSerialNumberBoxIsEmpty) {
  fake->deviceUniqueId = {0x54, 0xB2, 0x08, 0xD1, 0x0D, 0x2B, 0x50, 0x04};
  ASSERT_TRUE(fake->ChooseMenuItem(40091));
  const auto boxes = fake->TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"");
}

TEST_F(MenuCommandsTest, VolumeOverlayOpensMovesItsKnobWithTheKeysAndCloses) {
  AppContext& app = App();
  const Surface before = *fake->backBuffer;
  EXPECT_EQ(HandleCommand(&app, 40073), 2);
  fake->DispatchAll();
  ASSERT_NE(app.volumeImage.width, 0);
  const int start = app.volume;
  RenderToBackBuffer();
  const Point o = CurrentProfile().volumePanelOrigin;
  EXPECT_NE(fake->backBuffer->Get(o.x + 20, o.y + 50), before.Get(o.x + 20, o.y + 50));

  const std::uint32_t deviceVolume = fake->audio.volume;
  fake->KeyDown(VK_DOWN);
  EXPECT_EQ(app.volume, start - 2);
  EXPECT_NE(fake->audio.volume, deviceVolume);
  fake->KeyDown(VK_UP);
  EXPECT_EQ(app.volume, start);
  // The pause command leaves it open; "返回" only closes it.
  HandleCommand(&app, 11);
  EXPECT_NE(app.volumeImage.width, 0);
  // Back (Escape) on the home screen would exit; with the overlay shown it
  // only closes the overlay.
  fake->KeyDown(VK_ESCAPE);
  EXPECT_EQ(app.volumeImage.width, 0);
  EXPECT_FALSE(fake->quit);
  // Opened again, "调整音量" closes it.
  HandleCommand(&app, 40073);
  EXPECT_EQ(HandleCommand(&app, 40073), 2);
  EXPECT_EQ(app.volumeImage.width, 0);
}

TEST_F(MenuCommandsTest, VolumeThatCannotBeReadLeavesTheOverlayClosed) {
  fake->audio.failVolume = true;
  EXPECT_EQ(HandleCommand(&App(), 40073), 1);
  EXPECT_EQ(App().volumeImage.width, 0);
  EXPECT_TRUE(fake->TakeBoxes().empty());
}

TEST_F(MenuCommandsTest, ExitFromHomeEndsTheProgram) {
  for (const bool softKey : {true, false}) {
    SCOPED_TRACE(softKey ? "soft key" : "Escape");
    if (softKey) {
      ASSERT_TRUE(fake->PressLeftSoftKey());
    } else {
      fake->KeyDown(VK_ESCAPE);
    }
    EXPECT_TRUE(fake->quit);
    EXPECT_FALSE(fake->windowCreated);
    Stop();
    Start();
  }
}

}  // namespace
}  // namespace lrx
