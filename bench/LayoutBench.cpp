// Laying out a 64,000-character chapter (English sentences and their Chinese
// translations) on the reference page: 456 pixels wide, the large page font.
//   - fixed metrics: the test measurer (8 px Latin, 24 px CJK);
//   - page font: the real Song page font through the Qt font engine, when the
//     program's Qt back-end is built (run offscreen), with character widths
//     added up (the program's measurer) and with every text measured whole.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/LineLayout.h"
#include "fixtures/FixedTextMeasurer.h"
#include "media/CanvasTextMeasurer.h"

#if __has_include("platform/qt/QtFontEngine.h")
#include <QGuiApplication>

#include "platform/qt/QtFontEngine.h"
// Defined only when the Qt font engine header can be found. It guards the page-font benchmarks and
// the Qt start in main.
#define LRX_BENCH_QT 1
#endif

namespace lrx {
namespace {

// The build loop stops at the first pair that brings a plus b to at least this size, so the last
// pair may overshoot it.
constexpr std::size_t kChapterChars = 64000;

struct Chapter {
  std::u16string a;                                            // English sentences, one after the other
  std::u16string b;                                            // Chinese translations
  std::u16string mixed;                                        // each sentence followed by its translation
  // One entry per sentence: the English length, then the Chinese length.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;  // lengths of each pair
};

const Chapter& TheChapter() {
  // Built once, on the first call; every benchmark lays out the same text.
  static const Chapter chapter = [] {
    static const char* const kWords[] = {"the",   "learner",   "listens",     "to",       "each",          "sentence",
                                         "and",   "repeats",   "it",          "slowly",   "while",         "reading",
                                         "along", "with",      "translation", "on",       "small",         "screen",
                                         "of",    "device",    "every",       "morning",  "before",        "work",
                                         "she",   "practises", "new",         "words",    "pronunciation", "carefully",
                                         "don't", "forget",    "review",      "schedule", "chapter",       "twenty-one",
                                         "3",     "o'clock",   "well",        "language"};
    // A fixed seed makes the chapter the same on every run.
    std::mt19937 rng(64000);
    Chapter c;
    while (c.a.size() + c.b.size() < kChapterChars) {
      const std::size_t a0 = c.a.size();
      // From 6 to 21 words per sentence.
      const int words = 6 + static_cast<int>(rng() % 16);
      for (int w = 0; w < words; ++w) {
        const char* word = kWords[rng() % std::size(kWords)];
        // A lowercase first letter is capitalized by subtracting 32. A first word such as "3" is
        // kept as it is.
        if (w == 0) c.a += static_cast<char16_t>(word[0] - ('a' <= word[0] && word[0] <= 'z' ? 32 : 0));
        else c.a += static_cast<char16_t>(word[0]);
        for (const char* p = word + 1; *p; ++p) c.a += static_cast<char16_t>(*p);
        // The last word ends with ". ". Any other word gets ", " about one time in nine, and " "
        // otherwise.
        c.a += (w + 1 == words) ? u". " : (rng() % 9 == 0 ? u", " : u" ");
      }
      const std::size_t b0 = c.b.size();
      // From 10 to 39 characters, then the closing "。".
      const int chars = 10 + static_cast<int>(rng() % 30);
      for (int i = 0; i < chars; ++i) {
        // Drawn from 2,500 ideographs, about the vocabulary of a real text.
        c.b += (i > 0 && rng() % 11 == 0) ? u'，' : static_cast<char16_t>(0x4E00 + (rng() % 2500) * 7);
      }
      c.b += u'。';
      // Only this pair's new tails of a and b are appended, from a0 and b0, so mixed is the pairs
      // interleaved in order.
      c.mixed.append(c.a, a0, std::u16string::npos);
      c.mixed.append(c.b, b0, std::u16string::npos);
      c.pairs.emplace_back(static_cast<std::uint32_t>(c.a.size() - a0), static_cast<std::uint32_t>(c.b.size() - b0));
    }
    return c;
  }();
  return chapter;
}

// The page is 456 pixels wide. linesPerPage is 480 / pitch, so a pitch of 26 gives 18 lines.
void SetPage(LineLayout& l, int cjkWidth, int wWidth, int pitch) {
  l.left = 12;
  l.top = 40;
  l.width = 456;
  l.height = 480;
  l.fillWidth = static_cast<std::uint8_t>(cjkWidth);
  l.wrapWidth = static_cast<std::uint8_t>(wWidth);
  l.linePitch = static_cast<std::uint8_t>(pitch);
  l.linesPerPage = static_cast<std::uint8_t>(480 / pitch);
}

// Both streams, each sentence followed by its translation (view mode 2).
void LayoutPairs(LineLayout& l, TextMeasurer& m, const Chapter& c) {
  // The pairs' lengths drive two separate texts. Each pair takes na characters of a, word-wrapped,
  // then nb characters of b, character-filled.
  l.flags = kLayoutTwoStreams | kLayoutLineCursor;
  l.segmentA.text = c.a.data();
  l.segmentB.text = c.b.data();
  // Reset comes before the first AddText, and Finish follows the last, on every iteration.
  l.Reset(&m);
  for (const auto& [na, nb] : c.pairs) {
    l.AddText(na, kWordWrapA, false);
    l.AddText(nb, kCharFillB, false);
  }
  l.Finish();
}

// The whole chapter as one stream in paragraphs of five sentences with their
// translations: the English word-wrapped, the Chinese character-filled.
void LayoutLongText(LineLayout& l, TextMeasurer& m, const Chapter& c) {
  l.flags = kLayoutLineCursor;
  // Only segment A is used, because mixed is already in pair order.
  l.segmentA.text = c.mixed.data();
  l.Reset(&m);
  for (std::size_t i = 0; i < c.pairs.size(); ++i) {
    // The third argument is true for i = 0, 5, 10 and so on. EndParagraph follows i = 4, 9, 14, so
    // each paragraph holds five pairs.
    l.AddText(c.pairs[i].first, kWordWrapA, i % 5 == 0);
    l.AddText(c.pairs[i].second, kCharFillA, false);
    if (i % 5 == 4) l.EndParagraph(false);
  }
  // A final group of fewer than five pairs gets no EndParagraph call before Finish.
  l.Finish();
}

// The layout function is a template argument, so the call inside the timed loop is fixed at
// compile time.
template <void (*Layout)(LineLayout&, TextMeasurer&, const Chapter&)>
void Run(benchmark::State& state, TextMeasurer& m, int cjkWidth, int wWidth, int pitch,
         void (*beforeEach)(TextMeasurer&) = nullptr) {
  const Chapter& c = TheChapter();
  LineLayout l;
  // If the line buffer cannot be set up, the benchmark is skipped. Init(0) at the end is the
  // matching teardown.
  if (!l.Init(kMainPageLineBytes)) {
    state.SkipWithError("no memory");
    return;
  }
  SetPage(l, cjkWidth, wWidth, pitch);
  std::size_t chars = 0;
  for (auto _ : state) {
    // An optional hook run before each timed layout, which the first-layout benchmark uses to set
    // the fonts again.
    if (beforeEach) beforeEach(m);
    Layout(l, m, c);
    benchmark::DoNotOptimize(l.lineCount);
    // Counts the characters both segments took in the last layout. The items processed are
    // iterations times that count.
    chars = l.segmentA.consumed + l.segmentB.consumed;
  }
  state.counters["lines"] = l.lineCount;
  state.counters["chars"] = static_cast<double>(chars);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * chars));
  l.Init(0);
}

