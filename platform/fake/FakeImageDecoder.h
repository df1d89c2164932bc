#pragma once
// A small, strict PNG decoder for the fake back-end, so that tests decode
// the program's own images deterministically: 8-bit grey, grey+alpha, RGB,
// RGBA and palette images, not interlaced. Alpha is dropped.
#include <cstdint>
#include <span>

#include "platform/Surface.h"

namespace lrx {

// False (and an empty surface) for anything else, for damaged data and for
// images above maxSide pixels in either direction.
bool DecodePng(std::span<const std::uint8_t> bytes, Surface& out, int maxSide = 10000);

}  // namespace lrx
