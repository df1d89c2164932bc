// "lrx.cfg": fresh, with settings and references in use, with values out of
// range and damaged references, short, long, and without its marker.
#include "fixtures/ByteWriter.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

namespace {

// Writes the kind byte at `at`, a one-byte length at `at + 1`, and the UTF-16 path from `at + 4`,
// leaving the two bytes in between as they were. The length is the path's unit count plus
// lengthDelta, cut to 8 bits. For example, "/no/terminator.lrx" has 18 units, so with -3 it
// records 15.
void Ref(ByteWriter& w, std::size_t at, std::uint8_t kind, const std::u16string& path, int lengthDelta = 0) {
  w.PutU8At(at, kind).PutU8At(at + 1, static_cast<std::uint8_t>(path.size() + lengthDelta));
  w.PutUtf16At(at + 4, path);
}

Bytes Fresh() {
  ByteWriter w;
  // The marker byte 'T' followed by 2520 filled bytes gives 2521 bytes in all.
  w.U8('T').Fill(2520);
  return w.Take();
}

}  // namespace

LRX_FUZZ_SEEDS(config_file) {
  seeds.Add("fresh", Fresh());
  ByteWriter used(Fresh());
  // Only seven values are given, so the last five of the twelve bytes are zero.
  const std::uint8_t listening[12] = {1, 1, 3, 4, 2, 3, 1};
  const std::uint8_t reading[12] = {1, 0, 2, 10, 1, 0, 1, 0, 5, 4, 0x82, 1};
  used.PutRawAt(37, listening, 12).PutRawAt(49, reading, 12).PutRawAt(85, reading, 12).PutU8At(73, 2);
  Ref(used, 321, 2, u"/home/learner/Documents/Lexora/listening.mp3");
  Ref(used, 521, 1, u"/home/learner/Documents/Lexora/fables.lrx");
  Ref(used, 1121, 0, u"/stale/path.lrx");
  Ref(used, 1721, 1, u"/media/card/dict.lrx");
  Ref(used, 2321, 1, u"/media/card/voice.lrx");
  seeds.Add("in-use", used.Take());
  ByteWriter wrong(Fresh());
  const std::vector<std::uint8_t> high(12, 0xFF), middle(12, 0x77);
  wrong.PutRawAt(37, high.data(), 12).PutRawAt(49, middle.data(), 12).PutRawAt(61, middle.data(), 12);
  Ref(wrong, 521, 1, u"/no/terminator.lrx", -3);
  Ref(wrong, 721, 3, u"/kind/three.lrx");
  Ref(wrong, 1921, 2, std::u16string(95, u'x'));
  Ref(wrong, 1721, 1, u"/nul/inside.lrx");
  // Zeroes the fourth UTF-16 unit of the path (byte 1721 + 4 + 6), so the path ends after "/nu".
  wrong.PutU16At(1721 + 4 + 2 * 3, 0);
  seeds.Add("damaged", wrong.Take());
  seeds.Add("short", Bytes{'T', 0, 0, 0, 0, 0, 0, 0});
  ByteWriter longer(Fresh());
  // 2521 plus 479 bytes makes 3000.
  longer.Fill(479, 0xEE);
  seeds.Add("long", longer.Take());
  seeds.Add("unmarked", Bytes(300, 'x'));
}
