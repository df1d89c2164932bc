#include "engine/LineLayout.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lrx {

// ---------------------------------------------------------------------------
// Character classes

bool IsSeparatorChar(char16_t c) {
  // Space through '?', '[' through '`' and '{' through '~' are separators, digits included;
  // letters, control characters below 0x20 and everything above 0x7E count as word characters.
  return (c >= 0x20 && c <= 0x3F) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool IsWordCharAt(const char16_t* text, std::uint32_t i, std::uint32_t n) {
  const char16_t c = text[i];
  // An apostrophe joins a word only when a non-separator follows it, so "don't" is one word while
  // a trailing apostrophe, or one at the run's end, separates.
  if (c == u'\'') return i + 1 < n && !IsSeparatorChar(text[i + 1]);
  return !IsSeparatorChar(c);
}

// The CJK Unified Ideographs range up to U+9FA5 and the compatibility ideographs up to U+FA2D.
bool IsCjkChar(char16_t c) { return (c >= 0x4E00 && c <= 0x9FA5) || (c >= 0xF900 && c <= 0xFA2D); }

// ---------------------------------------------------------------------------
// Word helpers

std::uint32_t NextWordLength(const char16_t* text, std::uint32_t n) {
  // Leading separators plus the word after them, e.g. "  ab, c" gives 4.
  std::uint32_t i = 0;
  while (i < n && !IsWordCharAt(text, i, n)) ++i;
  while (i < n && IsWordCharAt(text, i, n)) ++i;
  return i;
}

// The budget is in characters. All n when they fit; otherwise the length of the whole pieces that
// fit, e.g. budget 3 over "ab cd" gives 2. When not even the first piece fits, its length negated:
// budget 1 over "abc" gives -3, telling the caller one word is too long.
int FitWords(int budget, std::uint32_t n, const char16_t* text) {
  if (budget >= 0 && static_cast<std::uint32_t>(budget) >= n) return static_cast<int>(n);
  std::uint32_t sum = 0;
  while (sum < n) {
    const std::uint32_t piece = NextWordLength(text + sum, n - sum);
    const std::int64_t next = static_cast<std::int64_t>(sum) + piece;
    if (next == budget) return budget;
    if (next > budget) return sum > 0 ? static_cast<int>(sum) : -static_cast<int>(piece);
    sum += piece;
  }
  return static_cast<int>(sum);
}

int FindWordBreakBefore(const char16_t* text, std::uint32_t index, std::uint32_t n) {
  // The end of the run breaks like a separator: nothing of the run follows.
  if (index >= n || !IsWordCharAt(text, index, n)) return static_cast<int>(index);
  for (std::uint32_t j = index; j-- > 1;) {
    if (IsWordCharAt(text, j, n)) return static_cast<int>(j + 1);
  }
  return -1;
}

// Each span is a word with separators skipped; a CJK character ends the span it joins, so a run of
// ideographs splits into single characters. Spans start no later than offset 255 and lengths are
// clipped to 255, both being bytes. A run without any word yields one span over the whole run, so
// the result is 0 only when max <= 0.
int SplitWords(const char16_t* text, std::uint32_t n, WordSpan* spans, int max) {
  if (max <= 0) return 0;
  int count = 0;
  std::uint32_t i = 0;
  while (i < n && count < max) {
    while (i < n && !IsWordCharAt(text, i, n)) ++i;
    if (i >= n || i > 0xFF) break;  // spans hold byte offsets
    const std::uint32_t start = i;
    while (i < n && IsWordCharAt(text, i, n)) {
      const char16_t c = text[i++];
      if (IsCjkChar(c)) break;
    }
    spans[count].start = static_cast<std::uint8_t>(start);
    spans[count].length = static_cast<std::uint8_t>(std::min<std::uint32_t>(i - start, 0xFF));
    ++count;
  }
  if (count == 0) {
    spans[0].start = 0;
    spans[0].length = static_cast<std::uint8_t>(std::min<std::uint32_t>(n, 0xFF));
    return 1;
  }
  return count;
}

// Guesses p / w characters, measures them, subtracts their real width and guesses again until the
// pixels or the text run out. E.g. w 10, 35 pixels, 8-pixel characters: 3 characters (24), then 1
// (8), then 3 pixels give k 0; 4 counted, 32 used. When fewer than k are left all are counted.
std::uint8_t MeasureFit(TextMeasurer* font, int w, const char16_t* text, std::uint32_t n, int pixels, int* used) {
  if (w <= 0) w = 1;
  std::uint32_t counted = 0;
  int taken = 0;
  int p = pixels;
  while (counted < n && p > 0) {
    const std::uint32_t k = static_cast<std::uint32_t>(p / w);
    const std::uint32_t rest = n - counted;
    if (rest < k) {
      if (used && font) taken += font->MeasureText(text + counted, rest, kMeasureReport, nullptr);
      counted = n;
      break;
    }
    if (k == 0) break;
    const int width = font ? font->MeasureText(text + counted, k, kMeasureReport, nullptr) : 0;
    p -= width;
    taken += width;
    counted += k;
  }
  if (used) *used = taken;
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(counted, 0xFF));
}

