#pragma once
// Line-layout engine: breaks one or two text streams into screen lines.
//
// The layout never copies text. It keeps one byte per line (the line's
// character count and two flags) and finds a line's text again by summing
// the counts of the lines before it and resolving the sum through the
// stream's segments. Stream A is the foreign-language text, stream B the
// translation or explanation.
//
// The record is plain: a zeroed (default) record is "not initialised" and
// holds no buffer. Init(capacity) gives it a line buffer, Init(0) frees it.
#include <cstddef>
#include <cstdint>

#include "engine/TextMeasurer.h"

namespace lrx {

// A piece of one stream's text. The text lives with the caller.
struct TextSegment {
  const char16_t* text = nullptr;
  std::uint32_t consumed = 0;  // characters laid out so far
  void* tag = nullptr;         // the caller's own, reachable from each line
};

// One laid-out line as handed to callers.
struct LineInfo {
  std::uint8_t streamB = 0;     // the line's text belongs to stream B
  std::uint8_t paragraph = 0;   // the line starts a paragraph (one-stream layouts)
  std::uint8_t bitmapFont = 0;  // the line holds bitmap-font text
  std::uint8_t count = 0;       // characters, 0..63
  const char16_t* text = nullptr;
  std::uint32_t offsetB = 0;  // characters of stream B before this line
  std::uint32_t offsetA = 0;  // characters of stream A before this line
  std::uint32_t line = 0;
  TextSegment* segment = nullptr;
};

struct WordSpan {
  std::uint8_t start = 0;
  std::uint8_t length = 0;
};

constexpr int kMaxWordSpans = 40;
constexpr std::uint32_t kNoWordLine = 0xFFFFFFFFu;

// The word cursor of a view over one line.
struct WordSpans {
  std::uint8_t wordCount = 0;
  std::uint8_t currentWord = 0;
  std::uint8_t lineLength = 0;
  std::uint32_t line = kNoWordLine;  // kNoWordLine: no word cursor
  WordSpan spans[kMaxWordSpans] = {};
};

// Line byte: bits 0-5 the count, bit 6 bitmap-font text, bit 7 stream B (two
// streams) or paragraph start (one stream).
constexpr std::uint8_t kLineCountMask = 0x3F;
constexpr std::uint8_t kLineBitmap = 0x40;
constexpr std::uint8_t kLineHigh = 0x80;
constexpr int kMaxLineChars = 63;

// Layout flags.
constexpr std::uint8_t kLayoutStreamBOnly = 0x01;
constexpr std::uint8_t kLayoutTwoStreams = 0x02;
constexpr std::uint8_t kLayoutWrapAround = 0x10;
constexpr std::uint8_t kLayoutCursorOnLast = 0x20;
constexpr std::uint8_t kLayoutContinueRuns = 0x40;
constexpr std::uint8_t kLayoutLineCursor = 0x80;

// Modes of AddText.
enum LayoutMode : int {
  kWordWrapA = 0,
  kCharFillB = 1,
  kCharFillKeepSeparatorsB = 2,
  kCharFillA = 3,
  kSingleRunA = 4,
  kSingleRunB = 5,
};

// Moves of MoveCursor and MoveWordCursor.
enum CursorMove : int {
  kMoveUp = 0,
  kMoveDown = 1,
  kMovePageUp = 2,    // MoveWordCursor: previous word
  kMovePageDown = 3,  // MoveWordCursor: next word
  kMovePageDownClipped = 5,
};

// Line-buffer sizes of the program's layouts.
constexpr std::uint32_t kMainPageLineBytes = 10240;
constexpr std::uint32_t kOverlayLineBytes = 2048;
constexpr std::uint32_t kLineBufferGrowth = 1024;

struct LineLayout {
  TextSegment segmentA;  // built-in segment of stream A
  TextSegment segmentB;
  std::int32_t firstOffsetA = 0;  // characters of A before the first visible line
  std::int32_t firstOffsetB = 0;
  TextSegment* chainA = nullptr;  // the caller's segment array, or null
  TextSegment* chainB = nullptr;
  TextSegment* currentA = nullptr;  // segment text of A is taken from now
  TextSegment* currentB = nullptr;
  std::uint8_t fillWidth = 0;  // pixels per character assumed by character fill
  std::uint8_t wrapWidth = 0;  // pixels per character assumed by word wrap
  std::uint8_t linesPerPage = 0;
  std::uint8_t visibleLines = 0;  // 0 while text is being added
  std::uint8_t flags = 0;
  std::uint8_t cursorLine = 0;  // relative to the first visible line
  std::uint8_t linePitch = 0;
  std::uint8_t lineGap = 0;
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t width = 0;  // the pixel budget of every line
  std::uint16_t height = 0;
  std::uint32_t lineCount = 0;  // closed lines; also the index of the open line
  std::uint32_t firstVisible = 0;
  TextMeasurer* font = nullptr;
  std::int32_t pixelsLeft = 0;
  std::uint32_t capacity = 0;     // bytes in the line buffer
  std::uint8_t* lines = nullptr;  // one line byte per line
  // The buffer belongs to the record (Init); a borrowed buffer (a part of
  // another layout's, set by the caller together with capacity) never grows
  // and is never freed here.
  bool ownsLines = false;
  // The last segment filled in each chain: resolving a line never walks past it.
  TextSegment* lastA = nullptr;
  TextSegment* lastB = nullptr;

