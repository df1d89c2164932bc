// Whole-courseware text search over a sentence courseware of about 5 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/TextCourseware.h"
#include "fixtures/TextCoursewareBuilder.h"

namespace lrx {
namespace {

// Builds, writes and opens a courseware of 200 chapters of 130 sentence pairs each (26000 pairs).
// It stays open for the whole run and is shared by all three searches.
struct SearchFixture {
  std::string path;
  CoursewareFile* cw = nullptr;
  LineLayout layout;
  std::size_t bytes = 0;

  SearchFixture() {
    TextCoursewareBuilder b;
    b.kind = 5;
    b.title = u"Benchmark";
    for (int c = 0; c < 200; ++c) {
      TextChapterData chapter;
      chapter.name = u"Chapter " + std::u16string(1, char16_t(u'A' + c % 26));
      for (int i = 0; i < 130; ++i) {
        std::u16string a = u"Sentence number ";
        // The two letters come from the sentence and chapter numbers, so sentences differ across a
        // chapter and between chapters: i = 27 in chapter 3 gives "bd". The 676 letter pairs do
        // repeat.
        a += char16_t(u'a' + i % 26);
        a += char16_t(u'a' + c % 26);
        a += u" of the benchmark went down to the river and looked.";
        chapter.pairs.emplace_back(a, u"这是基准测试中的一个句子，它走到河边看了看。");
        chapter.audio.emplace_back(i * 1000, i * 1000 + 900);
      }
      b.Chapter(chapter);
    }
    // The process id keeps two runs at once from writing the same file.
    path = "/tmp/lrx-search-bench-" + std::to_string(getpid()) + ".lrx";
    const auto data = b.Build();
    bytes = data.size();
    WriteFileBytes(path, data);
    cw = CoursewareFile::Allocate(kMainCoursewareRecordSize);
    OpenCoursewareFile(path, false, &cw);
    TextCourseware::Open(cw);
    layout.Init(kMainPageLineBytes);
    layout.width = 428;
    layout.linesPerPage = 20;
    layout.flags = 2;
    // The chapter has to be opened into the layout before any search; chapter 100 lies midway
    // through the 200.
    TextCourseware::OpenChapter(cw, 100, &layout, nullptr);
  }
  ~SearchFixture() {
    CoursewareFile::Destroy(cw);
    layout.Init(0);
    std::remove(path.c_str());
  }
};

// The fixture is built on the first call and left to program exit, so no benchmark times building
// the file or its removal.
SearchFixture& Fixture() {
  static SearchFixture fixture;
  return fixture;
}

void Search(benchmark::State& state, const std::u16string& query) {
  SearchFixture& f = Fixture();
  long hits = 0;
  for (auto _ : state) {
    TextSearch search;
    // A fresh TextSearch each pass, so one pass's state never carries into the next.
    TextCourseware::BeginSearch(f.cw, &search, query.data(), static_cast<int>(query.size()), 0);
    // Reset each pass, so "hits" is one full search's count, not a sum over iterations.
    hits = 0;
    while (TextCourseware::SearchNext(f.cw, &search)) ++hits;
    TextCourseware::EndSearch(f.cw, &search);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["MB"] = static_cast<double>(f.bytes) / 1e6;
}

// A text that is nowhere: every sentence of both streams is compared.
void BM_WholeCoursewareSearchNoHit(benchmark::State& state) { Search(state, u"xylophone"); }
// A text in every foreign sentence: 26000 hits.
void BM_WholeCoursewareSearchEveryPair(benchmark::State& state) { Search(state, u"river"); }
// A text found only in the translations.
void BM_WholeCoursewareSearchTranslation(benchmark::State& state) { Search(state, u"河边"); }

BENCHMARK(BM_WholeCoursewareSearchNoHit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeCoursewareSearchEveryPair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeCoursewareSearchTranslation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
