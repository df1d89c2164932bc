#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/LineLayout.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/PageDrawing.h"
#include "platform/Resources.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {
namespace {

constexpr ColorRef kBackground = 0xEEEEEE;
constexpr ColorRef kInkA = 0x000080;
constexpr ColorRef kInkB = 0x008000;
const ColorRef kColours[2] = {kInkA, kInkB};

// A 480x536 page on the fake platform: page fonts of 18 and 24 px (a Latin
// character is half the height wide, any other the full height).
class PageDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake_);
    app_ = std::make_unique<AppContext>();
    surface_ = Surface(480, 536, kBackground);
    canvas_ = std::make_unique<Canvas>(surface_, &fake_.fonts);
    app_->smallPageFont = fake_.fonts.CreateFont(u"宋体", 18, false);
    app_->largePageFont = fake_.fonts.CreateFont(u"宋体", 24, false);
    app_->bitmapFont.Init(app_.get(), 480, 536);
    app_->bitmapFont.loadResource = [] { return FindResource("WYN_FONT", 112); };
    app_->bitmapFont.draw.dc = canvas_.get();
    app_->highlightBrush = 0xFF0000;
    SelectPageFont(app_.get(), 0);
    LoadPictureFromResource(&app_->scrollArrows, 111);
    layout_.Init(kMainPageLineBytes);
  }
  void TearDown() override {
    FreePicture(&app_->scrollArrows);
    layout_.Init(0);
    SetPlatform(nullptr);
  }

  // Sentence pairs: each foreign line followed by its translation; the page
  // at (10, 30), 400 wide, `perPage` lines of 24 px.
  void Layout(int pairs, int perPage) {
    a_.clear();
    b_.clear();
    for (int i = 0; i < pairs; ++i) {
      a_ += u"one two";
      b_ += u"一二三";
    }
    layout_.left = 10;
    layout_.top = 30;
    layout_.width = 400;
    layout_.linesPerPage = static_cast<std::uint8_t>(perPage);
    layout_.linePitch = 24;
    layout_.lineGap = 6;
    layout_.height = static_cast<std::uint16_t>(perPage * 24);
    layout_.fillWidth = 18;
    layout_.wrapWidth = 9;
    layout_.flags = kLayoutTwoStreams;
    layout_.segmentA.text = a_.data();
    layout_.segmentB.text = b_.data();
    BitmapFont* font = BeginPageText(app_.get(), 0);
    layout_.Reset(font);
    for (int i = 0; i < pairs; ++i) {
      layout_.AddText(7, kWordWrapA, false);
      layout_.AddText(3, kCharFillB, false);
    }
    layout_.Finish();
    EndPageText(app_.get(), font);
  }

  int Count(ColorRef c, Rect r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += surface_.Get(x, y) == c;
    return n;
  }
  Rect Row(int line) const { return Rect{0, 30 + 24 * line, 410, 30 + 24 * (line + 1)}; }
  bool SameAsStrip(int x, int y, int sourceX) const {
    const Surface& strip = app_->scrollArrows.picture->Bitmap();
    for (int j = 0; j < 24; ++j)
      for (int i = 0; i < 24; ++i)
        if (surface_.Get(x + i, y + j) != strip.Get(sourceX + i, j)) return false;
    return true;
  }

  FakePlatform fake_;
  std::unique_ptr<AppContext> app_;
  Surface surface_;
  std::unique_ptr<Canvas> canvas_;
  LineLayout layout_;
  std::u16string a_, b_;
};

TEST_F(PageDrawingTest, PageTextLendsAMeasuringCanvasWithThePageFont) {
  BitmapFont& f = app_->bitmapFont;
  f.dropTrailingControl = 1;
  BitmapFont* font = BeginPageText(app_.get(), 1);
  ASSERT_EQ(font, &f);
  ASSERT_NE(f.measureDc, nullptr);
  EXPECT_EQ(f.measureDc->SelectedFont(), app_->largePageFont);
  EXPECT_EQ(f.dropTrailingControl, 0);
  EXPECT_EQ(f.systemOnly, 0);
  EXPECT_EQ(f.size, 16);
  EXPECT_EQ(app_->selectedPageFont, 1);
  // The layout measures through it: Latin at half the 24 px height.
  TextMeasurer* m = font;
  EXPECT_EQ(m->MeasureText(u"ab中", 3, kMeasureSystem, nullptr), 12 + 12 + 24);
  EndPageText(app_.get(), font);
  EXPECT_EQ(f.measureDc, nullptr);
  // Back on the paint canvas.
  SelectPageFont(app_.get(), 0);
  EXPECT_EQ(f.measureDc, canvas_.get());
  EXPECT_EQ(canvas_->SelectedFont(), app_->smallPageFont);
  EXPECT_EQ(f.size, 12);
}

