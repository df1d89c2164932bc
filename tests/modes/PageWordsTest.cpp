// Word taps, word moves and the scroll arrows of text pages.
#include <string>

#include "ModesTestSupport.h"
#include "tests/engine/LayoutTestUtil.h"

namespace lrx::testing {
namespace {

class PageWordsTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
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

}  // namespace
}  // namespace lrx::testing
