/*
 * Sizes the pixel buffer and reads and writes single pixels, converting between ColorRef and the
 * stored 0xFFRRGGBB form.
 */
#include "platform/Surface.h"

namespace lrx {

void Surface::Resize(int w, int h, ColorRef fill) {
  // Negative sizes clamp to zero, which gives an empty surface with no pixels.
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), ToArgb(fill));
}

ColorRef Surface::Get(int x, int y) const {
  if (!Inside(x, y)) return 0;
  return FromArgb(pixels[static_cast<std::size_t>(y) * width + x]);
}

void Surface::Set(int x, int y, ColorRef c) {
  if (!Inside(x, y)) return;
  pixels[static_cast<std::size_t>(y) * width + x] = ToArgb(c);
}

}  // namespace lrx
