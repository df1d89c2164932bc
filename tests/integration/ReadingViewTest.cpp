// The reading view end to end on the fake platform: open a reading courseware
// from the home screen, page with the keys, jump with the chapter list, the
// bookmarks and the search, leave, come back and restart; the courseware file
// changes only in the learner's records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TextCourseware.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "fixtures/TextCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/Platform.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/DialogTemplates.h"
#include "shell/ListChooserDialog.h"
#include "shell/Program.h"
#include "shell/ShellState.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using Bytes = std::vector<std::uint8_t>;

class ReadingViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    courseware = docs.File("aesop-fables.lrx");
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(courseware));
    original = ReadFileBytes(courseware);
    dataFolder = data.Path();
    Start();
  }
  void TearDown() override { Stop(); }

  void Start() {
    fake = test::StartProgramOnFake(docs.Path(), dataFolder);
    ASSERT_NE(fake, nullptr);
  }
  void Stop() { test::StopProgramOnFake(fake); }

  // From the home screen: the reading item, then the courseware list when
  // the mode has no last courseware.
  void EnterReadingFromHome(bool expectList) {
    AppContext& app = App();
    if (expectList) {
      fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(1019, 0); });
    }
    while (app.selectedHomeItem != 1) fake->KeyDown(VK_DOWN);
    fake->KeyDown(VK_RETURN);
    fake->DispatchAll();
    ASSERT_EQ(app.learningMode, kModeReading);
    ASSERT_TRUE(CoursewareFile::IsOpen(app.coursewareFile));
  }

  void Command(int id) {
    HandleCommand(&App(), id);
    fake->DispatchAll();
  }

  TextPosition Top() { return TextCourseware::GetPosition(App().coursewareFile, &App().mainPage, 0); }
  TextPosition Cursor() { return TextCourseware::GetPosition(App().coursewareFile, &App().mainPage, 1); }
  int Chapter() { return TextCourseware::CurrentChapter(App().coursewareFile); }

  // Pixels of the text page that are not the page's background.
  int InkOnPage() {
    const Surface* s = fake->backBuffer;
    const std::uint32_t background = App().pageBrush;
    int ink = 0;
    for (int y = 49; y < 536; y += 2)
      for (int x = 3; x < 431; x += 2) ink += s->Get(x, y) != background;
    return ink;
  }

  test::TempDir docs;
  test::TempDir data;
  std::string dataFolder;
  std::string courseware;
  Bytes original;
  std::unique_ptr<FakePlatform> fake;
};

bool OnlyRecordsChanged(const Bytes& before, const Bytes& after, int chapters) {
  if (before.size() != after.size()) return false;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    bool writable = i >= 292 && i < 292 + 508;
    for (int c = 0; c < chapters; ++c) {
      const std::size_t e = TextCoursewareBuilder::EntryOffset(c);
      writable |= i >= e && i < e + 4;
    }
    if (!writable) return false;
  }
  return true;
}

