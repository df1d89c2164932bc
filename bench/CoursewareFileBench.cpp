// Cost of the courseware container operations the catalogue and the readers
// repeat: validating a header (once per file found on storage), loading it,
// reading text and expanding a message format.
#include <benchmark/benchmark.h>

#include "engine/CoursewareFile.h"
#include "fixtures/CoursewareBuilder.h"
#include "fixtures/TempFiles.h"

namespace lrx {
namespace {

// A plain courseware with a 4096-byte body; only the kind is asked for, and the other two results
// are passed as null.
void BM_ValidatePlain(benchmark::State& state) {
  test::TempDir dir;
  std::string path = dir.Write("c.lrx", test::BuildCourseware(test::HeaderFields{}, test::Bytes(4096, 1)));
  for (auto _ : state) {
    std::uint8_t kind = 0;
    benchmark::DoNotOptimize(ValidateCoursewareFile(path, &kind, nullptr, nullptr));
  }
}
BENCHMARK(BM_ValidatePlain);

void BM_ValidateAppended(benchmark::State& state) {
  test::TempDir dir;
  // The courseware is appended after 1 MiB of 0xFF bytes in an ".mp3" file, so validation has to
  // find it past the audio.
  std::string path = dir.Write("c.mp3", test::AppendCourseware(test::Bytes(1 << 20, 0xFF),
                                                               test::BuildCourseware(test::HeaderFields{})));
  for (auto _ : state) {
    std::uint8_t kind = 0;
    std::uint32_t base = 0;
    // Unlike the plain case, the base value is asked for as well.
    benchmark::DoNotOptimize(ValidateCoursewareFile(path, &kind, &base, nullptr));
  }
}
BENCHMARK(BM_ValidateAppended);

void BM_LoadHeaderIntoMainRecord(benchmark::State& state) {
  test::TempDir dir;
  std::string path = dir.Write("c.lrx", test::BuildCourseware(test::HeaderFields{}));
  FileHandle h = OpenFileForWriting(path);
  // One record is allocated before timing and reused by every LoadHeader call through its address.
  CoursewareFile* record = CoursewareFile::Allocate(kMainCoursewareRecordSize);
  for (auto _ : state) {
    benchmark::DoNotOptimize(CoursewareFile::LoadHeader(h, false, &record));
  }
  // The record's handle is cleared before Destroy, so h is closed below by CloseFile and not
  // through the record.
  record->handle = kInvalidFile;
  CoursewareFile::Destroy(record);
  CloseFile(h);
}
BENCHMARK(BM_LoadHeaderIntoMainRecord);

void BM_ReadText(benchmark::State& state) {
  test::TempDir dir;
  test::HeaderFields f;
  // The encoding comes from the benchmark argument, which is registered with the values 2 and 3.
  f.encoding = static_cast<std::uint8_t>(state.range(0));
  std::string path = dir.Write("c.lrx", test::BuildCourseware(f, test::Bytes(16384, 'a')));
  CoursewareFile* record = nullptr;
  OpenCoursewareFile(path, false, &record);
  std::vector<char16_t> buffer(4096);
  for (auto _ : state) {
    // Every iteration goes back to data offset 0, so each read covers the same start of the
    // 16384-byte body.
    CoursewareFile::SeekData(record, 0);
    CoursewareFile::ReadText(record, buffer.data(), buffer.size());
    benchmark::DoNotOptimize(buffer.data());
  }
  // Counts the buffer's 4096 characters per iteration, which is the capacity handed to ReadText.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
  CoursewareFile::Destroy(record);
}
BENCHMARK(BM_ReadText)->Arg(2)->Arg(3);

void BM_FormatArgs(benchmark::State& state) {
  // The values fill the five %u in order: 20 questions, 100 points, 18 chosen, 15 correct and a
  // score of 75.
  const std::uint32_t args[5] = {20, 100, 18, 15, 75};
  char16_t out[128];
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatArgs(out, u"当前卷子共%u道题,%u分.\n\n您选了%u道题,正确%u道,得分%u.", args));
  }
}
BENCHMARK(BM_FormatArgs);

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