// ---------------------------------------------------------------------------
// Building a layout

int LineLayout::Init(std::uint32_t cap) {
  if (ownsLines) delete[] lines;
  *this = LineLayout{};
  if (cap == 0) return 1;
  std::uint8_t* buffer = new (std::nothrow) std::uint8_t[cap]();
  if (!buffer) return 0;
  lines = buffer;
  capacity = cap;
  ownsLines = true;
  return 1;
}

TextSegment* LineLayout::FirstSegment(bool streamB) {
  // A chain's first entry when a chain is set, otherwise the single embedded segment.
  if (streamB) return chainB ? chainB : &segmentB;
  return chainA ? chainA : &segmentA;
}

// Starts a new layout over the same buffer and segments: full width, one empty open line, and each
// stream's current and last segment back at its first with nothing consumed.
void LineLayout::Reset(TextMeasurer* measurer) {
  pixelsLeft = width;
  font = measurer;
  firstOffsetA = firstOffsetB = 0;
  cursorLine = 0;
  visibleLines = 0;
  lineCount = 0;
  firstVisible = 0;
  if (lines && capacity > 0) lines[0] = 0;
  currentA = FirstSegment(false);
  currentB = FirstSegment(true);
  currentA->consumed = 0;
  currentB->consumed = 0;
  lastA = currentA;
  lastB = currentB;
}

// Only chains take added segments. A current segment already partly consumed moves on to the next
// array entry, so the chain needs room for it; one not yet consumed is overwritten.
void LineLayout::AddSegment(const char16_t* text, void* tag, bool streamB) {
  TextSegment* chain = streamB ? chainB : chainA;
  if (!chain) return;
  TextSegment*& current = streamB ? currentB : currentA;
  if (!current) current = chain;
  if (current->consumed > 0) ++current;
  current->text = text;
  current->consumed = 0;
  current->tag = tag;
  (streamB ? lastB : lastA) = current;
}

// *bitmap tells whether MeasureText reported any runs; 0 and false without a font or for empty
// text.
int LineLayout::Measure(const char16_t* text, std::uint32_t n, bool* bitmap) const {
  if (!font || n == 0) {
    if (bitmap) *bitmap = false;
    return 0;
  }
  int runs = 0;
  const int w = font->MeasureText(text, n, kMeasureReport, &runs);
  if (bitmap) *bitmap = runs != 0;
  return w;
}

void LineLayout::NewLine() { CloseLine(); }

// Closes the open line; false when the buffer could not grow and the line
// stays open.
bool LineLayout::CloseLine() {
  // pixelsLeft and visibleLines are reset even when the line cannot be closed.
  pixelsLeft = width;
  visibleLines = 0;
  if (!lines || capacity == 0) return false;
  const std::uint32_t next = lineCount + 1;
  // The buffer grows before the new index reaches capacity - 1, keeping a spare byte after the
  // open line; e.g. capacity 16 grows when the next line would be 15. A buffer the layout does not
  // own cannot grow.
  if (next >= capacity - 1) {
    std::uint8_t* grown =
        ownsLines ? new (std::nothrow) std::uint8_t[static_cast<std::size_t>(capacity) + kLineBufferGrowth]() : nullptr;
    if (!grown) return false;
    std::memcpy(grown, lines, capacity);
    delete[] lines;
    lines = grown;
    capacity += kLineBufferGrowth;
  }
  lineCount = next;
  lines[lineCount] = 0;
  return true;
}

