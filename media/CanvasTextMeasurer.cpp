/*
 * Measures UTF-16 text in the selected page font through the font engine, either whole or as a sum
 * of cached per-unit widths. SetFonts clears both width tables, so widths cached for earlier fonts
 * are never reused after the fonts change.
 */
#include "media/CanvasTextMeasurer.h"

#include <algorithm>
#include <string_view>

namespace lrx {

CanvasTextMeasurer::CanvasTextMeasurer(FontEngine* fonts, FontHandle smallFont, FontHandle largeFont) {
  SetFonts(fonts, smallFont, largeFont);
}

void CanvasTextMeasurer::SetFonts(FontEngine* fonts, FontHandle smallFont, FontHandle largeFont) {
  fonts_ = fonts;
  handles_[kSmallPageFont] = smallFont;
  handles_[kLargePageFont] = largeFont;
  widths_[0].clear();
  widths_[1].clear();
}

int CanvasTextMeasurer::MeasureText(const char16_t* text, std::size_t n, MeasureMode, int* bitmapRuns) {
  if (bitmapRuns) *bitmapRuns = 0;
  if (!fonts_ || !text || n == 0) return 0;
  const FontHandle font = handles_[selected_];
  if (wholeText_) return fonts_->MeasureText(font, std::u16string_view(text, n));
  std::vector<std::int16_t>& table = widths_[selected_];
  // The table is built on first use: 65536 entries, one per UTF-16 unit, all -1 meaning not yet
  // asked.
  if (table.empty()) table.assign(0x10000, -1);
  int width = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    // A character outside the basic plane is one glyph of two units.
    if (c >= 0xD800 && c <= 0xDFFF) return fonts_->MeasureText(font, std::u16string_view(text, n));
    std::int16_t w = table[c];
    if (w < 0) {
      const int measured = fonts_->MeasureText(font, std::u16string_view(&text[i], 1));
      // Clamped to 0..32767 so the value fits the int16 table and never reads as the -1 mark.
      w = static_cast<std::int16_t>(std::clamp(measured, 0, 0x7FFF));
      table[c] = w;
    }
    width += w;
  }
  return width;
}

int CanvasTextMeasurer::CellHeight(int fontIndex) {
  if (!fonts_ || fontIndex < 0 || fontIndex > 1) return 0;
  return fonts_->Metrics(handles_[fontIndex]).height;
}

void CanvasTextMeasurer::SelectFont(int fontIndex) {
  // Any other index is ignored and the previous font stays selected.
  if (fontIndex == kSmallPageFont || fontIndex == kLargePageFont) selected_ = fontIndex;
}

}  // namespace lrx
