#pragma once
// How the line layout measures text. The engine knows no fonts of its own:
// the program hands it the text renderer (bitmap glyphs where the courseware's
// script needs them, the system page font elsewhere), the tests a font of
// fixed metrics.
#include <cstddef>

namespace lrx {

enum MeasureMode : int {
  // Per character: bitmap glyphs where the bitmap font covers a character,
  // the system font elsewhere; reports whether any bitmap glyph was measured.
  kMeasureReport = 0,
  // The system font for every character.
  kMeasureSystem = 1,
  // Bitmap glyphs where the bitmap font covers a character, no report.
  kMeasureBitmap = 2,
};

// Page fonts by index.
constexpr int kSmallPageFont = 0;
constexpr int kLargePageFont = 1;

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width in pixels of n characters in the font that measures now. With
  // kMeasureReport, *bitmapRuns (when given) receives a non-zero value when
  // the text holds characters drawn with the bitmap font, else 0.
  virtual int MeasureText(const char16_t* text, std::size_t n, MeasureMode mode, int* bitmapRuns) = 0;
  // Cell height in pixels of a page font (kSmallPageFont, kLargePageFont).
  virtual int CellHeight(int fontIndex) = 0;
  // Makes a page font the one that measures.
  virtual void SelectFont(int fontIndex) = 0;
};

}  // namespace lrx