// Returns how many of the n characters the open line accepted, so the caller can move the rest on.
// The bitmap flag is set before the zero check.
int LineLayout::AppendToLine(std::uint32_t n, bool bitmap) {
  if (!lines || capacity == 0) return 0;
  std::uint8_t& byte = lines[lineCount];
  if (bitmap) byte |= kLineBitmap;
  if (n == 0) {
    // n 0 closes the open line when its byte holds anything, a count or a flag.
    if (byte != 0) CloseLine();
    return 0;
  }
  const std::uint32_t old = byte & kLineCountMask;
  // E.g. 60 characters and n 10, against the 63 cap the comments below name, store 63 and return
  // 3.
  const std::uint32_t count = std::min<std::uint32_t>(kMaxLineChars, old + n);
  byte = static_cast<std::uint8_t>(count | (byte & kLineBitmap));
  return static_cast<int>(count - old);
}

void LineLayout::EndParagraph(bool addEmptyLine) {
  AppendToLine(0, false);
  // With addEmptyLine the freshly opened line is closed empty, leaving a blank line.
  if (addEmptyLine) CloseLine();
}

// Lays out the next n characters of stream A's current segment. The budget estimates characters
// from pixelsLeft / wrapWidth, FitWords picks whole words within it, and their measured width is
// then subtracted from pixelsLeft.
void LineLayout::WordWrap(std::uint32_t n) {
  TextSegment* seg = currentA;
  if (!seg || !seg->text || n == 0) {
    if (seg) seg->consumed += n;
    return;
  }
  const char16_t* text = seg->text + seg->consumed;
  // Consumed up front: characters dropped when lines run out still count as consumed.
  seg->consumed += n;
  const int w = wrapWidth > 0 ? wrapWidth : 1;
  auto lineEmpty = [this] { return (lines[lineCount] & kLineCountMask) == 0; };
  // An empty line always takes at least one character, so a page narrower
  // than one character still makes progress.
  auto budgetNow = [&] {
    int b = pixelsLeft / w;
    if (b < 1 && lineEmpty()) b = 1;
    return b;
  };

  int budget = pixelsLeft / w;
  // A started line with no room left is closed first, so the text begins on a new one.
  if (budget < 1) {
    if (!lineEmpty()) CloseLine();
    budget = budgetNow();
  }
  std::uint32_t pos = 0;
  while (pos < n) {
    const std::uint32_t remaining = n - pos;
    const char16_t* p = text + pos;
    int i = FitWords(budget, remaining, p);
    bool bitmap = false;
    int width = 0;
    // The first word exceeds the estimate: measured for real, it stays when its pixels fit;
    // otherwise it is split on an empty line or moved to the next line.
    if (i < 0) {
      const std::uint32_t wordLen = static_cast<std::uint32_t>(-i);
      width = Measure(p, wordLen, &bitmap);
      if (width > pixelsLeft) {
        if (lineEmpty()) {
          // Split the word: what the estimate allows stays on this line.
          const std::uint32_t k = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(budget, 1)), wordLen);
          Measure(p, k, &bitmap);
          pos += static_cast<std::uint32_t>(AppendToLine(k, bitmap));
        }
        if (!CloseLine()) return;  // no room for more lines: the rest is not shown
        budget = budgetNow();
        continue;
      }
      i = static_cast<int>(wordLen);
    } else {
      width = Measure(p, static_cast<std::uint32_t>(i), &bitmap);
    }
    pixelsLeft -= width;
    std::uint32_t take = static_cast<std::uint32_t>(i);
    // One space after the words stays on this line, its width subtracted too, so the next line
    // does not start with it.
    if (take < remaining && p[take] == u' ') {
      bool spaceBitmap = false;
      pixelsLeft -= Measure(p + take, 1, &spaceBitmap);
      bitmap = bitmap || spaceBitmap;
      ++take;
    }
    const std::uint32_t placed = static_cast<std::uint32_t>(AppendToLine(take, bitmap));
    pos += placed;
    if (placed < take) {
      // The line reached 63 characters: the rest begins the next line.
      if (!CloseLine()) return;
    }
    budget = budgetNow();
  }
}

