#include "media/CanvasTextMeasurer.h"

#include <string_view>

namespace lrx {

CanvasTextMeasurer::CanvasTextMeasurer(FontEngine* fonts, FontHandle smallFont, FontHandle largeFont) {
  SetFonts(fonts, smallFont, largeFont);
}

void CanvasTextMeasurer::SetFonts(FontEngine* fonts, FontHandle smallFont, FontHandle largeFont) {
  fonts_ = fonts;
  handles_[kSmallPageFont] = smallFont;
  handles_[kLargePageFont] = largeFont;
}

int CanvasTextMeasurer::MeasureText(const char16_t* text, std::size_t n, MeasureMode, int* bitmapRuns) {
  if (bitmapRuns) *bitmapRuns = 0;
  if (!fonts_ || !text || n == 0) return 0;
  return fonts_->MeasureText(handles_[selected_], std::u16string_view(text, n));
}

int CanvasTextMeasurer::CellHeight(int fontIndex) {
  if (!fonts_ || fontIndex < 0 || fontIndex > 1) return 0;
  return fonts_->Metrics(handles_[fontIndex]).height;
}

void CanvasTextMeasurer::SelectFont(int fontIndex) {
  if (fontIndex == kSmallPageFont || fontIndex == kLargePageFont) selected_ = fontIndex;
}

}  // namespace lrx
