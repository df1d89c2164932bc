// The exam mode end to end on the fake platform: the demo exam opened from
// the home screen, answered with the digit keys, scrolled, papers switched
// from the list, left, entered again and the program restarted; the
// courseware file changes only in the answers, the papers' positions and the
// current paper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/ExamCourseware.h"
#include "fixtures/ExamDemo.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/Platform.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ListChooserDialog.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using test::Bytes;

class ExamProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    plan = test::ExamDemoCourseware(Bytes{1, 2, 3}, 100, {0, 50, 100, 150});
    courseware = docs.Write("exam-demo.lrx", test::BuildExamCourseware(plan));
    original = test::ReadFileBytes(courseware);
    Start();
  }
  void TearDown() override { test::StopProgramOnFake(fake); }

  void Start() {
    fake = test::StartProgramOnFake(docs.Path(), data.Path());
    ASSERT_NE(fake, nullptr);
  }
  void EnterExamFromHome(bool expectList) {
    AppContext& app = App();
    if (expectList) fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(1019, 0); });
    while (app.selectedHomeItem != 4) fake->KeyDown(VK_DOWN);
    fake->KeyDown(VK_RETURN);
    fake->DispatchAll();
    ASSERT_EQ(app.learningMode, kModeExam);
    ASSERT_TRUE(CoursewareFile::IsOpen(app.coursewareFile));
  }
  void ChoosePaper(int i) {
    fake->dialogs.scripts.push_back([i](FakeDialogWindow& w) { w.DoubleClick(IDC_CHOOSER_LIST, i); });
    ASSERT_TRUE(fake->ChooseMenuItem(kCommandTestPapers));
    fake->DispatchAll();
  }
  ExamCourseware* X() { return ExamCourseware::Of(App().coursewareFile); }

  test::TempDir docs;
  test::TempDir data;
  test::ExamCoursewarePlan plan;
  std::string courseware;
  Bytes original;
  std::unique_ptr<FakePlatform> fake;
};

TEST_F(ExamProgramTest, AnswersAndPositionsSurviveLeavingAndARestart) {
  EnterExamFromHome(true);
  EXPECT_EQ(X()->loadedPaper, 0);
  const int first = ExamView::State(&App()).currentQuestion;
  ASSERT_EQ(first, 0);
  fake->KeyDown('2');  // B
  for (int k = 0; k < 3; ++k) fake->KeyDown(VK_DOWN);
  EXPECT_EQ(App().mainPage.firstVisible, 3u);
  const Surface before = *fake->backBuffer;
  ChoosePaper(1);
  EXPECT_EQ(X()->loadedPaper, 1);
  EXPECT_NE(fake->backBuffer->pixels, before.pixels);  // the chosen paper is shown at once
  fake->KeyDown('4');                                  // D
  ChoosePaper(0);
  EXPECT_EQ(App().mainPage.firstVisible, 3u);
  EXPECT_EQ(X()->Answer(0), 2);
  ASSERT_TRUE(fake->PressLeftSoftKey());
  fake->DispatchAll();
  ASSERT_EQ(App().learningMode, kModeHome);

  Bytes expected = original;
  const std::size_t paper0 = test::ExamPaperOffset(plan, 0), paper1 = test::ExamPaperOffset(plan, 1);
  expected[paper0] = 3;
  expected[paper0 + 20] = 2;
  expected[paper1 + 20] = 4;
  EXPECT_EQ(test::ReadFileBytes(courseware), expected);

  auto expectKept = [&] {
    EXPECT_EQ(X()->loadedPaper, 0);
    EXPECT_EQ(App().mainPage.firstVisible, 3u);
    EXPECT_EQ(X()->Answer(0), 2);
  };
  EnterExamFromHome(false);
  expectKept();
  test::StopProgramOnFake(fake);
  EXPECT_EQ(test::ReadFileBytes(courseware), expected);
  Start();
  EnterExamFromHome(false);
  expectKept();
}

TEST_F(ExamProgramTest, ClosingTheProgramInTheExamModeKeepsTheAnswers) {
  EnterExamFromHome(true);
  ChoosePaper(1);
  fake->KeyDown('2');  // B
  // The window's close box in the exam mode: the clean-up leaves the mode as
  // going home does, so the courseware is let go and recorded.
  test::StopProgramOnFake(fake);
  const Bytes after = test::ReadFileBytes(courseware);
  EXPECT_EQ(after[kCoursewareHeaderSize], 1);
  EXPECT_EQ(after[test::ExamPaperOffset(plan, 1) + 20], 2);
  Start();
  EnterExamFromHome(false);
  EXPECT_EQ(X()->loadedPaper, 1);
  EXPECT_EQ(X()->Answer(0), 2);
}

}  // namespace
}  // namespace lrx
