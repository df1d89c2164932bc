// WAV files: the standard 44-byte layout, the recording's own (an 18-byte
// format chunk, data at 46), a chunk before the data, no data chunk, a data
// chunk that claims more than the file holds, and no byte rate.
#include "fixtures/ByteWriter.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

namespace {

Bytes Wave(std::uint16_t formatBytes, std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
           std::uint32_t byteRate, const Bytes& before, std::uint32_t dataSize, std::size_t dataBytes) {
  ByteWriter w;
  w.Ascii("RIFF").U32(0).Ascii("WAVEfmt ").U32(formatBytes).U16(1).U16(channels).U32(rate).U32(byteRate);
  w.U16(static_cast<std::uint16_t>(channels * bits / 8)).U16(bits);
  w.Fill(formatBytes - 16).Raw(before).Ascii("data").U32(dataSize);
  for (std::size_t i = 0; i < dataBytes; ++i) w.U8(static_cast<std::uint8_t>(128 + (i % 16) * 3));
  w.PutU32At(4, static_cast<std::uint32_t>(w.Size() - 8));
  return w.Take();
}

}  // namespace

LRX_FUZZ_SEEDS(wave_source) {
  seeds.Add("standard", Wave(16, 22050, 2, 16, 88200, {}, 3000, 3000));
  seeds.Add("recording", Wave(18, 8000, 1, 8, 8000, {}, 2500, 2500));
  seeds.Add("list-chunk", Wave(16, 8000, 1, 8, 8000, {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'd', 'a', 't', 'x'}, 900, 900));
  seeds.Add("claims-more", Wave(16, 8000, 1, 8, 8000, {}, 0xFFFFFF00u, 700));
  seeds.Add("no-byte-rate", Wave(16, 8000, 1, 8, 0, {}, 600, 600));
  Bytes none = Wave(16, 8000, 1, 8, 8000, {}, 100, 100);
  none[36] = 'x';
  seeds.Add("no-data-chunk", none);
}
