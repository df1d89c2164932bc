// Text courseware reader: laying chapters out, positions, view modes, the
// long-text window, sentence audio and bookmarks that need the page.
#include <algorithm>
#include <cstring>

#include "engine/AudioSegment.h"
#include "engine/TextCourseware.h"
#include "engine/TextCoursewareInternal.h"
#include "engine/TextMeasurer.h"

namespace lrx {

using namespace textcw;

namespace {

// The window record sits at windowAt inside the reader area; a windowAt of zero marks a pair
// chapter, so null comes back and callers take the pair path.
TextWindow* WindowOf(CoursewareFile* cw) {
  TextCoursewareFields* f = TextCourseware::Fields(cw);
  return f && f->windowAt ? reinterpret_cast<TextWindow*>(cw->Area() + f->windowAt) : nullptr;
}

// Turns a reader-area offset kept in the fields (streamAAt, streamBAt, charsAt) into a pointer to
// the characters stored there.
const char16_t* TextAt(CoursewareFile* cw, std::uint32_t at) {
  return reinterpret_cast<const char16_t*>(cw->Area() + at);
}

// A null field record counts as not opened, so the result of Fields can be passed straight in.
bool IsOpen(const TextCoursewareFields* f) { return f && (f->status & kStatusOpened); }

// Clears the page once its position has been saved; lines[0] is zeroed only when the line array
// exists and has room, so a layout without storage is reset without touching the array.
void EmptyLayout(LineLayout* layout) {
  if (!layout) return;
  layout->lineCount = 0;
  layout->firstVisible = 0;
  layout->visibleLines = 0;
  layout->cursorLine = 0;
  if (layout->lines && layout->capacity) layout->lines[0] = 0;
}

// Opens a chapter at its saved position, or at start when one is given.
int OpenChapterAt(CoursewareFile* cw, int chapter, LineLayout* layout, TextMeasurer* font, const TextPosition* start) {
  TextCoursewareFields* f = TextCourseware::Fields(cw);
  // Reopening the current chapter is refused, as are indexes outside the state block's count and
  // chapters failing CheckChapter; the page is then left untouched and 0 is returned.
  if (!IsOpen(f) || chapter == f->state.lastChapter || chapter < 0 || chapter >= f->state.chapterCount ||
      !CheckChapter(cw, chapter)) {
    return 0;
  }
  // The old chapter's position must be saved before lastChapter and currentEntryAt change, because
  // SavePosition writes to the entry chosen by lastChapter; it also empties the page.
  TextCourseware::SavePosition(cw, layout);
  f->state.lastChapter = static_cast<std::uint8_t>(chapter);
  // Entry records are 24 bytes each from chapterTableAt, so chapter 3's entry is at chapterTableAt
  // + 72.
  f->currentEntryAt = f->chapterTableAt + 24u * static_cast<std::uint32_t>(chapter);
  ChapterEntry* e = CurrentEntry(cw);
  f->nameLength = static_cast<std::uint8_t>(TextCourseware::ReadChapterName(cw, f->name, 14, chapter));
  // A position passed in (from a bookmark) takes the place of the entry's saved position.
  const TextPosition target = start ? *start : e->savedPosition;
  std::uint32_t offset = target & kPositionOffsetMask;
  bool damaged;
  if (e->pairCount > 0) {
    f->windowAt = 0;
    f->audioTableOffset = AudioTableOffset(cw, *e);
    TextCourseware::LoadChapterText(cw, chapter);
    TextCourseware::LayoutPairs(cw, layout, font);
    const std::uint32_t streamChars = (target & kStreamBBit) ? e->streamBChars : e->streamAChars;
    // With streamAChars 500, a saved A offset of 500 or more counts as damaged, while offset 0 is
    // always accepted.
    damaged = offset != 0 && offset >= streamChars;
    // A saved position of 0 in either stream is the top; a bookmark goes to
    // its line even at the first character of the translations.
    const bool go = start ? (target & kStreamBBit) != 0 || offset != 0 : offset != 0;
    // A damaged or top position leaves the page at the top just laid out.
    if (go && !damaged) TextCourseware::GoToPosition(cw, layout, target, font);
  } else {
    f->audioTableOffset = 0;
    f->windowAt = f->bufferAt;
    f->windowCapacity = WindowCapacity(cw);
    const std::uint32_t total = LongTextChars(*e);
    // A long text has no stream-B positions, so the B bit also marks the value as damaged; a
    // damaged offset moves to the last character, 999 for a text of 1000, or 0 for an empty text.
    damaged = (target & kStreamBBit) != 0 || (offset != 0 && offset >= total);
    if (damaged) offset = total > 0 ? total - 1 : 0;
    // The window starts a third of its capacity before the target so text above it is on the page:
    // capacity 3000 and offset 5000 start it at 4000, and offsets up to 1000 start it at 0.
    const std::uint32_t third = f->windowCapacity / 3;
    TextCourseware::LoadWindow(cw, offset > third ? offset - third : 0);
    TextCourseware::LayoutWindow(cw, layout, font);
    TextCourseware::GoToPosition(cw, layout, offset, font);
  }
  // A saved position that does not lie in its text is not taken as a change:
  // the entry is written only when the learner moves on from here.
  if (damaged && !start) e->savedPosition = TextCourseware::GetPosition(cw, layout, 0);
  return 1;
}

}  // namespace

// While a long-text layout is on the page the layout flags hold long-text bits, so the pair mode
// kept in viewMode is returned; otherwise the low four flag bits are the mode.
int TextCourseware::ViewMode(const CoursewareFile* cw, const LineLayout* layout) {
  const TextCoursewareFields* f = Fields(cw);
  if (f && (f->status & kStatusWindowLayout)) return f->viewMode;
  return layout ? (layout->flags & 0x0F) : 0;
}

// Only the current entry's 4-byte savedPosition is written, and only when it differs; the page is
// emptied whether or not anything was written.
void TextCourseware::SavePosition(CoursewareFile* cw, LineLayout* layout) {
  TextCoursewareFields* f = Fields(cw);
  ChapterEntry* e = IsOpen(f) ? CurrentEntry(cw) : nullptr;
  if (e && layout && layout->lineCount > 0) {
    const TextPosition p = GetPosition(cw, layout, 0);
    if (p != e->savedPosition) {
      e->savedPosition = p;
      // The file offset follows the stored layout: 508 bytes of state block, then 24 bytes per
      // chapter entry.
      WriteAt(cw, DataPos(cw, 508ull + 24ull * f->state.lastChapter), &e->savedPosition, 4);
    }
  }
  EmptyLayout(layout);
}

int TextCourseware::OpenChapter(CoursewareFile* cw, int chapter, LineLayout* layout, TextMeasurer* font) {
  return OpenChapterAt(cw, chapter, layout, font, nullptr);
}

void TextCourseware::LayoutPairs(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font) {
  TextCoursewareFields* f = Fields(cw);
  const ChapterEntry* e = IsOpen(f) ? CurrentEntry(cw) : nullptr;
  if (!e || e->pairCount == 0 || !layout) return;
  // Coming back from a long-text layout, the pair mode saved by LayoutWindow is restored and the
  // window bit cleared, because the flags then hold the long-text bits.
  std::uint8_t mode = layout->flags & 0x0F;
  if (f->status & kStatusWindowLayout) {
    mode = f->viewMode;
    f->status &= ~kStatusWindowLayout;
  }
  // Any mode above 2 is laid out as both streams.
  if (mode > 2) mode = 2;
  layout->chainA = nullptr;
  layout->chainB = nullptr;
  // The upper four flag bits are kept while the mode is replaced and the line cursor set.
  layout->flags = static_cast<std::uint8_t>((layout->flags & 0xF0) | mode | kLayoutLineCursor);
  layout->segmentA = TextSegment{TextAt(cw, f->streamAAt), 0, nullptr};
  layout->segmentB = TextSegment{TextAt(cw, f->streamBAt), 0, nullptr};
  layout->Reset(font);
  // Bit 0x80 of the encoding selects character fill instead of word wrap for stream A.
  const int modeA = (cw->encoding & 0x80) ? kCharFillA : kWordWrapA;
  // The buffer starts with one byte pair per sentence pair: the A and the B sentence length in
  // characters.
  const std::uint8_t* pairs = cw->Area() + f->bufferAt;
  for (std::uint32_t i = 0; i < e->pairCount; ++i) {
    const std::uint8_t a = pairs[2 * i], b = pairs[2 * i + 1];
    // Pairs whose A length is 0 are not laid out in any mode.
    if (a == 0) continue;
    switch (mode) {
      case 0:
        layout->AddText(a, modeA, false);
        if (e->sentencePerParagraph) layout->EndParagraph(false);
        break;
      case 1:
        // Translation only: stream A is not laid out, so stream B's consumed
        // count alone advances.
        layout->AddText(b, kCharFillB, false);
        if (e->sentencePerParagraph) layout->EndParagraph(false);
        break;
      default:
        layout->AddText(a, modeA, false);
        layout->AddText(b, kCharFillB, false);
        break;
    }
  }
  layout->Finish();
}

void TextCourseware::LayoutWindow(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font) {
  TextCoursewareFields* f = Fields(cw);
  const ChapterEntry* e = IsOpen(f) ? CurrentEntry(cw) : nullptr;
  TextWindow* window = WindowOf(cw);
  if (!e || !window || !layout) return;
  // The pair mode is saved only on the first window layout; relayouts of the window would
  // otherwise store the long-text flags as the mode.
  if (!(f->status & kStatusWindowLayout)) {
    f->viewMode = layout->flags & 0x0F;
    f->status |= kStatusWindowLayout;
  }
  // A long text lives in one stream; a B text is laid out by character fill in stream B only.
  const bool inB = LongTextInB(*e);
  const char16_t* chars = TextAt(cw, window->charsAt);
  layout->chainA = nullptr;
  layout->chainB = nullptr;
  if (inB) {
    layout->flags = kLayoutStreamBOnly;
    layout->segmentA = TextSegment{};
    layout->segmentB = TextSegment{chars, 0, nullptr};
  } else {
    layout->flags = kLayoutLineCursor;
    layout->segmentA = TextSegment{chars, 0, nullptr};
    layout->segmentB = TextSegment{};
  }
  layout->Reset(font);
  const int mode = inB ? kCharFillB : kWordWrapA;
  // The first line is a paragraph start only when the window begins at the text's first character.
  bool paragraph = window->firstChar == 0;
  const char16_t* p = chars;
  std::uint32_t left = window->charCount;
  while (left > 0) {
    const char16_t* cr = FindCarriageReturn(p, left);
    const std::uint32_t run = cr ? static_cast<std::uint32_t>(cr - p) : left;
    // An empty run is added only for a paragraph start, so consecutive carriage returns each give
    // a blank line.
    if (run > 0 || (cr && paragraph)) layout->AddText(run, mode, paragraph);
    if (!cr) break;
    // The carriage return is counted into the line it ends (a full line
    // passes it to a line of its own), so that line offsets stay character
    // offsets of the text; the paragraph-start bit of the line is kept.
    if (layout->lines) {
      const std::uint8_t high = layout->lines[layout->lineCount] & kLineHigh;
      if (layout->AppendToLine(1, false) == 0) {
        layout->lines[layout->lineCount] |= high;
        layout->NewLine();
        layout->AppendToLine(1, false);
      } else {
        layout->lines[layout->lineCount] |= high;
      }
    }
    TextSegment* segment = inB ? layout->currentB : layout->currentA;
    if (segment) segment->consumed += 1;
    layout->EndParagraph(false);
    paragraph = true;
    p = cr + 1;
    // run + 1 steps over the text and its carriage return.
    left -= run + 1;
  }
  layout->Finish();
  // A window that stops before the end of the text may cut its last line, so that line is dropped
  // and the visible count trimmed, e.g. 40 lines become 39 with at most linesPerPage visible.
  if (!window->reachesEnd && layout->lineCount > 1) {
    layout->lineCount -= 1;
    layout->lines[layout->lineCount] = 0;
    layout->visibleLines = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(layout->linesPerPage, layout->lineCount - layout->firstVisible));
  }
}

