// MP3 audio (also with a courseware appended behind it) decoded as the wave
// player reads it: opened, read to the end, sought to several times and read
// on, then read again against an end limit. Properties: pieces of whole
// stereo samples of at most 1024 bytes, times that never run backwards,
// seeks that land on a frame at or before the time asked for, the end that
// stays the end, and no audio taken from behind an appended courseware's
// trailer.
// Covers: media/Mp3Source.cpp
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "media/Mp3Source.h"

using namespace lrx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-mp3");
  const std::string& path = input.Write(data, size);

  Mp3Source s;
  FUZZ_CHECK(s.HasDecoder());
  if (!s.OpenFileUtf8(path)) {
    FUZZ_CHECK(s.file == kInvalidFile);
    return 0;
  }
  FUZZ_CHECK(s.channels == 2 && s.bitsPerSample == 16 && s.rate > 0);
  FUZZ_CHECK(s.frameBytes > 0 && s.frameMs > 0);
  FUZZ_CHECK(s.dataEnd <= size);
  // An appended courseware's trailer ends the audio.
  if (size > 15) {
    std::uint32_t c = 0;
    std::memcpy(&c, data + size - 4, 4);
    if (c >= 11 && c < size - 15 && std::memcmp(data + c - 11, "WYN_LRX_KJ", 11) == 0) FUZZ_CHECK(s.dataEnd == c - 11);
  }

  fuzz::ReadSourceToEnd(s, 4, 0);
  const std::uint32_t duration = s.GetDurationMs(0);
  for (const std::uint32_t ms : {duration / 2, 0u, duration, duration + 5000, 1000u}) {
    const std::uint32_t reached = s.SeekMs(ms);
    FUZZ_CHECK(reached <= ms && reached % s.frameMs == 0 && ms - reached < s.frameMs);
    fuzz::ReadSourceToEnd(s, 4, reached);
  }
  // Against an end limit, as a sentence segment is played.
  s.SeekMs(0);
  s.endLimit = duration / 3;
  fuzz::ReadSourceToEnd(s, 4, 0);
  return 0;
}
