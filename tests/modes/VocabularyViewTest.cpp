// The vocabulary view driven on the fake platform: the program is started, a
// vocabulary courseware is opened, and commands, keys and taps answer its
// questions; the reader's status bytes, the view's state and the back buffer
// show what happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "engine/Random.h"
#include "engine/VocabularyCourseware.h"
#include "engine/WordList.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/CoursewareRef.h"
#include "modes/Glue.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/VocabularyView.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/ScriptedRandom.h"

namespace lrx {
namespace {

using test::Bytes;
using test::VocabularyCoursewarePlan;
using VC = VocabularyCourseware;

constexpr std::uint32_t kBase = 200000000;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kBlue = 0xFF0000;


class VocabularyViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    fake = test::StartProgramOnFake(docs.Path(), data.Path());
    ASSERT_NE(fake, nullptr);
    fake->clockMs = 0;
    fake->fileTime = static_cast<std::uint64_t>(kBase) * 600000000ull;
  }
  void TearDown() override { test::StopProgramOnFake(fake); }

  // Writes the courseware (numbered words unless given) and opens it.
  void Open(VocabularyCoursewarePlan plan, const std::string& name = "words.lrx") {
    if (plan.words.empty()) plan.words = test::NumberedWords(plan.status.size());
    built = test::BuildVocabularyCourseware(plan);
    path = docs.Write(name, built.bytes);
    CoursewareRef ref;
    ASSERT_EQ(OpenCoursewareByPath(&App(), &ref, path), 0);
    fake->DispatchAll();
    ASSERT_EQ(App().learningMode, kModeVocabulary);
  }
  // An initialised courseware of numbered words with these statuses.
  void OpenWithStatus(std::vector<std::uint8_t> status, const std::string& name = "words.lrx") {
    VocabularyCoursewarePlan plan;
    plan.initialised = true;
    plan.base = kBase;
    plan.status = std::move(status);
    Open(plan, name);
  }

  int Command(int id) {
    const int r = HandleCommand(&App(), id);
    Paint();
    return r;
  }
  // A full repaint of the back buffer.
  void Paint() {
    App().redrawMask = kRedrawAll;
    RenderToBackBuffer();
  }
  VocabularyViewState& S() { return VocabularyView::State(&App()); }
  VC* V() { return VC::Of(App().coursewareFile); }
  std::uint8_t Status(int i) { return V()->Status(App().coursewareFile)[i]; }
  int Word() { return S().word.record ? S().word.index : -1; }
  int Level() { return S().word.level; }
  // Pixels of the colour on the question page.
  int PagePixels(ColorRef colour) {
    int n = 0;
    for (int y = 88; y < 504; ++y)
      for (int x = 5; x < 474; ++x) n += fake->backBuffer->Get(x, y) == colour;
    return n;
  }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> out;
    for (auto& b : fake->TakeBoxes()) out.push_back(b.text);
    return out;
  }

  test::TempDir docs;
  test::TempDir data;
  std::unique_ptr<FakePlatform> fake;
  test::ScriptedRandom random;
  test::BuiltVocabulary built;
  std::string path;
};