// Appends n characters of a segment in the given mode: word wrap (stream A only), a single run
// added to the open line without wrapping, or character fill for stream A or B. Does nothing for
// an unknown mode or without a buffer; returns 0 in every case.
int LineLayout::AddText(std::uint32_t n, int mode, bool paragraph) {
  if (!lines || capacity == 0 || mode < kWordWrapA || mode > kSingleRunB) return 0;
  const bool two = TwoStreams();
  // In a one-stream layout a paragraph starts on a fresh line indented by two fill widths, and its
  // first line gets kLineHigh below.
  if (paragraph && !two) {
    AppendToLine(0, false);
    pixelsLeft -= 2 * fillWidth;
  }
  const std::uint32_t first = lineCount;

  if (mode == kWordWrapA) {
    WordWrap(n);
  } else if (mode == kSingleRunA || mode == kSingleRunB) {
    TextSegment* seg = mode == kSingleRunA ? currentA : currentB;
    if (seg && seg->text && n > 0) {
      const char16_t* text = seg->text + seg->consumed;
      bool bitmap = false;
      Measure(text, n, &bitmap);
      // A single run consumes only what the open line accepted.
      seg->consumed += static_cast<std::uint32_t>(AppendToLine(n, bitmap));
    }
  } else {
    TextSegment* seg = mode == kCharFillA ? currentA : currentB;
    if (seg && seg->text && n > 0) {
      const char16_t* text = seg->text + seg->consumed;
      seg->consumed += n;
      const int fw = fillWidth > 0 ? fillWidth : 1;
      std::uint32_t pos = 0;
      while (pos < n) {
        const std::uint32_t remaining = n - pos;
        const char16_t* p = text + pos;
        const bool empty = (lines[lineCount] & kLineCountMask) == 0;
        int budget = pixelsLeft / fw;
        if (budget <= 0) {
          if (!empty) {
            // When no line can be added the open line takes more (up to 63).
            if (!CloseLine() && pixelsLeft / fw <= 0) break;
            continue;
          }
          budget = 1;  // an empty line always takes at least one character
        }
        std::uint32_t k;
        if (remaining < static_cast<std::uint32_t>(budget)) {
          k = remaining;
        } else {
          k = static_cast<std::uint32_t>(budget);
          // Here the cut moves back to a word break; with none found a started line is closed and
          // the text retried on the next one, while an empty line takes the cut as it is.
          if (mode == kCharFillKeepSeparatorsB) {
            const int brk = FindWordBreakBefore(p, k, remaining);
            if (brk < 0) {
              if (!empty) {
                if (!CloseLine()) break;  // no room for more lines: the rest is not shown
                continue;
              }
            } else {
              k = static_cast<std::uint32_t>(brk);
            }
          }
        }
        bool bitmap = false;
        const int width = Measure(p, k, &bitmap);
        const std::uint32_t placed = static_cast<std::uint32_t>(AppendToLine(k, bitmap));
        pixelsLeft -= width;
        pos += placed;
        if (placed < k && !CloseLine()) break;
      }
    }
  }

  // In a two-stream layout each call ends its line unless kLayoutContinueRuns is set, and stream
  // B's lines are flagged kLineHigh, which ReadLineByte reads as stream B.
  if (two) {
    if (!(flags & kLayoutContinueRuns)) AppendToLine(0, false);
    if (mode == kCharFillB || mode == kCharFillKeepSeparatorsB) {
      for (std::uint32_t l = first; l < lineCount; ++l) lines[l] |= kLineHigh;
    }
  } else if (paragraph) {
    lines[first] |= kLineHigh;
  }
  return 0;
}

