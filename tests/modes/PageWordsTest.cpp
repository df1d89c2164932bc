// Word taps, word moves and the scroll arrows of text pages.
#include <string>

#include "ModesTestSupport.h"
#include "modes/Glue.h"
#include "tests/engine/LayoutTestUtil.h"

namespace lrx::testing {
namespace {

class PageWordsTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    // The page fonts of the fake platform: Latin letters are half the pixel
    // height wide, as the layout's measurer below counts them.
    app->smallPageFont = fake.fonts.CreateFont(u"宋体", 16, false);
    app->largePageFont = fake.fonts.CreateFont(u"宋体", 24, false);
    for (int i = 0; i < 40; ++i) text += u"alpha beta gamma delta ";
    // left 10, top 30, 200 pixels wide (25 characters), 10 lines of 20 pixels
    SetGeometry(page.l, 200, 8, 8);
    page->flags = kLayoutLineCursor;
    page->segmentA.text = text.data();
    page->Reset(&measurer);
    page->AddText(static_cast<std::uint32_t>(text.size()), kWordWrapA, false);
    page->Finish();
  }

  std::u16string text;
  FixedTextMeasurer measurer{8, 16};
  TestLayout page;
};

TEST_F(PageWordsTest, ScrollArrowsAnswerOnlyWhereTextIsHidden) {
  ASSERT_GT(page->lineCount, 20u);
  struct Case {
    std::uint32_t first;
    int x, y, result;
  };
  // clang-format off
  const Case cases[] = {
      {0, 210, 35, 0},   // top arrow, but nothing above
      {0, 210, 206, 2},  // bottom arrow: first of its 24 pixels
      {0, 233, 229, 2},  // its last pixel
      {0, 234, 229, 0},  // right of the column
      {0, 209, 229, 0},  // on the page itself
      {0, 210, 230, 0},  // below the page
      {0, 210, 205, 0},  // above the bottom arrow
      {5, 215, 30, 1},   // top arrow once lines lie above
      {5, 233, 53, 1},
      {5, 233, 54, 0},
      {5, 220, 29, 0},   // above the page
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ": " + std::to_string(c.x) + "," + std::to_string(c.y));
    ASSERT_TRUE(page->GoToLine(c.first, c.first));
    EXPECT_EQ(HitTestTextScroll(app.get(), &page.l, c.x, c.y), c.result);
  }
  // At the end nothing lies below.
  const std::uint32_t last = page->lineCount - page->linesPerPage;
  ASSERT_TRUE(page->GoToLine(last, last));
  EXPECT_EQ(HitTestTextScroll(app.get(), &page.l, 215, 220), 0);
  EXPECT_EQ(HitTestTextScroll(app.get(), &page.l, 215, 40), 1);
}

TEST_F(PageWordsTest, TapSelectsTheWordUnderThePen) {
  WordSpans spans;
  EXPECT_EQ(TapWord(app.get(), &page.l, 102, 35, 0, &spans), 0) << "no word cursor yet";

  page->GetCursorLineWords(spans);
  ASSERT_EQ(spans.line, 0u);
  ASSERT_GE(spans.wordCount, 3);
  // "alpha beta gamma": gamma starts at character 11 (x 10 + 88).
  struct Case {
    int x, y, result, word;
    std::uint32_t line;
  };
  const Case cases[] = {
      {102, 35, 2, 2, 0},   // gamma
      {11, 35, 2, 0, 0},    // alpha
      {60, 35, 2, 1, 0},    // beta
      {102, 29, 0, 1, 0},   // above the page: nothing changes
      {102, 240, 0, 1, 0},  // below the visible lines
      {102, 55, 2, -1, 1},  // a word of the second line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(TapWord(app.get(), &page.l, c.x, c.y, 0, &spans), c.result);
    EXPECT_EQ(spans.line, c.line);
    if (c.word >= 0) {
      EXPECT_EQ(spans.currentWord, c.word);
    }
  }
}

TEST_F(PageWordsTest, TapOnTheHighlightedWordLooksItUp) {
  WordSpans spans;
  page->GetCursorLineWords(spans);
  ASSERT_EQ(TapWord(app.get(), &page.l, 102, 35, 0, &spans), 2);
  // The view drew "gamma" highlighted.
  app->highlightedWordX = 98;
  app->highlightedWordWidth = 40;
  EXPECT_EQ(TapWord(app.get(), &page.l, 137, 35, 0, &spans), 2);
  EXPECT_EQ(spans.currentWord, 2) << "the look-up keeps the selection";
  // Just right of it the next word is selected instead.
  EXPECT_EQ(TapWord(app.get(), &page.l, 138, 35, 0, &spans), 2);
  EXPECT_EQ(spans.currentWord, 2);
  EXPECT_EQ(TapWord(app.get(), &page.l, 147, 35, 0, &spans), 2);
  EXPECT_EQ(spans.currentWord, 3);
}

