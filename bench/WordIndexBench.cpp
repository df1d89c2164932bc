// Look-ups in the demo English dictionary (every WordNet lemma, about
// 147,000 headwords): an exact look-up and a 20-row listing at a prefix, the
// first after opening (cold) and later ones (warm: 1,000 random words, a
// word typed letter by letter, the same word again, and words drawn from
// all headwords, more than the index's cache keeps), against a binary
// search over the same headwords held in memory, measured alternately in
// the same run; and opening the dictionary until its first entry is shown.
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
#include "shell/ProgramShell.h"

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
    InstallProgramShell();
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

double LoadAverage() {
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs one pass over the queries on the index side and one on the memory
// side (each called with the round and the query's number), in turn, each
// round in the other order than the one before, and
// reports per side and per round's ratio the median and the minimum of the
// time per query, with the machine's load before and after.
template <typename IndexSide, typename MemorySide>
void Alternate(benchmark::State& state, std::size_t queries, IndexSide index, MemorySide memory) {
  std::vector<double> onIndex, inMemory, ratio;
  const double loadBefore = LoadAverage();
  std::size_t round = 0;
  auto timed = [queries, &round](auto&& side) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < queries; ++i) side(round, i);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(queries);
  };
  for (auto _ : state) {
    double a, b;
    if (round % 2 == 0) {
      a = timed(index);
      b = timed(memory);
    } else {
      b = timed(memory);
      a = timed(index);
    }
    state.SetIterationTime(a * 1e-9 * static_cast<double>(queries));
    onIndex.push_back(a);
    inMemory.push_back(b);
    ratio.push_back(a / b);
    ++round;
  }
  state.counters["index_ns_median"] = Median(onIndex);
  state.counters["index_ns_min"] = *std::min_element(onIndex.begin(), onIndex.end());
  state.counters["memory_ns_median"] = Median(inMemory);
  state.counters["memory_ns_min"] = *std::min_element(inMemory.begin(), inMemory.end());
  state.counters["ratio_median"] = Median(ratio);
  state.counters["ratio_min"] = *std::min_element(ratio.begin(), ratio.end());
  state.counters["load_before"] = loadBefore;
  state.counters["load_after"] = LoadAverage();
}

// The in-memory side of the listing: the first headword at the prefix and
// the 19 after it.
std::size_t List20InMemory(const std::vector<std::u16string>& h, const std::u16string& prefix) {
  auto it = std::lower_bound(h.begin(), h.end(), prefix);
  std::size_t chars = 0;
  for (int k = 0; k < 20 && it != h.end(); ++k, ++it) chars += it->size();
  return chars;
}

// Warm exact look-ups of the 1,000 random words against std::lower_bound
// over the same headwords in memory (time per word; manual time: the index).
void BM_ExactLookupWarmAgainstMemory(benchmark::State& state) {
  if (!Ready(state)) return;
  CoursewareFile* f = D().Open();
  const auto& q = D().queries;
  const auto& h = D().headwords;
  bool found = true;
  for (const auto& word : q) {  // warm: every word looked up once
    WordLookup l;
    WordIndex::FindWord(f, &l, word.data(), static_cast<int>(word.size()));
  }
  Alternate(
      state, q.size(),
      [&](std::size_t, std::size_t i) {
        WordLookup l;
        benchmark::DoNotOptimize(WordIndex::FindWord(f, &l, q[i].data(), static_cast<int>(q[i].size())));
        found = found && l.state == kLookupExact;
      },
      [&](std::size_t, std::size_t i) { benchmark::DoNotOptimize(std::lower_bound(h.begin(), h.end(), q[i])); });
  if (!found) state.SkipWithError("not found");
  CoursewareFile::Destroy(f);
}
BENCHMARK(BM_ExactLookupWarmAgainstMemory)->UseManualTime()->Iterations(200);

// The same for words drawn at random from all headwords, a new set each
// round: most of their leaves are not among those the index's cache keeps.
void BM_ExactLookupAllWordsAgainstMemory(benchmark::State& state) {
  if (!Ready(state)) return;
  CoursewareFile* f = D().Open();
  const auto& h = D().headwords;
  constexpr std::size_t kRounds = 40, kWords = 1000;
  std::mt19937 random(777);
  std::vector<std::u16string> q(kRounds * kWords);
  for (auto& word : q) word = h[random() % h.size()];
  Alternate(
      state, kWords,
      [&](std::size_t round, std::size_t i) {
        const std::u16string& word = q[(round % kRounds) * kWords + i];
        WordLookup l;
        benchmark::DoNotOptimize(WordIndex::FindWord(f, &l, word.data(), static_cast<int>(word.size())));
      },
      [&](std::size_t round, std::size_t i) {
        benchmark::DoNotOptimize(std::lower_bound(h.begin(), h.end(), q[(round % kRounds) * kWords + i]));
      });
  CoursewareFile::Destroy(f);
}
BENCHMARK(BM_ExactLookupAllWordsAgainstMemory)->UseManualTime()->Iterations(40);

// Warm 20-row listings at the prefixes (the first three letters) of the
// 1,000 random words against the same listing over the headwords in memory.
void BM_PrefixList20WarmAgainstMemory(benchmark::State& state) {
  if (!Ready(state)) return;
  CoursewareFile* f = D().Open();
  WordCursor cursor;
  const auto& p = D().prefixes;
  const auto& h = D().headwords;
  for (const auto& prefix : p) List20(f, &cursor, prefix);
  Alternate(
      state, p.size(), [&](std::size_t, std::size_t i) { benchmark::DoNotOptimize(List20(f, &cursor, p[i])); },
      [&](std::size_t, std::size_t i) { benchmark::DoNotOptimize(List20InMemory(h, p[i])); });
  CoursewareFile::Destroy(f);
}
BENCHMARK(BM_PrefixList20WarmAgainstMemory)->UseManualTime()->Iterations(200);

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