void LineLayout::Finish() {
  if (!lines || capacity == 0) return;
  if (lines[lineCount] != 0) {
    ++lineCount;
  } else {
    if (lineCount == 0) return;
    if ((lines[lineCount - 1] & kLineCountMask) == 0) --lineCount;
  }
  if (lineCount == 0) return;
  firstOffsetA = firstOffsetB = 0;
  firstVisible = 0;
  cursorLine = 0;
  visibleLines = static_cast<std::uint8_t>(std::min<std::uint32_t>(linesPerPage, lineCount));
  const bool streamB = LineIsStreamB(lines[0]);
  (streamB ? currentB : currentA) = FirstSegment(streamB);
}

// Keeps lines up to first + count and drops the rest; the current segment's consumed becomes the
// characters of lines first to end - 1. Nothing happens when end reaches lineCount.
void LineLayout::TruncateLines(std::uint32_t first, std::uint32_t count, bool streamA) {
  if (!lines) return;
  const std::uint64_t end = static_cast<std::uint64_t>(first) + count;
  if (end >= lineCount) return;
  std::uint32_t sum = 0;
  for (std::uint32_t l = first; l < end; ++l) sum += lines[l] & kLineCountMask;
  lineCount = static_cast<std::uint32_t>(end);
  lines[lineCount] = 0;
  TextSegment* seg = streamA ? currentA : currentB;
  if (seg) seg->consumed = sum;
}

// ---------------------------------------------------------------------------
// Reading a layout back

void LineLayout::ResolveSegment(LineInfo& info) const {
  const bool streamB = info.streamB != 0;
  TextSegment* chain = streamB ? chainB : chainA;
  std::uint32_t offset = streamB ? info.offsetB : info.offsetA;
  TextSegment* seg;
  if (chain) {
    TextSegment* last = streamB ? lastB : lastA;
    if (!last) last = chain;
    seg = chain;
    while (seg != last && offset >= seg->consumed) {
      offset -= seg->consumed;
      ++seg;
    }
  } else {
    seg = const_cast<TextSegment*>(streamB ? &segmentB : &segmentA);
  }
  info.segment = seg;
  info.text = seg->text ? seg->text + offset : nullptr;
}

namespace {

// kLineHigh means stream B in a two-stream layout and a paragraph start otherwise; a one-stream
// layout takes its stream from kLayoutStreamBOnly.
void ReadLineByte(const LineLayout& layout, LineInfo& info, std::uint8_t byte) {
  if (layout.TwoStreams()) {
    info.streamB = (byte & kLineHigh) ? 1 : 0;
    info.paragraph = 0;
  } else {
    info.streamB = (layout.flags & kLayoutStreamBOnly) ? 1 : 0;
    info.paragraph = (byte & kLineHigh) ? 1 : 0;
  }
  info.bitmapFont = (byte & kLineBitmap) ? 1 : 0;
  info.count = byte & kLineCountMask;
}

}  // namespace

int LineLayout::GetLine(LineInfo& info, std::uint32_t n) const {
  if (!lines || n >= lineCount) return 0;
  std::uint32_t start = 0;
  std::uint32_t offA = 0;
  std::uint32_t offB = 0;
  if (n >= firstVisible) {
    start = firstVisible;
    offA = static_cast<std::uint32_t>(firstOffsetA);
    offB = static_cast<std::uint32_t>(firstOffsetB);
  }
  for (std::uint32_t l = start; l < n; ++l) {
    const std::uint8_t byte = lines[l];
    (LineIsStreamB(byte) ? offB : offA) += byte & kLineCountMask;
  }
  info.offsetA = offA;
  info.offsetB = offB;
  info.line = n;
  ReadLineByte(*this, info, lines[n]);
  ResolveSegment(info);
  return 1;
}

int LineLayout::NextLine(LineInfo& info) const {
  if (!lines || info.line + 1 >= lineCount) return 0;
  (info.streamB ? info.offsetB : info.offsetA) += info.count;
  ++info.line;
  ReadLineByte(*this, info, lines[info.line]);
  ResolveSegment(info);
  return 1;
}

