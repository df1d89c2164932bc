#pragma once
// The pictures the program reads through Qt: PNG, JPEG and GIF, each read by
// its own reader only (QtPlatform::DecodeImage, and the program's own
// pictures below).
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lrx {

// A picture of the program's own (the window's icon), with its transparency;
// a null image when the bytes are none of the program's formats.
QImage ReadPicture(std::span<const std::uint8_t> bytes);

// How many leading bytes of a PNG DecodeImage hands to the image reader: all
// of them, unless a chunk before the end chunk claims more bytes than follow
// it; the picture is then read as if cut where that chunk begins. The PNG
// library allocates and clears a chunk's claimed length before it finds the
// bytes missing, so a picture of a few hundred bytes could otherwise take
// gigabytes and many seconds.
std::size_t PngBytesToDecode(std::span<const std::uint8_t> png);

}  // namespace lrx
