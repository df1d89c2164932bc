// The vocabulary reader on generated coursewares under a fixed clock and a
// scripted random source: opening and resetting the records, due marking and
// stamps, the pass and pick rules, grades, the window of records, damaged
// files, and the bytes written back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/Random.h"
#include "engine/VocabularyCourseware.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/ScriptedRandom.h"

namespace lrx {
namespace {

using test::BuiltVocabulary;
using test::Bytes;
using test::GetU16;
using test::GetU32;
using test::VocabularyCoursewarePlan;
using test::VocabularyWordPlan;
using VC = VocabularyCourseware;

constexpr std::uint64_t kMinute = 600000000ull;  // 100 ns units
constexpr std::uint32_t kBase = 200000000;       // minutes since 1601 of the fixtures' base time


class VocabularyCoursewareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    SetNow(kBase);
  }
  void TearDown() override {
    CoursewareFile::Destroy(file);
    SetPlatform(nullptr);
  }

  void SetNow(std::uint32_t minutes) {
    fake.clockMs = 0;
    fake.fileTime = minutes * kMinute;
  }

  // Writes the courseware and opens its records (mode 0); the result of Open.
  std::uint32_t Open(const VocabularyCoursewarePlan& plan) {
    built = test::BuildVocabularyCourseware(plan);
    path = dir.Write("words.lrx", built.bytes);
    return Reopen();
  }
  std::uint32_t Reopen() {
    CoursewareFile::Destroy(file);
    file = nullptr;
    EXPECT_EQ(OpenCoursewareFile(path, false, &file), 0);
    VC::SetReviewIntervals(file, kReviewMinutes);
    return VC::Open(file, 0);
  }
  VC* V() { return VC::Of(file); }
  std::uint8_t Status(std::size_t i) { return V()->Status(file)[i]; }
  void SetStatus(std::size_t i, std::uint8_t s) { V()->Status(file)[i] = s; }
  Bytes FileBytes() { return test::ReadFileBytes(path); }
  std::u16string WordText(const VocabularyWord& w) { return std::u16string(w.word, w.WordLength()); }

  // A courseware of n numbered words whose records are initialised with the statuses given.
  VocabularyCoursewarePlan Initialised(std::size_t n, std::vector<std::uint8_t> status = {}) {
    VocabularyCoursewarePlan s;
    s.words = test::NumberedWords(n);
    s.initialised = true;
    s.base = kBase;
    s.status = std::move(status);
    return s;
  }

  FakePlatform fake;
  test::ScriptedRandom random;
  test::TempDir dir;
  BuiltVocabulary built;
  std::string path;
  CoursewareFile* file = nullptr;
};

TEST_F(VocabularyCoursewareTest, FirstOpeningResetsTheRecordsAndWritesOnlyThem) {
  VocabularyCoursewarePlan plan;
  plan.words = test::NumberedWords(3);
  plan.positions[2] = 7;
  ASSERT_EQ(Open(plan), kRecordsOpened);
  EXPECT_EQ(V()->newCount, 3);
  const Bytes before = built.bytes;
  const Bytes after = FileBytes();
  ASSERT_EQ(after.size(), before.size());
  Bytes expected = before;
  expected[292 + 9] |= 0x80;  // flags bit 15
  for (int k = 0; k < 4; ++k) expected[built.records + k] = static_cast<std::uint8_t>(kBase >> (8 * k));
  for (int i = 0; i < 3; ++i) expected[built.StatusAt(i)] = 0x10;
  EXPECT_EQ(after, expected);
  // A reset keeps the saved quick-list positions.
  EXPECT_EQ(V()->ListPosition(2), 7);
}

