#pragma once
// Drawing on a pixel surface: what the views do to the back buffer and to
// memory bitmaps. Text goes through the platform's FontEngine.
#include <string_view>

#include "platform/FontEngine.h"
#include "platform/Surface.h"
#include "platform/Types.h"

namespace lrx {

class Canvas {
 public:
  Canvas(Surface& surface, FontEngine* fonts) : surface_(&surface), fonts_(fonts) { ResetClip(); }

  Surface& surface() { return *surface_; }
  const Surface& surface() const { return *surface_; }
  FontEngine* fonts() const { return fonts_; }
  int Width() const { return surface_->width; }
  int Height() const { return surface_->height; }

  // Drawing is limited to the clip rectangle (always inside the surface).
  void SetClip(const Rect& r);
  void ResetClip();
  const Rect& Clip() const { return clip_; }

  void FillRect(const Rect& r, ColorRef color);
  void SetPixel(int x, int y, ColorRef color);
  // A one-pixel line from (x0, y0) to (x1, y1), end point included.
  void Line(int x0, int y0, int x1, int y1, ColorRef color);
  void FrameRect(const Rect& r, ColorRef color);
  // Copies w x h pixels from (sx, sy) of the source to (dx, dy); both sides clipped.
  void Blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy);

  // Text in the selected system font.
  FontHandle SelectFont(FontHandle font) {
    FontHandle old = font_;
    font_ = font;
    return old;
  }
  FontHandle SelectedFont() const { return font_; }
  void SetTextColor(ColorRef c) { textColor_ = c; }
  ColorRef TextColor() const { return textColor_; }
  void DrawText(int x, int y, std::u16string_view text);
  // The text turned a quarter turn, its cell's top-left corner at the pixel
  // corner (x, y) (FontEngine::DrawTurnedText).
  void DrawTurnedText(int x, int y, bool clockwise, std::u16string_view text);
  int MeasureText(std::u16string_view text) const;
  RowSpan InkRows(std::u16string_view text) const;  // FontEngine::InkRows
  FontMetrics Metrics() const;

 private:
  Surface* surface_;
  FontEngine* fonts_;
  Rect clip_;
  FontHandle font_ = kNoFont;
  ColorRef textColor_ = 0;
};

}  // namespace lrx