// (level, shown, command) -> the word's status afterwards and what the view shows.
TEST_F(VocabularyViewTest, AnswersGradeByLevelAndState) {
  struct Case {
    const char* what;
    std::uint8_t status;  // of word 0, asked first
    bool wrongFirst;      // a wrong choice (or the reveal) before the command
    int command;          // -1: the right choice; -2: a wrong one
    std::uint8_t want;    // word 0's status afterwards
    bool movedOn;
  };
  const Case cases[] = {
      {"presentation, next", 0x10, false, 2, 0x11, true},      {"presentation, other", 0x10, false, 1, 0x10, false},
      {"recall hidden, reveal", 0x11, false, 2, 0x11, false},  {"recall hidden, grade", 0x11, false, 3, 0x11, false},
      {"recall shown, forgotten", 0x11, true, 1, 0x10, true},  {"recall shown, unsure", 0x11, true, 2, 0x11, true},
      {"recall shown, remembered", 0x12, true, 3, 0x13, true}, {"recall shown, easy", 0x12, true, 4, 0x00, true},
      {"choice, right", 0x13, false, -1, 0x14, true},          {"choice, wrong", 0x13, false, -2, 0x13, false},
      {"choice shown, next", 0x13, true, 2, 0x10, true},       {"choice shown, right", 0x13, true, -1, 0x14, true},
      {"word choice, right", 0x14, false, -1, 0x00, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> status(8, 0x10);
    status[0] = c.status;
    OpenWithStatus(status);
    ASSERT_EQ(Word(), 0);
    const int level = c.status & 7;
    auto rightCommand = [&] { return S().rightChoice + 1; };
    auto wrongCommand = [&] { return (S().rightChoice + 1) % 4 + 1; };
    if (c.wrongFirst) {
      ASSERT_EQ(Command(level >= 3 ? wrongCommand() : 2), 2);
      ASSERT_EQ(S().revealed, 1);
      ASSERT_EQ(Word(), 0);
    }
    const int command = c.command == -1 ? rightCommand() : c.command == -2 ? wrongCommand() : c.command;
    Command(command);
    EXPECT_EQ(Status(0), c.want);
    EXPECT_EQ(Word() != 0, c.movedOn);
    if (!c.movedOn && level >= 1 && c.command != 1 && c.command != 3) {
      EXPECT_EQ(S().revealed, 1);
    }
    SwitchMode(&App(), kModeHome, 0);
  }
}

TEST_F(VocabularyViewTest, HiddenPartsAreNotDrawnUntilShown) {
  // Word 0 at level 1 (recall the meaning): word shown blue, explanation hidden.
  std::vector<std::uint8_t> status(4, 0x10);
  status[0] = 0x11;
  OpenWithStatus(status);
  Paint();
  EXPECT_GT(PagePixels(kBlue), 0);
  EXPECT_EQ(PagePixels(kRed), 0);
  Command(2);
  EXPECT_GT(PagePixels(kRed), 0);
  SwitchMode(&App(), kModeHome, 0);

  // Level 2 (recall the word): the explanation alone, scrolled to its line.
  status[0] = 0x12;
  OpenWithStatus(status);
  EXPECT_EQ(App().mainPage.firstVisible, S().sectionLines[kSectionExplanation]);
  Paint();
  EXPECT_EQ(PagePixels(kBlue), 0);
  EXPECT_GT(PagePixels(kRed), 0);
  Command(2);
  EXPECT_EQ(App().mainPage.firstVisible, 0u);
  EXPECT_GT(PagePixels(kBlue), 0);
}

TEST_F(VocabularyViewTest, SectionsOfAPresentationFollowTheWord) {
  VocabularyCoursewarePlan plan;
  plan.initialised = true;
  plan.base = kBase;
  plan.status = {0x10, 0x10, 0x10};
  plan.words = test::NumberedWords(3);
  plan.words[0].phonetic = "h@;l@U";
  plan.words[0].example1 = u"Hello there.";
  plan.words[0].translation1 = u"你好。";
  plan.words[0].example2 = u"Say hello.";
  plan.words[0].translation2 = u"问好。";
  plan.words[1].example2 = u"No first example.";  // E1 = 0: no examples at all
  Open(plan);
  const std::uint32_t* s = S().sectionLines;
  EXPECT_EQ(s[kSectionWord], 0u);
  EXPECT_EQ(s[kSectionPhonetic], 2u);     // after one empty line
  EXPECT_EQ(s[kSectionExplanation], 3u);  // the phonetic line is the second
  EXPECT_EQ(s[kSectionPicture], kNoSection);
  EXPECT_EQ(s[kSectionExamples], 4u);
  LineInfo line;
  ASSERT_TRUE(App().mainPage.GetLine(line, 5));
  EXPECT_EQ(std::u16string(line.text, line.count), u"Hello there.");
  EXPECT_EQ(App().mainPage.lineCount, 9u);  // E1, T1, E2, T2 on lines 5-8
  Command(2);
  ASSERT_EQ(Word(), 1);
  EXPECT_EQ(s[kSectionPhonetic], kNoSection);
  EXPECT_EQ(s[kSectionExplanation], 2u);
  EXPECT_EQ(s[kSectionExamples], kNoSection);
  EXPECT_EQ(App().mainPage.lineCount, 3u);
}

TEST_F(VocabularyViewTest, ChoicesTakeTheirRowsAndTheRightOneTurnsRedAfterAWrongOne) {
  std::vector<std::uint8_t> status(8, 0x00);
  status[0] = 0x13;
  random.values = {0, 1, 2, 3, 2};  // the pick, three wrong choices, then r & 3 = 2
  OpenWithStatus(status);
  ASSERT_EQ(Word(), 0);
  EXPECT_EQ(S().rightChoice, 2);
  // The wrong ones take the other positions in the order drawn.
  const std::u16string expected[4] = {u"解释1", u"解释2", u"解释0", u"解释3"};
  for (int k = 0; k < 4; ++k) {
    LineInfo line;
    ASSERT_TRUE(App().mainPage.GetLine(line, S().sectionLines[kSectionPicture + k]));
    EXPECT_EQ(std::u16string(line.text, line.count), expected[k]);
  }
  Paint();
  EXPECT_EQ(PagePixels(kRed), 0);
  // A tap on row 1 is a wrong choice: the right row turns red, the word stays.
  fake->Tap(200, 305 + 50 * 0 + 10);
  Paint();
  EXPECT_EQ(S().revealed, 1);
  int redInRightRow = 0;
  for (int y = 405; y < 440; ++y)
    for (int x = 46; x < 468; ++x) redInRightRow += fake->backBuffer->Get(x, y) == kRed;
  EXPECT_GT(redInRightRow, 0);
  // Taps on the choices do nothing now; any key grades 0 and moves on.
  EXPECT_EQ(HandleTap(&App(), 200, 410, 1), 0);
  fake->KeyDown(VK_DOWN);
  EXPECT_EQ(Status(0), 0x10);  // forgotten: level 0, presented again
}

TEST_F(VocabularyViewTest, QuestionTextIsCutToItsArea) {
  VocabularyCoursewarePlan plan;
  plan.initialised = true;
  plan.base = kBase;
  plan.status = {0x14, 0, 0, 0, 0};
  plan.words = test::NumberedWords(5);
  plan.words[0].explanation = std::u16string(255, u'长');  // more lines than the area holds
  Open(plan);
  const int pitch = App().mainPage.linePitch;
  EXPECT_EQ(S().sectionLines[kSectionPicture], static_cast<std::uint32_t>(217 / pitch));
}

TEST_F(VocabularyViewTest, FewerThanFourWordsLeaveChoicesEmpty) {
  OpenWithStatus({0x14, 0x00, 0x00});
  ASSERT_EQ(Word(), 0);
  int empty = 0;
  for (int k = 0; k < 4; ++k) {
    LineInfo line;  // an empty last row ends the layout
    const bool held = App().mainPage.GetLine(line, S().sectionLines[kSectionPicture + k]);
    empty += !held || line.count == 0;
  }
  EXPECT_EQ(empty, 1);
  Paint();
  Command(S().rightChoice + 1);
  EXPECT_EQ(Status(0), 0x00);
}

TEST_F(VocabularyViewTest, KeysAndTapsOfTheQuestions) {
  std::vector<std::uint8_t> status(6, 0x10);
  status[1] = 0x11;
  OpenWithStatus(status);
  // Presentation: Enter is next.
  fake->KeyDown(VK_RETURN);
  EXPECT_EQ(Status(0), 0x11);
  ASSERT_EQ(Word(), 1);
  // Recall: a tap outside the show-answer button does nothing; on it, shows.
  EXPECT_EQ(HandleTap(&App(), 100, 520, 1), 0);
  EXPECT_EQ(HandleTap(&App(), 200, 520, 0), 1);  // pen up
  fake->Tap(200, 520);
  EXPECT_EQ(S().revealed, 1);
  // The grade strip: x 86 + 77k.
  fake->Tap(86 + 77 * 2 + 5, 520);  // remembered
  EXPECT_EQ(Status(1), 0x12);
}

TEST_F(VocabularyViewTest, DueWordsAreOfferedWhenTheCoursewareOpens) {
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer);
    VocabularyCoursewarePlan plan;
    plan.initialised = true;
    plan.base = kBase - 100;
    plan.status = {0x10, 0x00, 0x10};
    plan.schedule = {0, 1u << 4, 0};  // learnt in the first minute: due after 20
    fake->boxAnswers.push_back(answer);
    Open(plan);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"有可以复习的单词,复习吗?"});
    EXPECT_EQ(V()->filter, answer == IDYES ? kFilterDue : kFilterNew);
    EXPECT_EQ(Word(), answer == IDYES ? 1 : 0);
    EXPECT_EQ(Status(1), 0x41);  // still due
    SwitchMode(&App(), kModeHome, 0);
  }
}

