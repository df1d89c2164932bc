// MP3 audio: short files encoded by lame (MPEG-1, MPEG-2 and MPEG-2.5 layer
// III, mono and stereo, with a VBR header and with an ID3 tag), hand-made
// layer I and layer II frames, frames with junk between them, and a
// courseware appended behind the audio.
#include "fixtures/CoursewareBuilder.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

namespace {

Bytes Lame(lrx::fuzz::SeedList& seeds, const std::string& name, const std::string& sox, const std::string& lame) {
  Bytes b =
      lrx::fuzz::MadeByTool("sox -n " + sox + " t.wav synth 0.25 sine 440 && lame --quiet " + lame + " t.wav out.mp3",
                            "out.mp3");
  seeds.Add(name, b);
  return b;
}

// Frames of zeros behind a header: they decode to silence.
Bytes Frames(std::uint8_t b1, std::uint8_t b2, std::size_t frameBytes, int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) {
    out.insert(out.end(), {0xFF, b1, b2, 0x00});
    out.resize(out.size() + frameBytes - 4, 0);
  }
  return out;
}

}  // namespace

LRX_FUZZ_SEEDS(mp3_source) {
  const Bytes stereo = Lame(seeds, "mpeg1-stereo", "-r 44100 -c 2", "-b 128");
  Lame(seeds, "mpeg2-mono", "-r 22050 -c 1", "-m m -b 32");
  Lame(seeds, "mpeg25-mono", "-r 8000 -c 1", "-m m -b 8");
  Lame(seeds, "vbr", "-r 32000 -c 2", "-V 9");
  Lame(seeds, "id3", "-r 48000 -c 1", "-m m -b 64 --add-id3v2 --tt Title");
  seeds.Add("layer1", Frames(0xFF, 0x40, 136, 6));  // 128 kbit/s, 44.1 kHz
  seeds.Add("layer2", Frames(0xFD, 0x80, 417, 4));  // 128 kbit/s, 44.1 kHz
  Bytes junk = Frames(0xFB, 0x92, 418, 3);          // layer III with padding
  junk.insert(junk.begin() + 418, {0x12, 0x34, 0xFF, 0xE0, 0x00});
  seeds.Add("junk-between", junk);
  if (!stereo.empty()) seeds.Add("appended", AppendCourseware(stereo, BuildCourseware(HeaderFields{}, Bytes(40, 1))));
}