// which 0 reads the first visible line, any other value the cursor line; a pair position carries
// that line's stream bit, a window position is firstChar plus the line offset without the B bit,
// and failure also gives 0, the top.
TextPosition TextCourseware::GetPosition(CoursewareFile* cw, LineLayout* layout, int which) {
  TextCoursewareFields* f = Fields(cw);
  if (!IsOpen(f) || !CurrentEntry(cw) || !layout) return 0;
  const std::uint32_t line = layout->firstVisible + (which ? layout->cursorLine : 0);
  LineInfo info;
  if (!layout->GetLine(info, line)) return 0;
  const std::uint32_t offset = info.streamB ? info.offsetB : info.offsetA;
  if (const TextWindow* window = WindowOf(cw)) return (window->firstChar + offset) & kPositionOffsetMask;
  return info.streamB ? (offset | kStreamBBit) : offset;
}

int TextCourseware::GoToPosition(CoursewareFile* cw, LineLayout* layout, TextPosition position, TextMeasurer* font) {
  TextCoursewareFields* f = Fields(cw);
  const ChapterEntry* e = IsOpen(f) ? CurrentEntry(cw) : nullptr;
  if (!e || !layout) return 0;
  LineInfo info;
  if (TextWindow* window = WindowOf(cw)) {
    const std::uint32_t offset = position & kPositionOffsetMask;
    // A position outside the loaded window reloads the window starting at that position.
    if (offset < window->firstChar || offset >= window->firstChar + window->charCount) {
      LoadWindow(cw, offset);
      LayoutWindow(cw, layout, font);
    }
    if (offset < window->firstChar) return 0;
    if (!layout->FindLineByOffset(info, offset - window->firstChar, LongTextInB(*e))) return 0;
    layout->SetTop(info, info.line);
    return 1;
  }
  const bool inB = (position & kStreamBBit) != 0;
  std::uint32_t offset = position & kPositionOffsetMask;
  const int mode = layout->flags & 0x0F;
  // Mode 2 shows both streams, mode 1 only B and mode 0 only A.
  const bool shown = mode == 2 || (mode == 1) == inB;
  if (!shown) {
    // The position's stream is not on the page: go to the start of its
    // pair's sentence in the stream that is.
    const std::uint8_t* pairs = cw->Area() + f->bufferAt;
    std::uint32_t endInStream = 0, other = 0;
    // With A lengths 10, 20 and B lengths 12, 8, A offset 15 stops at pair 1 with other = 12, so
    // the page goes to B offset 12.
    std::uint32_t i = 0;
    for (; i < e->pairCount; ++i) {
      const std::uint8_t here = inB ? pairs[2 * i + 1] : pairs[2 * i];
      if (endInStream + here > offset) break;
      endInStream += here;
      other += inB ? pairs[2 * i] : pairs[2 * i + 1];
    }
    // An offset past every pair is refused.
    if (i == e->pairCount) return 0;
    offset = other;
  }
  if (!layout->FindLineByOffset(info, offset, shown ? inB : !inB)) return 0;
  layout->SetTop(info, info.line);
  return 1;
}