TEST_F(VocabularyViewTest, ClearingTheRecordsMakesEveryWordNewAndKeepsPositions) {
  VocabularyCoursewarePlan plan;
  plan.initialised = true;
  plan.base = kBase;
  plan.status = {0x21, 0x00, 0x10};
  plan.schedule = {5u << 4, 6u << 4, 0};
  plan.positions[0] = 2;
  Open(plan);
  fake->boxAnswers.push_back(IDNO);
  EXPECT_EQ(Command(kCmdClearRecords), 2);
  EXPECT_EQ(Status(0), 0x21);
  fake->boxAnswers.push_back(IDYES);
  EXPECT_EQ(Command(kCmdClearRecords), 2);
  EXPECT_EQ(Boxes().back(), u"清除记录将删除学习、复习、笔记等信息！是否继续？");
  const Bytes after = test::ReadFileBytes(path);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(after[built.StatusAt(i)], 0x10);
    EXPECT_EQ(test::GetU32(after, built.ScheduleAt(i, 3)), 0u);
  }
  EXPECT_EQ(test::GetU16(after, 292), 2);
  EXPECT_EQ(V()->filter, kFilterNew);
  EXPECT_EQ(V()->notesCount, 0);
  EXPECT_EQ(Word(), 0);
}

TEST_F(VocabularyViewTest, NotesAreAddedAndRemovedWithTheirMessages) {
  OpenWithStatus({0x10, 0x30, 0x10});
  EXPECT_EQ(Command(kCmdAddNote), 1);
  EXPECT_EQ(Command(kCmdAddNote), 1);  // reported again for a word in the notes
  EXPECT_EQ(Boxes(), (std::vector<std::u16string>{u"添加笔记成功!", u"添加笔记成功!"}));
  EXPECT_EQ(V()->notesCount, 2);
  EXPECT_EQ(Command(kCmdNotesPass), 2);
  ASSERT_EQ(Word(), 0);
  // Removing the current word in the notes pass moves on.
  EXPECT_EQ(Command(RemoveNoteCommand()), 2);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"删除笔记成功!"});
  EXPECT_EQ(Word(), 1);
  // The last one: as the only word left in play it comes once more, and the
  // pass ends when it is answered.
  EXPECT_EQ(Command(RemoveNoteCommand()), 2);
  EXPECT_EQ(Word(), 1);
  EXPECT_EQ(V()->notesCount, 0);
  fake->KeyDown(VK_RETURN);
  EXPECT_EQ(Word(), -1);
  EXPECT_EQ(Command(RemoveNoteCommand()), 1);  // no word: nothing
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(VocabularyViewTest, LookupIsRefusedForHiddenAndChoiceQuestions) {
  std::vector<std::uint8_t> status(6, 0x10);
  status[0] = 0x11;
  OpenWithStatus(status);
  VocabularyViewState& s = S();
  EXPECT_EQ(VocabularyView::Command(&App(), kCmdVocabularyLookup), 1);
  Command(2);
  EXPECT_EQ(VocabularyView::Command(&App(), kCmdVocabularyLookup), 2);
  EXPECT_EQ(s.cursor.line, 0u);  // the word line
  EXPECT_GT(s.cursor.wordCount, 0);
  EXPECT_EQ(VocabularyView::Command(&App(), kCmdVocabularyLookup), 2);
  EXPECT_EQ(s.cursor.line, kNoWordLine);
  SwitchMode(&App(), kModeHome, 0);
  status[0] = 0x13;
  OpenWithStatus(status);
  EXPECT_EQ(VocabularyView::Command(&App(), kCmdVocabularyLookup), 1);
}