TEST_F(PageDrawingTest, AnEmptyLayoutDrawsNothing) {
  Layout(0, 5);
  ASSERT_EQ(layout_.lineCount, 0u);
  PaintTextPage(app_.get(), &layout_, nullptr, nullptr, kColours);
  EXPECT_EQ(Count(kBackground, Rect{0, 0, 480, 536}), 480 * 536);
}

TEST_F(PageDrawingTest, LinesTakeTheColourOfTheirStream) {
  Layout(3, 10);
  ASSERT_EQ(layout_.lineCount, 6u);
  PaintTextPage(app_.get(), &layout_, nullptr, nullptr, kColours);
  for (int line = 0; line < 6; ++line) {
    SCOPED_TRACE(line);
    const bool b = line % 2 == 1;
    EXPECT_GT(Count(b ? kInkB : kInkA, Row(line)), 20);
    EXPECT_EQ(Count(b ? kInkA : kInkB, Row(line)), 0);
  }
  // The translation lines are wider characters: 3 x 18 px from the left edge.
  EXPECT_EQ(Count(kInkB, Rect{10 + 54, 30 + 24, 480, 30 + 48}), 0);

  // During a paint the view's paint canvas is the one drawn on.
  Surface other(480, 536, kBackground);
  Canvas otherCanvas(other, &fake_.fonts);
  app_->paintCanvas = &otherCanvas;
  app_->bitmapFont.draw.dc = nullptr;
  SelectPageFont(app_.get(), 0);
  PaintTextPage(app_.get(), &layout_, nullptr, nullptr, kColours);
  app_->paintCanvas = nullptr;
  int ink = 0;
  for (auto p : other.pixels) ink += Surface::FromArgb(p) == kInkA;
  EXPECT_GT(ink, 100);
}

TEST_F(PageDrawingTest, ScrollArrowsFollowThePosition) {
  struct Case {
    int pairs, perPage, first;
    bool up, down;
  } cases[] = {
      {2, 10, 0, false, false},  // a page that is not full
      {10, 5, 0, false, true},   // the first of several pages
      {10, 5, 5, true, true},
      {10, 5, 15, true, true},  // the last page, full: the down arrow stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    surface_ = Surface(480, 536, kBackground);
    Layout(c.pairs, c.perPage);
    ASSERT_TRUE(layout_.GoToLine(static_cast<std::uint32_t>(c.first), 0));
    PaintTextPage(app_.get(), &layout_, nullptr, nullptr, kColours);
    EXPECT_EQ(SameAsStrip(410, 30, 0), c.up);
    EXPECT_EQ(SameAsStrip(410, 30 + c.perPage * 24 - 24, 24), c.down);
    EXPECT_EQ(Count(kBackground, Rect{410, 30, 434, 54}) == 24 * 24, !c.up);
  }
  // With the "cursor on the last line" flag the down arrow shows only while
  // text lies below.
  surface_ = Surface(480, 536, kBackground);
  Layout(10, 5);
  layout_.flags |= kLayoutCursorOnLast;
  ASSERT_TRUE(layout_.GoToLine(15, 0));
  PaintTextPage(app_.get(), &layout_, nullptr, nullptr, kColours);
  EXPECT_FALSE(SameAsStrip(410, 30 + 5 * 24 - 24, 24));
  // The scroll bar replaces the arrows when the mode wants one.
  surface_ = Surface(480, 536, kBackground);
  app_->wantsScrollBar = 1;
  ASSERT_TRUE(layout_.GoToLine(5, 0));
  PaintTextPage(app_.get(), &layout_, nullptr, nullptr, kColours);
  EXPECT_EQ(Count(kBackground, Rect{410, 30, 434, 150}), 24 * 120);
}

