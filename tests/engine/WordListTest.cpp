// The quick memorisation list over a generated vocabulary courseware: rows
// per category, saved positions, known ticks, notes, scrolling and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/VocabularyCourseware.h"
#include "engine/WordList.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {
namespace {

using VC = VocabularyCourseware;

class WordListTest : public ::testing::Test {
 protected:
  // The fake platform is installed before any courseware is opened, and it is removed again after
  // the list and the file are destroyed.
  void SetUp() override { SetPlatform(&fake); }
  void TearDown() override {
    WordList::Destroy(list);
    CoursewareFile::Destroy(file);
    SetPlatform(nullptr);
  }

  // Opens a courseware of numbered words with these statuses and saved positions.
  void Open(std::vector<std::uint8_t> status, std::vector<std::uint16_t> positions = {}) {
    test::VocabularyCoursewarePlan plan;
    plan.words = test::NumberedWords(status.size());
    plan.initialised = true;
    plan.base = 200000000;
    plan.status = status;
    // Only the first four saved positions are copied, one for each list category.
    for (std::size_t i = 0; i < positions.size() && i < 4; ++i) plan.positions[i] = positions[i];
    path = dir.Write("words.lrx", test::BuildVocabularyCourseware(plan).bytes);
    ASSERT_EQ(OpenCoursewareFile(path, false, &file), 0);
    VC::SetReviewIntervals(file, kReviewMinutes);
    ASSERT_EQ(VC::Open(file, 0), kRecordsOpened);
  }
  WordList* Create(std::uint8_t category) {
    list = WordList::Create(file, category, 18, 18, 9, 5, 88, 445, 95);  // 5 rows of 19 pixels
    return list;
  }
  std::vector<int> Rows() {
    std::vector<int> rows;
    // Each row holds a word number, so rows can be compared with word numbers directly.
    for (int r = 0; r < list->itemCount; ++r) rows.push_back(list->items[r].word);
    return rows;
  }
  VC* V() { return VC::Of(file); }
  void Select(int row) {
    // Scrolling back to the top first makes the cursor line equal the row index, so CursorItem
    // returns that row.
    list->scroll.firstVisible = 0;
    list->scroll.cursorLine = static_cast<std::uint8_t>(row);
    list->selected = list->CursorItem();
  }

