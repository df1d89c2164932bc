// The listening courseware reader: units, chapters, the saved unit, hidden
// words, sub-blocks and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/ListeningCourseware.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/TempFiles.h"

namespace lrx::test {
namespace {

// Unit 0 reads "Sentence number A", unit 1 ends in B, and so on, so every unit's text differs.
std::u16string Sentence(int i) { return u"Sentence number " + std::u16string(1, static_cast<char16_t>(u'A' + i)); }

// Ten units start 25 apart (unit i at 25 * i). Units 0, 3, 6 and 9 have paragraphs, only units 0
// and 1 have pictures of their own (0xFFFF means none), and chapters begin at units 0, 4 and 7.
ListeningCoursewarePlan TenUnits() {
  ListeningCoursewarePlan s;
  for (int i = 0; i < 10; ++i) {
    ListeningUnitPlan u;
    u.start = static_cast<std::uint16_t>(25 * i);
    u.sentence = Sentence(i);
    u.translation = u"第" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"句";
    if (i % 3 == 0) u.paragraphs = {u"First paragraph.", u"Second."};
    u.reserved1 = static_cast<std::uint8_t>(i % 2);
    u.reserved2 = static_cast<std::uint8_t>(i % 3);
    u.picture = static_cast<std::uint16_t>(i < 2 ? i : 0xFFFF);
    s.units.push_back(u);
  }
  s.chapters = {{u"Greetings", 0}, {u"At the shop", 4}, {u"Travel", 7}};
  // Two pictures of 40 and 60 bytes, each filled with one value, so an offset read back can be
  // checked against the file's bytes.
  s.pictures = {Bytes(40, 0x11), Bytes(60, 0x22)};
  s.reservedCount = 3;
  return s;
}

// Holds the open record across a test; TearDown closes and destroys whatever is left.
class ListeningCoursewareTest : public ::testing::Test {
 protected:
  TempDir dir;
  CoursewareFile* file = nullptr;
  std::string path;

