// A reading courseware with one damaged chapter stays readable: a saved
// chapter that cannot be read is reported and the first chapter that can is
// opened instead; a damaged chapter chosen from the chapter list or through a
// bookmark is reported and the page stays as it was. Only a courseware with
// no readable chapter is refused. The learner's records are kept, and the
// damaged chapter's record is never written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/TextCourseware.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/TextCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/GlobalCommands.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ListChooserDialog.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using test::Bytes;

constexpr int kChapters = 6;  // of the fables; chapter 4 is a long text
constexpr int kBookmarkChapter = 5;

std::uint32_t DataOffset(const Bytes& b, int chapter) {
  return TextCoursewareBuilder::GetU32(b, TextCoursewareBuilder::EntryOffset(chapter) + 20);
}

// The chapter's data offset points past the end of the file.
void PastTheEnd(Bytes& b, int chapter) {
  TextCoursewareBuilder::PutU32(b, TextCoursewareBuilder::EntryOffset(chapter) + 20,
                                static_cast<std::uint32_t>(b.size() + 100));
}
// The file ends inside the chapter's data.
void CutInside(Bytes& b, int chapter) { b.resize(DataOffset(b, chapter) + 10); }

Bytes Fables(int savedChapter, const std::function<void(Bytes&)>& damage) {
  TextCoursewareBuilder builder = DemoFablesCourseware();
  builder.lastChapter = static_cast<std::uint8_t>(savedChapter);
  builder.bookmarks = {{kBookmarkChapter, 0}};
  Bytes b = builder.Build();
  damage(b);
  return b;
}

// Every byte but the learner's records (the state block and the saved
// positions of the chapters that could be read) is as it was; the damaged
// chapter's record and the bookmark are kept.
void ExpectRecordsKept(const Bytes& before, const Bytes& after, int damaged) {
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    bool record = i >= 292 && i < 292 + 508;
    for (int c = 0; c < kChapters; ++c) {
      const std::size_t e = TextCoursewareBuilder::EntryOffset(c);
      record |= c != damaged && i >= e && i < e + 4;
    }
    EXPECT_TRUE(record) << "byte " << i;
  }
  EXPECT_EQ(after[292 + 1], 1);                 // one bookmark
  EXPECT_EQ(after[292 + 8], kBookmarkChapter);  // still in its chapter
}

class DamagedChapterTest : public ::testing::Test, public test::LibraryProgram {
 protected:
  void SetUp() override { ASSERT_TRUE(StartProgram(PocketPcProfile())); }

  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> out;
    for (auto& b : fake->TakeBoxes()) out.push_back(b.text);
    return out;
  }
  int Chapter() { return TextCourseware::CurrentChapter(App().coursewareFile); }
  TextPosition Top() { return TextCourseware::GetPosition(App().coursewareFile, &App().mainPage, 0); }
  void Choose(int command, int item) {
    fake->dialogs.scripts.push_back([item](FakeDialogWindow& w) { w.DoubleClick(IDC_CHOOSER_LIST, item); });
    HandleCommand(&App(), command);
    fake->DispatchAll();
  }
  void GoHome() {
    SwitchMode(&App(), kModeHome, 0);
    fake->DispatchAll();
  }
};

TEST_F(DamagedChapterTest, ASavedChapterThatCannotBeReadGivesWayToTheFirstThatCan) {
  struct Case {
    const char* name;
    int saved;
    void (*damage)(Bytes&, int);
    std::u16string box;
    int opened;
  } cases[] = {
      {"offset.lrx", 2, PastTheEnd, u"狮子和老鼠\n\n操作失败！", 0},
      {"cut.lrx", 5, CutInside, u"狼来了\n\n操作失败！", 0},
      {"first.lrx", 0, PastTheEnd, u"狐狸和葡萄\n\n操作失败！", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes before = Fables(c.saved, [&](Bytes& b) { c.damage(b, c.saved); });
    ASSERT_TRUE(test::WriteFileBytes(library + c.name, before));
    EXPECT_EQ(OpenFromLibrary(c.name), 1);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.box});
    EXPECT_EQ(App().learningMode, kModeReading);
    EXPECT_EQ(Chapter(), c.opened);
    EXPECT_GT(App().mainPage.lineCount, 5u);
    fake->KeyDown(VK_RIGHT);  // the learner reads on
    GoHome();
    ExpectRecordsKept(before, test::ReadFileBytes(library + c.name), c.saved);
  }
}

TEST_F(DamagedChapterTest, ADamagedChapterIsRefusedOnlyWhenChosenAndThePageStays) {
  const Bytes before = Fables(1, [](Bytes& b) { CutInside(b, kBookmarkChapter); });
  ASSERT_TRUE(test::WriteFileBytes(library + "fables.lrx", before));
  ASSERT_EQ(OpenFromLibrary("fables.lrx"), 1);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(Chapter(), 1);
  for (int i = 0; i < 3; ++i) fake->KeyDown(VK_DOWN);
  fake->KeyDown(VK_RIGHT);
  const TextPosition top = Top();
  const std::uint8_t cursor = App().mainPage.cursorLine;
  const std::uint32_t lines = App().mainPage.lineCount;
  ASSERT_NE(top, 0u);

  for (int command : {CMD_CHAPTERS, CMD_BOOKMARKS}) {
    SCOPED_TRACE(command);
    Choose(command, command == CMD_CHAPTERS ? kBookmarkChapter : 0);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"狼来了\n\n操作失败！"});
    EXPECT_EQ(Chapter(), 1);
    EXPECT_EQ(Top(), top);
    EXPECT_EQ(App().mainPage.cursorLine, cursor);
    EXPECT_EQ(App().mainPage.lineCount, lines);
  }
  // The other chapters open as before, also the one shown.
  Choose(CMD_CHAPTERS, 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Top(), top);
  Choose(CMD_CHAPTERS, 3);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Chapter(), 3);
  GoHome();
  const Bytes after = test::ReadFileBytes(library + "fables.lrx");
  ExpectRecordsKept(before, after, kBookmarkChapter);
  EXPECT_EQ(after[292], 3);  // the chapter the learner left from
}

TEST_F(DamagedChapterTest, ACoursewareWithoutAReadableChapterIsStillRefused) {
  const Bytes before = Fables(2, [](Bytes& b) {
    for (int c = 0; c < kChapters; ++c) PastTheEnd(b, c);
  });
  ASSERT_TRUE(test::WriteFileBytes(library + "none.lrx", before));
  EXPECT_EQ(OpenFromLibrary("none.lrx"), 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"none.lrx\n\n操作失败！"});
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_EQ(test::ReadFileBytes(library + "none.lrx"), before);
}

}  // namespace
}  // namespace lrx