TEST_F(PageDrawingTest, SelectedWordAndReadingLine) {
  Layout(3, 10);
  layout_.flags |= kLayoutLineCursor;
  layout_.cursorLine = 2;
  WordSpans words;
  words.line = 2;
  words.wordCount = 2;
  words.currentWord = 1;
  words.spans[0] = {0, 3};
  words.spans[1] = {4, 3};  // "two"
  const ColorRef pen = 0x00FFFF;
  PaintTextPage(app_.get(), &layout_, &words, &pen, kColours);
  // "one " is 36 px; the box starts a pixel left of the word and grows by two.
  EXPECT_EQ(app_->highlightedWordX, 46);
  EXPECT_EQ(app_->highlightedWordWidth, 27);
  EXPECT_EQ(surface_.Get(45, 30 + 48 + 10), app_->highlightBrush);
  EXPECT_EQ(surface_.Get(45 + 28, 30 + 48 + 10), app_->highlightBrush);
  EXPECT_NE(surface_.Get(45 + 29, 30 + 48 + 10), app_->highlightBrush);
  EXPECT_GT(Count(0xFFFFFF, Row(2)), 20);  // the word in white
  EXPECT_GT(Count(kInkA, Row(4)), 20);     // later lines keep their colour
  // The reading line under the cursor line, raised by half the gap.
  const int y = 30 + 24 * 3 - 3;
  EXPECT_EQ(surface_.Get(10, y), pen);
  EXPECT_EQ(surface_.Get(409, y), pen);

  // A word on a line that is not visible is not drawn.
  surface_ = Surface(480, 536, kBackground);
  words.line = 40;
  PaintTextPage(app_.get(), &layout_, &words, nullptr, kColours);
  EXPECT_EQ(Count(app_->highlightBrush, Rect{0, 0, 480, 536}), 0);
}

TEST_F(PageDrawingTest, HighlightBoxStaysInsideThePage) {
  Layout(1, 5);
  // At the left edge: not widened to the left.
  EXPECT_EQ(DrawHighlightedWord(app_.get(), &layout_, 10, 30, u"ab", 2, 0), 18);
  EXPECT_EQ(surface_.Get(9, 40), kBackground);
  EXPECT_EQ(surface_.Get(10, 40), app_->highlightBrush);
  EXPECT_EQ(surface_.Get(29, 40), app_->highlightBrush);
  // At the right edge (410): not widened past it.
  surface_ = Surface(480, 536, kBackground);
  EXPECT_EQ(DrawHighlightedWord(app_.get(), &layout_, 392, 30, u"ab", 2, 0), 18);
  EXPECT_EQ(surface_.Get(391, 40), app_->highlightBrush);
  EXPECT_EQ(surface_.Get(409, 40), app_->highlightBrush);
  EXPECT_EQ(surface_.Get(410, 40), kBackground);
}

TEST_F(PageDrawingTest, BitmapGlyphsOnThePage) {
  // A Korean courseware: Hangul in 12 px bitmap glyphs beside system text.
  app_->bitmapFont.Select(kFontKindHangul);
  a_ = u"ab 한국어";
  layout_.left = 10;
  layout_.top = 30;
  layout_.width = 400;
  layout_.linesPerPage = 5;
  layout_.linePitch = 24;
  layout_.height = 120;
  layout_.wrapWidth = 9;
  layout_.fillWidth = 18;
  layout_.flags = 0;
  layout_.segmentA.text = a_.data();
  BitmapFont* font = BeginPageText(app_.get(), 0);
  layout_.Reset(font);
  layout_.AddText(6, kWordWrapA, false);
  layout_.Finish();
  EndPageText(app_.get(), font);
  ASSERT_EQ(layout_.lineCount, 1u);
  EXPECT_EQ(layout_.lines[0] & kLineBitmap, kLineBitmap);
  PaintTextPage(app_.get(), &layout_, nullptr, nullptr, kColours);
  // "ab " takes 27 px of the 18 px system font, then three 12 px syllables.
  EXPECT_GT(Count(kInkA, Rect{37, 30, 73, 54}), 30);
  EXPECT_EQ(Count(kInkA, Rect{73, 30, 480, 54}), 0);
}

TEST(PageDrawing, ElapsedTimeText) {
  struct Case {
    std::uint32_t seconds;
    const char16_t* text;
  } cases[] = {
      {0, u"00:00"},       {75, u"01:15"},       {3599, u"59:59"},
      {3725, u"01:02:05"}, {36000, u"10:00:00"}, {360000, u"100:00:00"},
  };
  for (const Case& c : cases) {
    char16_t buf[16];
    const int n = FormatElapsedTime(c.seconds, buf, 16);
    EXPECT_EQ(std::u16string(buf, static_cast<std::size_t>(n)), c.text) << c.seconds;
  }
}