// Due marking at opening: {stage, stamp minute, status} found after some
// minutes, and what the word becomes.
TEST_F(VocabularyCoursewareTest, DueMarkingFollowsTheStagesFromTheFirstLearning) {
  struct Case {
    const char* what;
    std::uint8_t status;
    std::uint32_t schedule;
    std::uint32_t elapsed;  // minutes after the base time
    std::uint8_t wantStatus;
    std::uint32_t wantSchedule;
  };
  const Case cases[] = {
      {"19 minutes: not due", 0x00, 1u << 4, 20, 0x00, 1u << 4},
      {"20 minutes: stage 1", 0x00, 1u << 4, 21, 0x41, (1u << 4) | 1},
      {"notes kept, level 1", 0x23, 1u << 4, 21, 0x61, (1u << 4) | 1},
      {"9 hours: stage 1, stamp moved", 0x00, 1u << 4, 541, 0x41, (521u << 4) | 1},
      // The stage bits count in the difference: a word is due from the minute after.
      {"stage 5 after 30 days: not yet", 0x00, (1u << 4) | 5, 1 + 43200, 0x00, (1u << 4) | 5},
      {"stage 5 after 30 days: stage 6", 0x00, (1u << 4) | 5, 2 + 43200, 0x41, (1u << 4) | 6},
      {"stage 6: never", 0x00, (1u << 4) | 6, 0x0FFFFFFF, 0x00, (1u << 4) | 6},
      {"no stamp: never", 0x00, 0, 100000, 0x00, 0},
      {"new word: untouched", 0x10, 1u << 4, 100000, 0x10, 1u << 4},
      {"already due: untouched", 0x42, (1u << 4) | 2, 100000, 0x42, (1u << 4) | 2},
      {"damaged stage 9: untouched", 0x00, (1u << 4) | 9, 100000, 0x00, (1u << 4) | 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VocabularyCoursewarePlan plan = Initialised(2, {0x10, c.status});
    plan.schedule = {0, c.schedule};
    SetNow(kBase + c.elapsed);
    ASSERT_EQ(Open(plan), kRecordsOpened);
    EXPECT_EQ(Status(1), c.wantStatus);
    std::uint32_t schedule = 0;
    ASSERT_TRUE(VC::ReadSchedule(file, 1, &schedule));
    EXPECT_EQ(schedule, c.wantSchedule);
    EXPECT_EQ(V()->dueCount, (c.wantStatus & 0x40) ? 1 : 0);
  }
}

TEST_F(VocabularyCoursewareTest, OverdueWordComesBackAfterTheRestOfItsNextInterval) {
  VocabularyCoursewarePlan plan = Initialised(1, {0x00});
  plan.schedule = {1u << 4};
  SetNow(kBase + 541);
  ASSERT_EQ(Open(plan), kRecordsOpened);
  ASSERT_EQ(Status(0), 0x41);
  // Reviewed: finished in the review pass, then due again 460 minutes later.
  ASSERT_EQ(VC::SetMode(file, kFilterDue), 1);
  VC::MarkAnswer(file, 0, 3);
  VC::Close(file);
  // Due 460 minutes later, from the minute after (the stage bits count in the difference).
  SetNow(kBase + 541 + 460);
  ASSERT_EQ(Reopen(), kRecordsOpened);
  EXPECT_EQ(Status(0), 0x00);
  VC::Close(file);
  SetNow(kBase + 541 + 461);
  ASSERT_EQ(Reopen(), kRecordsOpened);
  EXPECT_EQ(Status(0), 0x41);
  std::uint32_t schedule = 0;
  ASSERT_TRUE(VC::ReadSchedule(file, 0, &schedule));
  EXPECT_EQ(schedule, (521u << 4) | 2);
}

// Stamps of newly learnt words: minutes since the base, 1 in the base
// minute, 1 when the clock runs behind the base time.
TEST_F(VocabularyCoursewareTest, NewlyLearntWordsAreStampedAgainstTheClock) {
  struct Case {
    const char* what;
    std::uint32_t now;
    std::uint32_t wantStamp;
  };
  const Case cases[] = {
      {"later", kBase + 90, 90u << 4},
      {"base minute", kBase, 1u << 4},
      {"clock behind", kBase - 5000, 1u << 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VocabularyCoursewarePlan plan = Initialised(3, {0x10, 0x10, 0x00});
    plan.schedule = {0, 0, (1u << 4) | 1};
    SetNow(c.now);
    ASSERT_EQ(Open(plan), kRecordsOpened);
    ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
    VC::MarkAnswer(file, 1, 3);  // word 1 learnt (easy, from level 0 to 1 first)
    VC::MarkAnswer(file, 1, 3);
    ASSERT_EQ(Status(1), 0x00);
    ASSERT_EQ(VC::SaveRecords(file), 1);
    const Bytes after = FileBytes();
    EXPECT_EQ(GetU32(after, built.ScheduleAt(0, 3)), 0u);
    EXPECT_EQ(GetU32(after, built.ScheduleAt(1, 3)), c.wantStamp);
    EXPECT_EQ(GetU32(after, built.ScheduleAt(2, 3)), (1u << 4) | 1);
    VC::Close(file);
  }
}

TEST_F(VocabularyCoursewareTest, ClockBehindTheBaseMarksNothingDue) {
  VocabularyCoursewarePlan plan = Initialised(2, {0x00, 0x00});
  plan.schedule = {1u << 4, (1u << 4) | 3};
  SetNow(kBase - 1);
  ASSERT_EQ(Open(plan), kRecordsOpened);
  EXPECT_EQ(Status(0), 0x00);
  EXPECT_EQ(Status(1), 0x00);
  EXPECT_EQ(V()->dueCount, 0);
  VC::Close(file);
  EXPECT_EQ(FileBytes(), built.bytes);
}

// The grades at every level, in the new-words filter.
TEST_F(VocabularyCoursewareTest, GradesMoveLevelsAndFinishWords) {
  struct Case {
    std::uint8_t status;
    int grade;
    std::uint8_t want;
  };
  // clang-format off
  const Case cases[] = {
      {0x10, 10, 0x11}, {0x10, 0, 0x11}, {0x10, 3, 0x11},   // a presentation only goes to level 1
      {0x11, 10, 0x11}, {0x11, 0, 0x10}, {0x11, 1, 0x11}, {0x11, 2, 0x12}, {0x11, 3, 0x00},
      {0x12, 2, 0x13},  {0x13, 2, 0x14}, {0x14, 2, 0x00}, {0x14, 1, 0x11}, {0x15, 2, 0x00},
      {0x33, 3, 0x20},  // notes bit kept when finished
      {0x1B, 1, 0x11},  // a grade of 0 or 1 clears the done bit
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.status) << " grade " << std::dec << c.grade);
    ASSERT_EQ(Open(Initialised(2, {0x10, c.status})), kRecordsOpened);
    ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
    const std::uint16_t left = V()->left;
    VC::MarkAnswer(file, 1, c.grade);
    EXPECT_EQ(Status(1), c.want);
    EXPECT_EQ(V()->left, (c.want & 0x10) ? left : left - 1);
  }
}