  FakePlatform fake;
  test::TempDir dir;
  std::string path;
  CoursewareFile* file = nullptr;
  WordList* list = nullptr;
};

TEST_F(WordListTest, RowsOfEachCategoryOpenAtTheirSavedPosition) {
  // Words: 0 new, 1 learnt, 2 due+notes, 3 new+notes, 4 due, 5 new.
  Open({0x10, 0x00, 0x61, 0x30, 0x41, 0x10}, {4, 4, 3, 3});
  struct Case {
    std::uint8_t category;
    std::vector<int> rows;
    std::uint32_t first;
  };
  // The saved positions 4, 4, 3 and 3 are word numbers. In the New list {0, 3, 5}, the first new
  // word at or after 4 is word 5, at row 2. In the Due list {2, 4}, word 4 is at row 1, and in the
  // Notes list {2, 3}, word 3 is at row 1.
  const Case cases[] = {
      {kListAll, {0, 1, 2, 3, 4, 5}, 4},  // the saved word is the row itself
      {kListNew, {0, 3, 5}, 2},           // the first new word at or after word 4
      {kListDue, {2, 4}, 1},
      {kListNotes, {2, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.category));
    ASSERT_NE(Create(c.category), nullptr);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(list->scroll.firstVisible, c.first);
    EXPECT_EQ(list->scroll.lineCount, c.rows.size());
    for (int r = 0; r < list->itemCount; ++r) {
      // Each row's flags are the high nibble of its word's status.
      EXPECT_EQ(list->items[r].flags, V()->Status(file)[list->items[r].word] & 0xF0);
    }
    WordList::Destroy(list);
    list = nullptr;
  }
}

TEST_F(WordListTest, SavedPositionPastTheRowsOpensAtTheTop) {
  // A saved position of 9 is past all three words, so the list opens at row 0.
  Open({0x10, 0x10, 0x20}, {9, 9, 9, 9});
  ASSERT_NE(Create(kListAll), nullptr);
  EXPECT_EQ(list->scroll.firstVisible, 0u);
  WordList::Build(list, kListNotes);
  EXPECT_EQ(list->scroll.firstVisible, 0u);
}

TEST_F(WordListTest, TicksCountWhenTheCategoryChangesOrTheListCloses) {
  Open({0x10, 0x10, 0x41, 0x30, 0x41});
  ASSERT_NE(Create(kListNew), nullptr);
  // The New list has rows {0, 1, 3}, so these ticks mark words 0 and 3.
  list->items[0].flags |= kRowKnown;
  list->items[2].flags |= kRowKnown;  // word 3, in the notes
  EXPECT_EQ(V()->newCount, 3);
  // Rebuilding applies the ticks: word 0 goes from 0x10 to 0x00, and word 3 keeps only its notes
  // flag, 0x20, so newCount drops from 3 to 1.
  WordList::Build(list, kListDue);
  EXPECT_EQ(V()->Status(file)[0], 0x00);
  EXPECT_EQ(V()->Status(file)[3], 0x20);
  EXPECT_EQ(V()->newCount, 1);
  EXPECT_EQ(Rows(), (std::vector<int>{2, 4}));
  // Row 1 of the Due list is word 4. Its tick clears 0x41 to 0x00 and leaves one due word.
  list->items[1].flags |= kRowKnown;
  WordList::Build(list, kListAll);
  EXPECT_EQ(V()->Status(file)[4], 0x00);
  EXPECT_EQ(V()->dueCount, 1);
  // Ticks in the all-words and notes lists do nothing.
  for (int r = 0; r < list->itemCount; ++r) list->items[r].flags |= kRowKnown;
  WordList::Build(list, kListNotes);
  list->items[0].flags |= kRowKnown;
  WordList::Destroy(list);
  list = nullptr;
  EXPECT_EQ(V()->Status(file)[1], 0x10);
  EXPECT_EQ(V()->Status(file)[2], 0x41);
  EXPECT_EQ(V()->Status(file)[3], 0x20);
}

TEST_F(WordListTest, NotesToggleInTheRowAndTheStatus) {
  Open({0x10, 0x20, 0x10});
  ASSERT_NE(Create(kListNotes), nullptr);
  Select(0);
  // Row 0 of the Notes list is word 1, the only word with notes, and the toggle clears its 0x20
  // flag in both the status and the row.
  WordList::ToggleNote(list);
  EXPECT_EQ(V()->Status(file)[1], 0x00);
  EXPECT_EQ(list->items[0].flags & 0x20, 0);
  EXPECT_EQ(V()->notesCount, 0);
  EXPECT_EQ(list->itemCount, 1);  // the row stays until the list is rebuilt
  WordList::ToggleNote(list);
  EXPECT_EQ(V()->notesCount, 1);
  list->selected = nullptr;
  WordList::ToggleNote(list);  // no row selected: nothing
  EXPECT_EQ(V()->notesCount, 1);
}

TEST_F(WordListTest, ClosingSavesTheTopWordAndStartsANewPassNextTime) {
  Open({0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10});
  ASSERT_EQ(VC::SetMode(file, kFilterNew), 1);
  ASSERT_NE(Create(kListNew), nullptr);
  // Paging down moves the top word, and closing saves it as the New list's position, 5.
  list->scroll.MoveCursor(kMovePageDown);
  WordList::Destroy(list);
  list = nullptr;
  EXPECT_EQ(V()->ListPosition(1), 5);
  // Closing also clears the filter, so the next SetMode starts a new pass.
  EXPECT_EQ(V()->filter, kFilterNone);
  EXPECT_EQ(VC::SetMode(file, kFilterNew), 1);  // not the same pass: a new one
  // An empty list saves position 0.
  ASSERT_NE(Create(kListDue), nullptr);
  EXPECT_EQ(list->itemCount, 0);
  WordList::Destroy(list);
  list = nullptr;
  EXPECT_EQ(V()->ListPosition(2), 0);
}

TEST_F(WordListTest, CursorScrollsThroughRowsWithoutText) {
  Open(std::vector<std::uint8_t>(12, 0x10));
  ASSERT_NE(Create(kListAll), nullptr);
  LineLayout& s = list->scroll;
  for (int k = 0; k < 3; ++k) EXPECT_NE(s.MoveCursor(kMoveDown), 0);
  EXPECT_EQ(s.cursorLine, 3);
  // MoveCursor returns 2 when the page scrolls as well as the cursor; here it moves the top row
  // from 0 to 1.
  EXPECT_EQ(s.MoveCursor(kMoveDown), 2);  // the page scrolls
  EXPECT_EQ(s.firstVisible, 1u);
  // A page moves five rows, from 1 to 6, and page up goes back to 1.
  EXPECT_EQ(s.MoveCursor(kMovePageDown), 2);
  EXPECT_EQ(s.firstVisible, 6u);
  EXPECT_EQ(s.MoveCursor(kMovePageUp), 2);
  EXPECT_EQ(s.firstVisible, 1u);
  VocabularyWord w;
  ASSERT_NE(WordList::LoadItem(list, &w, 11), nullptr);
  EXPECT_EQ(std::u16string(w.word, w.WordLength()), u"w11");
  // Word numbers run 0 to 11, so 12 loads nothing.
  EXPECT_EQ(WordList::LoadItem(list, &w, 12), nullptr);
}

}  // namespace
}  // namespace lrx
