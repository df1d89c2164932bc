// Picture ranges: {u32 offset, u32 length} and the file they point into (the
// whole input): inside, at the very end, one byte past it, empty, far away.
#include "fixtures/ByteWriter.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

namespace {

Bytes Range(std::uint32_t offset, std::uint32_t length, std::size_t fileBytes) {
  ByteWriter w;
  w.U32(offset).U32(length);
  for (std::size_t i = 8; i < fileBytes; ++i) w.U8(static_cast<std::uint8_t>(i * 37));
  return w.Take();
}

}  // namespace

LRX_FUZZ_SEEDS(picture_range) {
  seeds.Add("inside", Range(16, 40, 100));
  seeds.Add("to-the-end", Range(60, 40, 100));
  seeds.Add("one-past", Range(60, 41, 100));
  seeds.Add("empty", Range(20, 0, 100));
  seeds.Add("far", Range(0xFFFFFF00u, 0x200, 100));
  seeds.Add("larger-than-a-piece", Range(8, 3000, 3100));
}