TEST_F(VocabularyCoursewareTest, FirstFivePicksBringInNewWordsThenOneOfTheFirstFour) {
  ASSERT_EQ(Open(Initialised(20)), kRecordsOpened);
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  std::vector<int> picks;
  for (int k = 0; k < 5; ++k) {
    const std::uint16_t w = VC::PickNextWord(file);
    picks.push_back(w);
    VC::MarkAnswer(file, w, kGradePresented);
  }
  EXPECT_EQ(picks, (std::vector<int>{0, 1, 2, 3, 4}));
  // The sixth: r = 2 picks word 2 of [S, F) = [0, 4).
  random.values = {2};
  EXPECT_EQ(VC::PickNextWord(file), 2);
  // The random pick restarted the count: with four in play the next is new.
  EXPECT_EQ(VC::PickNextWord(file), 5);
}

TEST_F(VocabularyCoursewareTest, NewWordsComeWithOneChanceInFiveFromFiveInPlay) {
  ASSERT_EQ(Open(Initialised(40)), kRecordsOpened);
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  for (int k = 0; k < 5; ++k) VC::PickNextWord(file);  // words 0..4 in play, F = 4
  random.values = {3};
  EXPECT_EQ(VC::PickNextWord(file), 3);  // random: 4 came in a row
  random.values = {5};
  EXPECT_EQ(VC::PickNextWord(file), 5);  // d = 4 < 5: a new word
  // d = 5: r % 100 of 79 gives a random word, 80 a new one.
  random.values = {179};
  const std::uint16_t randomWord = VC::PickNextWord(file);
  EXPECT_LT(randomWord, 5);
  random.values = {280};
  EXPECT_EQ(VC::PickNextWord(file), 6);
}

