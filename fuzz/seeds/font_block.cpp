// Font blocks: the program's own "WYN_FONT" block (Hangul, empty and
// Cyrillic sub-fonts) and the built-in phonetic block, and small blocks of
// each glyph layout with one sub-font.
#include <fstream>
#include <iterator>

#include "fixtures/ByteWriter.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

namespace {

// One sub-font: header, range, offset 0, then its glyph data.
Bytes OneSubFont(std::uint8_t kind, std::uint8_t size, std::uint8_t flags, std::uint16_t first, std::uint16_t end,
                 const Bytes& glyphs) {
  ByteWriter w;
  w.U8(1).Fill(3).U8(kind).U8(size).U8(size).U8(flags).U16(first).U16(end).U32(0).Raw(glyphs);
  return w.Take();
}

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

LRX_FUZZ_SEEDS(font_block) {
  const char* source = std::getenv("LRX_SOURCE_DIR");
  const std::string root = source ? source : ".";
  seeds.Add("wyn-font", FileBytes(root + "/resources/embed/WYN_FONT_112.bin"));
  // Proportional: an index of 3-byte entries {w|dy, offset high|h, offset low}.
  ByteWriter prop;
  prop.U8(0x91).U8(0x0C).U8(0x00);  // 9 wide, 12 high at 0
  prop.U8(0x00).U8(0x00).U8(0x00);  // no glyph
  prop.U8(0x52).U8(0x00).U8(0x10);  // 5 wide, 16 high, dy 2, at 16
  prop.Fill(40, 0xA5);
  seeds.Add("proportional", OneSubFont(0x83, 12, 0x80, 0x410, 0x413, prop.Take()));
  seeds.Add("fixed", OneSubFont(5, 16, 0, 'A', 'D', Bytes(3 * 32, 0x3C)));
  seeds.Add("no-glyphs", OneSubFont(2, 12, 0x20, 0xFFFF, 0xFFFF, {}));
  Bytes hangul(399 * 18 + 399 * 9 + 27 * 9, 0x5A);
  seeds.Add("hangul-12", OneSubFont(1, 12, 0, 0xAC00, 0xD7A4, hangul));
}
