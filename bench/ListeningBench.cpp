// Cost of what the listening view repeats for every sentence: loading a unit
// (a step forward, a jump back to the start, a jump far ahead, whose walk adds
// up the sizes of every unit before it), finding the picture of a unit that has
// none of its own, and hiding words.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/ListeningCourseware.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/TempFiles.h"

namespace lrx {
namespace {

// 4000 units (about the most a 64 KB directory holds with its chapters); one
// picture, on unit 0.
test::ListeningCoursewarePlan Large() {
  test::ListeningCoursewarePlan s;
  for (int i = 0; i < 4000; ++i) {
    test::ListeningUnitPlan u;
    u.start = static_cast<std::uint16_t>(i * 15);
    u.sentence = u"Could you speak a little more slowly, please? I am still learning.";
    u.translation = u"请您说得慢一点，好吗？我还在学。";
    if (i % 4 == 0) u.paragraphs = {u"A polite request.", u"Compare: Can you ...?"};
    s.units.push_back(u);
  }
  for (int c = 0; c < 40; ++c) s.chapters.push_back({u"Chapter", static_cast<std::uint16_t>(c * 100)});
  s.pictures = {test::Bytes(64, 0x11)};
  s.units[0].picture = 0;
  return s;
}

struct Opened {
  test::TempDir dir;
  CoursewareFile* file = nullptr;
  Opened() {
    OpenCoursewareFile(dir.Write("big.lrx", test::BuildListeningCourseware(Large())), false, &file);
    ListeningCourseware::Open(file);
  }
  ~Opened() {
    CoursewareFile::Close(file);
    CoursewareFile::Destroy(file);
  }
};

void BM_NextUnit(benchmark::State& state) {
  Opened o;
  for (auto _ : state) {
    if (!ListeningCourseware::NavigateUnit(o.file, 1)) ListeningCourseware::LoadUnit(o.file, 0);
  }
}
BENCHMARK(BM_NextUnit);

void BM_JumpToLastAndBack(benchmark::State& state) {
  Opened o;
  for (auto _ : state) {
    ListeningCourseware::LoadUnit(o.file, 3999);
    ListeningCourseware::LoadUnit(o.file, 0);
  }
}
BENCHMARK(BM_JumpToLastAndBack);

// The worst case: the last unit, whose picture is the first unit's, read back
// through 3999 unit records.
void BM_PictureOfTheLastUnit(benchmark::State& state) {
  Opened o;
  ListeningCourseware::LoadUnit(o.file, 3999);
  for (auto _ : state) benchmark::DoNotOptimize(ListeningCourseware::PictureInForce(o.file));
}
BENCHMARK(BM_PictureOfTheLastUnit)->Unit(benchmark::kMicrosecond);

// Played on: each unit reads back only to the one before it.
void BM_NextUnitWithItsPicture(benchmark::State& state) {
  Opened o;
  for (auto _ : state) {
    if (!ListeningCourseware::NavigateUnit(o.file, 1)) ListeningCourseware::LoadUnit(o.file, 0);
    benchmark::DoNotOptimize(ListeningCourseware::PictureInForce(o.file));
  }
}
BENCHMARK(BM_NextUnitWithItsPicture);

void BM_Open(benchmark::State& state) {
  Opened o;
  for (auto _ : state) benchmark::DoNotOptimize(ListeningCourseware::Open(o.file));
}
BENCHMARK(BM_Open);

void BM_HideWords(benchmark::State& state) {
  Opened o;
  std::vector<char16_t> scratch(512);
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeCloze(ListeningCourseware::Of(o.file), scratch.data(), 50));
  }
}
BENCHMARK(BM_HideWords);

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
