// CPU time the player takes while it plays: 30 s of MP3 audio through the
// fake device, which is advanced in 10 ms steps at real-time pace. Run it
// under /usr/bin/time as well to see the whole process.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "bench/support/ToneMp3.h"
#include "media/Mp3Source.h"
#include "media/WavePlayer.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ProgramShell.h"

namespace {


const std::string& ThirtySecondMp3() {
  static const std::string path = lrx::bench::MakeToneMp3(30);
  return path;
}

void BM_Play30sRealTime(benchmark::State& state) {
  const std::string& path = ThirtySecondMp3();
  if (path.empty()) {
    state.SkipWithError("sox or lame could not make the file");
    return;
  }
  lrx::FakePlatform platform;
  platform.audio.keepPlayed = false;
  lrx::SetPlatform(&platform);
  lrx::InstallProgramShell();
  platform.CreateMainWindow(u"bench", 480, 640, [](const lrx::Message&) -> std::intptr_t { return 0; });
  for (auto _ : state) {
    lrx::Mp3Source source;
    if (source.OpenFileUtf8(path) != 1) {
      state.SkipWithError("the file does not open");
      break;
    }
    lrx::WavePlayer player(50);
    player.SetSource(&source, 0);
    player.Open(0, lrx::kNoEndLimit);
    player.Play();
    auto next = std::chrono::steady_clock::now();
    for (int step = 0; step < 3000 + 100; ++step) {
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
      platform.audio.Advance(10);
      platform.DispatchAll();
    }
    player.ReleaseSource();
  }
  lrx::SetPlatform(nullptr);
}
BENCHMARK(BM_Play30sRealTime)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
