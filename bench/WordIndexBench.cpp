// Look-ups in the demo English dictionary (every WordNet lemma, about
// 147,000 headwords): an exact look-up and a 20-row listing at a prefix, the
// first after opening (cold) and later ones (warm: random words, a word
// typed letter by letter, the same word again), beside a binary search
// over the same headwords held in memory; and opening the dictionary until
// its first entry is shown.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "engine/WordIndex.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/DictionaryView.h"
#include "modes/Glue.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"

#ifndef LRX_BENCH_DICTIONARY
#define LRX_BENCH_DICTIONARY ""
#endif

namespace lrx {
namespace {

using Clock = std::chrono::steady_clock;

struct Dictionary {
  std::string path = LRX_BENCH_DICTIONARY;
  std::vector<std::u16string> headwords;  // all of them, in index order
  std::vector<std::u16string> queries;    // 1000 chosen at random
  std::vector<std::u16string> prefixes;   // their first three characters
  bool ok = false;

  Dictionary() {
    if (const char* p = std::getenv("LRX_BENCH_DICTIONARY")) path = p;
    CoursewareFile* f = Open();
    if (!f) return;
    WordCursor cursor;
    const std::uint32_t w = WordIndex::Of(f)->wordCount;
    for (std::uint32_t i = 0; i < w && WordIndex::SeekWord(f, &cursor, i); ++i)
      headwords.emplace_back(cursor.headword, cursor.HeadwordLength());
    CoursewareFile::Destroy(f);
    std::mt19937 random(12345);
    for (int i = 0; i < 1000; ++i) {
      const std::u16string& h = headwords[random() % headwords.size()];
      queries.push_back(h);
      prefixes.push_back(h.substr(0, std::min<std::size_t>(3, h.size())));
    }
    ok = headwords.size() >= 100000;
  }

