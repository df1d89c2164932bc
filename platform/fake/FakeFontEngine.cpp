/*
 * Gives tests fonts whose sizes and pixels follow from the pixel height alone: handles map to
 * heights, widths come from CharWidth, and drawing plots each glyph as a box through
 * ForEachInkPixel, turned for vertical text.
 */
#include "platform/fake/FakeFontEngine.h"

#include <algorithm>

namespace lrx {

FontHandle FakeFontEngine::CreateFont(std::u16string_view, int pixelHeight, bool) {
  // Face and bold are ignored; a height of zero or less yields kNoFont, and handles count up from
  // 1 without being reused.
  if (pixelHeight <= 0) return kNoFont;
  FontHandle h = next_++;
  fonts_[h] = pixelHeight;
  return h;
}

void FakeFontEngine::DeleteFont(FontHandle font) { fonts_.erase(font); }

FontMetrics FakeFontEngine::Metrics(FontHandle font) {
  auto it = fonts_.find(font);
  if (it == fonts_.end()) return {};
  int h = it->second;
  // Every value comes from the height; a 20-pixel font gives 20, 16, 10 and 20.
  return FontMetrics{h, h - h / 5, h / 2, h};
}

int FakeFontEngine::MeasureText(FontHandle font, std::u16string_view text) {
  auto it = fonts_.find(font);
  if (it == fonts_.end()) return 0;
  int w = 0;
  for (char16_t c : text) w += CharWidth(it->second, c);
  return w;
}

template <typename Plot>
void FakeFontEngine::ForEachInkPixel(FontHandle font, std::u16string_view text, Plot plot) const {
  auto it = fonts_.find(font);
  if (it == fonts_.end()) return;
  const int h = it->second;
  int x = 0;
  for (char16_t c : text) {
    const int w = CharWidth(h, c);
    if (c != u' ' && c != u'\u3000') {  // spaces, the ideographic one too, leave no ink
      // Only rows 1 to h-2 and columns 1 to w-2 of the cell are inked, so a 20-pixel font's Latin
      // letter, 10 wide, inks an 8 by 18 box.
      for (int v = 1; v < h - 1; ++v) {
        for (int u = x + 1; u < x + w - 1; ++u) plot(u, v);
      }
    }
    x += w;
  }
}

void FakeFontEngine::DrawText(Surface& surface, const Rect& clip, FontHandle font, int x, int y,
                              std::u16string_view text, ColorRef color) {
  ForEachInkPixel(font, text, [&](int u, int v) {
    if (clip.Contains(x + u, y + v)) surface.Set(x + u, y + v, color);
  });
}

void FakeFontEngine::DrawTurnedText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, bool clockwise,
                                    std::u16string_view text, ColorRef color) {
  ForEachInkPixel(font, text, [&](int u, int v) {
    // Clockwise, the text runs down from row y with the cell tops at column x-1 and glyphs
    // reaching left; otherwise it runs up from row y-1 with the tops at column x.
    const int px = clockwise ? x - 1 - v : x + v;
    const int py = clockwise ? y + u : y - 1 - u;
    if (clip.Contains(px, py)) surface.Set(px, py, color);
  });
}

}  // namespace lrx
