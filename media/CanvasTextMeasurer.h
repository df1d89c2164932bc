#pragma once
// Measures layout text with the system page fonts of the platform's font
// engine (the small and the large page font). Every character is system-font
// text here; the bitmap-font renderer measures the scripts it covers itself.
#include <cstddef>

#include "engine/TextMeasurer.h"
#include "platform/FontEngine.h"

namespace lrx {

class CanvasTextMeasurer : public TextMeasurer {
 public:
  CanvasTextMeasurer() = default;
  CanvasTextMeasurer(FontEngine* fonts, FontHandle smallFont, FontHandle largeFont);

  void SetFonts(FontEngine* fonts, FontHandle smallFont, FontHandle largeFont);

  int MeasureText(const char16_t* text, std::size_t n, MeasureMode mode, int* bitmapRuns) override;
  int CellHeight(int fontIndex) override;
  void SelectFont(int fontIndex) override;
  int SelectedFont() const { return selected_; }

 private:
  FontEngine* fonts_ = nullptr;
  FontHandle handles_[2] = {kNoFont, kNoFont};
  int selected_ = 0;
};

}  // namespace lrx
