/*
 * Decodes PNG bytes into an opaque 32-bit surface. It walks the chunks to collect the header, the
 * palette and the image data, inflates the data with zlib into filtered scanlines, and unfilters
 * each line against the one above before packing its pixels with full alpha. Any failed check
 * returns false with the surface left empty.
 */
#include "platform/fake/FakeImageDecoder.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace lrx {

namespace {

// Reads a big-endian 32-bit value, the byte order of PNG chunk lengths and header fields.
std::uint32_t Be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// Predicts from left (a), above (b) and upper-left (c): the neighbour nearest a+b-c wins, ties
// going to a, then b; for a=10, b=20, c=15, p is 15 and c is returned.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

bool Inflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&z, Z_FINISH);
  // Success needs the stream to end and fill out exactly, since out is sized to the expected
  // scanlines; data too short or too long fails.
  const bool ok = rc == Z_STREAM_END && z.avail_out == 0;
  inflateEnd(&z);
  return ok;
}

}  // namespace

bool DecodePng(std::span<const std::uint8_t> bytes, Surface& out, int maxSide) {
  out = Surface();
  static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSig, 8) != 0) return false;
  std::size_t pos = 8;
  std::uint32_t width = 0, height = 0;
  int colourType = -1;
  std::vector<std::uint8_t> idat, palette;
  bool ended = false;
  while (!ended) {
    // Each chunk needs 12 bytes of length, type and CRC around its data; the subtraction cannot
    // wrap because pos never passes the end.
    if (bytes.size() - pos < 12) return false;
    const std::uint32_t len = Be32(&bytes[pos]);
    if (len > bytes.size() - pos - 12) return false;
    const std::uint8_t* type = &bytes[pos + 4];
    const std::uint8_t* data = &bytes[pos + 8];
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (len != 13) return false;
      width = Be32(data);
      height = Be32(data + 4);
      colourType = data[9];
      // Only bit depth 8 and compression, filter and interlace values of 0 are taken.
      if (data[8] != 8 || data[10] != 0 || data[11] != 0 || data[12] != 0) return false;
      if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(maxSide) ||
          height > static_cast<std::uint32_t>(maxSide))
        return false;
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      if (len % 3 != 0 || len > 768) return false;
      palette.assign(data, data + len);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      idat.insert(idat.end(), data, data + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    }
    // Unknown chunks are skipped; a missing IEND runs into the length check and fails.
    pos += 12 + len;
  }
  int channels;
  // Samples per pixel; with no IHDR the colour type stays -1 and is refused.
  switch (colourType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return false;
  }
  if (colourType == 3 && palette.empty()) return false;
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  // Deflate expands at most about 1032 to 1: a header that promises more
  // pixels than its data can hold is refused before anything is allocated.
  if ((stride + 1) * height / 1032 > idat.size() + 1) return false;
  // One filter byte leads each scanline: a 3-pixel-wide RGB image has rows of 10 bytes, so 2 rows
  // take 20.
  std::vector<std::uint8_t> raw((stride + 1) * height);
  if (!Inflate(idat, raw)) return false;
  std::vector<std::uint8_t> prev(stride, 0), cur(stride);
  Surface s(static_cast<int>(width), static_cast<int>(height));
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = &raw[y * (stride + 1)];
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // Filters work on bytes, against the same channel of the pixel to the left (a), above (b)
      // and above-left (c); outside the image these are 0, prev starting all zero for the first
      // line.
      const int a = i >= static_cast<std::size_t>(channels) ? cur[i - channels] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<std::size_t>(channels) ? prev[i - channels] : 0;
      int v = line[1 + i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += Paeth(a, b, c); break;
        default: return false;
      }
      // Storing as a byte keeps the sum modulo 256, as the filters require.
      cur[i] = static_cast<std::uint8_t>(v);
    }
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = &cur[x * channels];
      int r, g, b;
      if (colourType == 3) {
        const std::size_t k = static_cast<std::size_t>(p[0]) * 3;
        // A palette index must name a whole three-byte entry.
        if (k + 2 >= palette.size()) return false;
        r = palette[k];
        g = palette[k + 1];
        b = palette[k + 2];
      } else if (channels <= 2) {
        r = g = b = p[0];
      } else {
        r = p[0];
        g = p[1];
        b = p[2];
      }
      s.pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    std::swap(prev, cur);
  }
  out = std::move(s);
  return true;
}

}  // namespace lrx