TEST_F(VocabularyViewTest, MenuStatesFollowTheCountsAndTheFilter) {
  OpenWithStatus({0x10, 0x20, 0x00});
  MenuItemState pairs[40];
  const int n = BuildMenuStates(&App(), pairs);
  ASSERT_EQ(n, 16);  // 15 of the view and the look-up item
  auto state = [&](int id) {
    for (int i = 0; i < n; ++i) {
      if (pairs[i].command == id) return static_cast<int>(pairs[i].state);
    }
    return 0;
  };
  EXPECT_EQ(state(kCmdStudy), 3);
  EXPECT_EQ(state(kCmdReview), 1);  // no due word
  EXPECT_EQ(state(kCmdNotesPass), 4);
  EXPECT_EQ(state(kCmdAddNote), 2);
  EXPECT_EQ(state(RemoveNoteCommand()), 1);
  EXPECT_EQ(state(kCmdVocabularyLookup), 2);  // a presentation is shown whole
  EXPECT_EQ(state(kCmdQuickDue), 1);
  EXPECT_EQ(state(kCmdQuickNotes), 2);
  EXPECT_EQ(state(kCmdShowExplanation), 1);
  // In the quick list the forced memorisation's items are greyed.
  EXPECT_EQ(Command(kCmdQuickAll), 2);
  const int m = BuildMenuStates(&App(), pairs);
  ASSERT_EQ(m, 16);
  EXPECT_EQ(state(kCmdStudy), 1);
  EXPECT_EQ(state(kCmdQuickAll), 3);
  EXPECT_EQ(state(kCmdQuickNew), 4);
  EXPECT_EQ(state(kCmdClearRecords), 1);
  EXPECT_EQ(state(kCmdVocabularyBack), 2);  // "返回" goes back to the word card
  EXPECT_EQ(state(kCmdShowExplanation), 2);
  EXPECT_EQ(state(ShowAllCommand()), 1);
}

