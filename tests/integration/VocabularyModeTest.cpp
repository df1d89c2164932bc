// The vocabulary mode end to end on the fake platform: from the home screen
// into the courseware list and the first presentation; a pass of new words
// with keys only and one with the pen only, through recall and choice
// questions; leaving, restarting and coming back; due words after their
// interval on the virtual clock; notes and the quick list. The courseware
// file changes only in the learner's records.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/VocabularyCourseware.h"
#include "engine/WordList.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/VocabularyView.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/CoursewareListDialog.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using test::Bytes;
using VC = VocabularyCourseware;

constexpr std::uint64_t kMinute = 600000000ull;
constexpr std::uint32_t kStart = 220000000;  // minutes since 1601 at the first start
constexpr int kWords = 12;

class VocabularyModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    test::VocabularyCoursewarePlan plan;
    plan.words = test::NumberedWords(kWords);
    for (auto& w : plan.words) {
      w.phonetic = ";w3:d";
      w.example1 = u"An example with " + w.word + u".";
      w.translation1 = u"一个例句。";
    }
    built = test::BuildVocabularyCourseware(plan);
    path = docs.File("words.lrx");
    ASSERT_TRUE(test::WriteFileBytes(path, built.bytes));
    Start();
  }
  void TearDown() override { Stop(); }

  void Start() {
    fake = test::StartProgramOnFake(docs.Path(), data.Path());
    ASSERT_NE(fake, nullptr);
    SetMinutes(minutes);
  }
  void Stop() { test::StopProgramOnFake(fake); }
  // The clock of this start and the next.
  void SetMinutes(std::uint32_t m) {
    minutes = m;
    if (!fake) return;
    fake->clockMs = 0;
    fake->fileTime = m * kMinute;
  }

  // The vocabulary item of the home screen, then the courseware list when
  // the mode has no last courseware.
  void EnterFromHome(bool expectList) {
    AppContext& app = App();
    if (expectList) fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(IDC_COURSEWARE_LIST, 0); });
    while (app.selectedHomeItem != 2) fake->KeyDown(VK_DOWN);
    fake->KeyDown(VK_RETURN);
    fake->DispatchAll();
    ASSERT_EQ(app.learningMode, kModeVocabulary);
    ASSERT_TRUE(CoursewareFile::IsOpen(app.coursewareFile));
  }
  void Leave() {
    ASSERT_TRUE(fake->PressLeftSoftKey());  // "返回"
    fake->DispatchAll();
    ASSERT_EQ(App().learningMode, kModeHome);
  }

  VocabularyViewState& S() { return VocabularyView::State(&App()); }
  VC* V() { return VC::Of(App().coursewareFile); }
  bool HasWord() { return S().word.record != nullptr; }

  // Answers the question on the screen rightly with keys only: Enter for a
  // presentation and to show an answer, the digit keys for grades and choices.
  void AnswerWithKeys() {
    VocabularyViewState& s = S();
    const int level = s.word.level;
    if (level == 0) {
      fake->KeyDown(VK_RETURN);
    } else if (level <= 2) {
      fake->KeyDown(VK_RETURN);
      ASSERT_EQ(s.revealed, 1);
      fake->KeyDown('3');  // remembered
    } else {
      fake->KeyDown(static_cast<std::uint32_t>('1' + s.rightChoice));
    }
  }
  // The same with the pen: the next and show-answer buttons, the grade strip
  // and the choice rows.
  void AnswerWithPen() {
    VocabularyViewState& s = S();
    const int level = s.word.level;
    if (level == 0) {
      fake->Tap(240, 520);
    } else if (level <= 2) {
      fake->Tap(240, 520);
      ASSERT_EQ(s.revealed, 1);
      fake->Tap(86 + 77 * 2 + 10, 520);  // remembered
    } else {
      fake->Tap(200, 305 + 50 * s.rightChoice + 20);
    }
  }
  // Runs the pass to its end; returns the levels of the questions seen.
  std::set<int> RunPass(bool pen) {
    std::set<int> levels;
    for (int k = 0; k < 400 && HasWord(); ++k) {
      levels.insert(S().word.level);
      pen ? AnswerWithPen() : AnswerWithKeys();
    }
    return levels;
  }

  // Only the learner's records and the descriptor's positions and flags changed.
  bool OnlyRecordsChanged(const Bytes& after) {
    if (after.size() != built.bytes.size()) return false;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] == built.bytes[i]) continue;
      const bool positions = i >= 292 && i < 292 + 8;
      const bool flags = i == 292 + 9;
      const bool records = i >= built.records && i < built.records + 4 + 5 * kWords;
      if (!positions && !flags && !records) return false;
    }
    return true;
  }

  test::TempDir docs;
  test::TempDir data;
  std::unique_ptr<FakePlatform> fake;
  test::BuiltVocabulary built;
  std::string path;
  std::uint32_t minutes = kStart;
};