int TextCourseware::GoTo(CoursewareFile* cw, int chapter, int inStreamB, std::uint32_t offset, LineLayout* layout,
                         TextMeasurer* font) {
  TextCoursewareFields* f = Fields(cw);
  if (!IsOpen(f)) return 0;
  // Opening another chapter first goes to its saved position, which GoToPosition then replaces.
  if (chapter != f->state.lastChapter && !OpenChapter(cw, chapter, layout, font)) return 0;
  return GoToPosition(cw, layout, (offset & kPositionOffsetMask) | (inStreamB ? kStreamBBit : 0), font);
}

void TextCourseware::Relayout(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font) {
  TextCoursewareFields* f = Fields(cw);
  if (!IsOpen(f) || !CurrentEntry(cw) || !layout) return;
  const TextPosition p = GetPosition(cw, layout, 0);
  if (f->windowAt) {
    LayoutWindow(cw, layout, font);
  } else {
    LayoutPairs(cw, layout, font);
  }
  // An offset of 0 in either stream is not restored, since a fresh layout already starts at the
  // top.
  if (p & kPositionOffsetMask) GoToPosition(cw, layout, p, font);
}

int TextCourseware::SetViewMode(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font, int mode) {
  TextCoursewareFields* f = Fields(cw);
  // Long-text chapters have no view modes, and asking for the current mode changes nothing.
  if (!IsOpen(f) || !CurrentEntry(cw) || !layout || f->windowAt || mode < 0 || mode > 2 ||
      (layout->flags & 0x0F) == mode) {
    return 0;
  }
  // The position is carried over in a local: the entry keeps the value that
  // is in the file, so that SavePosition still sees a change.
  const TextPosition p = GetPosition(cw, layout, 0);
  layout->flags = static_cast<std::uint8_t>(mode | kLayoutLineCursor);
  LayoutPairs(cw, layout, font);
  if (p & kPositionOffsetMask) GoToPosition(cw, layout, p, font);
  return 1;
}

