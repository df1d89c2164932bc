#pragma once
// A 32-bit pixel surface. Pixels are stored as 0xFFRRGGBB so that the real
// back-end can wrap the buffer in a QImage (Format_RGB32) without copying.
#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace lrx {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // row-major, width * height

  Surface() = default;
  Surface(int w, int h, ColorRef fill = 0xFFFFFF) { Resize(w, h, fill); }

  void Resize(int w, int h, ColorRef fill = 0xFFFFFF);
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  // Pixel access in ColorRef form; reads outside give 0, writes outside are dropped.
  ColorRef Get(int x, int y) const;
  void Set(int x, int y, ColorRef c);

  static std::uint32_t ToArgb(ColorRef c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) | (static_cast<std::uint32_t>(GreenOf(c)) << 8) |
           static_cast<std::uint32_t>(BlueOf(c));
  }
  static ColorRef FromArgb(std::uint32_t p) { return MakeColorRef((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
};

}  // namespace lrx