  void TearDown() override {
    if (file) CoursewareFile::Close(file);
    // Destroy runs even when file is null, after Close ran only for an open record.
    CoursewareFile::Destroy(file);
  }
  // Writes the courseware and opens it; the reader's Open result.
  int Open(const ListeningCoursewarePlan& plan, const std::string& name = "l.lrx") {
    path = dir.Write(name, BuildListeningCourseware(plan));
    // A fresh record: a record only grows, so one left from a bigger file
    // would hold what this file's context size does not.
    if (file) CoursewareFile::Close(file);
    CoursewareFile::Destroy(file);
    file = nullptr;
    return Reopen();
  }
  // Opens the same path again into the existing record, so what an earlier Close wrote is read
  // back. Returns -1 when the file cannot be opened, else the result of ListeningCourseware::Open.
  int Reopen() {
    if (file) CoursewareFile::Close(file);
    if (OpenCoursewareFile(path, false, &file) != 0) return -1;
    return ListeningCourseware::Open(file);
  }
  ListeningCourseware* L() { return ListeningCourseware::Of(file); }
  std::u16string Text(const char16_t* p, int n) { return std::u16string(p, static_cast<std::size_t>(n)); }
};

TEST_F(ListeningCoursewareTest, OpensAtTheSavedUnitWithItsTextsTimesAndTables) {
  ListeningCoursewarePlan plan = TenUnits();
  plan.savedUnit = 3;
  ASSERT_EQ(Open(plan), 1);
  ListeningCourseware* l = L();
  EXPECT_EQ(l->unitCount, 10);
  EXPECT_EQ(l->unitIndex, 3);
  EXPECT_EQ(l->viewPicture, 0xFFFF);
  // Unit 3 starts at 25 * 3 = 75 and ends where unit 4 starts, 100.
  EXPECT_EQ(l->unitStart, 75);
  EXPECT_EQ(l->unitEnd, 100);
  EXPECT_EQ(Text(l->SentenceText(), l->SentenceLength()), Sentence(3));
  EXPECT_EQ(Text(l->TranslationText(), l->TranslationLength()), u"第3句");
  ASSERT_EQ(l->ParagraphCount(), 2);
  // "First paragraph." is 16 characters and "Second." is 7; the explanation is the two joined with
  // nothing between.
  EXPECT_EQ(l->ParagraphLengthTable()[0], 16);
  EXPECT_EQ(l->ParagraphLengthTable()[1], 7);
  EXPECT_EQ(Text(l->ExplanationText(), l->ExplanationLength()), u"First paragraph.Second.");
  // Unit 3 has no picture of its own.
  EXPECT_EQ(l->PictureIndex(), 0xFFFF);

  ASSERT_EQ(l->chapterCount, 3);
  EXPECT_EQ(Text(l->ChapterName(1), l->ChapterNameLength(1)), u"At the shop");
  EXPECT_EQ(Text(l->ChapterName(2), l->ChapterNameLength(2)), u"Travel");
  EXPECT_EQ(l->ChapterFirstUnit(2), 7);
  std::uint32_t offset = 0, size = 0;
  // Picture(1) gives the file offset and size of the 60-byte picture, checked at both ends against
  // its 0x22 fill; index 2 is past the two pictures.
  ASSERT_TRUE(l->Picture(1, &offset, &size));
  EXPECT_EQ(size, 60u);
  const Bytes bytes = ReadFileBytes(path);
  EXPECT_EQ(bytes[offset], 0x22);
  EXPECT_EQ(bytes[offset + 59], 0x22);
  EXPECT_FALSE(l->Picture(2, &offset, &size));

  // The last unit plays to the end of the audio.
  ASSERT_EQ(ListeningCourseware::LoadUnit(file, 9), 1);
  EXPECT_EQ(l->unitStart, 225);
  EXPECT_EQ(l->unitEnd, 0xFFFF);
}

TEST_F(ListeningCoursewareTest, WalkingBackAndForthReadsTheSameRecordsAsDirectLoads) {
  ASSERT_EQ(Open(TenUnits()), 1);
  // Records each unit's texts as read right after a fresh open. Then units are loaded from one
  // open, out of order and repeated, and each must match.
  std::vector<std::u16string> direct;
  for (std::uint16_t i = 0; i < 10; ++i) {
    ASSERT_EQ(Reopen(), 1);
    ASSERT_EQ(ListeningCourseware::LoadUnit(file, i), 1);
    direct.push_back(Text(L()->SentenceText(), L()->SentenceLength()) +
                     Text(L()->TranslationText(), L()->TranslationLength()));
  }
  ASSERT_EQ(Reopen(), 1);
  for (std::uint16_t i : {5, 3, 7, 7, 0, 9, 1}) {
    ASSERT_EQ(ListeningCourseware::LoadUnit(file, i), 1) << i;
    EXPECT_EQ(L()->unitIndex, i);
    EXPECT_EQ(Text(L()->SentenceText(), L()->SentenceLength()) + Text(L()->TranslationText(), L()->TranslationLength()),
              direct[i])
        << i;
  }
  // Unit 10 is past the last one (9), so the load is refused and unit 1 stays loaded.
  EXPECT_EQ(ListeningCourseware::LoadUnit(file, 10), 0);
  EXPECT_EQ(L()->unitIndex, 1);
}

TEST_F(ListeningCoursewareTest, Navigation) {
  ASSERT_EQ(Open(TenUnits()), 1);
  struct Step {
    int how;
    int result;
    int unit;
  };
  // how is 1 for next, -1 for previous, 2 for last and -2 for first. The result is 1 only when the
  // unit changes, so a move at an end returns 0, and 7 and 0 are not moves.
  const Step steps[] = {{-1, 0, 0}, {-2, 0, 0}, {1, 1, 1},  {2, 1, 9}, {1, 0, 9},
                        {2, 0, 9},  {-1, 1, 8}, {-2, 1, 0}, {7, 0, 0}, {0, 0, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(ListeningCourseware::NavigateUnit(file, s.how), s.result) << s.how;
    EXPECT_EQ(L()->unitIndex, s.unit) << s.how;
  }
}

TEST_F(ListeningCoursewareTest, TheSavedUnitIsWrittenOnlyWhenItChanged) {
  ASSERT_EQ(Open(TenUnits()), 1);
  const Bytes before = ReadFileBytes(path);
  CoursewareFile::Close(file);  // let go where it was opened
  EXPECT_EQ(ReadFileBytes(path), before);

  ASSERT_EQ(Reopen(), 1);
  ASSERT_EQ(ListeningCourseware::LoadUnit(file, 6), 1);
  // ListeningCourseware::Close after moving to unit 6 writes it back. The saved unit is a 16-bit
  // value at byte 292, low byte first, and nothing else in the file changes.
  ListeningCourseware::Close(file);
  Bytes after = ReadFileBytes(path);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[292], 6);
  EXPECT_EQ(after[293], 0);
  after[292] = before[292];
  EXPECT_EQ(after, before);  // nothing else changed

  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(L()->unitIndex, 6);
}

// The file's saved unit is compared with the unit left on: a saved unit out
// of range opens at the first, and leaving there records the first.
TEST_F(ListeningCoursewareTest, ASavedUnitOutOfRangeOpensAtTheFirstAndIsRecordedThere) {
  for (std::uint16_t saved : {10, 0xFFFF}) {
    ListeningCoursewarePlan plan = TenUnits();
    plan.savedUnit = saved;
    ASSERT_EQ(Open(plan), 1);
    EXPECT_EQ(L()->unitIndex, 0) << saved;
    ListeningCourseware::Close(file);
    // Leaving on unit 0 writes 0, since it differs from the saved value.
    EXPECT_EQ(GetU16(ReadFileBytes(path), 292), 0) << saved;
    ASSERT_EQ(Reopen(), 1);
    const Bytes before = ReadFileBytes(path);
    ListeningCourseware::Close(file);  // on the unit recorded: nothing is written
    EXPECT_EQ(ReadFileBytes(path), before) << saved;
  }
}

// The picture of a unit is its own, else the nearest earlier unit's; walking
// on reads back only to the unit last asked about, jumping back reads again.
TEST_F(ListeningCoursewareTest, PictureInForceFollowsTheUnitsInAnyOrder) {
  ListeningCoursewarePlan plan = TenUnits();
  // Only unit 1 (picture 0) and unit 6 (picture 1) have pictures of their own.
  for (auto& u : plan.units) u.picture = 0xFFFF;
  plan.units[1].picture = 0;
  plan.units[6].picture = 1;
  ASSERT_EQ(Open(plan), 1);
  struct Step {
    std::uint16_t unit;
    std::uint16_t picture;
  } steps[] = {{0, kNoPicture}, {1, 0}, {4, 0}, {5, 0},          {8, 1}, {6, 1},
               {5, 0},          {9, 1}, {2, 0}, {0, kNoPicture}, {7, 1}};
  for (const Step& s : steps) {
    ASSERT_EQ(ListeningCourseware::LoadUnit(file, s.unit), 1);
    EXPECT_EQ(ListeningCourseware::PictureInForce(file), s.picture) << "unit " << s.unit;
  }
}

// An empty unit table still opens with kNoUnit loaded; loading and navigating fail, and Close
// writes nothing.
TEST_F(ListeningCoursewareTest, NoUnitsLoadsNothingAndWritesNothing) {
  ListeningCoursewarePlan plan;
  plan.chapters = {{u"Empty", 0}};
  ASSERT_EQ(Open(plan), 1);
  EXPECT_EQ(L()->unitIndex, kNoUnit);
  EXPECT_EQ(ListeningCourseware::NavigateUnit(file, 1), 0);
  EXPECT_EQ(ListeningCourseware::LoadUnit(file, 0), 0);
  const Bytes before = ReadFileBytes(path);
  ListeningCourseware::Close(file);
  EXPECT_EQ(ReadFileBytes(path), before);
}

// Word lengths of the sentence, and the hidden-word ratio: which words are hidden.
TEST_F(ListeningCoursewareTest, HiddenWords) {
  struct Case {
    const char16_t* sentence;
    int percent;
    const char16_t* shown;
  };
  // 100 "a " words, then "bbb": 101 words, of which 10 percent hides ten, here the first ten.
  std::u16string hundredAndOne;
  for (int i = 0; i < 100; ++i) hundredAndOne += u"a ";
  hundredAndOne += u"bbb";
  std::u16string hundredAndOneShown;
  for (int i = 0; i < 100; ++i) hundredAndOneShown += i < 10 ? u"_ " : u"a ";
  hundredAndOneShown += u"bbb";
  // Each hidden letter becomes one underscore, so the text keeps its length, and punctuation such
  // as the '!' after "morning" stays.
  const Case cases[] = {
      {u"The morning weather is quite good a", 30, u"The _______ _______ is quite good a"},
      {u"The morning weather is quite good a", 0, u"The morning weather is quite good a"},
      {u"one three seven eight nine", 10, u"one _____ seven eight nine"},
      {u"one three seven eight nine", 20, u"one _____ seven eight nine"},
      {u"one three seven eight nine", 30, u"one _____ seven eight nine"},
      {u"one three seven eight nine", 40, u"one _____ _____ eight nine"},
      {u"one three seven eight nine", 50, u"one _____ _____ eight nine"},
      {u"Good morning!", 10, u"Good morning!"},
      {u"Good morning!", 40, u"Good morning!"},
      // floor(2 x 50 / 100) = 1: one of two words is hidden.
      {u"Good morning!", 50, u"Good _______!"},
      {u"I am here", 10, u"I am ____"},
      {u"I am here now", 20, u"I am ____ now"},
      {u"", 50, u""},
      {hundredAndOne.c_str(), 10, hundredAndOneShown.c_str()},
  };
  // Each case opens a one-unit courseware holding that sentence.
  for (const Case& c : cases) {
    ListeningCoursewarePlan plan;
    ListeningUnitPlan u;
    u.sentence = c.sentence;
    u.translation = u"译文";
    plan.units = {u};
    ASSERT_EQ(Open(plan), 1);
    const int a = L()->SentenceLength();
    // Scratch is 116 characters longer than the sentence and filled with '#'; MakeCloze writes the
    // shown text into it.
    std::vector<char16_t> scratch(a + 100 + 16, u'#');
    const char16_t* shown = MakeCloze(L(), scratch.data(), static_cast<std::uint16_t>(c.percent));
    EXPECT_EQ(Text(shown, a), std::u16string(c.shown)) << std::string(c.sentence, c.sentence + 5) << c.percent;
    // When nothing is hidden, the returned text may be the unit's own, so the scratch checks apply
    // only once something was hidden.
    if (Text(shown, a) == Text(L()->SentenceText(), a)) continue;
    EXPECT_EQ(shown, scratch.data());
    EXPECT_EQ(Text(L()->SentenceText(), a), std::u16string(c.sentence));  // the unit is untouched
  }
}

TEST_F(ListeningCoursewareTest, SubBlocks) {
  ListeningCoursewarePlan plan = TenUnits();
  plan.subBlocks = true;
  ASSERT_EQ(Open(plan), 1);
  // With sub-blocks written, both the directory and the unit sub-block offsets are set.
  EXPECT_NE(L()->directorySubBlock, kNoOffset);
  EXPECT_NE(L()->unitSubBlock, kNoOffset);
  ASSERT_EQ(ListeningCourseware::LoadUnit(file, 4), 1);
  EXPECT_EQ(Text(L()->SentenceText(), L()->SentenceLength()), Sentence(4));

  struct Case {
    std::vector<std::uint8_t> block;
    std::size_t available;
    bool found;
  };
  // A block's first byte gives where its content begins, each of 'W', 'Y' and 'N' must carry that
  // same number OR'd in, and the block must fit in available. The third case lacks the number on
  // two letters, the fourth has one byte fewer than the block, and the fifth points past four
  // bytes.
  const Case cases[] = {
      {{4, 'W' | 4, 'Y' | 4, 'N' | 4}, 4, true},  {{6, 'W' | 6, 'Y' | 6, 'N' | 6, 0, 0}, 6, true},
      {{4, 'W', 'Y', 'N' | 4}, 4, false},         {{4, 'W' | 4, 'Y' | 4, 'N' | 4}, 3, false},  // cut short
      {{9, 'W' | 9, 'Y' | 9, 'N' | 9}, 4, false},  // content begins past the end
  };
  for (const Case& c : cases) {
    const std::uint8_t* content = CheckWynSubBlock(c.block.data(), c.available);
    EXPECT_EQ(content != nullptr, c.found) << int(c.block[0]);
    if (content) {
      EXPECT_EQ(content, c.block.data() + c.block[0]);
    }
  }
  // Letters that do not match leave the unit loadable, without a sub-block.
  Bytes bytes = ReadFileBytes(path);
  const std::uint32_t unit0 = 292 + ListeningUnit0Offset(plan);
  // true makes the size include the sub-block, and the third byte from its end is one of the
  // sub-block letters.
  const std::uint16_t size0 = ListeningUnitSize(plan.units[0], true);
  bytes[unit0 + size0 - 3] = 'X';
  path = dir.Write("bad-sub.lrx", bytes);
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(L()->unitIndex, 0);
  EXPECT_EQ(L()->unitSubBlock, kNoOffset);
}

// Damaged files are refused (Open 0, nothing loaded, nothing written) or the
// damaged unit is not loaded.
TEST_F(ListeningCoursewareTest, DamagedFiles) {
  struct Case {
    const char* what;
    void (*damage)(ListeningCoursewarePlan&);
    int open;
    int unit;  // loaded after Open
  };
  // Damage in the directory or the record size refuses the whole file, damage in unit 0 opens with
  // no unit loaded, and a picture index past the table still loads the unit.
  const Case cases[] = {
      {"unit count past the directory", [](ListeningCoursewarePlan& s) { s.unitCount = 2000; }, 0, kNoUnit},
      {"picture count past the directory", [](ListeningCoursewarePlan& s) { s.pictureCount = 900; }, 0, kNoUnit},
      {"chapter names past the directory",
       [](ListeningCoursewarePlan& s) {
         s.chapters[0].name = std::u16string(300, u'x');
         // 300 characters need more than the 120-byte directory.
         s.directorySize = 120;
       },
       0, kNoUnit},
      {"directory beyond the record",
       [](ListeningCoursewarePlan& s) {
         s.header.contextSize = 4096;
         // 2500 char16_t characters, 5000 bytes, exceed the 4096-byte record.
         s.chapters[2].name = std::u16string(2500, u'x');
       },
       0, kNoUnit},
      {"unit larger than the record",
       [](ListeningCoursewarePlan& s) {
         s.header.contextSize = 2048;
         // Unit 4's 3000 bytes exceed the 2048-byte record, and this refuses the whole file
         // although unit 4 is not the one loaded first.
         s.units[4].sizeOverride = 3000;
       },
       0, kNoUnit},
      {"first unit runs past the end of the file",
       [](ListeningCoursewarePlan& s) {
         s.pictures.clear();
         for (auto& u : s.units) u.picture = 0xFFFF;
         s.units.resize(1);
         // With one unit and no pictures, 4000 bytes run past the end of the small file.
         s.units[0].sizeOverride = 4000;
       },
       1, kNoUnit},
      {"first unit's texts longer than its size", [](ListeningCoursewarePlan& s) { s.units[0].sizeOverride = 20; }, 1,
       kNoUnit},
      {"unit too small for its fixed part", [](ListeningCoursewarePlan& s) { s.units[0].sizeOverride = 6; }, 1,
       kNoUnit},
      {"picture index past the table", [](ListeningCoursewarePlan& s) { s.units[0].picture = 2; }, 1, 0},
  };
  for (const Case& c : cases) {
    ListeningCoursewarePlan plan = TenUnits();
    c.damage(plan);
    const int r = Open(plan, "damaged.lrx");
    EXPECT_EQ(r, c.open) << c.what;
    // -1 means the file itself could not be opened, leaving nothing more to check.
    if (r < 0) continue;
    EXPECT_EQ(L()->unitIndex, c.unit) << c.what;
    std::uint32_t offset = 0, size = 0;
    if (L()->unitIndex != kNoUnit) {
      // In the only case that loads a unit, its picture index 2 is past the two pictures, so
      // Picture must fail.
      EXPECT_FALSE(L()->Picture(L()->PictureIndex(), &offset, &size)) << c.what;
    }
    // NavigateUnit succeeds only when some unit is loaded to move from.
    EXPECT_EQ(ListeningCourseware::NavigateUnit(file, 1), c.unit == kNoUnit ? 0 : 1) << c.what;
    const Bytes before = ReadFileBytes(path);
    ListeningCourseware::Close(file);
    if (c.unit == kNoUnit) {
      EXPECT_EQ(ReadFileBytes(path), before) << c.what;
    }
  }
}

TEST_F(ListeningCoursewareTest, ADamagedUnitKeepsTheOldOne) {
  ListeningCoursewarePlan plan = TenUnits();
  plan.units[5].sizeOverride = 12;  // texts longer than the record
  ASSERT_EQ(Open(plan), 1);
  ASSERT_EQ(ListeningCourseware::LoadUnit(file, 4), 1);
  EXPECT_EQ(ListeningCourseware::LoadUnit(file, 5), 0);
  EXPECT_EQ(L()->unitIndex, 4);
  EXPECT_EQ(Text(L()->SentenceText(), L()->SentenceLength()), Sentence(4));
  // Units behind it lie where their sizes put them: unit 6 now starts inside unit 5.
  ASSERT_EQ(ListeningCourseware::LoadUnit(file, 3), 1);

  // Paragraph lengths adding up to more than the explanation.
  ListeningCoursewarePlan bad = TenUnits();
  // A fresh file whose unit 0 has two paragraphs, damaged after it is written.
  ASSERT_EQ(Open(bad, "para.lrx"), 1);
  Bytes bytes = ReadFileBytes(path);
  const std::uint32_t unit0 = 292 + ListeningUnit0Offset(bad);
  const std::uint16_t size0 = ListeningUnitSize(bad.units[0], false);
  bytes[unit0 + size0 - 1] = 200;  // the last paragraph length
  path = dir.Write("para.lrx", bytes);
  // The file still opens, but unit 0 fails its checks and no unit is loaded.
  ASSERT_EQ(Reopen(), 1);
  EXPECT_EQ(L()->unitIndex, kNoUnit);
}

}  // namespace
}  // namespace lrx::test
