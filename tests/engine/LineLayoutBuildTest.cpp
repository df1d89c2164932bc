// Building layouts: the line bytes that word wrap, character fill and single
// runs produce, paragraphs, two streams, buffer growth and the word helpers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/LineLayout.h"
#include "tests/engine/LayoutTestUtil.h"

namespace lrx {
namespace {

struct RunCase {
  const char* name;
  int width, fill, wrap;  // page width, estimate widths
  int narrow;             // measured width of a Latin character
  int mode;
  std::u16string text;
  std::vector<int> bytes;  // line bytes after Finish
};

class OneRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(OneRun, GivesTheLineBytes) {
  const RunCase& c = GetParam();
  FixedTextMeasurer m(c.narrow, 2 * c.narrow);
  TestLayout t;
  SetGeometry(t.l, c.width, c.fill, c.wrap);
  if (c.mode == kCharFillB || c.mode == kCharFillKeepSeparatorsB || c.mode == kSingleRunB) {
    t->flags = kLayoutStreamBOnly;
    t->segmentB.text = c.text.data();
  } else {
    t->segmentA.text = c.text.data();
  }
  t->Reset(&m);
  t->AddText(static_cast<std::uint32_t>(c.text.size()), c.mode, false);
  t->Finish();
  EXPECT_EQ(LineBytes(t.l), c.bytes);
}

const RunCase kRunCases[] = {
    // The estimate lets 70 characters through in one piece: 63 fill the line,
    // the other 7 begin the next one.
    {"fill_63_cap", 1000, 1, 1, 1, kCharFillA, Repeat(u'x', 70), {63, 7}},
    {"fill_B_63_cap", 1000, 1, 1, 1, kCharFillB, Repeat(u'x', 70), {63, 7}},
    // Word wrap: a word that straddles the 63rd character is split there and
    // the rest of the run follows on the next lines.
    {"wrap_word_straddles_63",
     10000,
     1,
     1,
     1,
     kWordWrapA,
     Repeat(u'a', 60) + u" " + Repeat(u'b', 10) + u" cc",
     {63, 11}},
    // A word wider than the page on an empty line is split after the budget.
    {"wrap_long_word_empty_line", 80, 8, 8, 8, kWordWrapA, u"abcdefghijklmnop", {10, 6}},
    // On a line that already holds words it moves whole to the next line.
    {"wrap_long_word_after_words", 80, 8, 8, 8, kWordWrapA, u"ab abcdefghijklmnop", {3, 10, 6}},
    // One trailing space stays on the line, a second begins the next line.
    {"wrap_one_trailing_space", 80, 8, 8, 8, kWordWrapA, u"abcd efgh ijkl", {10, 4}},
    {"wrap_two_trailing_spaces", 80, 8, 8, 8, kWordWrapA, u"abcd efgh  ijkl", {10, 5}},
    {"wrap_fits", 80, 8, 8, 8, kWordWrapA, u"abcd efgh ", {10}},
    // The estimate (wrap width 8) is tighter than the real width (4): words
    // that the estimate refuses still fit by measure.
    {"wrap_word_fits_by_measure", 80, 8, 8, 4, kWordWrapA, u"abcd efghijklmnop", {17}},
    // Character fill by budget: 80 / 8 = 10 characters a line.
    {"fill_budget", 80, 8, 8, 8, kCharFillA, Repeat(u'x', 25), {10, 10, 5}},
    // Mode 2 moves trailing separators to the next line with the word after them.
    {"fill_keep_separators", 32, 8, 8, 8, kCharFillKeepSeparatorsB, u"ab  cdef", {2, 4, 2}},
    // No break before the budget: the line is cut at the budget.
    {"fill_keep_separators_no_break", 32, 8, 8, 8, kCharFillKeepSeparatorsB, u"abcdefgh", {4, 4}},
    // A single run takes at most 63 characters; the rest stays unconsumed.
    {"single_run_A", 100, 8, 8, 8, kSingleRunA, Repeat(u'x', 70), {63}},
    {"single_run_B", 100, 8, 8, 8, kSingleRunB, Repeat(u'x', 20), {20}},
    // Pages narrower than one character: every line takes one character.
    {"narrow_page_fill", 4, 16, 16, 16, kCharFillA, u"abcde", {1, 1, 1, 1, 1}},
    {"narrow_page_fill_B2", 4, 16, 16, 16, kCharFillKeepSeparatorsB, u"a b,c", {1, 1, 1, 1, 1}},
    {"narrow_page_wrap", 4, 16, 16, 16, kWordWrapA, u"ab c", {1, 2, 1}},
    {"zero_width_page_wrap", 0, 16, 16, 16, kWordWrapA, u"abc", {1, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Runs, OneRun, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineLayoutBuild, SingleRunLeavesTheRefusedRestUnconsumed) {
  FixedTextMeasurer m(1, 2);
  TestLayout t;
  SetGeometry(t.l, 100, 8, 8);
  const std::u16string text = Repeat(u'x', 70);
  t->segmentA.text = text.data();
  t->Reset(&m);
  t->AddText(70, kSingleRunA, false);
  EXPECT_EQ(t->segmentA.consumed, 63u);
  t->NewLine();
  t->AddText(7, kSingleRunA, false);
  EXPECT_EQ(t->segmentA.consumed, 70u);
  t->Finish();
  EXPECT_EQ(LineBytes(t.l), (std::vector<int>{63, 7}));
}

TEST(LineLayoutBuild, ParagraphsAreMarkedAndIndented) {
  FixedTextMeasurer m(8, 16);
  TestLayout t;
  SetGeometry(t.l, 80, 8, 8);
  const std::u16string text = u"abcd efghabc";
  t->segmentA.text = text.data();
  t->Reset(&m);
  // The indent of two fill widths leaves a budget of 8: "abcd " then "efgh".
  t->AddText(9, kWordWrapA, true);
  t->AddText(3, kWordWrapA, true);
  t->Finish();
  EXPECT_EQ(LineBytes(t.l), (std::vector<int>{0x80 | 5, 4, 0x80 | 3}));
}

TEST(LineLayoutBuild, TwoStreamsStartEachRunOnAFreshLineAndMarkTranslations) {
  FixedTextMeasurer m(8, 16);
  TestLayout t;
  SetGeometry(t.l, 80, 16, 8);
  const std::u16string a = u"hello world";
  const std::u16string b = u"你好世界你好";  // 16 px each: 5 a line
  t->flags = kLayoutTwoStreams;
  t->segmentA.text = a.data();
  t->segmentB.text = b.data();
  t->Reset(&m);
  t->AddText(5, kWordWrapA, true);  // the paragraph flag is ignored here
  t->AddText(6, kCharFillB, false);
  t->AddText(6, kWordWrapA, false);
  t->Finish();
  EXPECT_EQ(LineBytes(t.l), (std::vector<int>{5, 0x80 | 5, 0x80 | 1, 6}));
}

TEST(LineLayoutBuild, ContinuedRunsShareTheOpenLine) {
  FixedTextMeasurer m(8, 16);
  TestLayout t;
  SetGeometry(t.l, 160, 16, 8);
  const std::u16string a = u"ab cd ";
  t->flags = kLayoutTwoStreams | kLayoutContinueRuns;
  t->segmentA.text = a.data();
  t->Reset(&m);
  t->AddText(3, kWordWrapA, false);
  t->AddText(3, kWordWrapA, false);
  t->Finish();
  EXPECT_EQ(LineBytes(t.l), (std::vector<int>{6}));
}

TEST(LineLayoutBuild, FinishDropsATrailingEmptyLineAndKeepsNoLinesForNoText) {
  FixedTextMeasurer m;
  TestLayout t;
  SetGeometry(t.l, 160, 16, 8);
  const std::u16string a = u"abc";
  t->segmentA.text = a.data();
  t->Reset(&m);
  t->Finish();
  EXPECT_EQ(t->lineCount, 0u);
  EXPECT_EQ(t->visibleLines, 0);

  t->Reset(&m);
  t->AddText(3, kWordWrapA, false);
  t->EndParagraph(true);
  EXPECT_EQ(LineBytes(t.l, true), (std::vector<int>{3, 0, 0}));
  t->Finish();
  EXPECT_EQ(LineBytes(t.l), (std::vector<int>{3}));
  EXPECT_EQ(t->visibleLines, 1);
}

TEST(LineLayoutBuild, BitmapTextMarksItsLines) {
  FixedTextMeasurer m(8, 16);
  m.SetBitmapRange(0xAC00, 0xD7A4, 12);  // Hangul syllables
  TestLayout t;
  SetGeometry(t.l, 1000, 16, 8);
  const std::u16string a = u"ab 한국";
  t->segmentA.text = a.data();
  t->Reset(&m);
  t->AddText(3, kWordWrapA, false);
  t->NewLine();
  t->AddText(2, kWordWrapA, false);
  t->Finish();
  EXPECT_EQ(LineBytes(t.l), (std::vector<int>{3, 0x40 | 2}));
}

TEST(LineLayoutBuild, TruncateLinesCutsTheLayoutAndRewindsTheSegment) {
  FixedTextMeasurer m(8, 16);
  TestLayout t;
  SetGeometry(t.l, 80, 8, 8);
  const std::u16string a = Repeat(u'x', 35);
  t->segmentA.text = a.data();
  t->Reset(&m);
  t->AddText(35, kCharFillA, false);
  ASSERT_EQ(t->lineCount, 3u);
  t->TruncateLines(0, 2, true);
  EXPECT_EQ(t->lineCount, 2u);
  EXPECT_EQ(t->segmentA.consumed, 20u);
  t->TruncateLines(0, 2, true);  // nothing to cut
  EXPECT_EQ(t->lineCount, 2u);
}

TEST(LineLayoutBuild, OwnedBufferGrowsBorrowedBufferStops) {
  FixedTextMeasurer m(8, 16);
  const std::u16string a = Repeat(u'x', 200);
  {
    TestLayout t(4);
    SetGeometry(t.l, 8, 8, 8);
    t->segmentA.text = a.data();
    t->Reset(&m);
    t->AddText(200, kCharFillA, false);
    t->Finish();
    EXPECT_EQ(t->lineCount, 200u);
    EXPECT_EQ(t->capacity, 4u + kLineBufferGrowth);
  }
  {
    // A part of another layout's buffer: it never grows; text keeps filling
    // the last line up to 63 characters, and the bytes behind stay untouched.
    std::uint8_t shared[16] = {};
    for (auto& b : shared) b = 0xEE;
    LineLayout l;
    l.lines = shared;
    l.capacity = 6;
    SetGeometry(l, 8, 8, 8);
    l.segmentA.text = a.data();
    l.Reset(&m);
    l.AddText(200, kCharFillA, false);
    l.AddText(0, kWordWrapA, false);
    l.Finish();
    EXPECT_EQ(l.lineCount, 5u);
    EXPECT_EQ(shared[4], 63);
    for (int i = 6; i < 16; ++i) EXPECT_EQ(shared[i], 0xEE) << i;
    EXPECT_EQ(l.Init(0), 1);  // leaves the borrowed buffer alone
    EXPECT_EQ(shared[0], 1);
  }
}

TEST(LineLayoutBuild, AnUninitialisedRecordIsHarmless) {
  FixedTextMeasurer m;
  LineLayout l;
  const std::u16string a = u"abc";
  l.segmentA.text = a.data();
  l.Reset(&m);
  EXPECT_EQ(l.AddText(3, kWordWrapA, false), 0);
  l.EndParagraph(true);
  l.Finish();
  LineInfo info;
  EXPECT_EQ(l.GetLine(info, 0), 0);
  EXPECT_EQ(l.FindLineByOffset(info, 0, false), 0);
}

// Random texts in random modes: every character of every run lands on exactly
// one line, in order, and no line holds more than 63 characters.
TEST(LineLayoutBuild, RandomRunsPlaceEveryCharacterOnce) {
  std::mt19937 rng(20261214);
  const char16_t pieces[] = {u'a', u'b', u'Z', u' ', u' ', u'.', u'\'', u'7', u'中', u'文', u'，', u'한'};
  FixedTextMeasurer m(7, 15);
  m.SetBitmapRange(0xAC00, 0xD7A4, 11);
  for (int round = 0; round < 300; ++round) {
    TestLayout t(64 + rng() % 64);
    SetGeometry(t.l, rng() % 300, 1 + rng() % 20, 1 + rng() % 20);
    const bool two = rng() % 2;
    t->flags = two ? kLayoutTwoStreams | ((rng() % 3 == 0) ? kLayoutContinueRuns : 0) : 0;
    // Stream A in segments of a chain when each run starts a line of its
    // own (a line never spans two segments then), else one text.
    const bool useChain = two && !(t->flags & kLayoutContinueRuns);
    std::vector<std::u16string> aTexts;
    std::u16string oneA;
    std::u16string b;
    TextSegment chain[40];
    if (useChain) t->chainA = chain;
    for (int i = 0; i < 4000; ++i) b += pieces[rng() % std::size(pieces)];
    for (int i = 0; i < 4000; ++i) oneA += pieces[rng() % std::size(pieces)];
    t->segmentA.text = oneA.data();
    t->segmentB.text = b.data();
    t->Reset(&m);
    std::u16string allA;
    std::uint32_t totalB = 0;
    const int runs = 1 + rng() % 30;
    aTexts.reserve(runs);
    for (int r = 0; r < runs; ++r) {
      // Continued runs share lines, so they stay in one stream.
      const int mode = useChain ? static_cast<int>(rng() % 4) : (rng() % 2 ? kWordWrapA : kCharFillA);
      const std::uint32_t n = rng() % 120;
      const bool paragraph = rng() % 4 == 0;
      if (mode == kWordWrapA || mode == kCharFillA) {
        if (useChain) {
          std::u16string s;
          for (std::uint32_t i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
          aTexts.push_back(s);
          t->AddSegment(aTexts.back().data(), &aTexts.back(), false);
          allA += s;
        } else {
          allA.append(oneA, allA.size(), n);
        }
        t->AddText(n, mode, paragraph);
      } else {
        t->AddText(n, mode, paragraph);
        totalB += n;
      }
      if (rng() % 5 == 0) t->EndParagraph(rng() % 2);
    }
    t->Finish();
    std::u16string gotA;
    std::uint32_t gotB = 0;
    LineInfo info;
    for (int ok = t->GetLine(info, 0); ok; ok = t->NextLine(info)) {
      ASSERT_LE(info.count, 63);
      if (info.streamB) {
        ASSERT_EQ(info.offsetB, gotB);
        ASSERT_EQ(info.text, b.data() + gotB);
        gotB += info.count;
      } else {
        ASSERT_EQ(info.offsetA, gotA.size());
        gotA.append(info.text, info.count);
      }
    }
    ASSERT_EQ(gotB, totalB) << "round " << round;
    ASSERT_EQ(gotA, allA) << "round " << round;
  }
}

// 255 alternations of bitmap-font and system-font characters in one run.
TEST(LineLayoutBuild, ManyAlternatingRunsStayInBounds) {
  FixedTextMeasurer m(8, 16);
  m.SetBitmapRange(0xAC00, 0xD7A4, 12);
  std::u16string text;
  for (int i = 0; i < 255; ++i) text += (i % 2) ? u"a" : u"한";
  for (int mode : {kWordWrapA, kCharFillA, kSingleRunA}) {
    TestLayout t;
    SetGeometry(t.l, 456, 16, 8);
    t->segmentA.text = text.data();
    t->Reset(&m);
    t->AddText(static_cast<std::uint32_t>(text.size()), mode, false);
    t->Finish();
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < t->lineCount; ++i) {
      EXPECT_TRUE(t->lines[i] & kLineBitmap);
      sum += t->lines[i] & kLineCountMask;
    }
    EXPECT_EQ(sum, mode == kSingleRunA ? 63u : 255u);
  }
}

struct SplitCase {
  std::u16string text;
  std::vector<std::pair<int, int>> spans;
};

TEST(WordHelpers, SplitWords) {
  const SplitCase cases[] = {
      {u"don't go", {{0, 5}, {6, 2}}},
      {u"12 + 34", {{0, 7}}},  // separators only: one span over the text
      {u"中文字典", {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {u"abc中", {{0, 4}}},
      {u"中abc", {{0, 1}, {1, 3}}},
      {u"  hi, you'", {{2, 2}, {6, 3}}},  // a final apostrophe is no word material
      {u"", {{0, 0}}},
  };
  for (const auto& c : cases) {
    WordSpan spans[kMaxWordSpans];
    const int n = SplitWords(c.text.data(), static_cast<std::uint32_t>(c.text.size()), spans, kMaxWordSpans);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < n; ++i) got.emplace_back(spans[i].start, spans[i].length);
    EXPECT_EQ(got, c.spans) << std::string(c.text.begin(), c.text.end());
  }
  // At most max words.
  const std::u16string many = u"a b c d e f";
  WordSpan spans[3];
  EXPECT_EQ(SplitWords(many.data(), static_cast<std::uint32_t>(many.size()), spans, 3), 3);
}

TEST(WordHelpers, FindWordBreakBefore) {
  const std::u16string t = u"ab  cd";
  const struct {
    std::uint32_t index;
    int expected;
  } cases[] = {{4, 2}, {3, 3}, {2, 2}, {1, -1}, {5, 5}, {6, 6}};
  for (const auto& c : cases) EXPECT_EQ(FindWordBreakBefore(t.data(), c.index, 6), c.expected) << c.index;
  const std::u16string w = u"abcdef";
  EXPECT_EQ(FindWordBreakBefore(w.data(), 3, 6), 3);
}

TEST(WordHelpers, FitWordsAndNextWordLength) {
  const std::u16string t = u"ab  cde fg";
  EXPECT_EQ(NextWordLength(t.data(), 10), 2u);
  EXPECT_EQ(NextWordLength(t.data() + 2, 8), 5u);  // "  cde"
  EXPECT_EQ(NextWordLength(t.data() + 2, 3), 3u);  // limited to n
  const std::u16string tail = u"ab   ";
  EXPECT_EQ(NextWordLength(tail.data() + 2, 3), 3u);  // separators at the end: a piece
  EXPECT_EQ(FitWords(20, 10, t.data()), 10);
  EXPECT_EQ(FitWords(7, 10, t.data()), 7);  // exact
  EXPECT_EQ(FitWords(8, 10, t.data()), 7);
  EXPECT_EQ(FitWords(1, 10, t.data()), -2);  // not even the first word
}

TEST(WordHelpers, MeasureFit) {
  FixedTextMeasurer m(8, 16);
  const std::u16string t = u"唐唐唐唐唐";  // 16 px each
  int used = -1;
  // Estimate 8 px a character: 40 px lets 5 through at once, they measure 80.
  EXPECT_EQ(MeasureFit(&m, 8, t.data(), 5, 40, &used), 5);
  EXPECT_EQ(used, 80);
  // Estimate 16: 40 / 16 = 2 measured (32), then 8 / 16 = 0 stops.
  EXPECT_EQ(MeasureFit(&m, 16, t.data(), 5, 40, &used), 2);
  EXPECT_EQ(used, 32);
  EXPECT_EQ(MeasureFit(&m, 16, t.data(), 5, 0, &used), 0);
  EXPECT_EQ(used, 0);
}

}  // namespace
}  // namespace lrx