void BM_PairsFixedMetrics(benchmark::State& state) {
  FixedTextMeasurer m(12, 24);
  // CJK width 24, Latin wrap width 12, pitch 26, giving 18 lines on the 480-pixel page.
  Run<LayoutPairs>(state, m, 24, 12, 26);
  // The measurer's total calls divided by the iterations, giving the measuring calls per layout.
  state.counters["measures"] = static_cast<double>(m.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PairsFixedMetrics)->Unit(benchmark::kMillisecond);

void BM_LongTextFixedMetrics(benchmark::State& state) {
  FixedTextMeasurer m(12, 24);
  Run<LayoutLongText>(state, m, 24, 12, 26);
  state.counters["measures"] = static_cast<double>(m.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongTextFixedMetrics)->Unit(benchmark::kMillisecond);

#ifdef LRX_BENCH_QT
struct QtPage {
  explicit QtPage(bool wholeText) {
    // Installed before the two page fonts are created.
    QtFontEngine::InstallSongSubstitutions();
    small = fonts.CreateFont(u"宋体", 18, false);
    large = fonts.CreateFont(u"宋体", 24, false);
    measurer.SetFonts(&fonts, small, large);
    measurer.SetWholeTextMeasuring(wholeText);
    measurer.SelectFont(kLargePageFont);
    const std::u16string tang = u"唐";
    const std::u16string ww = u"W";
    cjk = measurer.MeasureText(tang.data(), 1, kMeasureSystem, nullptr);
    w = measurer.MeasureText(ww.data(), 1, kMeasureSystem, nullptr);
    // The metrics come from the large page font: the CJK width from "唐", the Latin width from "W",
    // and the pitch as the cell height plus 2.
    pitch = measurer.CellHeight(kLargePageFont) + 2;
  }
  QtFontEngine fonts;
  FontHandle small = kNoFont;
  FontHandle large = kNoFont;
  CanvasTextMeasurer measurer;
  int cjk = 0, w = 0, pitch = 0;
};

QtPage& ThePage(bool wholeText) {
  // Two static pages are created on the first call, one that adds up character widths and one that
  // measures whole texts.
  static QtPage added(false);
  static QtPage whole(true);
  return wholeText ? whole : added;
}

void BM_PairsPageFont(benchmark::State& state) {
  QtPage& p = ThePage(state.range(0) != 0);
  Run<LayoutPairs>(state, p.measurer, p.cjk, p.w, p.pitch);
}
BENCHMARK(BM_PairsPageFont)->Arg(0)->Arg(1)->ArgName("wholeText")->Unit(benchmark::kMillisecond);

void BM_LongTextPageFont(benchmark::State& state) {
  QtPage& p = ThePage(state.range(0) != 0);
  Run<LayoutLongText>(state, p.measurer, p.cjk, p.w, p.pitch);
}
BENCHMARK(BM_LongTextPageFont)->Arg(0)->Arg(1)->ArgName("wholeText")->Unit(benchmark::kMillisecond);

// The first layout after the fonts were set: every character's width is
// asked of the font engine once.
void BM_PairsPageFontFirstLayout(benchmark::State& state) {
  QtPage& p = ThePage(false);
  // The lambda captures nothing, so it converts to the plain function pointer Run takes. It
  // reaches the same page through ThePage.
  Run<LayoutPairs>(state, p.measurer, p.cjk, p.w, p.pitch, [](TextMeasurer& m) {
    QtPage& page = ThePage(false);
    static_cast<CanvasTextMeasurer&>(m).SetFonts(&page.fonts, page.small, page.large);
  });
}
BENCHMARK(BM_PairsPageFontFirstLayout)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace lrx

int main(int argc, char** argv) {
#ifdef LRX_BENCH_QT
  // Offscreen is used only when QT_QPA_PLATFORM is unset, so a platform already chosen in the
  // environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Created before any benchmark runs, since the static QtPage objects create Qt fonts on first
  // use.
  QGuiApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  // Unknown command-line arguments end the run with code 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