TEST_F(PageWordsTest, KeysMoveTheWordOrTheLineCursor) {
  WordSpans spans;
  page->GetCursorLineWords(spans);
  EXPECT_EQ(MoveWordSelection(app.get(), &page.l, &spans, 3), 2);
  EXPECT_EQ(spans.currentWord, 1);
  EXPECT_EQ(MoveWordSelection(app.get(), &page.l, &spans, 2), 2);
  EXPECT_EQ(spans.currentWord, 0);
  EXPECT_EQ(MoveWordSelection(app.get(), &page.l, &spans, 4), 2);
  EXPECT_EQ(MoveWordSelection(app.get(), &page.l, &spans, 9), 0);

  // Without word spans the line cursor moves.
  EXPECT_EQ(MoveWordSelection(app.get(), &page.l, nullptr, 1), 2);
  EXPECT_EQ(page->cursorLine, 1);
  EXPECT_EQ(MoveWordSelection(app.get(), &page.l, nullptr, 4), 0);

  // No current word: nothing to look up.
  WordSpans none;
  EXPECT_EQ(MoveWordSelection(app.get(), &page.l, &none, 4), 0);
}

int g_scrollKey = -1;
int ScrollKey(AppContext*, int key) {
  g_scrollKey = key;
  return 2;
}

TEST_F(PageWordsTest, ScrollBarRequestsMoveTheMainPage) {
  WriteAll(ConfigPath(), FreshConfig());
  ASSERT_EQ(Start(), 0);
  LineLayout& main = app->mainPage;
  SetGeometry(main, 200, 8, 8);
  main.flags = kLayoutLineCursor;
  main.segmentA.text = text.data();
  main.Reset(&measurer);
  main.AddText(static_cast<std::uint32_t>(text.size()), kWordWrapA, false);
  main.Finish();
  const std::uint32_t bottom = main.lineCount - main.linesPerPage;
  app->handlers.Key = ScrollKey;

  struct Case {
    std::uint32_t wParam;
    int result;
    std::uint32_t first;
    int cursor;  // cursor row on the page afterwards
  };
  const Case cases[] = {
      {4 | (5u << 16), 2, 5, 0},  // thumb to line 5
      {4 | (5u << 16), 1, 5, 0},  // already there
      {6, 2, 0, 5},               // top: line 5, under the cursor, is still shown
      {6, 1, 0, 5},
      {7, 2, bottom, 0},  // bottom: line count less a page
      {7, 1, bottom, 0},
      {4 | (9999u << 16), 1, bottom, 0},  // past the end: nothing moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wParam);
    SetLastScrollRequest(c.wParam);
    EXPECT_EQ(HandleScrollBar(app.get()), c.result);
    EXPECT_EQ(main.firstVisible, c.first);
    EXPECT_EQ(main.cursorLine, c.cursor);
  }

  // The cursor keeps its line while the line stays on the page.
  ASSERT_TRUE(main.GoToLine(5, 8));
  SetLastScrollRequest(4 | (3u << 16));
  EXPECT_EQ(HandleScrollBar(app.get()), 2);
  EXPECT_EQ(main.firstVisible + main.cursorLine, 8u);
  SetLastScrollRequest(4 | (20u << 16));
  EXPECT_EQ(HandleScrollBar(app.get()), 2);
  EXPECT_EQ(main.cursorLine, 0);

  // Line and page moves are keys for the mode.
  const std::pair<std::uint32_t, int> keys[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  for (auto [code, key] : keys) {
    g_scrollKey = -1;
    SetLastScrollRequest(code);
    EXPECT_EQ(HandleScrollBar(app.get()), 2);
    EXPECT_EQ(g_scrollKey, key);
  }
  g_scrollKey = -1;
  SetLastScrollRequest(8);  // the end of a drag
  EXPECT_EQ(HandleScrollBar(app.get()), 0);
  EXPECT_EQ(g_scrollKey, -1);

  // In the exam the page keys move the page itself.
  app->learningMode = kModeExam;
  ASSERT_TRUE(main.GoToLine(0, 0));
  SetLastScrollRequest(3);
  EXPECT_NE(HandleScrollBar(app.get()), 0);
  EXPECT_GT(main.firstVisible, 0u);
  EXPECT_EQ(g_scrollKey, -1);
  app->learningMode = kModeHome;
  SetLastScrollRequest(0);
}

}  // namespace
}  // namespace lrx::testing