TEST_F(ReadingViewTest, ReadsPagesChaptersBookmarksAndSearchAndComesBackToTheSameLine) {
  EnterReadingFromHome(true);
  AppContext& app = App();
  EXPECT_EQ(Chapter(), 0);
  EXPECT_GT(app.mainPage.lineCount, 5u);
  EXPECT_GT(InkOnPage(), 200);

  // Down moves the reading line, then turns the page.
  fake->KeyDown(VK_DOWN);
  EXPECT_EQ(app.mainPage.cursorLine, 1);
  for (int i = 0; i < 30; ++i) fake->KeyDown(VK_DOWN);
  EXPECT_GT(app.mainPage.firstVisible, 0u);
  fake->KeyDown(VK_UP);

  // The chapter list opens chapter 2 at its top.
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) {
    EXPECT_EQ(w.Caption(), u"选择章节");
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST).size(), 6u);
    w.DoubleClick(IDC_CHOOSER_LIST, 2);
  });
  Command(CMD_CHAPTERS);
  EXPECT_EQ(Chapter(), 2);
  EXPECT_EQ(Top(), 0u);

  // A bookmark at the fourth line; jump back to it from elsewhere.
  for (int i = 0; i < 3; ++i) fake->KeyDown(VK_DOWN);
  const TextPosition marked = Cursor();
  Command(CMD_ADD_BOOKMARK);
  auto boxes = fake->TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"书签添加成功!");
  Command(CMD_CHAPTERS);  // no script: the dialog is cancelled and the chapter stays
  EXPECT_EQ(Chapter(), 2);
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(IDC_CHOOSER_LIST, 5); });
  Command(CMD_CHAPTERS);
  EXPECT_EQ(Chapter(), 5);
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) {
    ASSERT_EQ(w.Items(IDC_CHOOSER_LIST).size(), 1u);
    EXPECT_LE(w.Items(IDC_CHOOSER_LIST)[0].size(), 20u);
    w.DoubleClick(IDC_CHOOSER_LIST, 0);
  });
  Command(CMD_BOOKMARKS);
  EXPECT_EQ(Chapter(), 2);
  LineInfo info;
  ASSERT_TRUE(app.mainPage.FindLineByOffset(info, marked & kPositionOffsetMask, (marked & kStreamBBit) != 0));
  EXPECT_EQ(app.mainPage.firstVisible, info.line);

  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(IDC_CHOOSER_LIST, 0); });
  Command(CMD_CHAPTERS);
  ASSERT_EQ(Chapter(), 0);
  // Search all chapters for the lion; the hit opens its chapter at the sentence.
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) {
    EXPECT_TRUE(w.IsVisible(IDC_SEARCH_TEXT));
    w.Type(IDC_SEARCH_TEXT, u"Lion was");
    w.Click(IDC_SEARCH_ALL);
    w.PressEnter();
    ASSERT_TRUE(w.IsVisible(IDC_CHOOSER_LIST));
    ASSERT_EQ(w.Items(IDC_CHOOSER_LIST).size(), 4u);
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST)[1].substr(0, 23), u"The Lion was so tickled");
    w.DoubleClick(IDC_CHOOSER_LIST, 1);
  });
  Command(CMD_SEARCH);
  EXPECT_EQ(Chapter(), 2);
  const std::u16string hit = u"The Lion was so tickled";
  ASSERT_TRUE(app.mainPage.GetLine(info, app.mainPage.firstVisible));
  EXPECT_EQ(std::u16string(info.text, hit.size()), hit);
  for (int i = 0; i < 2; ++i) fake->KeyDown(VK_DOWN);
  const TextPosition top = Top();
  const TextPosition cursorRow = app.mainPage.cursorLine;

  // Leave to the home screen and come back: the same chapter and line.
  SwitchMode(&app, kModeHome, 0);
  fake->DispatchAll();
  EXPECT_FALSE(CoursewareFile::IsOpen(app.coursewareFile));
  EnterReadingFromHome(false);
  EXPECT_EQ(Chapter(), 2);
  EXPECT_EQ(Top(), top);

  // And after restarting the program.
  Stop();
  Start();
  EnterReadingFromHome(false);
  EXPECT_EQ(Chapter(), 2);
  EXPECT_EQ(Top(), top);
  (void)cursorRow;
  EXPECT_EQ(TextCourseware::BookmarkCount(App().coursewareFile), 1);
  SwitchMode(&App(), kModeHome, 0);

  // The file differs from the original only in the learner's records.
  const Bytes after = ReadFileBytes(courseware);
  EXPECT_NE(after, original);
  EXPECT_TRUE(OnlyRecordsChanged(original, after, 7));
}

// However the window goes while a courseware is open, the learner's records
// are kept as going home and exiting keeps them: the page's position is
// written into the courseware and the mode's last courseware into "lrx.cfg".
TEST_F(ReadingViewTest, ClosingTheWindowInTheModeKeepsThePositionAndTheLastCourseware) {
  struct Way {
    const char* what;
    void (*close)(FakePlatform& fake);
    std::uint32_t turn;  // the key that turns the page before the close
  };
  const Way ways[] = {
      // The close box: WM_CLOSE left unhandled destroys the window.
      {"close box",
       [](FakePlatform& f) {
         if (f.Send({WM_CLOSE, 0, 0}) == 0) f.DestroyMainWindow();
       },
       VK_RIGHT},
      // The message loop ended some other way (the session ended).
      {"window destroyed", [](FakePlatform& f) { f.DestroyMainWindow(); }, VK_LEFT},
  };
  bool first = true;
  for (const Way& way : ways) {
    EnterReadingFromHome(first);
    first = false;
    const TextPosition before = Top();
    fake->KeyDown(way.turn);
    const TextPosition top = Top();
    const int chapter = Chapter();
    ASSERT_NE(top, before) << way.what;
    way.close(*fake);
    fake->DispatchAll();
    EXPECT_FALSE(Shell().started) << way.what;
    SetPlatform(nullptr);
    fake.reset();

    const Bytes after = ReadFileBytes(courseware);
    EXPECT_TRUE(OnlyRecordsChanged(original, after, 7)) << way.what;
    // The next start goes straight back to the same page: the mode's last
    // courseware was recorded and its position written.
    Start();
    EnterReadingFromHome(false);
    EXPECT_EQ(Chapter(), chapter) << way.what;
    EXPECT_EQ(Top(), top) << way.what;
    SwitchMode(&App(), kModeHome, 0);
    fake->DispatchAll();
  }
}

