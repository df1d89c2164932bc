// Decoding speed of the MP3 source on ten minutes of audio, beside mpg123 on
// the same file, as multiples of real time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/ToneMp3.h"
#include "media/Mp3Source.h"

namespace {


constexpr double kSeconds = 600;

// Ten minutes of a sweeping tone with noise, 44.1 kHz stereo at 128 kbit/s,
// made once per run.
const std::string& TenMinuteMp3() {
  static const std::string path = lrx::bench::MakeToneMp3(600);
  return path;
}

void BM_Mp3SourceDecode(benchmark::State& state) {
  const std::string& path = TenMinuteMp3();
  if (path.empty()) {
    state.SkipWithError("sox or lame could not make the file");
    return;
  }
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    lrx::Mp3Source source;
    if (source.OpenFileUtf8(path) != 1) {
      state.SkipWithError("the file does not open");
      return;
    }
    std::uint8_t buffer[1024];
    std::uint32_t start = 0, end = 0;
    while (std::uint32_t n = source.Read(buffer, &start, &end)) {
      bytes += n;
      benchmark::DoNotOptimize(buffer);
    }
  }
  state.counters["x_realtime"] = benchmark::Counter(kSeconds * state.iterations(), benchmark::Counter::kIsRate);
  state.counters["pcm_MB"] = static_cast<double>(bytes) / state.iterations() / 1e6;
}
BENCHMARK(BM_Mp3SourceDecode)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// mpg123 decoding the same file to nowhere (-t), as a separate process.
void BM_Mpg123Decode(benchmark::State& state) {
  const std::string& path = TenMinuteMp3();
  if (path.empty()) {
    state.SkipWithError("sox or lame could not make the file");
    return;
  }
  const std::string cmd = "mpg123 -q -t '" + path + "' 2>/dev/null";
  for (auto _ : state) {
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("mpg123 failed");
      return;
    }
  }
  state.counters["x_realtime"] = benchmark::Counter(kSeconds * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mpg123Decode)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