TEST_F(VocabularyCoursewareTest, FinishedOnlyWordInPlayIsHandedOutOnceMore) {
  ASSERT_EQ(Open(Initialised(3, {0x00, 0x11, 0x00})), kRecordsOpened);
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  ASSERT_EQ(VC::PickNextWord(file), 1);
  VC::MarkAnswer(file, 1, 3);  // finished; no new word is left
  EXPECT_EQ(VC::PickNextWord(file), 1);
  VC::MarkAnswer(file, 1, 3);
  EXPECT_EQ(VC::PickNextWord(file), kNoWord);
  VocabularyWord w;
  EXPECT_EQ(VC::LoadWordWithChoices(file, &w), 0);
  EXPECT_EQ(w.record, nullptr);
}

TEST_F(VocabularyCoursewareTest, NotesPassMarksFinishedWordsDoneUntilTheStartPassesThem) {
  // Words 0 and 1 in the notes; word 1 is also new.
  ASSERT_EQ(Open(Initialised(3, {0x21, 0x31, 0x10})), kRecordsOpened);
  EXPECT_EQ(V()->notesCount, 2);
  ASSERT_EQ(VC::SetMode(file, kFilterNotes), 1);
  EXPECT_EQ(V()->left, 2);
  EXPECT_EQ(VC::PickNextWord(file), 0);
  EXPECT_EQ(VC::PickNextWord(file), 1);
  VC::MarkAnswer(file, 1, 3);
  EXPECT_EQ(Status(1), 0x38);  // notes and new kept, done in this pass
  // Removing the word at the start counts it as done too.
  EXPECT_EQ(VC::RemoveFromNotes(file, 0), 1);
  EXPECT_EQ(Status(0), 0x09);
  EXPECT_EQ(V()->left, 0);
  // The only word in play is finished and none is left: it comes once more,
  // then the start moves past it, clearing its done bit and level.
  EXPECT_EQ(VC::PickNextWord(file), 1);
  EXPECT_EQ(VC::PickNextWord(file), kNoWord);
  EXPECT_EQ(Status(1), 0x30);
  // Word 0 keeps its done bit: the new pass skips it; the study pass begins at word 1.
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  EXPECT_EQ(V()->start, 1);
  EXPECT_EQ(V()->left, 2);
}

TEST_F(VocabularyCoursewareTest, StudyPassFinishesAWordStillMarkedDoneWhenItsStartPassesIt) {
  ASSERT_EQ(Open(Initialised(3, {0x10, 0x18, 0x10})), kRecordsOpened);
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  EXPECT_EQ(VC::PickNextWord(file), 0);
  EXPECT_EQ(VC::PickNextWord(file), 2);  // word 1 is done: the frontier passes it
  VC::MarkAnswer(file, 0, 10);
  VC::MarkAnswer(file, 0, 3);  // finished: the start walks over word 1 as well
  EXPECT_EQ(Status(1), 0x00);
  EXPECT_EQ(V()->start, 2);
}

TEST_F(VocabularyCoursewareTest, LeavingAPassKeepsItsUnfinishedWordsAsItsCount) {
  ASSERT_EQ(Open(Initialised(4, {0x10, 0x10, 0x41, 0x10})), kRecordsOpened);
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  VC::MarkAnswer(file, 0, 10);
  VC::MarkAnswer(file, 0, 3);
  EXPECT_EQ(VC::CountByMode(file, kFilterNew), 3);  // the total of the pass
  ASSERT_EQ(VC::SetMode(file, kFilterDue), 1);
  EXPECT_EQ(VC::CountByMode(file, kFilterNew), 2);
  EXPECT_EQ(VC::SetMode(file, kFilterDue), 1);  // the same filter: the pass goes on
  EXPECT_EQ(VC::SetMode(file, 0x30), 0);
  // A review pass that runs out sets the due count to 0 (its last word is
  // handed out once more first).
  VC::MarkAnswer(file, 2, 3);
  VocabularyWord w;
  EXPECT_EQ(VC::LoadWordWithChoices(file, &w), 1);
  EXPECT_EQ(w.index, 2);
  EXPECT_EQ(VC::LoadWordWithChoices(file, &w), 0);
  EXPECT_EQ(VC::CountByMode(file, kFilterDue), 0);
}

