// Records that cannot be written (a full disk), end to end on the fake
// platform: the learner is told once per file, "<name>\n\n操作失败！", while the
// program goes on; the courseware and "lrx.cfg" keep the records they held,
// also when a write got part of a record into the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "engine/VocabularyCourseware.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/VocabularyView.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/CoursewareListDialog.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"

namespace lrx {
namespace {

using test::Bytes;

enum class Failing { kNothing, kCourseware, kEverything };
Failing g_failing = Failing::kNothing;

// A write that fails gets half of its record into the file first.
std::int64_t FailWrites(FileHandle h, std::int64_t, std::size_t n) {
  const CoursewareFile* open = App().coursewareFile;
  const bool fails =
      g_failing == Failing::kEverything || (g_failing == Failing::kCourseware && open && h == open->handle);
  return fails ? static_cast<std::int64_t>(n / 2) : -1;
}

const std::u16string kFailedSuffix = u"\n\n操作失败！";

class FailedSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    test::VocabularyCoursewarePlan plan;
    plan.words = test::NumberedWords(8);
    ASSERT_TRUE(test::WriteFileBytes(docs.File("words.lrx"), test::BuildVocabularyCourseware(plan).bytes));
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(docs.File("fables.lrx")));
    g_failing = Failing::kNothing;
    SetRecordWriteFault(FailWrites);
  }
  void TearDown() override {
    if (fake) fake->DestroyMainWindow();
    SetPlatform(nullptr);
    SetRecordWriteFault(nullptr);
    ForgetRecordWriteFailures();
  }

  // Starts the program; the boxes of a first start (no dictionary to choose)
  // are left for the test when it asks.
  void Start(bool keepBoxes = false) {
    fake = std::make_unique<FakePlatform>();
    fake->documentsFolder = docs.Path();
    fake->dataFolder = data.Path();
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(PocketPcProfile(), *fake, 1, argv), 0);
    fake->DispatchAll();
    fake->dialogs.scripts.clear();
    fake->dialogs.runs.clear();
    if (!keepBoxes) fake->TakeBoxes();
  }
  void Stop() {
    fake->DestroyMainWindow();
    fake->DispatchAll();
  }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> out;
    for (auto& b : fake->TakeBoxes()) out.push_back(b.text);
    return out;
  }
  // The home item of the mode; its courseware list, when it comes, is
  // answered with the first courseware.
  void Enter(int item, int mode) {
    fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(IDC_COURSEWARE_LIST, 0); });
    while (App().selectedHomeItem != item) fake->KeyDown(VK_DOWN);
    fake->KeyDown(VK_RETURN);
    fake->DispatchAll();
    fake->dialogs.scripts.clear();
    ASSERT_EQ(App().learningMode, mode);
  }
  void Leave() {
    fake->KeyDown(VK_ESCAPE);
    fake->DispatchAll();
    ASSERT_EQ(App().learningMode, kModeHome);
  }
  // Answers the words on the screen as remembered.
  void AnswerWords(int count) {
    for (int i = 0; i < count && VocabularyView::State(&App()).word.record; ++i) {
      const bool presentation = VocabularyView::State(&App()).word.level == 0;
      fake->KeyDown(VK_RETURN);
      if (!presentation) fake->KeyDown('3');
    }
  }

  test::TempDir docs, data;
  std::unique_ptr<FakePlatform> fake;
};

TEST_F(FailedSaveTest, ACoursewareWhoseRecordsCannotBeWrittenIsNamedOnceAndKeepsThem) {
  Start();
  Enter(2, kModeVocabulary);  // its records are made
  AnswerWords(4);
  Leave();
  EXPECT_TRUE(Boxes().empty());
  const Bytes before = test::ReadFileBytes(docs.Path() + "words.lrx");

  // From now on every write into the courseware fails half way. The answers
  // are saved as the mode is left: that is when the learner is told.
  g_failing = Failing::kCourseware;
  Enter(2, kModeVocabulary);
  AnswerWords(6);
  Leave();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"words.lrx" + kFailedSuffix});
  EXPECT_EQ(test::ReadFileBytes(docs.Path() + "words.lrx"), before);

  // The learner goes on; the same file is not named again in this run.
  Enter(2, kModeVocabulary);
  AnswerWords(6);
  Leave();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(test::ReadFileBytes(docs.Path() + "words.lrx"), before);
}

TEST_F(FailedSaveTest, ARecordThatCannotBeWrittenAsTheProgramEndsIsNamedThen) {
  Start();
  Enter(1, kModeReading);
  for (int i = 0; i < 30; ++i) fake->KeyDown(VK_DOWN);
  EXPECT_TRUE(Boxes().empty());
  const Bytes fables = test::ReadFileBytes(docs.Path() + "fables.lrx");
  g_failing = Failing::kCourseware;
  Stop();  // the window closed in the middle of the reading: its place is written then
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"fables.lrx" + kFailedSuffix});
  EXPECT_EQ(test::ReadFileBytes(docs.Path() + "fables.lrx"), fables);
  SetPlatform(nullptr);
  fake.reset();
}

TEST_F(FailedSaveTest, SettingsThatCannotBeWrittenAreNamedOnceAndKeptWhole) {
  // The first start on a full disk: "lrx.cfg" is made but cannot be filled;
  // the start goes on without asking for the dictionaries.
  g_failing = Failing::kEverything;
  Start(true);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"lrx.cfg" + kFailedSuffix});
  EXPECT_EQ(App().learningMode, kModeHome);
  Enter(1, kModeReading);
  Leave();
  Stop();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"fables.lrx" + kFailedSuffix});  // its place
  EXPECT_TRUE(test::ReadFileBytes(data.Path() + "lrx.cfg").empty());
  SetPlatform(nullptr);
  fake.reset();

  // A later start with room makes the settings file.
  g_failing = Failing::kNothing;
  ForgetRecordWriteFailures();
  Start();
  Stop();
  SetPlatform(nullptr);
  fake.reset();
  const Bytes config = test::ReadFileBytes(data.Path() + "lrx.cfg");
  ASSERT_EQ(config.size(), 2521u);
  const Bytes fables = test::ReadFileBytes(docs.Path() + "fables.lrx");

  // On a full disk again: the reading mode's last courseware and the
  // courseware's place cannot be written; both files keep what they held.
  g_failing = Failing::kEverything;
  Start();
  Enter(1, kModeReading);
  for (int i = 0; i < 30; ++i) fake->KeyDown(VK_DOWN);
  Leave();
  std::vector<std::u16string> boxes = Boxes();
  std::sort(boxes.begin(), boxes.end());
  EXPECT_EQ(boxes, (std::vector<std::u16string>{u"fables.lrx" + kFailedSuffix, u"lrx.cfg" + kFailedSuffix}));
  Enter(1, kModeReading);
  Leave();
  fake->Send({WM_COMMAND, kCommandExit, 0});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(test::ReadFileBytes(data.Path() + "lrx.cfg"), config);
  EXPECT_EQ(test::ReadFileBytes(docs.Path() + "fables.lrx"), fables);
  SetPlatform(nullptr);
  fake.reset();
}

}  // namespace
}  // namespace lrx