void TextCourseware::GetSentenceAudio(CoursewareFile* cw, LineLayout* layout, AudioSegment* out) {
  // endMs 0 is the no-audio result; startMs is set only when a record is read.
  out->endMs = 0;
  TextCoursewareFields* f = Fields(cw);
  const ChapterEntry* e = IsOpen(f) ? CurrentEntry(cw) : nullptr;
  if (!e || f->windowAt || f->audioTableOffset == 0) return;
  const TextPosition p = GetPosition(cw, layout, 1);
  const bool inB = (p & kStreamBBit) != 0;
  std::uint32_t offset = p & kPositionOffsetMask;
  const std::uint8_t* pairs = cw->Area() + f->bufferAt;
  // With A lengths 10, 20 and cursor offset 15, pair 0 leaves 5, pair 1 holds it, and its record
  // is the two 32-bit values at audioTableOffset + 8.
  for (std::uint32_t i = 0; i < e->pairCount; ++i) {
    const std::uint8_t length = inB ? pairs[2 * i + 1] : pairs[2 * i];
    if (length > offset) {
      std::uint32_t segment[2];
      if (ReadAt(cw, HeaderPos(cw, f->audioTableOffset + 8ull * i), segment, 8)) {
        out->startMs = segment[0];
        out->endMs = segment[1];
      }
      return;
    }
    offset -= length;
  }
}

