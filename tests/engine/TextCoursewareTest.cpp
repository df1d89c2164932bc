/*
 * Tests TextCourseware against courseware files that TextCoursewareBuilder writes into one
 * temporary directory, each opened through OpenText the way the player opens them. A test builds a
 * sample, opens a chapter, and drives the LineLayout with cursor moves, scrolling, view-mode
 * changes, bookmarks or searches. It then closes the courseware and compares the file's bytes with
 * those it had before. DiffRanges and InsideWritable require that only the state block and each
 * chapter's saved position change. The damage cases corrupt built bytes and check that
 * TextCourseware refuses or clamps the bad fields and never writes them back. Close must be called
 * explicitly for the state to reach the file.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/TextCourseware.h"
#include "fixtures/FixedTextMeasurer.h"
#include "fixtures/TextCoursewareBuilder.h"
#include "modes/AppContext.h"

namespace lrx {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Every test shares one directory, made once per process by mkdtemp, and falls back to "/tmp" when
// mkdtemp fails. Names such as "damaged.lrx" are reused, so each test overwrites the file an
// earlier one left.
std::string TempPath(const std::string& name) {
  static std::string dir = [] {
    std::string pattern = ::testing::TempDir() + "textcw-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer rather
    // than the string's own storage.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    return std::string(made ? made : "/tmp");
  }();
  return dir + "/" + name;
}

// A courseware opened the way the player opens it: one record with a reader
// area, the file open for reading and writing, the page layout of the view.
struct OpenText {
  // The record passed to every TextCourseware call.
  CoursewareFile cw;
  LineLayout layout;
  FixedTextMeasurer font;
  // The chapter index that TextCourseware::Open returned: where the player would start.
  std::uint8_t first = 0;

  // Reads the whole file only for its encoding byte at index 2, and uses 3 when the file has two
  // bytes or fewer. The reader area is zero-filled by the trailing () and sized as the record
  // minus its fixed fields. The handle is opened read-write because Close writes the state back.
  // The layout is filled in before Open runs, and viewMode becomes layout.flags, so the default 2
  // is the view of both streams.
  explicit OpenText(const std::string& path, std::uint32_t recordSize = kMainCoursewareRecordSize,
                    std::uint8_t viewMode = 2) {
    const Bytes bytes = ReadFileBytes(path);
    cw.allocatedSize = recordSize;
    cw.area.reset(new std::uint8_t[recordSize - kCoursewareFixedFieldsSize]());
    cw.encoding = bytes.size() > 2 ? bytes[2] : 3;
    cw.base = 0;
    cw.handle = open(path.c_str(), O_RDWR | O_CLOEXEC);
    layout.Init(kMainPageLineBytes);
    layout.left = 3;
    layout.top = 49;
    layout.width = 428;
    layout.height = 487;
    layout.fillWidth = 16;
    layout.wrapWidth = 8;
    layout.linePitch = 24;
    layout.linesPerPage = 10;
    layout.flags = viewMode;
    // Open comes last, once the record and the layout are complete.
    first = TextCourseware::Open(&cw);
  }
  // Does not call Close, so a test that expects the state on disk must call Close itself before
  // the object goes away.
  ~OpenText() {
    if (cw.handle != kInvalidFile) close(cw.handle);
    layout.Init(0);
  }
  int OpenChapter(int i) { return TextCourseware::OpenChapter(&cw, i, &layout, &font); }
  // GetPosition's last argument picks the position: 0 gives the first visible line, 1 gives the
  // cursor.
  TextPosition Top() { return TextCourseware::GetPosition(&cw, &layout, 0); }
  TextPosition Cursor() { return TextCourseware::GetPosition(&cw, &layout, 1); }
  void Close() { TextCourseware::Close(&cw, &layout); }
  std::u16string Line(std::uint32_t n) {
    LineInfo info;
    if (!layout.GetLine(info, n)) return u"<none>";
    return std::u16string(info.text, info.count);
  }
  // The text of every visible line, the state of the window and the position.
  std::u16string Snapshot() {
    std::u16string s;
    for (std::uint32_t i = 0; i < layout.visibleLines; ++i) s += Line(layout.firstVisible + i) + u"|";
    if (const TextWindow* w = TextCourseware::Window(&cw)) {
      s += u"W" + std::u16string(1, char16_t(w->firstChar)) + std::u16string(1, char16_t(w->charCount));
    }
    s += std::u16string(1, char16_t(Top() & 0xFFFF)) + std::u16string(1, char16_t(Cursor() & 0xFFFF));
    return s;
  }
};

// The word is chosen by (chapter + i) % 8 and the letter by i % 26, so Sentence(0, 1) is "The
// grapes number b went to the river and looked at it." Every sentence contains "river", which the
// page-preserving search test relies on.
std::u16string Sentence(int chapter, int i) {
  static const char16_t* words[] = {u"fox", u"grapes", u"crow", u"cheese", u"lion", u"mouse", u"wolf", u"lamb"};
  std::u16string s = u"The ";
  s += words[(chapter + i) % 8];
  s += u" number ";
  s += std::u16string(1, char16_t(u'a' + i % 26));
  s += u" went to the river and looked at it.";
  return s;
}

// The chapter and the pair index are both added to U+4E00, so Translation(0, 0) and Translation(0,
// 1) differ only in their fifth character. This keeps every translation unique while all of them
// have the same length.
std::u16string Translation(int chapter, int i) {
  return u"第" + std::u16string(1, char16_t(u'一' + chapter)) + u"章第" + std::u16string(1, char16_t(0x4E00 + i)) +
         u"句：狐狸走到河边看了看。";
}

// With audio, pair i plays from 1000*i to 1000*i + 900 ms, so pair 3 is 3000–3900, which the audio
// test expects. The name's digit is correct only for chapters 0 to 9.
TextChapterData PairChapter(int chapter, int pairs, bool audio) {
  TextChapterData c;
  c.name = u"Chapter " + std::u16string(1, char16_t(u'0' + chapter));
  for (int i = 0; i < pairs; ++i) {
    c.pairs.emplace_back(Sentence(chapter, i), Translation(chapter, i));
    if (audio) c.audio.emplace_back(1000 * i, 1000 * i + 900);
  }
  return c;
}

// Paragraph p has 3 + p % 3 sentences, each followed by a space, and ends with '\r'. After
// paragraphs 3, 7, 11 and so on, a second '\r' leaves an empty paragraph. LongText(30) is the
// sample's third chapter, so bookmark offsets into chapter 2 index this string.
std::u16string LongText(int paragraphs) {
  std::u16string t;
  for (int p = 0; p < paragraphs; ++p) {
    for (int s = 0; s < 3 + p % 3; ++s) t += Sentence(p, s) + u" ";
    t += u"\r";
    if (p % 4 == 3) t += u"\r";  // an empty paragraph
  }
  return t;
}

// Four chapters: pairs with audio, pairs with an empty pair, a long text,
// pairs without audio.
TextCoursewareBuilder SampleBuilder() {
  TextCoursewareBuilder b;
  b.title = u"Fables";
  // Eighty pairs make chapter 0 long enough for 23 downward cursor moves to scroll it, and for 100
  // bookmarks on distinct lines.
  b.Chapter(PairChapter(0, 80, true));
  TextChapterData withEmpty = PairChapter(1, 6, true);
  // Pair 2 is empty in both streams. The layout must skip it, while pair 3 must still get audio
  // segment 3.
  withEmpty.pairs[2] = {u"", u""};
  b.Chapter(withEmpty);
  TextChapterData longText;
  longText.name = u"Long";
  longText.text = LongText(30);
  b.Chapter(longText);
  b.Chapter(PairChapter(3, 12, false));
  return b;
}

// The default argument builds a fresh SampleBuilder on each call. A failed write only records a
// failed expectation, and the path is returned anyway.
std::string WriteSample(const std::string& name, const TextCoursewareBuilder& b = SampleBuilder()) {
  const std::string path = TempPath(name);
  EXPECT_TRUE(b.WriteTo(path));
  return path;
}

// Byte ranges in which two files differ.
std::vector<std::pair<std::size_t, std::size_t>> DiffRanges(const Bytes& a, const Bytes& b) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  EXPECT_EQ(a.size(), b.size());
  // Differing bytes next to each other are merged into half-open ranges. For example, differences
  // at 5, 6 and 9 give {5,7} and {9,10}. Only the common prefix is compared; a size difference is
  // reported by the EXPECT_EQ above.
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] == b[i]) continue;
    if (!out.empty() && out.back().second == i) {
      out.back().second = i + 1;
    } else {
      out.emplace_back(i, i + 1);
    }
  }
  return out;
}

// Bytes 292 to 799 count as the state block, and the first four bytes of each chapter entry count
// as its saved position. A test that checks a changed byte outside these fails.
bool InsideWritable(std::size_t at, int chapters) {
  if (at >= 292 && at < 292 + 508) return true;  // state block
  for (int i = 0; i < chapters; ++i) {
    const std::size_t e = TextCoursewareBuilder::EntryOffset(i);
    if (at >= e && at < e + 4) return true;  // saved position
  }
  return false;
}

// A last-chapter byte of 0xFF, or any index at or above the sample's four chapters, makes Open
// return 0. Open never makes a chapter current by itself.
TEST(TextCourseware, OpenReturnsTheLastChapterWhenItExists) {
  struct Case {
    std::uint8_t last;
    std::uint8_t expected;
  } cases[] = {{0xFF, 0}, {2, 2}, {3, 3}, {4, 0}, {200, 0}};
  for (const Case& c : cases) {
    TextCoursewareBuilder b = SampleBuilder();
    b.lastChapter = c.last;
    OpenText t(WriteSample("last.lrx", b));
    EXPECT_EQ(t.first, c.expected) << int(c.last);
    EXPECT_EQ(TextCourseware::CurrentChapter(&t.cw), kNoChapter);
  }
}

// The sample is built with 0xFF as its last chapter. Opening chapter 0 and closing right away
// turns that single byte into 0. The saved position stays unwritten because the top is still 0.
TEST(TextCourseware, ClosingRightAfterOpeningWritesOnlyTheStateBlock) {
  const std::string path = WriteSample("fresh.lrx");
  const Bytes before = ReadFileBytes(path);
  {
    OpenText t(path);
    ASSERT_EQ(t.OpenChapter(t.first), 1);
    // Opening the chapter that is already current reports 0 and does nothing.
    EXPECT_EQ(t.OpenChapter(t.first), 0);  // already current
    t.Close();
  }
  const Bytes after = ReadFileBytes(path);
  const auto diff = DiffRanges(before, after);
  ASSERT_EQ(diff.size(), 1u);
  EXPECT_EQ(diff[0].first, 292u);  // the last chapter: 0xFF became 0
  EXPECT_EQ(after[292], 0);
}

TEST(TextCourseware, PositionsSurviveChapterChangesAndReopening) {
  const std::string path = WriteSample("reading.lrx");
  const Bytes before = ReadFileBytes(path);
  TextPosition left0 = 0, left3 = 0;
  std::u16string page3;
  {
    OpenText t(path);
    ASSERT_EQ(t.OpenChapter(0), 1);
    // Twenty-three moves, with ten lines per page, scroll the page, so the top that is saved on
    // leaving chapter 0 is non-zero.
    for (int i = 0; i < 23; ++i) t.layout.MoveCursor(kMoveDown);
    left0 = t.Top();
    EXPECT_NE(left0, 0u);
    ASSERT_EQ(t.OpenChapter(3), 1);
    t.layout.MoveCursor(kMovePageDown);
    left3 = t.Top();
    page3 = t.Snapshot();
    t.Close();
  }
  const Bytes after = ReadFileBytes(path);
  for (const auto& [from, to] : DiffRanges(before, after)) {
    for (std::size_t i = from; i < to; ++i) EXPECT_TRUE(InsideWritable(i, 4)) << i;
  }
  EXPECT_EQ(TextCoursewareBuilder::GetU32(after, TextCoursewareBuilder::EntryOffset(0)), left0);
  EXPECT_EQ(TextCoursewareBuilder::GetU32(after, TextCoursewareBuilder::EntryOffset(3)), left3);
  // Byte 292 holds the chapter last open, which is 3 here.
  EXPECT_EQ(after[292], 3);

  OpenText again(path);
  EXPECT_EQ(again.first, 3);
  ASSERT_EQ(again.OpenChapter(0), 1);
  EXPECT_EQ(again.Top(), left0);
  ASSERT_EQ(again.OpenChapter(3), 1);
  EXPECT_EQ(again.Top(), left3);
  // Reopening restores the whole page of chapter 3: the text, the window, the top and the cursor.
  EXPECT_EQ(again.Snapshot(), page3);
  again.Close();
  // Nothing moved: reopening and closing changes no byte.
  EXPECT_EQ(ReadFileBytes(path), after);
}

// The first visible line holds the character at offset of the stream.
bool TopLineHolds(OpenText& t, std::uint32_t offset, bool streamB) {
  LineInfo info;
  return t.layout.FindLineByOffset(info, offset, streamB) && info.line == t.layout.firstVisible;
}

TEST(TextCourseware, PositionsMapBetweenViewModes) {
  const std::string path = WriteSample("modes.lrx");
  OpenText t(path);
  ASSERT_EQ(t.OpenChapter(0), 1);
  // Pair 5: its foreign sentence and its translation.
  std::uint32_t offsetB = 0, offsetA = 0;
  // Summing the lengths of pairs 0 to 4 gives where pair 5 starts in each stream. For example,
  // offsetA is the total length of Sentence(0, 0) through Sentence(0, 4).
  for (int i = 0; i < 5; ++i) {
    offsetB += static_cast<std::uint32_t>(Translation(0, i).size());
    offsetA += static_cast<std::uint32_t>(Sentence(0, i).size());
  }
  // Mode 2 is already set by OpenText, so the call reports no change.
  EXPECT_EQ(TextCourseware::SetViewMode(&t.cw, &t.layout, &t.font, 2), 0);  // already
  ASSERT_EQ(TextCourseware::SetViewMode(&t.cw, &t.layout, &t.font, 0), 1);
  // A stream-B position in the foreign-only view opens at that pair's foreign sentence.
  ASSERT_EQ(TextCourseware::GoToPosition(&t.cw, &t.layout, offsetB | kStreamBBit, &t.font), 1);
  EXPECT_TRUE(TopLineHolds(t, offsetA, false));
  // Changing the mode keeps the first visible line's position on the first line.
  TextPosition p = t.Top();
  ASSERT_EQ(TextCourseware::SetViewMode(&t.cw, &t.layout, &t.font, 2), 1);
  EXPECT_TRUE(TopLineHolds(t, p, false));
  ASSERT_EQ(TextCourseware::GoToPosition(&t.cw, &t.layout, offsetB | kStreamBBit, &t.font), 1);
  EXPECT_TRUE(TopLineHolds(t, offsetB, true));
  p = t.Top();
  ASSERT_EQ(TextCourseware::SetViewMode(&t.cw, &t.layout, &t.font, 1), 1);
  // In mode 1 the top is looked up in stream B with its stream bit masked off.
  EXPECT_TRUE(TopLineHolds(t, p & kPositionOffsetMask, true));
  EXPECT_EQ(TextCourseware::SetViewMode(&t.cw, &t.layout, &t.font, 3), 0);
  // A view-mode change followed by closing writes the new position.
  const TextPosition top = t.Top();
  EXPECT_NE(top, 0u);
  t.Close();
  EXPECT_EQ(TextCoursewareBuilder::GetU32(ReadFileBytes(path), TextCoursewareBuilder::EntryOffset(0)), top);
}

TEST(TextCourseware, EmptyPairsAreSkippedInLayoutAndAudio) {
  OpenText t(WriteSample("empty.lrx"));
  ASSERT_EQ(t.OpenChapter(1), 1);
  // Walk the lines and collect the sentences they start.
  std::u16string all;
  // Concatenating all the lines must give the sentence and then the translation of pairs 0, 1, 3,
  // 4 and 5, so the empty pair 2 produces no line at all.
  for (std::uint32_t i = 0; i < t.layout.lineCount; ++i) all += t.Line(i);
  std::u16string expected;
  for (int i = 0; i < 6; ++i) {
    if (i == 2) continue;
    expected += Sentence(1, i) + Translation(1, i);
  }
  EXPECT_EQ(all, expected);
  // The cursor on pair 3's foreign sentence plays pair 3's audio.
  LineInfo info;
  std::uint32_t offset = 0;
  // Pair 2 adds nothing, so pair 3's foreign sentence starts right after the lengths of pairs 0
  // and 1.
  for (int i = 0; i < 3; ++i) offset += static_cast<std::uint32_t>(i == 2 ? 0 : Sentence(1, i).size());
  ASSERT_TRUE(t.layout.FindLineByOffset(info, offset, false));
  t.layout.SetTop(info, info.line);
  AudioSegment segment;
  TextCourseware::GetSentenceAudio(&t.cw, &t.layout, &segment);
  // The segment is pair 3's own 3000–3900 ms, so the audio index still follows the pair index past
  // the skipped empty pair.
  EXPECT_EQ(segment.startMs, 3000u);
  EXPECT_EQ(segment.endMs, 3900u);
  // A chapter without an audio table and a long-text chapter give none.
  ASSERT_EQ(t.OpenChapter(3), 1);
  TextCourseware::GetSentenceAudio(&t.cw, &t.layout, &segment);
  // An endMs of 0 means there is nothing to play.
  EXPECT_EQ(segment.endMs, 0u);
  ASSERT_EQ(t.OpenChapter(2), 1);
  TextCourseware::GetSentenceAudio(&t.cw, &t.layout, &segment);
  EXPECT_EQ(segment.endMs, 0u);
}

// A record so small that the long text needs several windows.
constexpr std::uint32_t kSmallRecord = 96 + 572 + 24 * 1 + 16 + 50 + 2 * 400;

// The same 40-paragraph text is built in encoding 2 and in encoding 3, inside a record so small
// that the window holds 400 characters at a time. The view is read one line at a time downwards,
// then back up to 0. The lines read must equal the text, and both encodings must break it into the
// same lines.
TEST(TextCourseware, LongTextReadsThroughItsWindowInBothEncodings) {
  const std::u16string text = LongText(40);
  std::vector<std::u16string> linesPerEncoding[2];
  for (int wide = 0; wide < 2; ++wide) {
    TextCoursewareBuilder b;
    b.encoding = wide ? 3 : 2;
    TextChapterData c;
    c.name = u"Long";
    c.text = text;
    b.Chapter(c);
    OpenText t(WriteSample("long.lrx", b), kSmallRecord);
    ASSERT_EQ(t.OpenChapter(0), 1);
    ASSERT_EQ(TextCourseware::Window(&t.cw)->charCount, 400u);
    // A long-text chapter is expected to report no change when asked for mode 0.
    EXPECT_EQ(TextCourseware::SetViewMode(&t.cw, &t.layout, &t.font, 0), 0);
    // Read downwards as the view does: at the last line of the window, move it on.
    std::u16string read;
    std::uint32_t expectedTop = 0;
    for (int guard = 0; guard < 10000; ++guard) {
      const TextPosition top = t.Top();
      // The top must advance by exactly the characters of the lines read so far, reloads included.
      ASSERT_EQ(top, expectedTop);
      // When the first visible line is the last one laid out and the window does not reach the
      // end, the window is moved forward. The top must not move when that happens.
      if (t.layout.firstVisible + 1 >= t.layout.lineCount && !TextCourseware::Window(&t.cw)->reachesEnd) {
        ASSERT_EQ(TextCourseware::ReloadWindow(&t.cw, &t.layout, &t.font, 0), 1);
        ASSERT_EQ(t.Top(), top);
      }
      LineInfo info;
      ASSERT_TRUE(t.layout.GetLine(info, t.layout.firstVisible));
      // The upward walk below relies on this same 63-character bound for a line.
      ASSERT_LE(info.count, 63);
      read += std::u16string(info.text, info.count);
      linesPerEncoding[wide].push_back(std::u16string(info.text, info.count));
      expectedTop += info.count;
      t.layout.ScrollBy(1);
      // A scroll that leaves firstVisible unchanged means the last line has been reached.
      if (t.layout.firstVisible == info.line) break;
    }
    EXPECT_TRUE(TextCourseware::Window(&t.cw)->reachesEnd);
    EXPECT_EQ(read, text);
    // And back up again to the start.
    for (int guard = 0; guard < 10000 && t.Top() != 0; ++guard) {
      const TextPosition top = t.Top();
      // At the top of the window, reloading backwards (direction 1) lays out from an earlier
      // start. The old top then falls inside a line that begins at most 62 characters before it,
      // and there must be lines above it to scroll into.
      if (t.layout.firstVisible == 0) {
        // Laid out from another start, the line that holds the old top may begin a little earlier.
        ASSERT_EQ(TextCourseware::ReloadWindow(&t.cw, &t.layout, &t.font, 1), 1);
        ASSERT_LE(t.Top(), top);
        ASSERT_GT(t.Top() + 63, top);
        ASSERT_GT(t.layout.firstVisible, 0u);
      }
      t.layout.ScrollBy(-1);
      ASSERT_LT(t.Top(), top);
    }
    EXPECT_EQ(t.Top(), 0u);
  }
  EXPECT_EQ(linesPerEncoding[0], linesPerEncoding[1]);
}

// The saved position is five characters before the end. Opening must load a window that ends at
// the text's end, with the top line holding that position.
TEST(TextCourseware, LongTextOpensAroundItsSavedPosition) {
  const std::u16string text = LongText(40);
  TextCoursewareBuilder b;
  TextChapterData c;
  c.name = u"Long";
  c.text = text;
  c.savedPosition = static_cast<std::uint32_t>(text.size() - 5);  // near the end
  b.Chapter(c);
  const std::string path = WriteSample("near-end.lrx", b);
  OpenText t(path, kSmallRecord);
  ASSERT_EQ(t.OpenChapter(0), 1);
  const TextWindow* w = TextCourseware::Window(&t.cw);
  EXPECT_EQ(w->reachesEnd, 1);
  EXPECT_EQ(w->firstChar + w->charCount, text.size());
  EXPECT_LE(t.Top(), text.size() - 5);
  EXPECT_GT(t.Top() + 63, text.size() - 5);
  // The last line of the text is laid out.
  LineInfo last;
  ASSERT_TRUE(t.layout.GetLine(last, t.layout.lineCount - 1));
  // The window's first character, plus the last line's offset, plus its count, lands exactly on
  // the text's end.
  EXPECT_EQ(w->firstChar + last.offsetA + last.count, text.size());
}

// Adding a bookmark is refused until a chapter is open. Adding the same cursor twice keeps one
// bookmark, and the list holds at most 100. Deleting index 0 shifts the rest forward and clears
// slot 99, while an index of 500 is ignored. After closing, byte 292 + 1 holds the count, 2, and
// reopening reads it back.
TEST(TextCourseware, BookmarksAreAddedOnceDeletedAndKept) {
  const std::string path = WriteSample("bookmarks.lrx");
  {
    OpenText t(path);
    EXPECT_EQ(TextCourseware::AddBookmark(&t.cw, &t.layout), 0);  // no chapter yet
    ASSERT_EQ(t.OpenChapter(0), 1);
    for (int i = 0; i < 5; ++i) t.layout.MoveCursor(kMoveDown);
    EXPECT_EQ(TextCourseware::AddBookmark(&t.cw, &t.layout), 1);
    EXPECT_EQ(TextCourseware::AddBookmark(&t.cw, &t.layout), 1);
    EXPECT_EQ(TextCourseware::BookmarkCount(&t.cw), 1);
    const TextPosition p0 = t.Cursor();
    // 99 more fill the list; the 101st is refused.
    for (int i = 0; i < 99; ++i) {
      t.layout.MoveCursor(kMoveDown);
      ASSERT_EQ(TextCourseware::AddBookmark(&t.cw, &t.layout), 1) << i;
    }
    EXPECT_EQ(TextCourseware::BookmarkCount(&t.cw), 100);
    t.layout.MoveCursor(kMoveDown);
    EXPECT_EQ(TextCourseware::AddBookmark(&t.cw, &t.layout), 0);
    TextCourseware::DeleteBookmark(&t.cw, 0);
    TextCourseware::DeleteBookmark(&t.cw, 500);
    EXPECT_EQ(TextCourseware::BookmarkCount(&t.cw), 99);
    EXPECT_NE(TextCourseware::Fields(&t.cw)->state.bookmarkPosition[0], p0);
    EXPECT_EQ(TextCourseware::Fields(&t.cw)->state.bookmarkPosition[99], 0u);
    while (TextCourseware::BookmarkCount(&t.cw) > 2) TextCourseware::DeleteBookmark(&t.cw, 2);
    t.Close();
  }
  const Bytes after = ReadFileBytes(path);
  EXPECT_EQ(after[292 + 1], 2);
  OpenText t(path);
  EXPECT_EQ(TextCourseware::BookmarkCount(&t.cw), 2);
}

TEST(TextCourseware, BookmarkTextAndJumps) {
  TextCoursewareBuilder b = SampleBuilder();
  const std::uint32_t offsetA = static_cast<std::uint32_t>(Sentence(3, 0).size() - 4);
  // The entries are {chapter, position}. Index 3 names chapter 7, past the last one. Index 4 is
  // beyond its stream. Index 5 is offset 0 of chapter 3's stream B. Index 6 does not exist.
  b.bookmarks = {{3, offsetA}, {0, 2 | kStreamBBit}, {2, 10}, {7, 0}, {3, 99999}, {3, kStreamBBit}};
  OpenText t(WriteSample("bookmark-text.lrx", b));
  char16_t out[20];
  // The text runs on across the end of a sentence.
  ASSERT_EQ(TextCourseware::ReadBookmarkText(&t.cw, 0, out, 20), 20);
  // offsetA is four characters before the end of chapter 3's first sentence, so 20 characters take
  // its last four and then 16 from the next sentence.
  EXPECT_EQ(std::u16string(out, 20), (Sentence(3, 0) + Sentence(3, 1)).substr(offsetA, 20));
  ASSERT_EQ(TextCourseware::ReadBookmarkText(&t.cw, 1, out, 20), 20);
  EXPECT_EQ(std::u16string(out, 20), (Translation(0, 0) + Translation(0, 1)).substr(2, 20));
  ASSERT_EQ(TextCourseware::ReadBookmarkText(&t.cw, 2, out, 5), 5);
  // Bookmark 2 reads chapter 2's long text, LongText(30), from offset 10.
  EXPECT_EQ(std::u16string(out, 5), LongText(30).substr(10, 5));
  EXPECT_EQ(TextCourseware::ReadBookmarkText(&t.cw, 3, out, 20), 0);  // chapter past the last
  EXPECT_EQ(TextCourseware::ReadBookmarkText(&t.cw, 4, out, 20), 0);  // past the end of the stream
  EXPECT_EQ(TextCourseware::ReadBookmarkText(&t.cw, 6, out, 20), 0);  // no such bookmark

  ASSERT_EQ(t.OpenChapter(0), 1);
  // A jump that fails leaves chapter 0 current.
  EXPECT_EQ(TextCourseware::GoToBookmark(&t.cw, 3, &t.layout, &t.font), 0);
  EXPECT_EQ(TextCourseware::CurrentChapter(&t.cw), 0);
  ASSERT_EQ(TextCourseware::GoToBookmark(&t.cw, 0, &t.layout, &t.font), 1);
  EXPECT_EQ(TextCourseware::CurrentChapter(&t.cw), 3);
  LineInfo info;
  ASSERT_TRUE(t.layout.FindLineByOffset(info, offsetA, false));
  EXPECT_EQ(t.layout.firstVisible, info.line);
  // The first character of the translations is a line of its own in the
  // view of both streams; the bookmark opens there, not at the top.
  ASSERT_EQ(t.OpenChapter(0), 1);
  ASSERT_EQ(TextCourseware::GoToBookmark(&t.cw, 5, &t.layout, &t.font), 1);
  // A top equal to kStreamBBit alone means offset 0 of stream B.
  EXPECT_EQ(t.Top(), kStreamBBit);
  EXPECT_GT(t.layout.firstVisible, 0u);
}

// stream is 0 for a foreign sentence and 1 for a translation. offset is where the hit sentence
// starts in its stream, and index is where the query starts inside it. The defaulted == lets whole
// hit lists be compared.
struct Hit {
  int chapter;
  int stream;
  std::uint32_t offset;
  int index;
  bool operator==(const Hit&) const = default;
};

// Runs the search to the end and always calls EndSearch. Each hit's index must equal
// FindCharSequence on the reported sentence.
std::vector<Hit> SearchAll(OpenText& t, const std::u16string& query, bool thisChapterOnly) {
  TextSearch search;
  TextCourseware::BeginSearch(&t.cw, &search, query.data(), static_cast<int>(query.size()), thisChapterOnly);
  std::vector<Hit> hits;
  while (TextCourseware::SearchNext(&t.cw, &search)) {
    hits.push_back({search.chapter, search.hitStream, search.hitSentenceOffset, search.hitIndex});
    EXPECT_EQ(FindCharSequence(search.hitSentence, search.hitSentenceLength, query.data(), query.size()),
              search.hitIndex);
  }
  TextCourseware::EndSearch(&t.cw, &search);
  return hits;
}

TEST(TextCourseware, SearchFindsOneHitPerPairInChapterOrder) {
  TextCoursewareBuilder b;
  TextChapterData c0;
  c0.name = u"A";
  c0.pairs = {{u"cat", u"猫cat"}, {u"", u""}, {u"dog", u"狗"}, {u"big dog", u"大狗"}};
  TextChapterData longText;
  longText.name = u"L";
  longText.text = u"dog cat dog\r";
  TextChapterData c2;
  c2.name = u"B";
  c2.pairs = {{u"no", u"dog"}, {u"dogs", u"狗们"}};
  b.Chapter(c0).Chapter(longText).Chapter(c2);
  OpenText t(WriteSample("search.lrx", b));
  ASSERT_EQ(t.OpenChapter(0), 1);
  // Worked cases for "dog" in chapter 0: pair 2 starts at 3, after "cat" and the empty pair, with
  // index 0. "big dog" starts at 6 and has "dog" at index 4. The long-text chapter yields nothing.
  // In chapter 2, pair 0's translation "dog" (stream 1, offset 0) comes before pair 1's "dogs" at
  // offset 2, because hits follow pair order. "cat" occurs in both streams of pair 0 but is
  // reported once, as the foreign hit.
  struct Case {
    std::u16string query;
    bool thisChapter;
    std::vector<Hit> hits;
  } cases[] = {
      {u"cat", false, {{0, 0, 0, 0}}},  // in both streams: one foreign hit
      {u"dog", false, {{0, 0, 3, 0}, {0, 0, 6, 4}, {2, 1, 0, 0}, {2, 0, 2, 0}}},
      {u"dog", true, {{0, 0, 3, 0}, {0, 0, 6, 4}}},
      {u"big dog", false, {{0, 0, 6, 0}}},  // a whole sentence
      {u"big dog!", false, {}},             // one longer than the sentence
      {u"catdog", false, {}},               // no match across sentences
      {u"狗", false, {{0, 1, 4, 0}, {0, 1, 5, 1}, {2, 1, 3, 0}}},
      {u"Dog", false, {}},  // exact comparison
  };
  for (const Case& c : cases) EXPECT_EQ(SearchAll(t, c.query, c.thisChapter), c.hits) << Narrow(c.query);
}

}  // namespace
}  // namespace lrx

namespace lrx {
namespace {

// A whole-courseware search borrows the chapter buffer; afterwards the page
// must show exactly what it showed before, whatever chapter it started in.
TEST(TextCourseware, SearchLeavesThePageAsItWas) {
  // Chapter 2 is the long text, which yields no hits, so only a this-chapter search from chapter 2
  // may come back empty. In every case the snapshot must be unchanged.
  for (int start : {0, 2, 3}) {
    const std::string path = WriteSample("search-page.lrx");
    OpenText t(path);
    ASSERT_EQ(t.OpenChapter(start), 1);
    t.layout.MoveCursor(kMovePageDown);
    t.layout.MoveCursor(kMoveDown);
    const std::u16string page = t.Snapshot();
    const TextPosition top = t.Top();
    for (bool thisChapter : {false, true}) {
      EXPECT_FALSE(SearchAll(t, u"river", thisChapter).empty() && start != 2);
      EXPECT_EQ(t.Snapshot(), page) << start;
    }
    // The position is written into the right chapter's entry.
    t.Close();
    const Bytes after = ReadFileBytes(path);
    for (int i = 0; i < 4; ++i) {
      // Only the starting chapter's entry receives the top. The others stay 0 even though a
      // whole-courseware search visited them.
      EXPECT_EQ(TextCoursewareBuilder::GetU32(after, TextCoursewareBuilder::EntryOffset(i)), i == start ? top : 0u)
          << start << " " << i;
    }
  }
}

TEST(TextCourseware, ContentsTreeGroupsChaptersIntoFolders) {
  TextCoursewareBuilder b;
  // The sample builder's default kind has no folders. Kind 5 carries this folder list.
  b.kind = 5;
  // Folder parent 0xFF is the top level. "Stray" names parent 40, which does not exist, so the
  // tree places it at the top.
  b.folders = {{u"Animals", 0xFF}, {u"Birds", 0}, {u"Stray", 40}};
  for (int i = 0; i < 4; ++i) {
    TextChapterData c = PairChapter(i, 2, false);
    // Chapter 3 names folder 9, which does not exist, so it ends up at the top level like chapter
    // 0.
    c.folder = std::array<std::uint8_t, 4>{0xFF, 0, 1, 9}[i];
    b.Chapter(c);
  }
  OpenText t(WriteSample("tree.lrx", b));
  ChapterTree* tree = TextCourseware::BuildDirectoryTree(&t.cw);
  ASSERT_NE(tree, nullptr);
  // Seven nodes: the three folders first, with id 0xFF, then the four chapters carrying their
  // indexes as ids.
  ASSERT_EQ(tree->NodeCount(), 7u);
  struct Expect {
    std::uint8_t id, parent;
    std::u16string name;
  } expected[] = {{0xFF, 0xFF, u"Animals"}, {0xFF, 0, u"Birds"},  {0xFF, 0xFF, u"Stray"}, {0, 0xFF, u"Chapter 0"},
                  {1, 0, u"Chapter 1"},     {2, 1, u"Chapter 2"}, {3, 0xFF, u"Chapter 3"}};
  for (std::uint32_t i = 0; i < 7; ++i) {
    const ChapterTreeNode& n = tree->nodes[i];
    EXPECT_EQ(n.id, expected[i].id) << i;
    EXPECT_EQ(n.parent, expected[i].parent) << i;
    EXPECT_EQ(std::u16string(n.name, n.nameLength), expected[i].name) << i;
  }
  // Every name has a character position before and after it inside the block:
  // bracketing the last name does not run past the block (ASan checks).
  ChapterTreeNode& last = tree->nodes[6];
  // Writing and restoring the characters on either side of the last name lets AddressSanitizer
  // report it if either slot fell outside the tree's allocation.
  const char16_t before = last.name[-1], after = last.name[last.nameLength];
  last.name[-1] = u'[';
  last.name[last.nameLength] = u']';
  last.name[-1] = before;
  last.name[last.nameLength] = after;
  TextCourseware::FreeDirectoryTree(tree);

  char16_t names[64];
  // Four names of nine characters each ("Chapter N"), with no separators between them.
  ASSERT_EQ(TextCourseware::ChapterNameChars(&t.cw), 36u);
  ASSERT_EQ(TextCourseware::ReadAllChapterNames(&t.cw, names), 36u);
  EXPECT_EQ(std::u16string(names, 36), u"Chapter 0Chapter 1Chapter 2Chapter 3");
}

TEST(TextCourseware, CoursewareWithoutFoldersHasNoTree) {
  OpenText t(WriteSample("no-tree.lrx"));
  EXPECT_EQ(TextCourseware::BuildDirectoryTree(&t.cw), nullptr);
}

// Damaged files: what fails its check is refused or clamped, nothing crashes
// and nothing is written back from it.
TEST(TextCourseware, DamagedChaptersAreRefusedAndNeverWritten) {
  struct Case {
    const char* what;
    int chapter;  // the chapter the damage is in
    void (*damage)(Bytes&);
  } cases[] = {
      {"pair sums above the stream count", 0, [](Bytes& b) { b[TextCoursewareBuilder::EntryOffset(0) + 12] += 1; }},
      {"pair sums below the stream count", 3, [](Bytes& b) { b[TextCoursewareBuilder::EntryOffset(3) + 16] -= 1; }},
      {"translation behind an empty foreign sentence", 1,
       [](Bytes& b) {
         // Move one character of pair 3's translation length to the empty pair 2.
         const std::uint32_t data = TextCoursewareBuilder::GetU32(b, TextCoursewareBuilder::EntryOffset(1) + 20);
         b[data + 2 * 2 + 1] = 1;
         b[data + 2 * 3 + 1] -= 1;
       }},
      {"chapter data past the end of the file", 3,
       [](Bytes& b) { TextCoursewareBuilder::PutU32(b, TextCoursewareBuilder::EntryOffset(3) + 20, 0x7FFFFFF0); }},
      {"pair table larger than the buffer", 0,
       [](Bytes& b) { TextCoursewareBuilder::PutU32(b, TextCoursewareBuilder::EntryOffset(0) + 8, 0x01000000); }},
      {"long text past the end of the file", 2,
       [](Bytes& b) { TextCoursewareBuilder::PutU32(b, TextCoursewareBuilder::EntryOffset(2) + 12, 0x00FFFFFF); }},
  };
  for (const Case& c : cases) {
    Bytes bytes = SampleBuilder().Build();
    c.damage(bytes);
    const std::string path = TempPath("damaged.lrx");
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    {
      OpenText t(path);
      // The undamaged chapter is 3 when chapter 0 is damaged, and 0 otherwise.
      const int other = c.chapter == 0 ? 3 : 0;
      ASSERT_EQ(t.OpenChapter(other), 1) << c.what;
      t.layout.MoveCursor(kMoveDown);
      const std::u16string page = t.Snapshot();
      EXPECT_EQ(t.OpenChapter(c.chapter), 0) << c.what;
      EXPECT_EQ(TextCourseware::CurrentChapter(&t.cw), other) << c.what;
      EXPECT_EQ(t.Snapshot(), page) << c.what;
      // Searching, bookmark text and jumps pass the chapter over.
      SearchAll(t, u"the", false);
      EXPECT_EQ(t.Snapshot(), page) << c.what;
      // A bookmark into the damaged chapter is planted straight into the state fields, since
      // AddBookmark would need that chapter open.
      TextCourseware::Fields(&t.cw)->state.bookmarkCount = 1;
      TextCourseware::Fields(&t.cw)->state.bookmarkChapter[0] = static_cast<std::uint8_t>(c.chapter);
      char16_t out[20];
      EXPECT_EQ(TextCourseware::ReadBookmarkText(&t.cw, 0, out, 20), 0) << c.what;
      EXPECT_EQ(TextCourseware::GoToBookmark(&t.cw, 0, &t.layout, &t.font), 0) << c.what;
      TextCourseware::DeleteBookmark(&t.cw, 0);
      t.Close();
    }
    const Bytes after = ReadFileBytes(path);
    for (const auto& [from, to] : DiffRanges(bytes, after)) {
      for (std::size_t i = from; i < to; ++i) {
        const std::size_t entry = TextCoursewareBuilder::EntryOffset(c.chapter);
        EXPECT_FALSE(i >= entry && i < entry + 24) << c.what;
        EXPECT_TRUE(InsideWritable(i, 4)) << c.what;
      }
    }
  }
}

// A bookmark count of 150 is clamped to 100. A chapter count of 255 does not fit a record sized
// for 200 chapter records, so the courseware shows no chapters. In both cases the file must keep
// every byte, even after AddBookmark, DeleteBookmark and Close.
TEST(TextCourseware, DamagedStateBlockIsClampedAndNotWrittenBack) {
  struct Case {
    const char* what;
    void (*damage)(Bytes&);
    int expectedChapters;
    int expectedBookmarks;
  } cases[] = {
      {"bookmark count over 100", [](Bytes& b) { b[292 + 1] = 150; }, 4, 100},
      {"chapter table past the record", [](Bytes& b) { b[292 + 2] = 255; }, 0, 2},
  };
  for (const Case& c : cases) {
    TextCoursewareBuilder builder = SampleBuilder();
    builder.bookmarks = {{0, 0}, {3, 5}};
    Bytes bytes = builder.Build();
    c.damage(bytes);
    const std::string path = TempPath("damaged-state.lrx");
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    {
      // A record so small that 255 chapter records do not fit.
      OpenText t(path, 96 + 572 + 24 * 200);
      EXPECT_EQ(TextCourseware::ChapterCount(&t.cw), c.expectedChapters) << c.what;
      EXPECT_EQ(TextCourseware::BookmarkCount(&t.cw), c.expectedBookmarks) << c.what;
      if (c.expectedChapters == 0) {
        EXPECT_EQ(t.OpenChapter(0), 0) << c.what;
      }
      TextCourseware::AddBookmark(&t.cw, &t.layout);
      TextCourseware::DeleteBookmark(&t.cw, 99);
      t.Close();
    }
    EXPECT_EQ(ReadFileBytes(path), bytes) << c.what;
  }
}

// Saved positions far past the end of chapter 0 (pairs) and chapter 2 (long text) are clamped when
// the chapter opens. The pairs chapter opens at top 0 and the long text at its end. The clamped
// value is never written back, so only byte 292, the last chapter, changes.
TEST(TextCourseware, SavedPositionsPastTheEndAreClamped) {
  for (int chapter : {0, 2}) {
    for (std::uint32_t saved : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
      TextCoursewareBuilder b = SampleBuilder();
      b.chapters[chapter].savedPosition = saved;
      const std::string path = WriteSample("past-end.lrx", b);
      const Bytes before = ReadFileBytes(path);
      {
        OpenText t(path, kMainCoursewareRecordSize);
        ASSERT_EQ(t.OpenChapter(chapter), 1);
        EXPECT_GT(t.layout.visibleLines, 0);
        if (chapter == 2) {
          // A long text opens at its end.
          const TextWindow* w = TextCourseware::Window(&t.cw);
          EXPECT_EQ(w->reachesEnd, 1);
        } else {
          EXPECT_EQ(t.Top(), 0u);
        }
        t.Close();
      }
      // Only the last chapter byte changed: the clamped position was not written.
      const auto diff = DiffRanges(before, ReadFileBytes(path));
      ASSERT_EQ(diff.size(), 1u);
      EXPECT_EQ(diff[0].first, 292u);
    }
  }
}

}  // namespace
}  // namespace lrx
