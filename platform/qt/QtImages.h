#pragma once
// The pictures the program reads through Qt: PNG, JPEG and GIF, each read by
// its own reader only (QtPlatform::DecodeImage, and the program's own
// pictures below).
#include <QImage>
#include <cstdint>
#include <span>

namespace lrx {

// A picture of the program's own (the window's icon), with its transparency;
// a null image when the bytes are none of the program's formats.
QImage ReadPicture(std::span<const std::uint8_t> bytes);

}  // namespace lrx