TEST(PageDrawing, SectionIndex) {
  const std::uint32_t table[] = {50, 10, 20, 0xFFFFFFF0u};
  struct Case {
    int n;
    std::uint32_t value;
    int want;
  } cases[] = {
      {4, 5, 0}, {4, 10, 1}, {4, 19, 1}, {4, 20, 2}, {4, 0xFFFFFFF0u, 3}, {1, 99, 0}, {3, 60, 2}, {2, 9, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSectionIndex(table, c.n, c.value), c.want) << c.value;
}

TEST_F(PageDrawingTest, PicturesBetweenLines) {
  Layout(10, 5);  // 20 lines, 5 a page, pitch 24
  // The 96 x 24 arrow strip spans 24 / 24 + 1 = 2 lines, centred with a top
  // margin of (24 - 24 % 24) / 2 = 12.
  LoadedPicture pic;
  pic.picture = new Picture();
  pic.picture->LoadFromResource(111);
  ASSERT_TRUE(pic.picture->HasBitmap());
  pic.width = 96;
  pic.height = 24;
  // At line 6 with line 5 first: drawn at y 30 + 24 + 12, centred on the screen.
  ASSERT_TRUE(layout_.GoToLine(5, 0));
  EXPECT_EQ(DrawPageImage(canvas_.get(), &layout_, &pic, 6, 30), 2);
  EXPECT_TRUE(surface_.Get(192, 54) == kBackground);
  EXPECT_EQ(surface_.Get(192, 30 + 24 + 12), pic.picture->Bitmap().Get(0, 0));
  // Below the page: nothing.
  EXPECT_EQ(DrawPageImage(canvas_.get(), &layout_, &pic, 10, 30), 0);
  // Entirely above: nothing.
  EXPECT_EQ(DrawPageImage(canvas_.get(), &layout_, &pic, 3, 30), 0);
  // Half scrolled out at the top: the visible line only, from row 24 - 12 = 12.
  surface_ = Surface(480, 536, kBackground);
  EXPECT_EQ(DrawPageImage(canvas_.get(), &layout_, &pic, 4, 30), 1);
  EXPECT_EQ(surface_.Get(192, 30), pic.picture->Bitmap().Get(0, 12));
  EXPECT_EQ(surface_.Get(192, 30 + 12), kBackground);
  FreePicture(&pic);
}

TEST_F(PageDrawingTest, TallAndWidePictures) {
  Layout(10, 5);
  // A record that says 600 x 300 (wider than the 480 screen, taller than
  // the page) over the arrow strip: the geometry decides what is drawn.
  LoadedPicture pic;
  pic.picture = new Picture();
  pic.picture->LoadFromResource(111);
  pic.width = 600;
  pic.height = 300;
  ASSERT_TRUE(layout_.GoToLine(2, 0));
  // At line 0, two lines scrolled out: 300 / 24 + 1 = 13 lines, 11 left, 5 visible.
  EXPECT_EQ(DrawPageImage(canvas_.get(), &layout_, &pic, 0, 30), 5);
  // At line 4 (third visible line): limited to the three lines left.
  EXPECT_EQ(DrawPageImage(canvas_.get(), &layout_, &pic, 4, 30), 3);
  // Drawn from x 0: the strip's first column lands at the left edge of the screen.
  EXPECT_EQ(surface_.Get(0, 30 + 48 + 6 + 1), pic.picture->Bitmap().Get(0, 1));
  FreePicture(&pic);
}

TEST_F(PageDrawingTest, ReserveImageLinesAddsTheLinesAPictureSpans) {
  a_ = u"abc";
  layout_.left = 10;
  layout_.top = 30;
  layout_.width = 400;
  layout_.linesPerPage = 10;
  layout_.linePitch = 24;
  layout_.wrapWidth = 9;
  layout_.flags = 0;
  layout_.segmentA.text = a_.data();
  layout_.Reset(&app_->bitmapFont);
  layout_.AddText(3, kWordWrapA, false);
  LoadedPicture pic;
  pic.height = 50;  // 50 / 24 + 1 = 3 lines
  ReserveImageLines(&layout_, &pic);
  layout_.AddText(0, kWordWrapA, false);
  const std::uint32_t before = layout_.lineCount;
  EXPECT_EQ(before, 4u);  // the text line and three empty ones
}

}  // namespace
}  // namespace lrx