TEST_F(VocabularyCoursewareTest, NotesAreCountedAndReportedOnce) {
  ASSERT_EQ(Open(Initialised(2)), kRecordsOpened);
  EXPECT_EQ(VC::AddToNotes(file, 1), 1);
  EXPECT_EQ(VC::AddToNotes(file, 1), 0);
  EXPECT_EQ(V()->notesCount, 1);
  EXPECT_EQ(VC::RemoveFromNotes(file, 1), 1);
  EXPECT_EQ(VC::RemoveFromNotes(file, 1), 0);
  EXPECT_EQ(V()->notesCount, 0);
  EXPECT_EQ(Status(1), 0x10);             // outside the notes pass no done bit
  EXPECT_EQ(VC::AddToNotes(file, 2), 0);  // no such word
}

TEST_F(VocabularyCoursewareTest, WindowStartsFifteenRecordsBeforeOrEarlierNearTheEnd) {
  ASSERT_EQ(Open(Initialised(1000)), kRecordsOpened);
  struct Case {
    std::uint16_t asked, first;
  };
  for (const Case& c : {Case{100, 85}, Case{990, 940}, Case{10, 0}, Case{15, 0}, Case{16, 1}}) {
    VC::Close(file);
    ASSERT_EQ(Reopen(), kRecordsOpened);
    VocabularyWord w;
    ASSERT_EQ(VC::LoadWord(file, &w, c.asked), 1);
    EXPECT_EQ(V()->windowFirst, c.first) << c.asked;
    EXPECT_EQ(WordText(w), test::NumberedWords(c.asked + 1).back().word);
  }
}

// 60,000 words: forward in steps, back to the start and to the middle, with
// records of odd sizes (odd phonetic lengths), whose texts the window keeps
// aligned.
TEST_F(VocabularyCoursewareTest, WindowSlidesOverSixtyThousandWords) {
  constexpr std::size_t n = 60000;
  VocabularyCoursewarePlan plan = Initialised(n);
  for (std::size_t i = 0; i < n; ++i) plan.words[i].phonetic = std::string(1 + i % 4, 'a');
  plan.header.contextSize = 0x80000;
  ASSERT_EQ(Open(plan), kRecordsOpened);
  const std::vector<VocabularyWordPlan> words = plan.words;
  const std::uint16_t order[] = {0, 1, 59, 60, 61, 5000, 5001, 12345, 40000, 59940, 59999, 3, 30000, 29999, 59998};
  for (std::uint16_t i : order) {
    VocabularyWord w;
    ASSERT_EQ(VC::LoadWord(file, &w, i), 1) << i;
    ASSERT_EQ(WordText(w), words[i].word) << i;
    ASSERT_EQ(std::u16string(w.explanation, w.ExplanationLength()), words[i].explanation) << i;
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(w.phonetic), w.PhoneticLength()), words[i].phonetic);
    ASSERT_LE(V()->windowFirst, i);
    ASSERT_GE(V()->windowLast, i);
  }
  // Walking forward keeps every record reachable.
  for (std::uint32_t i = 0; i < n; i += 7) {
    VocabularyWord w;
    ASSERT_EQ(VC::LoadWord(file, &w, static_cast<std::uint16_t>(i)), 1) << i;
    ASSERT_EQ(WordText(w), words[i].word);
  }
}

TEST_F(VocabularyCoursewareTest, ChoicesComeFromOtherRecordsOfTheWindow) {
  struct Case {
    std::size_t words;
    int filled;
  };
  for (const Case c : {Case{10, 3}, Case{3, 2}, Case{1, 0}}) {
    SCOPED_TRACE(c.words);
    std::vector<std::uint8_t> status(c.words, 0x00);
    status[0] = 0x13;  // level 3: explanations as choices
    ASSERT_EQ(Open(Initialised(c.words, status)), kRecordsOpened);
    ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
    random.values = {0, 0, 0, 0, 1, 1, 2, 2, 3, 5, 7};  // a pick, then draws with repeats
    VocabularyWord w;
    ASSERT_EQ(VC::LoadWordWithChoices(file, &w), 1);
    EXPECT_EQ(w.index, 0);
    std::vector<std::u16string> seen;
    for (int k = 0; k < 3; ++k) {
      if (k < c.filled) {
        ASSERT_NE(w.choices[k], nullptr);
        const std::u16string text(w.choices[k], w.choiceLengths[k]);
        EXPECT_NE(text, u"解释0");
        EXPECT_EQ(std::find(seen.begin(), seen.end(), text), seen.end());
        seen.push_back(text);
      } else {
        EXPECT_EQ(w.choiceLengths[k], 0);
      }
    }
  }
}

