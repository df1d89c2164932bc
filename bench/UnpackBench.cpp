// How long the program can be kept waiting by one piece of a package's
// unpacking: a package of one large entry of zeros (a sparse file, so only
// the unpacked copy reaches the disk) unpacked 64 KiB at a time as the
// progress box asks for it. "longest_piece_ms" is the longest single piece,
// the sync that finishes the entry included; the box repaints and takes the
// close button between pieces. Run it from a folder on the disk the library
// is on.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/CoursewarePackage.h"
#include "fixtures/PackageBuilder.h"

namespace lrx {
namespace {

void BM_UnpackOneLargeEntry(benchmark::State& state) {
  namespace fs = std::filesystem;
  const auto size = static_cast<std::uint32_t>(state.range(0) << 20);
  const fs::path root = fs::absolute("lrx-unpack-bench");
  fs::remove_all(root);
  fs::create_directories(root / "library");
  const std::string package = (root / "big.lrp").string();
  if (!test::WriteSparsePackage(package, {}, {{"big.mp3", size}})) {
    state.SkipWithError("cannot write the package");
    return;
  }
  double longest = 0, total = 0;
  for (auto _ : state) {
    fs::remove_all(root / "library");
    fs::create_directories(root / "library");
    CoursewarePackage* p = OpenCoursewarePackage(package);
    PackageUnpacking unpacking;
    if (!p || !unpacking.Begin(p, (root / "library").string() + "/", false)) {
      state.SkipWithError("cannot unpack");
      CloseCoursewarePackage(p);
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    while (unpacking.state() == PackageUnpacking::State::kRunning) {
      const auto before = std::chrono::steady_clock::now();
      unpacking.Continue(64u << 10);
      const std::chrono::duration<double, std::milli> piece = std::chrono::steady_clock::now() - before;
      longest = std::max(longest, piece.count());
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    CloseCoursewarePackage(p);
  }
  state.counters["longest_piece_ms"] = longest;
  state.counters["MB_per_s"] = static_cast<double>(size) / 1e6 * static_cast<double>(state.iterations()) / total;
  fs::remove_all(root);
}
BENCHMARK(BM_UnpackOneLargeEntry)->Arg(256)->Arg(1024)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