// Finds the line of the given stream that contains the character offset; 0 for a stream the layout
// does not have or an offset past its end.
int LineLayout::FindLineByOffset(LineInfo& info, std::uint32_t offset, bool streamB) const {
  if (!lines) return 0;
  if ((flags & kLayoutStreamBOnly) && !streamB) return 0;
  if (streamB && !(flags & (kLayoutStreamBOnly | kLayoutTwoStreams))) return 0;
  std::uint32_t start = 0;
  std::uint32_t off[2] = {0, 0};  // A, B
  const std::int32_t firstWanted = streamB ? firstOffsetB : firstOffsetA;
  if (firstVisible < lineCount && offset >= static_cast<std::uint32_t>(firstWanted)) {
    start = firstVisible;
    off[0] = static_cast<std::uint32_t>(firstOffsetA);
    off[1] = static_cast<std::uint32_t>(firstOffsetB);
  }
  for (std::uint32_t l = start; l < lineCount; ++l) {
    const std::uint8_t byte = lines[l];
    const int s = LineIsStreamB(byte) ? 1 : 0;
    const std::uint32_t before = off[s];
    off[s] += byte & kLineCountMask;
    if (s == (streamB ? 1 : 0) && off[s] > offset) {
      off[s] = before;
      info.offsetA = off[0];
      info.offsetB = off[1];
      info.line = l;
      ReadLineByte(*this, info, byte);
      info.streamB = streamB ? 1 : 0;
      ResolveSegment(info);
      return 1;
    }
  }
  return 0;
}

// A LineInfo with a null segment starts at the first visible line with y at top; each later call
// moves y down by linePitch, and 0 comes after the last visible line.
int LineLayout::NextDrawLine(LineInfo& info, int& y) const {
  if (info.segment == nullptr) {
    if (visibleLines == 0 || !GetLine(info, firstVisible)) return 0;
    y = top;
    return 1;
  }
  if (info.line + 1 >= firstVisible + visibleLines) return 0;
  if (!NextLine(info)) return 0;
  y += linePitch;
  return 1;
}

// ---------------------------------------------------------------------------
// Moving

void LineLayout::SetTopKeepCursor(const LineInfo& info) {
  firstOffsetA = static_cast<std::int32_t>(info.offsetA);
  firstOffsetB = static_cast<std::int32_t>(info.offsetB);
  firstVisible = info.line;
  if (info.segment) (info.streamB ? currentB : currentA) = info.segment;
  visibleLines = static_cast<std::uint8_t>(
      std::min<std::uint32_t>(linesPerPage, lineCount > firstVisible ? lineCount - firstVisible : 0));
}

int LineLayout::SetTop(const LineInfo& info, std::uint32_t cursor) {
  SetTopKeepCursor(info);
  if (flags & kLayoutLineCursor) {
    // The cursor, an absolute line, is kept when it falls on the new page; otherwise it goes to
    // the top row.
    cursorLine = (cursor >= firstVisible && cursor - firstVisible < visibleLines)
                     ? static_cast<std::uint8_t>(cursor - firstVisible)
                     : 0;
  }
  return cursorLine;
}

int LineLayout::GoToLine(std::uint32_t first, std::uint32_t cursor) {
  LineInfo info;
  if (!GetLine(info, first)) return 0;
  SetTop(info, cursor);
  return 1;
}

int LineLayout::ScrollBy(int n) {
  const std::int64_t target = static_cast<std::int64_t>(firstVisible) + n;
  LineInfo info;
  if (target < 0 || target > 0xFFFFFFFFll || !GetLine(info, static_cast<std::uint32_t>(target))) return cursorLine;
  const std::uint32_t cursorAbs = firstVisible + cursorLine;
  SetTopKeepCursor(info);
  // The cursor keeps its absolute line while that is on the page; otherwise it keeps its row,
  // pulled up to the last visible line when the page got shorter.
  if (cursorAbs >= firstVisible && cursorAbs - firstVisible < visibleLines) {
    cursorLine = static_cast<std::uint8_t>(cursorAbs - firstVisible);
  } else if (cursorLine >= visibleLines) {
    cursorLine = visibleLines > 0 ? static_cast<std::uint8_t>(visibleLines - 1) : 0;
  }
  return cursorLine;
}

