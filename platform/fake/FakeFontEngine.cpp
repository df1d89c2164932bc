#include "platform/fake/FakeFontEngine.h"

#include <algorithm>

namespace lrx {

FontHandle FakeFontEngine::CreateFont(std::u16string_view, int pixelHeight, bool) {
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
  return FontMetrics{h, h - h / 5, h / 2, h};
}

int FakeFontEngine::MeasureText(FontHandle font, std::u16string_view text) {
  auto it = fonts_.find(font);
  if (it == fonts_.end()) return 0;
  int w = 0;
  for (char16_t c : text) w += CharWidth(it->second, c);
  return w;
}

void FakeFontEngine::DrawText(Surface& surface, const Rect& clip, FontHandle font, int x, int y,
                              std::u16string_view text, ColorRef color) {
  auto it = fonts_.find(font);
  if (it == fonts_.end()) return;
  const int h = it->second;
  for (char16_t c : text) {
    const int w = CharWidth(h, c);
    if (c != u' ') {
      for (int py = y + 1; py < y + h - 1; ++py) {
        for (int px = x + 1; px < x + w - 1; ++px) {
          if (clip.Contains(px, py)) surface.Set(px, py, color);
        }
      }
    }
    x += w;
  }
}

}  // namespace lrx
