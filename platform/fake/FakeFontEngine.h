#pragma once
// Fixed-metric fonts for tests: a character below U+0100 is half the pixel
// height wide, any other character the full height; a glyph is drawn as a
// filled box one pixel inside its cell, so layouts and pixels are exact.
// Turned text is the same boxes turned.
#include <map>

#include "platform/FontEngine.h"

namespace lrx {

class FakeFontEngine : public FontEngine {
 public:
  FontHandle CreateFont(std::u16string_view face, int pixelHeight, bool bold) override;
  void DeleteFont(FontHandle font) override;
  FontMetrics Metrics(FontHandle font) override;
  int MeasureText(FontHandle font, std::u16string_view text) override;
  void DrawText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, std::u16string_view text,
                ColorRef color) override;
  void DrawTurnedText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, bool clockwise,
                      std::u16string_view text, ColorRef color) override;

  static int CharWidth(int pixelHeight, char16_t c) { return c < 0x100 ? pixelHeight / 2 : pixelHeight; }
  int LiveFonts() const { return static_cast<int>(fonts_.size()); }
  // The size a live font was made at (0 for no such font).
  int PixelHeight(FontHandle font) const {
    auto it = fonts_.find(font);
    return it == fonts_.end() ? 0 : it->second;
  }

 private:
  // Calls plot(u, v) for every ink pixel of the text, u across and v down
  // from its cell's top-left corner.
  template <typename Plot>
  void ForEachInkPixel(FontHandle font, std::u16string_view text, Plot plot) const;

  std::map<FontHandle, int> fonts_;  // handle -> pixel height
  FontHandle next_ = 1;
};

}  // namespace lrx