int TextCourseware::ReloadWindow(CoursewareFile* cw, LineLayout* layout, TextMeasurer* font, int backwards) {
  TextCoursewareFields* f = Fields(cw);
  if (!IsOpen(f) || !f->windowAt || !layout) return 0;
  const TextPosition p = GetPosition(cw, layout, 0);
  // Backwards, the window starts two thirds of its capacity earlier, so capacity 3000 and position
  // 5000 start it at 3000 and the top line sits near the window's end; forwards it starts at the
  // top line.
  const std::uint32_t back = 2 * (f->windowCapacity / 3);
  if (!backwards) {
    LoadWindow(cw, p);
  } else {
    LoadWindow(cw, p > back ? p - back : 0);
  }
  LayoutWindow(cw, layout, font);
  return GoToPosition(cw, layout, p, font);
}

int TextCourseware::AddBookmark(CoursewareFile* cw, LineLayout* layout) {
  TextCoursewareFields* f = Fields(cw);
  // Only the in-memory state block changes here; a full list of 100 refuses the bookmark.
  if (!IsOpen(f) || !CurrentEntry(cw) || f->state.bookmarkCount >= kMaxBookmarks) return 0;
  const TextPosition p = GetPosition(cw, layout, 1);
  TextCoursewareState& s = f->state;
  for (int i = 0; i < s.bookmarkCount; ++i) {
    // A bookmark with the same chapter and cursor position is not added twice, yet still reports
    // success.
    if (s.bookmarkChapter[i] == s.lastChapter && s.bookmarkPosition[i] == p) return 1;
  }
  s.bookmarkChapter[s.bookmarkCount] = s.lastChapter;
  s.bookmarkPosition[s.bookmarkCount] = p;
  s.bookmarkCount += 1;
  return 1;
}

int TextCourseware::GoToBookmark(CoursewareFile* cw, int index, LineLayout* layout, TextMeasurer* font) {
  TextCoursewareFields* f = Fields(cw);
  if (!IsOpen(f) || index < 0 || index >= f->state.bookmarkCount) return 0;
  const int chapter = f->state.bookmarkChapter[index];
  const TextPosition p = f->state.bookmarkPosition[index];
  // A bookmark pointing past the last chapter is ignored.
  if (chapter >= f->state.chapterCount) return 0;
  if (chapter == f->state.lastChapter) return GoToPosition(cw, layout, p, font);
  // The bookmark position is passed as start, so the chapter's saved position is neither used nor
  // rewritten when damaged.
  return OpenChapterAt(cw, chapter, layout, font, &p);
}

}  // namespace lrx