TEST_F(VocabularyCoursewareTest, WordsAreChoicesFromLevelFour) {
  ASSERT_EQ(Open(Initialised(6, {0x14, 0, 0, 0, 0, 0})), kRecordsOpened);
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  random.values = {0, 1, 2, 3};
  VocabularyWord w;
  ASSERT_EQ(VC::LoadWordWithChoices(file, &w), 1);
  EXPECT_EQ(std::u16string(w.choices[0], w.choiceLengths[0]), u"w1");
  EXPECT_EQ(std::u16string(w.choices[1], w.choiceLengths[1]), u"w2");
  EXPECT_EQ(std::u16string(w.choices[2], w.choiceLengths[2]), u"w3");
}

// Damaged coursewares open without reading or writing outside what they
// hold, or are refused; either way the file is not changed.
TEST_F(VocabularyCoursewareTest, DamagedCoursewaresAreRefusedOrReadSafelyAndNeverWritten) {
  struct Case {
    const char* what;
    void (*damage)(BuiltVocabulary& b);
    bool opens;
    int loadable;  // words LoadWord gives, from word 0
  };
  // clang-format off
  const Case cases[] = {
      {"record shorter than 12 bytes",
       [](BuiltVocabulary& b) { b.bytes[b.recordOffsets[2]] = 6, b.bytes[b.recordOffsets[2] + 1] = 0; }, true, 2},
      {"record of size 0", [](BuiltVocabulary& b) { b.bytes[b.recordOffsets[0]] = 0; }, true, 0},
      {"lengths past the record", [](BuiltVocabulary& b) { b.bytes[b.recordOffsets[1] + 6] = 200; }, true, 1},
      {"word count past the file", [](BuiltVocabulary& b) { b.bytes[292 + 10] = 0xFF, b.bytes[292 + 11] = 0x7F; },
       false, 0},
      {"records past the end", [](BuiltVocabulary& b) { test::ByteWriter w(b.bytes); w.PutU32At(292 + 16, static_cast<std::uint32_t>(b.bytes.size()) - 10); b.bytes = w.Take(); },
       false, 0},
      // A write of the records would land on the header or the descriptor.
      {"records over the header", [](BuiltVocabulary& b) { test::ByteWriter w(b.bytes); w.PutU32At(292 + 16, 0); b.bytes = w.Take(); },
       false, 0},
      {"records over the descriptor", [](BuiltVocabulary& b) { test::ByteWriter w(b.bytes); w.PutU32At(292 + 16, 292 + 8); b.bytes = w.Take(); },
       false, 0},
      {"records offset wraps", [](BuiltVocabulary& b) { test::ByteWriter w(b.bytes); w.PutU32At(292 + 16, 0xFFFFFFF0u); b.bytes = w.Take(); },
       false, 0},
      {"picture count past the record", [](BuiltVocabulary& b) { b.bytes[292 + 8] = 0xFF, b.bytes[292 + 9] = 0xFF; },
       false, 0},
      {"word records past the end", [](BuiltVocabulary& b) { test::ByteWriter w(b.bytes); w.PutU32At(292 + 20, 0x7FFFFFFF); b.bytes = w.Take(); },
       true, 0},
      {"descriptor cut short", [](BuiltVocabulary& b) { b.bytes.resize(292 + 20); }, false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VocabularyCoursewarePlan plan = Initialised(4);
    built = test::BuildVocabularyCourseware(plan);
    c.damage(built);
    path = dir.Write("words.lrx", built.bytes);
    const std::uint32_t opened = Reopen();
    EXPECT_EQ(opened == kRecordsOpened, c.opens);
    int loadable = 0;
    for (std::uint16_t i = 0; i < 4; ++i) {
      VocabularyWord w;
      if (!VC::LoadWord(file, &w, i)) break;
      ++loadable;
    }
    EXPECT_EQ(loadable, c.loadable);
    EXPECT_EQ(VC::SetMode(file, kFilterNew), c.loadable > 0 ? 1 : 0);
    VC::Close(file);
    EXPECT_EQ(test::ReadFileBytes(path), built.bytes);
  }
}

TEST_F(VocabularyCoursewareTest, CoursewareTooLargeForItsRecordIsRefused) {
  VocabularyCoursewarePlan plan = Initialised(13100);
  EXPECT_EQ(Open(plan), 0u);  // 5 bytes per word do not fit 64 KiB
  plan.header.contextSize = 0x20000;
  EXPECT_EQ(Open(plan), kRecordsOpened);
}

// A short read of the schedule (the file cut meanwhile) stamps nothing, and
// the file is never extended.
TEST_F(VocabularyCoursewareTest, ShortScheduleReadWritesNoStamps) {
  ASSERT_EQ(Open(Initialised(4)), kRecordsOpened);
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  VC::MarkAnswer(file, 0, 10);
  VC::MarkAnswer(file, 0, 3);
  const std::uint32_t cut = built.ScheduleAt(2, 4);
  ASSERT_EQ(::truncate(path.c_str(), cut), 0);
  EXPECT_EQ(VC::SaveRecords(file), 0);
  const Bytes after = FileBytes();
  ASSERT_EQ(after.size(), cut);
  EXPECT_EQ(after[built.StatusAt(0)], 0x00);             // the status bytes were written
  EXPECT_EQ(GetU32(after, built.ScheduleAt(0, 4)), 0u);  // no stamp
}

TEST_F(VocabularyCoursewareTest, SessionChangesOnlyPositionsStatusesAndNewStamps) {
  VocabularyCoursewarePlan plan = Initialised(6, {0x10, 0x10, 0x10, 0x00, 0x41, 0x10});
  plan.schedule = {0, 0, 0, 90u << 4, (3u << 4) | 1, 0};
  SetNow(kBase + 100);
  ASSERT_EQ(Open(plan), kRecordsOpened);
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  VC::MarkAnswer(file, 1, 10);
  VC::MarkAnswer(file, 1, 3);  // learnt
  VC::AddToNotes(file, 2);
  V()->SetListPosition(1, 2);
  ASSERT_EQ(VC::SetMode(file, kFilterDue), 1);
  VC::MarkAnswer(file, 4, 3);  // reviewed: keeps its schedule
  VC::Close(file);
  Bytes expected = built.bytes;
  expected[292 + 2] = 2;
  expected[built.StatusAt(1)] = 0x00;
  expected[built.StatusAt(2)] = 0x30;
  expected[built.StatusAt(4)] = 0x00;
  const std::uint32_t stamp = 100u << 4;
  for (int k = 0; k < 4; ++k) expected[built.ScheduleAt(1, 6) + k] = static_cast<std::uint8_t>(stamp >> (8 * k));
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(VocabularyCoursewareTest, ResetWhileOpenMakesEveryWordNewAndKeepsPositions) {
  VocabularyCoursewarePlan plan = Initialised(3, {0x21, 0x00, 0x41});
  plan.schedule = {0, 5u << 4, (1u << 4) | 1};
  plan.positions[0] = 2;
  plan.positions[3] = 1;
  SetNow(kBase + 10);
  ASSERT_EQ(Open(plan), kRecordsOpened);
  CoursewareFile::SeekData(file, 0);
  ASSERT_EQ(VC::Open(file, 1), kRecordsOpened);
  EXPECT_EQ(V()->newCount, 3);
  EXPECT_EQ(V()->notesCount, 0);
  VC::Close(file);
  const Bytes after = FileBytes();
  EXPECT_EQ(GetU32(after, built.records), kBase + 10);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(after[built.StatusAt(i)], 0x10);
    EXPECT_EQ(GetU32(after, built.ScheduleAt(i, 3)), 0u);
  }
  EXPECT_EQ(GetU16(after, 292), 2);
  EXPECT_EQ(GetU16(after, 292 + 6), 1);
}

TEST(RandomGenerator, GivesFifteenBitValuesFromItsSeed) {
  SeedRandom(1);
  // The first values of x * 214013 + 2531011 from 1, bits 16-30.
  EXPECT_EQ(NextRandom(), 41);
  EXPECT_EQ(NextRandom(), 18467);
  EXPECT_EQ(NextRandom(), 6334);
  SeedRandom(12345);
  int below80 = 0;
  for (int i = 0; i < 100000; ++i) {
    const int r = NextRandom();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRandomMax);
    below80 += r % 100 < 80;
  }
  // r % 100 >= 80 one time in five.
  EXPECT_NEAR(below80 / 100000.0, 0.8, 0.01);
}

}  // namespace
}  // namespace lrx