TEST_F(VocabularyViewTest, QuickListTicksRowsHidesHalvesAndClosesIntoAPass) {
  // Words 1, 2 and 4 are due; the learner studies first.
  fake->boxAnswers.push_back(IDNO);
  OpenWithStatus({0x10, 0x41, 0x41, 0x10, 0x41, 0x10});
  EXPECT_EQ(V()->filter, kFilterNew);
  ASSERT_EQ(Command(kCmdQuickDue), 2);
  WordList* list = S().quickList;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Command(kCmdQuickDue), 1);  // the same category: nothing
  EXPECT_EQ(list->itemCount, 3);
  ASSERT_NE(list->selected, nullptr);  // set by the paint
  EXPECT_EQ(list->selected->word, 1);
  // Known: the second row (word 2), ticked with the key 2.
  fake->KeyDown(VK_DOWN);
  Paint();
  EXPECT_EQ(list->selected->word, 2);
  fake->KeyDown('2');
  EXPECT_EQ(list->items[1].flags & kRowKnown, kRowKnown);
  // Enter shows the hidden half of the row: with only words shown, its explanation.
  Command(ShowWordCommand());
  EXPECT_EQ(App().modeSettings.bytes[0], 1);
  fake->KeyDown(VK_RETURN);
  EXPECT_EQ(list->items[1].flags & kRowShowExplanation, kRowShowExplanation);
  Command(kCmdShowExplanation);
  fake->KeyDown(VK_RETURN);
  EXPECT_EQ(list->items[1].flags & kRowShowWord, kRowShowWord);
  // A tap on another row selects it; on the selected row again it acts as Enter.
  const int pitch = list->scroll.linePitch;
  fake->Tap(100, 88 + 2 * pitch + 2);
  EXPECT_EQ(list->scroll.cursorLine, 2);
  fake->Tap(100, 88 + 2 * pitch + 2);
  EXPECT_EQ(list->items[2].flags & kRowShowWord, kRowShowWord);
  // Back (key 3): the ticked word is reviewed, a review pass starts and shows
  // its second word.
  fake->KeyDown('3');
  EXPECT_EQ(S().quickList, nullptr);
  EXPECT_EQ(App().handlers.Tap, VocabularyView::Tap);
  EXPECT_EQ(Status(2), 0x00);
  EXPECT_EQ(V()->dueCount, 2);
  EXPECT_EQ(V()->filter, kFilterDue);
  EXPECT_EQ(Word(), 4);
  EXPECT_EQ(V()->ListPosition(2), 1);  // the top row's word
}