TEST_F(ReadingViewTest, SearchFromTheLongTextLeavesThePageAsItWas) {
  EnterReadingFromHome(true);
  AppContext& app = App();
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(IDC_CHOOSER_LIST, 4); });
  Command(CMD_CHAPTERS);
  ASSERT_TRUE(TextCourseware::CurrentIsLongText(app.coursewareFile));
  fake->KeyDown(VK_DOWN);
  fake->KeyDown(VK_DOWN);
  const Surface before = *fake->backBuffer;
  const TextPosition top = Top();
  // The search command is greyed in a long text; the all-chapters search
  // still reaches the list source through the dialog.
  MenuItemState pairs[8];
  ASSERT_EQ(ReadingView::MenuState(&app, pairs), 8);
  EXPECT_EQ(pairs[0].command, CMD_SEARCH);
  EXPECT_EQ(pairs[0].state, 1);
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) {
    w.Type(IDC_SEARCH_TEXT, u"Grapes");
    w.Click(IDC_SEARCH_ALL);
    w.PressEnter();
    w.PressEscape();
  });
  Command(CMD_SEARCH);
  EXPECT_EQ(Top(), top);
  EXPECT_EQ(app.mainPage.cursorLine, 2);
  ASSERT_EQ(fake->backBuffer->width, before.width);
  EXPECT_TRUE(std::equal(before.pixels.begin(), before.pixels.end(), fake->backBuffer->pixels.begin()));
}

TEST_F(ReadingViewTest, MenuStatesAndSettings) {
  EnterReadingFromHome(true);
  AppContext& app = App();
  MenuItemState pairs[8];
  ASSERT_EQ(ReadingView::MenuState(&app, pairs), 8);
  const MenuItemState expected[8] = {{CMD_CONTENT_FOREIGN, 4}, {CMD_CONTENT_CHINESE, 4},    {CMD_CONTENT_BOTH, 3},
                                     {CMD_SEARCH, 2},          {CMD_BOOKMARKS, 1},          {CMD_CHAPTERS, 2},
                                     {CMD_DISPLAY_NORMAL, 3},  {CMD_DISPLAY_FULL_SCREEN, 4}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(pairs[i].command, expected[i].command) << i;
    EXPECT_EQ(pairs[i].state, expected[i].state) << i;
  }
  // Defaults of a fresh configuration: large font, black on white, red
  // Chinese text, green reading line, both streams.
  EXPECT_EQ(app.modeSettings.bytes[4], 1);
  EXPECT_EQ(ReadingState(&app).colours[0], app.palette[1]);
  EXPECT_EQ(ReadingState(&app).colours[1], app.palette[4]);
  EXPECT_EQ(ReadingState(&app).readingLinePen, app.palette[5]);
  EXPECT_EQ(app.pageBrush, app.palette[0]);

  // Full screen keeps the first visible line and shows more lines.
  for (int i = 0; i < 25; ++i) fake->KeyDown(VK_DOWN);
  const std::uint32_t first = app.mainPage.firstVisible;
  const int perPage = app.mainPage.linesPerPage;
  Command(CMD_DISPLAY_FULL_SCREEN);
  EXPECT_EQ(app.mainPage.firstVisible, first);
  EXPECT_GT(app.mainPage.linesPerPage, perPage);

  // The settings dialog: the same colour for background and text is corrected.
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) {
    EXPECT_EQ(w.Caption(), u"素樟设置");
    w.Choose(1000, 3);  // background blue
    w.Choose(1001, 3);  // foreign text blue
    w.Choose(1003, 4);  // spacing 4
    w.PressEnter();
  });
  Command(CMD_READING_SETTINGS);
  EXPECT_EQ(app.modeSettings.bytes[7], 0);
  EXPECT_EQ(app.modeSettings.bytes[6], 3);
  EXPECT_EQ(app.modeSettings.bytes[2], 4);
  EXPECT_EQ(app.mainPage.firstVisible, first);

  // No bookmarks yet: the bookmark command says so.
  Command(CMD_BOOKMARKS);
  auto boxes = fake->TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"没有书签！");
}

}  // namespace
}  // namespace lrx