int LineLayout::EnsureVisible(std::uint32_t line) {
  if (line >= lineCount) return 0;
  if (line >= firstVisible && line - firstVisible < visibleLines) return 1;
  std::uint32_t newFirst = line;
  if (line >= firstVisible) newFirst = line + 1 >= linesPerPage ? line + 1 - linesPerPage : 0;
  LineInfo info;
  if (!GetLine(info, newFirst)) return 0;
  SetTop(info, newFirst);
  return 1;
}

// 2 when the page moved, 0 when wrapping is off. Down goes to the top; up goes to the last page
// with the cursor on the last line.
int LineLayout::WrapAround(bool down) {
  if (!(flags & kLayoutWrapAround)) return 0;
  if (down) {
    GoToLine(0, 0);
  } else {
    const std::uint32_t first = lineCount > linesPerPage ? lineCount - linesPerPage : 0;
    GoToLine(first, lineCount > 0 ? lineCount - 1 : 0);
  }
  return 2;
}

// Returns 0 when nothing moved, 1 when only the cursor moved on the page, 2 when the page
// scrolled. v != p means fewer lines remain than fit on a page.
int LineLayout::MoveCursor(int move) {
  const bool lineCursor = (flags & kLayoutLineCursor) != 0;
  const std::uint32_t v = visibleLines;
  const std::uint32_t p = linesPerPage;
  const std::uint32_t f = firstVisible;
  const std::uint32_t c = cursorLine;
  const std::uint32_t total = lineCount;
  switch (move) {
    case kMoveUp:
      if (lineCursor && c > 0) {
        --cursorLine;
        return 1;
      }
      if (f > 0) {
        ScrollBy(-1);
        if (lineCursor) cursorLine = 0;
        return 2;
      }
      return WrapAround(false);
    case kMoveDown: {
      if (!lineCursor) {
        if (v != p) return WrapAround(true);
        ScrollBy(1);
        return 2;
      }
      if (v != p) {
        if (c + 1 < v) {
          ++cursorLine;
          return 1;
        }
        return WrapAround(true);
      }
      const bool restOnLast = (flags & kLayoutCursorOnLast) != 0;
      // Without kLayoutCursorOnLast the cursor stops one row above the bottom and the page scrolls
      // under it: with 10 rows and the cursor on row 8, the cursor is raised to 9, ScrollBy keeps
      // its absolute line and it lands on row 8 of the scrolled page.
      if (restOnLast ? c + 1 < v : c + 2 < v) {
        ++cursorLine;
        return 1;
      }
      if (restOnLast && f + v >= total) return WrapAround(true);
      ++cursorLine;
      ScrollBy(1);
      if (firstVisible == f) {
        // Nothing to scroll to (a one-line page at the end): stay.
        cursorLine = static_cast<std::uint8_t>(c);
        return 0;
      }
      return 2;
    }
    case kMovePageUp:
      if (f == 0) return 0;
      ScrollBy(-static_cast<int>(std::min(p, f)));
      return 2;
    case kMovePageDown:
      if (v != p) return 0;
      ScrollBy(static_cast<int>(p));
      return 2;
    case kMovePageDownClipped:
      if (v != p) return 0;
      // Scrolls only far enough that the last line ends the page, e.g. 25 lines, top 10, page 10:
      // min(10, 5) gives top 15.
      ScrollBy(static_cast<int>(std::min<std::int64_t>(p, static_cast<std::int64_t>(total) - f - p)));
      return 2;
    default: return 0;
  }
}

// -1 above top or below the visible lines.
int LineLayout::LineAtY(int y) const {
  if (y < top || linePitch == 0) return -1;
  const int k = (y - top) / linePitch;
  if (k < visibleLines) return static_cast<int>(firstVisible + k);
  return -1;
}