  CoursewareFile* Open() const {
    CoursewareFile* f = nullptr;
    CoursewareRef ref;
    const std::u16string p = FromUtf8(path);
    if (p.empty() || p.size() > kCoursewareRefMaxPath) return nullptr;
    ref.kind = 1;
    std::copy(p.begin(), p.end(), ref.path);
    ref.pathLength = static_cast<std::uint8_t>(p.size());
    return OpenWordIndexCourseware(&f, kDictionaryMode, &ref) ? f : nullptr;
  }
};

const Dictionary& D() {
  static const Dictionary d;
  return d;
}

bool Ready(benchmark::State& state) {
  if (D().ok) return true;
  state.SkipWithError("the demo dictionary is not built (set LRX_BENCH_DICTIONARY)");
  return false;
}

// The listing the word list shows: the first headword with the prefix and the 19 after it.
int List20(CoursewareFile* f, WordCursor* cursor, const std::u16string& prefix) {
  WordLookup lookup;
  int shown = 0;
  if (!WordIndex::FindPrefix(f, cursor, &lookup, prefix.data(), static_cast<int>(prefix.size()))) return 0;
  const std::uint32_t top = cursor->word;
  for (std::uint32_t i = 0; i < 20; ++i) shown += WordIndex::SeekWord(f, cursor, top + i);
  return shown;
}

void BM_ExactLookupWarm(benchmark::State& state) {
  if (!Ready(state)) return;
  CoursewareFile* f = D().Open();
  std::size_t i = 0;
  for (auto _ : state) {
    const std::u16string& q = D().queries[i++ % D().queries.size()];
    WordLookup l;
    benchmark::DoNotOptimize(WordIndex::FindWord(f, &l, q.data(), static_cast<int>(q.size())));
    if (l.state != kLookupExact) state.SkipWithError("not found");
  }
  CoursewareFile::Destroy(f);
}
BENCHMARK(BM_ExactLookupWarm);

// A learner typing: each query looked up one more character at a time, as
// the word list follows the box (one look-up per iteration).
void BM_ExactLookupTyping(benchmark::State& state) {
  if (!Ready(state)) return;
  CoursewareFile* f = D().Open();
  std::size_t i = 0, k = 1;
  for (auto _ : state) {
    const std::u16string& q = D().queries[i % D().queries.size()];
    WordLookup l;
    benchmark::DoNotOptimize(WordIndex::FindWord(f, &l, q.data(), static_cast<int>(k)));
    if (++k > q.size()) {
      k = 1;
      ++i;
    }
  }
  CoursewareFile::Destroy(f);
}
BENCHMARK(BM_ExactLookupTyping);

// The same word again (the entry page shown, then the word looked up for
// its voice, and so on): every page it needs is in memory.
void BM_ExactLookupRepeated(benchmark::State& state) {
  if (!Ready(state)) return;
  CoursewareFile* f = D().Open();
  std::size_t i = 0, n = 0;
  for (auto _ : state) {
    const std::u16string& q = D().queries[i % D().queries.size()];
    WordLookup l;
    benchmark::DoNotOptimize(WordIndex::FindWord(f, &l, q.data(), static_cast<int>(q.size())));
    if (++n % 8 == 0) ++i;
  }
  CoursewareFile::Destroy(f);
}
BENCHMARK(BM_ExactLookupRepeated);

void BM_ExactLookupCold(benchmark::State& state) {
  if (!Ready(state)) return;
  std::size_t i = 0;
  for (auto _ : state) {
    CoursewareFile* f = D().Open();
    const std::u16string& q = D().queries[i++ % D().queries.size()];
    WordLookup l;
    const auto start = Clock::now();
    benchmark::DoNotOptimize(WordIndex::FindWord(f, &l, q.data(), static_cast<int>(q.size())));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    CoursewareFile::Destroy(f);
  }
}
BENCHMARK(BM_ExactLookupCold)->UseManualTime();

void BM_PrefixList20Warm(benchmark::State& state) {
  if (!Ready(state)) return;
  CoursewareFile* f = D().Open();
  WordCursor cursor;
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(List20(f, &cursor, D().prefixes[i++ % D().prefixes.size()]));
  CoursewareFile::Destroy(f);
}
BENCHMARK(BM_PrefixList20Warm);

void BM_PrefixList20Cold(benchmark::State& state) {
  if (!Ready(state)) return;
  std::size_t i = 0;
  for (auto _ : state) {
    CoursewareFile* f = D().Open();
    WordCursor cursor;
    const auto start = Clock::now();
    benchmark::DoNotOptimize(List20(f, &cursor, D().prefixes[i++ % D().prefixes.size()]));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    CoursewareFile::Destroy(f);
  }
}
BENCHMARK(BM_PrefixList20Cold)->UseManualTime();

void BM_BinarySearchInMemory(benchmark::State& state) {
  if (!Ready(state)) return;
  const auto& h = D().headwords;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::u16string& q = D().queries[i++ % D().queries.size()];
    benchmark::DoNotOptimize(std::lower_bound(h.begin(), h.end(), q));
  }
}
BENCHMARK(BM_BinarySearchInMemory);

void BM_PrefixList20InMemory(benchmark::State& state) {
  if (!Ready(state)) return;
  const auto& h = D().headwords;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::u16string& q = D().prefixes[i++ % D().prefixes.size()];
    auto it = std::lower_bound(h.begin(), h.end(), q);
    std::size_t chars = 0;
    for (int k = 0; k < 20 && it != h.end(); ++k, ++it) chars += it->size();
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_PrefixList20InMemory);

// The program on the fake platform with the dictionary configured: entering
// the dictionary mode opens it anew each time, looks "apple" up and paints
// its entry page.
void BM_OpenAndShowFirstEntry(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string data = "/tmp/lrx-word-bench-" + std::to_string(getpid()) + "/";
  ::mkdir(data.c_str(), 0700);
  std::vector<std::uint8_t> cfg(kConfigFileSize, 0);
  cfg[0] = 'T';
  const std::u16string p = FromUtf8(D().path);
  cfg[kDictionarySettingsOffset] = 1;
  cfg[kDictionarySettingsOffset + 1] = static_cast<std::uint8_t>(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    cfg[kDictionarySettingsOffset + 4 + 2 * i] = static_cast<std::uint8_t>(p[i]);
    cfg[kDictionarySettingsOffset + 5 + 2 * i] = static_cast<std::uint8_t>(p[i] >> 8);
  }
  FILE* out = std::fopen((data + "lrx.cfg").c_str(), "wb");
  std::fwrite(cfg.data(), 1, cfg.size(), out);
  std::fclose(out);
  FakePlatform fake;
  fake.dataFolder = data;
  fake.documentsFolder = data;
  char name[] = "lrxppc";
  char* argv[] = {name, nullptr};
  if (StartProgram(PocketPcProfile(), fake, 1, argv) != 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  AppContext& app = App();
  for (auto _ : state) {
    SwitchMode(&app, kModeDictionary, 1);
    ShowWordInDictionary(&app, u"apple", 5, 0, 0);
    app.redrawMask = kRedrawAll;
    RenderToBackBuffer();
    state.PauseTiming();
    SwitchMode(&app, kModeHome, 0);
    FreeDictionaryState(&app, 1);
    state.ResumeTiming();
  }
  fake.DestroyMainWindow();
  SetPlatform(nullptr);
}
BENCHMARK(BM_OpenAndShowFirstEntry)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