namespace lrx {
namespace {

class SentenceViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    courseware = docs.File("everyday-sentences.lrx");
    TextCoursewareBuilder b = DemoSentencesCourseware();
    // One more chapter with 450 sentences holding the same word.
    TextChapterData many;
    many.name = u"练习";
    for (int i = 0; i < 450; ++i) many.pairs.emplace_back(u"Practice makes perfect.", u"熟能生巧。");
    b.Chapter(many);
    ASSERT_TRUE(b.WriteTo(courseware));
    fake.documentsFolder = docs.Path();
    fake.dataFolder = data.Path();
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(PocketPcProfile(), fake, 1, argv), 0);
    fake.DispatchAll();
    fake.dialogs.runs.clear();  // the first start's dictionary settings
    fake.TakeBoxes();
    fake.dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(1019, 0); });
    while (App().selectedHomeItem != 3) fake.KeyDown(VK_DOWN);
    fake.KeyDown(VK_RETURN);
    fake.DispatchAll();
    ASSERT_EQ(App().learningMode, kModeSentences);
    fake.dialogs.runs.clear();
  }
  void TearDown() override {
    fake.DestroyMainWindow();
    fake.DispatchAll();
    SetPlatform(nullptr);
  }
  void Command(int id) {
    HandleCommand(&App(), id);
    fake.DispatchAll();
  }
  int Chapter() { return TextCourseware::CurrentChapter(App().coursewareFile); }

  test::TempDir docs;
  test::TempDir data;
  std::string courseware;
  FakePlatform fake;
};

TEST_F(SentenceViewTest, ContentsTreeListsFoldersInBracketsAndOpensChapters) {
  EXPECT_EQ(App().mainPage.flags & 0x0F, 2);  // the sentences mode shows both streams
  using Items = std::vector<std::u16string>;
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) {
    EXPECT_EQ(w.Caption(), u"选择目录");
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST), (Items{u"[问候]", u"[出行]", u"[饮食]", u"常用短句", u"练习"}));
    w.DoubleClick(IDC_CHOOSER_LIST, 1);
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST), (Items{u"...", u"[在车站]", u"问路"}));
    w.DoubleClick(IDC_CHOOSER_LIST, 1);
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST), (Items{u"...", u"买票", u"候车"}));
    w.DoubleClick(IDC_CHOOSER_LIST, 0);
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST), (Items{u"...", u"[在车站]", u"问路"}));
    w.DoubleClick(IDC_CHOOSER_LIST, 0);
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST).size(), 5u);
    w.DoubleClick(IDC_CHOOSER_LIST, 1);
    w.DoubleClick(IDC_CHOOSER_LIST, 1);
    w.DoubleClick(IDC_CHOOSER_LIST, 2);  // 候车
  });
  Command(CMD_CHAPTERS);
  ASSERT_EQ(fake.dialogs.runs.size(), 1u);
  EXPECT_EQ(fake.dialogs.runs[0].result, 1);
  EXPECT_EQ(Chapter(), 4);
}

TEST_F(SentenceViewTest, SearchListsEveryHitAndBookmarksAreDeletedOneByOne) {
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) {
    w.Type(IDC_SEARCH_TEXT, u"perfect");
    w.Click(IDC_SEARCH_ALL);
    w.PressEnter();
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST).size(), 450u);
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST)[449], u"Practice makes perfect.");
    // Back to the input with the text kept; a search for nothing keeps the input.
    w.Click(IDC_CHOOSER_ACTION);
    EXPECT_TRUE(w.IsVisible(IDC_SEARCH_TEXT));
    EXPECT_EQ(w.GetText(IDC_SEARCH_TEXT), u"perfect");
    w.Type(IDC_SEARCH_TEXT, u"nowhere at all");
    w.PressEnter();
    EXPECT_TRUE(w.IsVisible(IDC_SEARCH_TEXT));
    w.Type(IDC_SEARCH_TEXT, u"perfect");
    w.PressEnter();
    w.DoubleClick(IDC_CHOOSER_LIST, 300);
  });
  Command(CMD_SEARCH);
  auto boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"无此内容!");
  EXPECT_EQ(Chapter(), 7);
  EXPECT_EQ(ReadingState(&App()).searchLength, 7);

  // Three bookmarks, deleted one after the other: the dialog closes with the last.
  for (int i = 0; i < 3; ++i) {
    Command(CMD_ADD_BOOKMARK);
    fake.KeyDown(VK_DOWN);
  }
  fake.TakeBoxes();
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) {
    EXPECT_TRUE(w.IsVisible(IDC_CHOOSER_ACTION));
    for (int left = 3; left > 0; --left) {
      ASSERT_EQ(w.Items(IDC_CHOOSER_LIST).size(), static_cast<std::size_t>(left));
      EXPECT_FALSE(w.Ended());
      w.Choose(IDC_CHOOSER_LIST, 0);
      w.Click(IDC_CHOOSER_ACTION);
    }
    EXPECT_TRUE(w.Ended());
  });
  Command(CMD_BOOKMARKS);
  EXPECT_EQ(TextCourseware::BookmarkCount(App().coursewareFile), 0);
  MenuItemState pairs[8];
  ReadingView::MenuState(&App(), pairs);
  EXPECT_EQ(pairs[4].command, CMD_BOOKMARKS);
  EXPECT_EQ(pairs[4].state, 1);
}

}  // namespace
}  // namespace lrx
