// RIFF/WAVE files (the learner's recording) read as the wave player reads
// them: opened, read to the end, sought and read on, and read against an end
// limit. Properties: at most 1024 bytes a piece, never more than the data
// chunk holds nor past it, times that never run backwards, and the end that
// stays the end.
// Covers: media/WaveFileSource.cpp
#include "fuzz/FuzzSupport.h"
#include "media/WaveFileSource.h"

using namespace lrx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-wave");
  const std::string& path = input.Write(data, size);

  WaveFileSource s;
  if (!s.OpenFileUtf8(path)) {
    FUZZ_CHECK(s.file == kInvalidFile);
    return 0;
  }
  FUZZ_CHECK(s.dataStart >= 44 && s.dataStart <= size);
  const std::uint64_t total = fuzz::ReadSourceToEnd(s, 0, 0);
  FUZZ_CHECK(s.consumed <= s.DataSize());
  // Never more than the data chunk says nor than the file holds behind it.
  FUZZ_CHECK(total <= s.DataSize() && total <= size - s.dataStart);
  const std::uint32_t duration = s.GetDurationMs(0);
  for (const std::uint32_t ms : {duration / 2, 0u, duration, duration + 5000}) {
    s.SeekMs(ms);
    fuzz::ReadSourceToEnd(s, 0, static_cast<std::uint32_t>(BytesToMilliseconds(s.consumed, s.AvgBytesPerSec())));
    FUZZ_CHECK(s.consumed <= s.DataSize());
  }
  s.SeekMs(0);
  s.endLimit = duration / 3;
  fuzz::ReadSourceToEnd(s, 0, 0);
  return 0;
}
