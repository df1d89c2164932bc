// Reading layouts back: line lookup, scrolling and the cursors, hit tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LineLayout.h"
#include "tests/engine/LayoutTestUtil.h"

namespace lrx {
namespace {

// A one-stream layout of `lines` lines of ten characters each (10 per page).
struct PagedLayout {
  FixedTextMeasurer m{8, 16};
  TestLayout t;
  std::u16string text;
  PagedLayout(int lines, std::uint8_t flags) {
    // As the tests below read this geometry, visible lines start at y 30 and lie 20 px apart, ten
    // to a page.
    SetGeometry(t.l, 80, 8, 8, 10, 20);
    // Writes exactly lines * 10 characters, cycling through a to z, so the last line is full; 25
    // lines give 250 characters.
    for (int i = 0; i < lines * 10; ++i) text += static_cast<char16_t>(u'a' + i % 26);
    t->flags = flags;
    t->segmentA.text = text.data();
    t->Reset(&m);
    // kCharFillA cuts stream A into ten-character lines, so lineCount ends up equal to lines.
    t->AddText(static_cast<std::uint32_t>(text.size()), kCharFillA, false);
    t->Finish();
  }
  // Makes line first the top of the page, then sets the cursor as a row within that page, not as
  // an absolute line. GoToLine must return 1, so first has to be an existing line.
  void Place(std::uint32_t first, std::uint8_t cursor) {
    ASSERT_EQ(t->GoToLine(first, first), 1);
    t->cursorLine = cursor;
  }
};

// One row of the move table: the starting page (first line, cursor row), the move, and what
// MoveCursor must return and leave behind. The expected result is 0 when nothing moved, 1 when
// only the cursor row changed and 2 when the page scrolled.
struct MoveCase {
  const char* name;
  std::uint8_t flags;
  std::uint32_t first;
  std::uint8_t cursor;
  int move;
  int result;
  std::uint32_t firstAfter;
  std::uint8_t cursorAfter;
  std::uint8_t visibleAfter;
};

class MoveCursorTable : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveCursorTable, MovesAndScrolls) {
  const MoveCase& c = GetParam();
  PagedLayout p(25, c.flags);
  ASSERT_EQ(p.t->lineCount, 25u);
  p.Place(c.first, c.cursor);
  EXPECT_EQ(p.t->MoveCursor(c.move), c.result);
  EXPECT_EQ(p.t->firstVisible, c.firstAfter);
  EXPECT_EQ(p.t->cursorLine, c.cursorAfter);
  EXPECT_EQ(p.t->visibleLines, c.visibleAfter);
  // The first-line offset always matches the first visible line.
  EXPECT_EQ(p.t->firstOffsetA, static_cast<std::int32_t>(10 * p.t->firstVisible));
}

// Short names keep the table rows on one line: L turns on the line cursor, W wraps past either
// end, and R lets the line cursor rest on the bottom row.
constexpr std::uint8_t L = kLayoutLineCursor;
constexpr std::uint8_t W = kLayoutWrapAround;
constexpr std::uint8_t R = kLayoutCursorOnLast;

// Worked rows: a clipped page down from 10 stops at 15 so the page stays full (15 + 10 = 25),
// while a plain page down goes to 20 and shows five lines. Up from the top with W lands on 15, the
// last full page. Without R, the line cursor stops on row 8 and the page scrolls instead, keeping
// one line below the cursor.
const MoveCase kMoveCases[] = {
    // 25 lines, 10 a page, no line cursor.
    {"page_down_top", 0, 0, 0, kMovePageDown, 2, 10, 0, 10},
    {"page_down_again", 0, 10, 0, kMovePageDown, 2, 20, 0, 5},
    {"page_down_partial_page", 0, 20, 0, kMovePageDown, 0, 20, 0, 5},
    {"clipped_from_top", 0, 0, 0, kMovePageDownClipped, 2, 10, 0, 10},
    {"clipped_from_10", 0, 10, 0, kMovePageDownClipped, 2, 15, 0, 10},
    {"clipped_partial_page", 0, 20, 0, kMovePageDownClipped, 0, 20, 0, 5},
    {"page_up", 0, 20, 0, kMovePageUp, 2, 10, 0, 10},
    {"page_up_short", 0, 5, 0, kMovePageUp, 2, 0, 5, 10},  // the cursor keeps its line
    {"page_up_top", 0, 0, 0, kMovePageUp, 0, 0, 0, 10},
    {"up_scrolls", 0, 3, 0, kMoveUp, 2, 2, 1, 10},
    {"down_scrolls", 0, 3, 0, kMoveDown, 2, 4, 0, 10},
    {"up_top_no_wrap", 0, 0, 0, kMoveUp, 0, 0, 0, 10},
    {"up_top_wrap", W, 0, 0, kMoveUp, 2, 15, 0, 10},
    {"down_end_no_wrap", 0, 20, 0, kMoveDown, 0, 20, 0, 5},
    {"down_end_wrap", W, 20, 0, kMoveDown, 2, 0, 0, 10},
    {"unknown_move", 0, 3, 0, 4, 0, 3, 0, 10},
    // Line cursor.
    {"L_down_in_page", L, 0, 0, kMoveDown, 1, 0, 1, 10},
    {"L_down_to_row_8", L, 0, 7, kMoveDown, 1, 0, 8, 10},
    {"L_down_keeps_off_bottom", L, 0, 8, kMoveDown, 2, 1, 8, 10},
    {"L_R_down_to_bottom", L | R, 0, 8, kMoveDown, 1, 0, 9, 10},
    {"L_R_down_at_bottom_scrolls", L | R, 0, 9, kMoveDown, 2, 1, 9, 10},
    {"L_R_down_last_line_no_wrap", L | R, 15, 9, kMoveDown, 0, 15, 9, 10},
    {"L_R_down_last_line_wrap", L | R | W, 15, 9, kMoveDown, 2, 0, 0, 10},
    {"L_down_partial_page", L, 20, 2, kMoveDown, 1, 20, 3, 5},
    {"L_down_last_line_no_wrap", L, 20, 4, kMoveDown, 0, 20, 4, 5},
    {"L_down_last_line_wrap", L | W, 20, 4, kMoveDown, 2, 0, 0, 10},
    {"L_up_in_page", L, 5, 3, kMoveUp, 1, 5, 2, 10},
    {"L_up_scrolls", L, 5, 0, kMoveUp, 2, 4, 0, 10},
    {"L_up_top_no_wrap", L, 0, 0, kMoveUp, 0, 0, 0, 10},
    {"L_up_top_wrap", L | W, 0, 0, kMoveUp, 2, 15, 9, 10},
    // Paging keeps the cursor on its line when that stays visible, else in
    // the page (on its last line when the page got shorter).
    {"L_page_down_short_page", L, 10, 5, kMovePageDown, 2, 20, 4, 5},
    {"L_page_up", L, 10, 5, kMovePageUp, 2, 0, 5, 10},
    {"L_clipped_cursor_follows", L, 10, 7, kMovePageDownClipped, 2, 15, 2, 10},
};

// Names each instantiation after its row's name field, so a failure points at the row.
INSTANTIATE_TEST_SUITE_P(Moves, MoveCursorTable, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Presses Down up to 30 times, more than 25 lines need. It records whether the cursor ever sat on
// the bottom row of a full page while lines remained below, which must happen only with R.
TEST(LineLayoutRead, LineCursorRestsOnTheBottomRowOnlyWithFlag0x20) {
  for (bool restOnLast : {false, true}) {
    PagedLayout p(25, static_cast<std::uint8_t>(L | (restOnLast ? R : 0)));
    bool restedOnBottom = false;
    for (int step = 0; step < 30; ++step) {
      // A result of 0 means nothing moved, which happens at the last line without W.
      if (p.t->MoveCursor(kMoveDown) == 0) break;
      const bool full = p.t->visibleLines == p.t->linesPerPage;
      const bool more = p.t->firstVisible + p.t->visibleLines < p.t->lineCount;
      if (full && more && p.t->cursorLine == p.t->visibleLines - 1) restedOnBottom = true;
    }
    EXPECT_EQ(restedOnBottom, restOnLast);
    // Either way the cursor reaches the last line.
    EXPECT_EQ(p.t->firstVisible + p.t->cursorLine, 24u);
  }
}

TEST(LineLayoutRead, EnsureVisibleScrollsAsLittleAsNeeded) {
  PagedLayout p(25, L);
  p.t->cursorLine = 4;
  EXPECT_EQ(p.t->EnsureVisible(9), 1);
  EXPECT_EQ(p.t->firstVisible, 0u);
  EXPECT_EQ(p.t->cursorLine, 4);
  EXPECT_EQ(p.t->EnsureVisible(15), 1);  // becomes the page's last line
  EXPECT_EQ(p.t->firstVisible, 6u);
  EXPECT_EQ(p.t->cursorLine, 0);        // on the new first line
  EXPECT_EQ(p.t->EnsureVisible(3), 1);  // becomes the first line
  EXPECT_EQ(p.t->firstVisible, 3u);
  EXPECT_EQ(p.t->EnsureVisible(25), 0);
  EXPECT_EQ(p.t->firstVisible, 3u);
}

TEST(LineLayoutRead, LineAtYAndSelectAtY) {
  PagedLayout p(25, L);
  p.Place(10, 0);
  const struct {
    int y;
    int line;
  } cases[] = {{29, -1}, {30, 10}, {49, 10}, {50, 11}, {229, 19}, {230, -1}};
  for (const auto& c : cases) EXPECT_EQ(p.t->LineAtY(c.y), c.line) << c.y;
  p.Place(20, 0);  // five visible lines
  EXPECT_EQ(p.t->LineAtY(30 + 4 * 20), 24);
  EXPECT_EQ(p.t->LineAtY(30 + 5 * 20), -1);

  // y 95 lies in row 3 (90 to 109), so the cursor moves there and SelectAtY returns 1.
  EXPECT_EQ(p.t->SelectAtY(30 + 3 * 20 + 5), 1);
  EXPECT_EQ(p.t->cursorLine, 3);
  EXPECT_EQ(p.t->SelectAtY(30 + 3 * 20), 0);  // already there
  EXPECT_EQ(p.t->SelectAtY(30 + 7 * 20), 0);  // below the text
  EXPECT_EQ(p.t->cursorLine, 3);
  // Clearing the flags turns off line-cursor mode.
  p.t->flags = 0;
  EXPECT_EQ(p.t->SelectAtY(30), 0);  // not in line-cursor mode
}

TEST(LineLayoutRead, NextDrawLineWalksTheVisibleLines) {
  PagedLayout p(25, 0);
  p.Place(20, 0);
  LineInfo info;
  int y = -1;
  std::vector<std::pair<int, int>> got;
  while (p.t->NextDrawLine(info, y)) got.emplace_back(static_cast<int>(info.line), y);
  const std::vector<std::pair<int, int>> want = {{20, 30}, {21, 50}, {22, 70}, {23, 90}, {24, 110}};
  EXPECT_EQ(got, want);
  // After the walk, info still describes the last line, 24, whose text starts 24 * 10 = 240
  // characters in.
  EXPECT_EQ(info.text, p.text.data() + 240);
}

// A two-stream layout over chains of segments, as the vocabulary and
// dictionary views build it.
struct ChainLayout {
  FixedTextMeasurer m{8, 16};
  TestLayout t;
  // Room for five segments per stream; the constructor adds four to A and three to B.
  TextSegment chainA[5];
  TextSegment chainB[5];
  // The third A text is empty, giving a segment with no characters, and the fourth has no B
  // partner.
  std::vector<std::u16string> a = {u"The quick brown fox jumps over the lazy dog", u"to", u"",
                                   u"Pack my box with five dozen liquor jugs please"};
  std::vector<std::u16string> b = {u"敏捷的棕色狐狸跳过了懒狗", u"去", u"把五打酒壶装进我的箱子里吧谢谢"};
  // tags[i] belongs to A segment i and tags[4 + i] to B segment i, so a line's segment can be
  // identified by its tag's address.
  int tags[8] = {};
  ChainLayout() {
    SetGeometry(t.l, 96, 16, 8, 4, 20);
    t->flags = kLayoutTwoStreams | kLayoutLineCursor;
    t->chainA = chainA;
    t->chainB = chainB;
    t->Reset(&m);
    // Segments go in interleaved, each A segment followed by its B counterpart; the true passed to
    // AddSegment marks B. A is word-wrapped, and B is filled by characters.
    for (std::size_t i = 0; i < a.size(); ++i) {
      t->AddSegment(a[i].data(), &tags[i], false);
      t->AddText(static_cast<std::uint32_t>(a[i].size()), kWordWrapA, false);
      if (i < b.size()) {
        t->AddSegment(b[i].data(), &tags[4 + i], true);
        t->AddText(static_cast<std::uint32_t>(b[i].size()), kCharFillB, false);
      }
    }
    t->Finish();
  }
  // Length of one stream, the sum of its texts; a stream's offsets run on across segment
  // boundaries.
  std::uint32_t Total(bool streamB) const {
    std::uint32_t n = 0;
    for (const auto& s : streamB ? b : a) n += static_cast<std::uint32_t>(s.size());
    return n;
  }
  // The character at a stream offset, by the texts themselves.
  const char16_t* At(bool streamB, std::uint32_t offset) const {
    // Subtracts each text's length until the offset falls inside one. An empty text is passed over
    // because no offset is below 0, and an offset past the end gives nullptr.
    for (const auto& s : streamB ? b : a) {
      if (offset < s.size()) return s.data() + offset;
      offset -= static_cast<std::uint32_t>(s.size());
    }
    return nullptr;
  }
};

TEST(LineLayoutRead, GetLineAgreesWithANextLineWalkFromEveryFirstLine) {
  ChainLayout c;
  ASSERT_GT(c.t->lineCount, 10u);
  for (std::uint32_t first = 0; first < c.t->lineCount; ++first) {
    ASSERT_EQ(c.t->GoToLine(first, first), 1);
    LineInfo walk;
    ASSERT_EQ(c.t->GetLine(walk, 0), 1);
    for (std::uint32_t n = 0; n < c.t->lineCount; ++n) {
      if (n > 0) {
        ASSERT_EQ(c.t->NextLine(walk), 1);
      }
      LineInfo got;
      ASSERT_EQ(c.t->GetLine(got, n), 1);
      EXPECT_EQ(got.line, walk.line);
      EXPECT_EQ(got.streamB, walk.streamB);
      EXPECT_EQ(got.offsetA, walk.offsetA);
      EXPECT_EQ(got.offsetB, walk.offsetB);
      EXPECT_EQ(got.text, walk.text);
      EXPECT_EQ(got.segment, walk.segment);
      // The text really is the stream's text at that offset.
      EXPECT_EQ(got.text, c.At(got.streamB, got.streamB ? got.offsetB : got.offsetA)) << n;
    }
    // After the last line NextLine must refuse, and GetLine refuses the index lineCount.
    LineInfo none;
    EXPECT_EQ(c.t->NextLine(walk), 0);
    EXPECT_EQ(c.t->GetLine(none, c.t->lineCount), 0);
  }
}

TEST(LineLayoutRead, FindLineByOffsetFindsEveryCharacter) {
  ChainLayout c;
  // Every offset of both streams, from two page positions, must land on a line whose [start, start
  // + count) covers it and whose text is the stream's text at start. The offset total, one past
  // the end, is refused.
  for (std::uint32_t first : {0u, 5u}) {
    ASSERT_EQ(c.t->GoToLine(first, first), 1);
    for (bool streamB : {false, true}) {
      const std::uint32_t total = c.Total(streamB);
      for (std::uint32_t off = 0; off < total; ++off) {
        LineInfo info;
        ASSERT_EQ(c.t->FindLineByOffset(info, off, streamB), 1) << off;
        const std::uint32_t start = streamB ? info.offsetB : info.offsetA;
        EXPECT_EQ(info.streamB, streamB ? 1 : 0);
        EXPECT_LE(start, off);
        EXPECT_LT(off, start + info.count);
        EXPECT_EQ(info.text, c.At(streamB, start));
        LineInfo same;
        // info.line is absolute: reading that line back with GetLine gives the same text.
        ASSERT_EQ(c.t->GetLine(same, info.line), 1);
        EXPECT_EQ(same.text, info.text);
      }
      LineInfo info;
      EXPECT_EQ(c.t->FindLineByOffset(info, total, streamB), 0);
    }
  }
  // The segment's tag is reachable from its lines.
  LineInfo info;
  // Offset 0 of B lies in the first B segment, which carries tags[4].
  ASSERT_EQ(c.t->FindLineByOffset(info, 0, true), 1);
  EXPECT_EQ(info.segment->tag, &c.tags[4]);
  // Start offset of the fourth A text, the last A segment, found as the stream total minus its
  // length.
  const std::uint32_t lastStart = c.Total(false) - static_cast<std::uint32_t>(c.a[3].size());
  ASSERT_EQ(c.t->FindLineByOffset(info, lastStart, false), 1);
  EXPECT_EQ(info.segment->tag, &c.tags[3]);
}

TEST(LineLayoutRead, FindLineByOffsetRefusesAStreamTheLayoutLacks) {
  FixedTextMeasurer m;
  TestLayout t;
  SetGeometry(t.l, 80, 8, 8);
  const std::u16string s = u"abcdefghijklmnop";
  // One stream, A, is laid out; both segment pointers share s, so either stream could read these
  // characters.
  t->segmentA.text = s.data();
  t->segmentB.text = s.data();
  t->Reset(&m);
  t->AddText(16, kCharFillA, false);
  t->Finish();
  LineInfo info;
  EXPECT_EQ(t->FindLineByOffset(info, 3, true), 0);  // one stream, A
  EXPECT_EQ(t->FindLineByOffset(info, 12, false), 1);
  EXPECT_EQ(info.line, 1u);
  // With kLayoutStreamBOnly the same lines are read as stream B: A offsets are refused, and B
  // offsets map onto the lines with text taken from segmentB.
  t->flags = kLayoutStreamBOnly;
  EXPECT_EQ(t->FindLineByOffset(info, 3, false), 0);
  EXPECT_EQ(t->FindLineByOffset(info, 12, true), 1);
  EXPECT_EQ(info.offsetB, 10u);
  EXPECT_EQ(info.text, s.data() + 10);
}

// A page of lines with words, empty lines between them.
struct WordPage {
  FixedTextMeasurer m{8, 16};
  TestLayout t;
  // 20 characters, which the AddText counts below slice as 5 + 10 + 5.
  std::u16string text = u"ab cdef ghij kl mnop";
  WordPage() {
    // 400 is wide enough that no line here wraps, as the LineBytes check confirms.
    SetGeometry(t.l, 400, 8, 8, 10, 20);
    t->flags = kLayoutLineCursor;
    t->segmentA.text = text.data();
    t->Reset(&m);
    t->AddText(5, kWordWrapA, false);   // line 0 "ab cd"
    t->EndParagraph(true);              // line 1 empty
    t->AddText(10, kWordWrapA, false);  // line 2 "ef ghij kl"
    t->EndParagraph(true);              // line 3 empty
    t->EndParagraph(false);
    t->AddText(5, kWordWrapA, false);  // line 4 " mnop"
    t->Finish();
  }
};

TEST(LineLayoutRead, WordCursorSkipsEmptyLinesAndStopsAtTheEnds) {
  WordPage p;
  ASSERT_EQ(LineBytes(p.t.l), (std::vector<int>{5, 0, 10, 0, 5}));
  WordSpans w;
  EXPECT_EQ(p.t->MoveWordCursor(kMoveDown, w), 1);  // no word cursor: the line cursor moves
  EXPECT_EQ(p.t->cursorLine, 1);
  p.t->cursorLine = 0;
  p.t->GetCursorLineWords(w);
  EXPECT_EQ(w.line, 0u);
  EXPECT_EQ(w.wordCount, 2);  // "ab", "cd"
  EXPECT_EQ(w.lineLength, 5);
  const struct {
    int move;
    int result;
    std::uint32_t line;
    int word;
  } steps[] = {
      {kMovePageDown, 2, 0, 1},  // next word
      {kMoveDown, 2, 2, 1},      // next line, same word
      {kMovePageDown, 2, 2, 2},  // "kl"
      {kMovePageDown, 2, 4, 0},  // past the last word: first word of the next line
      {kMovePageDown, 0, 4, 0},  // the end
      {kMoveDown, 0, 4, 0},     {kMoveUp, 2, 2, 0},
      {kMovePageUp, 2, 0, 1},  // before the first word: last word of the line above
      {kMoveUp, 0, 0, 1},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(p.t->MoveWordCursor(s.move, w), s.result);
    EXPECT_EQ(w.line, s.line);
    EXPECT_EQ(w.currentWord, s.word);
  }
}

TEST(LineLayoutRead, WordAtXSelectsTheWordUnderX) {
  WordPage p;
  WordSpans w;
  // Line 2 "ef ghij kl": words start at 0, 3 and 8 characters (0, 24, 64 px).
  const struct {
    int x;
    int result;
    int word;
  } cases[] = {{10 + 23, 2, 0}, {10 + 24, 2, 1}, {10 + 63, 2, 1}, {10 + 64, 2, 2}, {10 + 300, 2, 2}, {5, 0, -1}};
  for (const auto& c : cases) {
    // Preset so that a found word shows it was written by WordAtX.
    w.currentWord = 99;
    EXPECT_EQ(p.t->WordAtX(c.x, &p.m, 2, w), c.result) << c.x;
    if (c.result) {
      EXPECT_EQ(w.line, 2u);
      EXPECT_EQ(w.currentWord, c.word) << c.x;
    }
  }
  EXPECT_EQ(p.t->WordAtX(20, &p.m, 1, w), 0);   // empty line
  EXPECT_EQ(p.t->WordAtX(20, &p.m, 99, w), 0);  // no such line
}

}  // namespace
}  // namespace lrx
