#pragma once
// System fonts: the page fonts ("宋体" at the profile's sizes) and any other
// face the views ask for. Each back-end measures and draws text its own way:
// the real one through Qt, the fake one with fixed metrics.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Surface.h"
#include "platform/Types.h"

namespace lrx {

using FontHandle = int;  // 0 = no font
constexpr FontHandle kNoFont = 0;

struct FontMetrics {
  int height = 0;  // cell height in pixels (ascent + descent)
  int ascent = 0;
  int averageWidth = 0;  // width of an average Latin character
  int maxWidth = 0;      // widest character cell (a CJK ideograph)
};

// Rows of a text's cell, [top, bottom), counted from the cell's top.
struct RowSpan {
  int top = 0;
  int bottom = 0;
};

class FontEngine {
 public:
  virtual ~FontEngine() = default;
  // Creates a font of the face name, pixel height and weight; kNoFont on failure.
  virtual FontHandle CreateFont(std::u16string_view face, int pixelHeight, bool bold) = 0;
  virtual void DeleteFont(FontHandle font) = 0;
  virtual FontMetrics Metrics(FontHandle font) = 0;
  // Advance width of the text in pixels.
  virtual int MeasureText(FontHandle font, std::u16string_view text) = 0;
  // The rows of the text's cell its ink takes: a face may leave more room
  // above and below its letters than they take, and text centred in a box
  // is centred by its ink. The whole cell unless the engine knows better.
  virtual RowSpan InkRows(FontHandle font, std::u16string_view text) {
    (void)text;
    return RowSpan{0, Metrics(font).height};
  }
  // Draws the text with its cell's top-left at (x, y), clipped to the clip
  // rectangle and the surface.
  virtual void DrawText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, std::u16string_view text,
                        ColorRef color) = 0;
  // Draws the text turned a quarter turn about its cell's top-left corner,
  // which lands on the pixel corner (x, y): clockwise the text runs down from
  // there with its top to the right (its cell covers x - height .. x - 1
  // across and y .. y + width - 1 down), counterclockwise it runs up with its
  // top to the left (x .. x + height - 1 across, y - width .. y - 1 down).
  // The letters are those DrawText draws, as far apart, clipped alike.
  virtual void DrawTurnedText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, bool clockwise,
                              std::u16string_view text, ColorRef color) = 0;
};

}  // namespace lrx
