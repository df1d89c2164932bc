#pragma once
// Measures layout text with the system page fonts of the platform's font
// engine (the small and the large page font). Every character is system-font
// text here; the bitmap-font renderer measures the scripts it covers itself.
//
// By default a text's width is the sum of its characters' widths, each asked
// of the font engine once and kept: widths add up the way the line layout
// assumes (a run measured in pieces is as wide as measured whole, widths
// being whole pixels), and a chapter is laid out without a
// text-shaping call per piece. With whole-text measuring switched on, every
// call goes to the font engine instead.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/TextMeasurer.h"
#include "platform/FontEngine.h"

namespace lrx {

class CanvasTextMeasurer : public TextMeasurer {
 public:
  CanvasTextMeasurer() = default;
  CanvasTextMeasurer(FontEngine* fonts, FontHandle smallFont, FontHandle largeFont);

  void SetFonts(FontEngine* fonts, FontHandle smallFont, FontHandle largeFont);
  void SetWholeTextMeasuring(bool on) { wholeText_ = on; }

  int MeasureText(const char16_t* text, std::size_t n, MeasureMode mode, int* bitmapRuns) override;
  int CellHeight(int fontIndex) override;
  void SelectFont(int fontIndex) override;
  int SelectedFont() const { return selected_; }

 private:
  FontEngine* fonts_ = nullptr;
  FontHandle handles_[2] = {kNoFont, kNoFont};
  int selected_ = 0;
  bool wholeText_ = false;
  std::vector<std::int16_t> widths_[2];  // per font: width of each UTF-16 unit, -1 not yet asked
};

}  // namespace lrx