  // --- building a layout ---
  // capacity > 0: clear the record and allocate the buffer (0: no memory);
  // capacity 0: free the buffer and clear the record.
  int Init(std::uint32_t capacity);
  void Reset(TextMeasurer* measurer);
  void AddSegment(const char16_t* text, void* tag, bool streamB);
  int AddText(std::uint32_t n, int mode, bool paragraph);
  int AppendToLine(std::uint32_t n, bool bitmap);
  void NewLine();
  void EndParagraph(bool addEmptyLine);
  void Finish();
  void TruncateLines(std::uint32_t first, std::uint32_t count, bool streamA);

  // --- reading it back ---
  int GetLine(LineInfo& info, std::uint32_t n) const;
  int NextLine(LineInfo& info) const;
  void ResolveSegment(LineInfo& info) const;
  int FindLineByOffset(LineInfo& info, std::uint32_t offset, bool streamB) const;
  // Walks the visible lines for drawing: start with a cleared info
  // (LineInfo{}); the first call gives the first visible line at y = top,
  // each further call the next line one pitch lower; 0 after the last.
  int NextDrawLine(LineInfo& info, int& y) const;

  // --- moving ---
  int SetTop(const LineInfo& info, std::uint32_t cursorLine);
  int GoToLine(std::uint32_t first, std::uint32_t cursorLine);
  int ScrollBy(int n);
  int EnsureVisible(std::uint32_t line);
  int WrapAround(bool down);
  int MoveCursor(int move);
  int LineAtY(int y) const;
  int SelectAtY(int y);
  void GetCursorLineWords(WordSpans& words) const;
  int WordAtX(int x, TextMeasurer* measurer, std::uint32_t line, WordSpans& words) const;
  int MoveWordCursor(int move, WordSpans& words);

  // Small accessors.
  bool TwoStreams() const { return (flags & kLayoutTwoStreams) != 0; }
  // Stream of a line byte: true for stream B.
  bool LineIsStreamB(std::uint8_t byte) const {
    return TwoStreams() ? (byte & kLineHigh) != 0 : (flags & kLayoutStreamBOnly) != 0;
  }

  // Word wrap of the next n characters of stream A.
  void WordWrap(std::uint32_t n);

 private:
  bool CloseLine();
  int Measure(const char16_t* text, std::uint32_t n, bool* bitmap) const;
  void SetTopKeepCursor(const LineInfo& info);
  TextSegment* FirstSegment(bool streamB);
};

// Separator: ASCII space, punctuation and digits. The apostrophe at i counts
// as word material when another character follows within n and is no
// separator.
bool IsSeparatorChar(char16_t c);
bool IsWordCharAt(const char16_t* text, std::uint32_t i, std::uint32_t n);
bool IsCjkChar(char16_t c);

// How many of n characters fit into pixels by the estimate of w pixels per
// character; used (when given) receives the pixels measured.
std::uint8_t MeasureFit(TextMeasurer* font, int w, const char16_t* text, std::uint32_t n, int pixels, int* used);
// Splits a text into words for the word cursors; returns the word count.
int SplitWords(const char16_t* text, std::uint32_t n, WordSpan* spans, int max);
// Characters of whole words (with their leading separators) that fit the
// budget; minus the first piece's length when not even it fits.
int FitWords(int budget, std::uint32_t n, const char16_t* text);
// Leading separators plus the word behind them, at most n.
std::uint32_t NextWordLength(const char16_t* text, std::uint32_t n);
// Where to break a character-filled line before index so that separators do
// not end it; -1 when no break exists. n is the run's length (index <= n).
int FindWordBreakBefore(const char16_t* text, std::uint32_t index, std::uint32_t n);

}  // namespace lrx