TEST_F(VocabularyViewTest, QuickListNotesAndItsEmptyLists) {
  OpenWithStatus({0x30, 0x10, 0x10});
  ASSERT_EQ(Command(kCmdQuickNotes), 2);
  WordList* list = S().quickList;
  ASSERT_EQ(list->itemCount, 1);
  // The note button (key 1) takes the word out; its row stays.
  fake->KeyDown('1');
  EXPECT_EQ(Status(0), 0x10);
  EXPECT_EQ(V()->notesCount, 0);
  EXPECT_EQ(list->itemCount, 1);
  EXPECT_EQ(Command(kCmdQuickDue), 2);  // no due word: an empty list
  EXPECT_EQ(list->itemCount, 0);
  EXPECT_EQ(list->selected, nullptr);
  EXPECT_EQ(HandleTap(&App(), 210, 520, 1), 2);  // the back button without a row: x 200
  EXPECT_EQ(S().quickList, nullptr);
  EXPECT_EQ(V()->filter, kFilterDue);  // from the due list: a review pass, which has no word
  EXPECT_EQ(Word(), -1);
}

TEST_F(VocabularyViewTest, OpeningAnotherCoursewareClosesTheQuickList) {
  OpenWithStatus({0x10, 0x10});
  ASSERT_EQ(Command(kCmdQuickAll), 2);
  EXPECT_EQ(App().lookupItemState, 1);
  OpenWithStatus({0x10, 0x10, 0x10}, "other.lrx");
  EXPECT_EQ(S().quickList, nullptr);
  EXPECT_EQ(App().handlers.Key, VocabularyView::Key);
  EXPECT_EQ(App().lookupItemState, App().dictionaryState == 1 ? 1 : 2);
  EXPECT_EQ(Word(), 0);
}

// A courseware whose records its reader refuses fails to open like any other
// kind: reported, never written, and the courseware that was open comes back.
TEST_F(VocabularyViewTest, DamagedCoursewareFailsToOpenAndIsNotWritten) {
  OpenWithStatus({0x10, 0x10, 0x10, 0x10});
  const std::string good = path;
  ASSERT_EQ(Word(), 0);

  VocabularyCoursewarePlan plan;
  plan.words = test::NumberedWords(3);
  test::ByteWriter w(test::BuildVocabularyCourseware(plan).bytes);
  w.PutU32At(292 + 16, static_cast<std::uint32_t>(w.Size()));  // records past the end
  const std::string broken = docs.Write("broken.lrx", w.Take());
  const Bytes before = test::ReadFileBytes(broken);
  EXPECT_EQ(OpenPathOrReport(&App(), FromUtf8(broken).c_str(), 0), 0);
  fake->DispatchAll();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"broken.lrx\n\n操作失败！"});
  EXPECT_EQ(App().learningMode, kModeVocabulary);
  const CoursewareRef& open = App().openCourseware;
  EXPECT_EQ(ToUtf8(std::u16string_view(open.path, open.pathLength)), good);
  EXPECT_TRUE(CoursewareFile::IsOpen(App().coursewareFile));
  EXPECT_GE(Word(), 0);
  SwitchMode(&App(), kModeHome, 0);
  EXPECT_EQ(test::ReadFileBytes(broken), before);
}

// The skins hold every cell the view cuts from them.
TEST_F(VocabularyViewTest, SkinsHaveTheSizeOfTheirCells) {
  for (const Profile* profile : {&PocketPcProfile(), &SmartphoneProfile()}) {
    SetCurrentProfile(*profile);
    const VocabularyGeometry& g = profile->vocabulary;
    LoadedPicture skin;
    LoadPictureFromResource(&skin, g.skinImage);
    int right = 0, bottom = 0;
    for (const SkinCell& c :
         {g.strip, g.speaker, g.next, g.showAnswer, g.grades, g.known, g.noteAdd, g.noteRemove, g.back}) {
      right = std::max(right, c.sourceX + c.width);
      bottom = std::max(bottom, c.sourceY + c.height);
    }
    right = std::max(right, g.badge.sourceX + 4 * g.badge.width);
    EXPECT_EQ(skin.width, right) << profile->name;
    EXPECT_EQ(skin.height, bottom) << profile->name;
    FreePicture(&skin);
  }
  SetCurrentProfile(PocketPcProfile());
}

}  // namespace
}  // namespace lrx