// 1 when the cursor moved to the line under y; only layouts with a line cursor.
int LineLayout::SelectAtY(int y) {
  if (!(flags & kLayoutLineCursor)) return 0;
  const int line = LineAtY(y);
  if (line < 0) return 0;
  const std::uint32_t cursor = static_cast<std::uint32_t>(line) - firstVisible;
  if (cursor == cursorLine) return 0;
  cursorLine = static_cast<std::uint8_t>(cursor);
  return 1;
}

// Splits the cursor line into word spans with the first word current.
void LineLayout::GetCursorLineWords(WordSpans& words) const {
  const std::uint32_t line = firstVisible + cursorLine;
  words.line = line;
  words.currentWord = 0;
  LineInfo info;
  if (GetLine(info, line) && info.text) {
    words.wordCount = static_cast<std::uint8_t>(SplitWords(info.text, info.count, words.spans, kMaxWordSpans));
    words.lineLength = info.count;
  } else {
    words.wordCount = 0;
  }
}

namespace {

void SplitLine(const LineInfo& info, WordSpans& words) {
  words.wordCount =
      info.text ? static_cast<std::uint8_t>(SplitWords(info.text, info.count, words.spans, kMaxWordSpans)) : 0;
  words.line = info.line;
  words.lineLength = info.count;
}

}  // namespace

// The current word is the last one whose start lies no further than x from left: each span's start
// is measured from the line's beginning, in the line's font kind, and the first wider than x -
// left picks the word before it. Spans are split again only for a different line.
int LineLayout::WordAtX(int x, TextMeasurer* measurer, std::uint32_t line, WordSpans& words) const {
  LineInfo info;
  if (!GetLine(info, line) || info.count == 0 || x < left || !info.text) return 0;
  if (words.line != line) SplitLine(info, words);
  if (words.wordCount == 0) return 0;
  words.currentWord = static_cast<std::uint8_t>(words.wordCount - 1);
  if (words.wordCount == 1) return 2;
  if (!measurer) measurer = font;
  const MeasureMode mode = info.bitmapFont ? kMeasureBitmap : kMeasureSystem;
  for (int i = 1; i < words.wordCount; ++i) {
    const int w = measurer ? measurer->MeasureText(info.text, words.spans[i].start, mode, nullptr) : 0;
    if (w > x - left) {
      words.currentWord = static_cast<std::uint8_t>(i - 1);
      break;
    }
  }
  return 2;
}

// Page up and down step word by word, going on to the neighbouring line's last or first word; up
// and down go to the neighbouring line keeping the word index, clamped to its words. Empty lines
// are skipped and the target line is scrolled into view; kNoWordLine falls back to line movement.
int LineLayout::MoveWordCursor(int move, WordSpans& words) {
  if (words.line == kNoWordLine) return MoveCursor(move);
  bool forward;
  switch (move) {
    case kMovePageUp:
      if (words.currentWord > 0) {
        --words.currentWord;
        return 2;
      }
      forward = false;
      break;
    case kMovePageDown:
      if (words.currentWord + 1 < words.wordCount) {
        ++words.currentWord;
        return 2;
      }
      forward = true;
      break;
    case kMoveUp: forward = false; break;
    case kMoveDown: forward = true; break;
    default: return 0;
  }
  if (!lines) return 0;
  std::uint32_t l = words.line;
  if (!forward && l == 0) return 0;
  if (forward && l + 1 >= lineCount) return 0;
  for (;;) {
    if (forward) {
      if (l + 1 >= lineCount) return 0;
      ++l;
    } else {
      if (l == 0) return 0;
      --l;
    }
    if (l < lineCount && (lines[l] & kLineCountMask) != 0) break;
  }
  LineInfo info;
  if (!EnsureVisible(l) || !GetLine(info, l)) return 0;
  const std::uint8_t oldWord = words.currentWord;
  SplitLine(info, words);
  if (words.wordCount == 0) {
    words.currentWord = 0;
  } else if (move == kMovePageUp) {
    words.currentWord = static_cast<std::uint8_t>(words.wordCount - 1);
  } else if (move == kMovePageDown) {
    words.currentWord = 0;
  } else {
    words.currentWord = oldWord < words.wordCount ? oldWord : static_cast<std::uint8_t>(words.wordCount - 1);
  }
  return 2;
}

}  // namespace lrx
