// RIFF/WAVE files (the learner's recording) read as the wave player reads
// them: opened, read to the end, sought and read on, and read against an end
// limit. Properties: at most 1024 bytes a piece, never more than the data
// chunk holds nor past it, times that never run backwards, and the end that
// stays the end.
// Covers: media/WaveFileSource.cpp
#include "fuzz/FuzzSupport.h"
#include "media/WaveFileSource.h"

using namespace lrx;

namespace {

constexpr int kMaxReads = 20000;

std::uint64_t ReadToEnd(WaveFileSource& s) {
  std::uint8_t piece[kAudioPieceBytes];
  std::uint32_t last = 0;
  bool first = true;
  std::uint64_t total = 0;
  for (int i = 0; i < kMaxReads; ++i) {
    std::uint32_t start = 0, end = 0;
    const std::uint32_t n = s.Read(piece, &start, &end);
    if (n == 0) {
      FUZZ_CHECK(s.Read(piece, &start, &end) == 0);
      return total;
    }
    FUZZ_CHECK(n <= kAudioPieceBytes);
    FUZZ_CHECK(start <= end && (first || start >= last));
    FUZZ_CHECK(s.consumed <= s.DataSize());
    first = false;
    last = end;
    total += n;
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-wave");
  const std::string& path = input.Write(data, size);

  WaveFileSource s;
  if (!s.OpenFileUtf8(path)) {
    FUZZ_CHECK(s.file == kInvalidFile);
    return 0;
  }
  FUZZ_CHECK(s.dataStart >= 44 && s.dataStart <= size);
  const std::uint64_t total = ReadToEnd(s);
  // Never more than the data chunk says nor than the file holds behind it.
  FUZZ_CHECK(total <= s.DataSize() && total <= size - s.dataStart);
  const std::uint32_t duration = s.GetDurationMs(0);
  for (const std::uint32_t ms : {duration / 2, 0u, duration, duration + 5000}) {
    s.SeekMs(ms);
    ReadToEnd(s);
  }
  s.SeekMs(0);
  s.endLimit = duration / 3;
  ReadToEnd(s);
  return 0;
}