TEST_F(VocabularyModeTest, PassesWithKeysAndPenThenReviewAfterTheIntervalAcrossRestarts) {
  EnterFromHome(true);
  ASSERT_TRUE(HasWord());
  EXPECT_EQ(S().word.index, 0);
  EXPECT_EQ(S().word.level, 0);  // a presentation
  EXPECT_EQ(V()->filter, kFilterNew);

  // Half the words with keys only, through every kind of question.
  std::set<int> levels;
  for (int k = 0; k < 400 && V()->left > kWords / 2; ++k) {
    levels.insert(S().word.level);
    AnswerWithKeys();
  }
  EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4}));

  // Leave (the records are written), restart the program and come back.
  const std::uint16_t leftBefore = V()->left;
  Leave();
  const Bytes afterFirst = test::ReadFileBytes(path);
  EXPECT_TRUE(OnlyRecordsChanged(afterFirst));
  Stop();
  SetMinutes(kStart + 5);
  Start();
  EnterFromHome(false);                    // the last courseware reopens
  EXPECT_TRUE(fake->TakeBoxes().empty());  // nothing due after 5 minutes
  EXPECT_EQ(V()->filter, kFilterNew);
  EXPECT_EQ(V()->left, leftBefore);
  int learnt = 0;
  for (int i = 0; i < kWords; ++i) learnt += (V()->Status(App().coursewareFile)[i] & kStatusNew) == 0;
  EXPECT_EQ(learnt, kWords - leftBefore);

  // The rest with the pen only.
  levels = RunPass(true);
  EXPECT_FALSE(HasWord());
  EXPECT_EQ(V()->left, 0);
  EXPECT_TRUE(levels.count(3) || levels.count(4));
  Leave();

  // Twenty-one minutes after the first learning the first words are due.
  Stop();
  SetMinutes(kStart + 21);
  Start();
  fake->boxAnswers.push_back(IDYES);
  EnterFromHome(false);
  const auto boxes = fake->TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"有可以复习的单词,复习吗?");
  EXPECT_EQ(V()->filter, kFilterDue);
  const std::uint16_t due = V()->dueCount;
  EXPECT_EQ(due, kWords - leftBefore);
  EXPECT_EQ(S().word.level, 1);  // a due word is asked for recall
  RunPass(false);
  EXPECT_FALSE(HasWord());
  EXPECT_EQ(V()->dueCount, 0);
  Leave();

  // An hour on: the words learnt with the pen five minutes after the start
  // are due; those reviewed are at stage 1, due 8 hours after their learning.
  Stop();
  SetMinutes(kStart + 60);
  Start();
  fake->boxAnswers.push_back(IDNO);
  EnterFromHome(false);
  EXPECT_EQ(fake->TakeBoxes().size(), 1u);
  EXPECT_EQ(V()->dueCount, leftBefore);
  EXPECT_EQ(V()->filter, kFilterNew);
  std::uint32_t schedule = 0;
  ASSERT_TRUE(VC::ReadSchedule(App().coursewareFile, 0, &schedule));
  EXPECT_EQ(schedule & 15, 1u);
  Leave();
  EXPECT_TRUE(OnlyRecordsChanged(test::ReadFileBytes(path)));
}

// Closing the window in the middle of a pass keeps the records as leaving does.
TEST_F(VocabularyModeTest, ClosingTheWindowKeepsTheRecords) {
  EnterFromHome(true);
  for (int k = 0; k < 40 && V()->left > kWords - 2; ++k) AnswerWithKeys();
  ASSERT_EQ(V()->left, kWords - 2);
  std::vector<std::uint8_t> status(V()->Status(App().coursewareFile), V()->Status(App().coursewareFile) + kWords);
  Stop();  // the main window is destroyed, as by its close box
  const Bytes after = test::ReadFileBytes(path);
  EXPECT_TRUE(OnlyRecordsChanged(after));
  for (int i = 0; i < kWords; ++i) EXPECT_EQ(after[built.StatusAt(i)], status[i]) << i;
  Start();
  EnterFromHome(false);
  EXPECT_EQ(V()->left, kWords - 2);
}

TEST_F(VocabularyModeTest, NotesAndTheQuickListReachTheFile) {
  EnterFromHome(true);
  // A note on the first word, through the menu.
  ASSERT_TRUE(fake->ChooseMenuItem(kCmdAddNote));
  fake->DispatchAll();
  EXPECT_EQ(fake->TakeBoxes().size(), 1u);
  EXPECT_FALSE(fake->ChooseMenuItem(static_cast<std::uint16_t>(RemoveNoteCommand())));  // greyed outside the notes pass
  // The quick list of new words: tick the third row as known, close it.
  ASSERT_TRUE(fake->ChooseMenuItem(kCmdQuickNew));
  fake->DispatchAll();
  ASSERT_NE(S().quickList, nullptr);
  EXPECT_FALSE(fake->ChooseMenuItem(kCmdStudy));  // greyed while the list is shown
  fake->KeyDown(VK_DOWN);
  fake->KeyDown(VK_DOWN);
  fake->KeyDown('2');
  fake->KeyDown('3');
  ASSERT_EQ(S().quickList, nullptr);
  EXPECT_EQ(V()->Status(App().coursewareFile)[2], 0x00);
  // The notes pass asks the noted word.
  ASSERT_TRUE(fake->ChooseMenuItem(kCmdNotesPass));
  fake->DispatchAll();
  EXPECT_EQ(V()->filter, kFilterNotes);
  ASSERT_TRUE(HasWord());
  EXPECT_EQ(S().word.index, 0);
  Leave();
  const Bytes after = test::ReadFileBytes(path);
  EXPECT_TRUE(OnlyRecordsChanged(after));
  EXPECT_EQ(after[built.StatusAt(0)] & 0x20, 0x20);
  EXPECT_EQ(after[built.StatusAt(2)], 0x00);
  // The known word got its stamp.
  EXPECT_NE(test::GetU32(after, built.ScheduleAt(2, kWords)), 0u);
}

}  // namespace
}  // namespace lrx
