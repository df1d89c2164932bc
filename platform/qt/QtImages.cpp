// The images: pictures decoded into surfaces, within the size cap.
#include "platform/qt/QtImages.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/qt/QtPlatform.h"

namespace lrx {

std::size_t PngBytesToDecode(std::span<const std::uint8_t> png) {
  constexpr std::size_t kSignature = 8, kChunkFrame = 12;  // length, type, CRC
  std::size_t at = kSignature;
  while (png.size() >= at && png.size() - at >= kChunkFrame) {
    const std::size_t length =
        (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) | (std::size_t{png[at + 2]} << 8) | png[at + 3];
    if (length > png.size() - at - kChunkFrame) return at;
    if (std::equal(png.begin() + at + 4, png.begin() + at + 8, "IEND")) break;
    at += kChunkFrame + length;
  }
  return png.size();
}

namespace {

// The picture formats the program reads, told by their first bytes: PNG (the
// program's own pictures, and most coursewares'), JPEG and GIF (pictures in
// coursewares). Other bytes are no picture: no other image plugin of Qt is
// ever asked to read them, and a PNG, read by Qt's own reader, loads none.
const char* PictureFormat(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr std::uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
  auto startsWith = [&](const auto& signature) {
    return bytes.size() >= std::size(signature) &&
           std::equal(std::begin(signature), std::end(signature), bytes.begin());
  };
  if (startsWith(kPng)) return "png";
  if (startsWith(kJpeg)) return "jpeg";
  if (bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0 && (bytes[4] == '7' || bytes[4] == '9') &&
      bytes[5] == 'a')
    return "gif";
  return nullptr;
}

// A reader of the picture in the buffer, for its own format only; false when
// the bytes are none of the program's formats.
bool OpenPictureReader(std::span<const std::uint8_t> bytes, QBuffer& buffer, QImageReader& reader) {
  const char* format = PictureFormat(bytes);
  if (!format || !buffer.open(QIODevice::ReadOnly)) return false;
  reader.setDevice(&buffer);
  reader.setFormat(format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  return true;
}

QByteArray BytesOf(std::span<const std::uint8_t> bytes) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

// A picture of the program's own (the window's icon), with its transparency.
QImage ReadPicture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return {};
  QByteArray data = BytesOf(bytes);
  QBuffer buffer(&data);
  QImageReader reader;
  if (!OpenPictureReader(bytes, buffer, reader)) return {};
  return reader.read();
}

namespace {

// A decoded picture in any other format: made 0xFFRRGGBB and copied into
// the surface row by row.
bool CopyIntoSurface(QImage image, Surface& out) {
  if (image.width() > QtPlatform::kMaxImageSide || image.height() > QtPlatform::kMaxImageSide) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return false;
  Surface s;
  s.width = image.width();
  s.height = image.height();
  s.pixels.reserve(static_cast<std::size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    s.pixels.insert(s.pixels.end(), row, row + s.width);
  }
  out = std::move(s);
  return true;
}

}  // namespace

bool QtPlatform::DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) {
  out = Surface();
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  // A PNG chunk that claims more bytes than follow it ends the picture there.
  if (const char* format = PictureFormat(bytes); format != nullptr && std::strcmp(format, "png") == 0)
    bytes = bytes.first(PngBytesToDecode(bytes));
  QByteArray data = BytesOf(bytes);
  QBuffer buffer(&data);
  QImageReader reader;
  if (!OpenPictureReader(bytes, buffer, reader)) return false;
  // The header's size decides before any pixel is decoded.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > kMaxImageSide || size.height() > kMaxImageSide) return false;
  Surface s;
  s.width = size.width();
  s.height = size.height();
  const auto pixelCount = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
  if (reader.imageFormat() == QImage::Format_RGB32) {
    // An opaque picture is decoded straight into the surface, whose pixels
    // have that format: no second copy of it is ever made.
    s.pixels.resize(pixelCount);
    QImage image(reinterpret_cast<uchar*>(s.pixels.data()), s.width, s.height, s.width * 4, QImage::Format_RGB32);
    if (!reader.read(&image) || image.isNull()) return false;
    if (image.constBits() == reinterpret_cast<const uchar*>(s.pixels.data())) {
      out = std::move(s);
      return true;
    }
    // The reader made an image of its own after all (another size or format):
    // taken as any other picture below.
    s.pixels = {};
    return CopyIntoSurface(std::move(image), out);
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) return false;
  return CopyIntoSurface(std::move(image), out);
}

}  // namespace lrx
