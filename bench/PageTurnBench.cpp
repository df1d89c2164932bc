// One page turn of the reading view: scroll the layout by a page, clear the
// page and draw it again (PaintTextPage), for sentence pairs in three
// scripts: English (system font only), Korean (16 px Hangul composed from the
// font block) and Russian (16 px proportional Cyrillic), each with its
// Chinese translation. Measured with the fixed-metric fonts of the fake
// back-end (the cost of this program's code) and, when Qt is there, with the
// real fonts drawn offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/LineLayout.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/PageDrawing.h"
#include "platform/Resources.h"
#include "platform/fake/FakePlatform.h"

#if __has_include(<QGuiApplication>)
#include <QGuiApplication>

#include "platform/qt/QtFontEngine.h"
#include "shell/ProgramShell.h"
#define LRX_BENCH_QT 1
#endif

namespace lrx {
namespace {

constexpr ColorRef kPaper = 0xFFFFFF;
const ColorRef kColours[2] = {0x000000, 0x800000};

const char16_t* const kEnglish = u"The quick brown fox jumps over the lazy dog near the river bank. ";
const char16_t* const kKorean = u"오늘은 날씨가 정말 좋아서 친구들과 함께 공원에 산책을 갔습니다. ";
const char16_t* const kRussian = u"Съешь же ещё этих мягких французских булок да выпей чаю. ";
const char16_t* const kChinese = u"今天天气非常好，我和朋友们一起去公园散步了。";

struct Rig {
  std::unique_ptr<AppContext> app = std::make_unique<AppContext>();
  Surface surface{480, 536, kPaper};
  std::unique_ptr<Canvas> canvas;
  LineLayout layout;
  std::u16string a, b;

  Rig(FontEngine* fonts, std::uint8_t kind, const char16_t* sentence, int pairs) {
    canvas = std::make_unique<Canvas>(surface, fonts);
    app->smallPageFont = fonts->CreateFont(u"宋体", 18, false);
    app->largePageFont = fonts->CreateFont(u"宋体", 24, false);
    app->bitmapFont.Init(app.get(), 480, 536);
    app->bitmapFont.loadResource = [] { return FindResource("WYN_FONT", 112); };
    app->bitmapFont.draw.dc = canvas.get();
    LoadPictureFromResource(&app->scrollArrows, 111);
    app->bitmapFont.Select(kind);
    SelectPageFont(app.get(), 1);
    layout.Init(kMainPageLineBytes * 4);
    for (int i = 0; i < pairs; ++i) {
      a += sentence;
      b += kChinese;
    }
    // The reading view's page: (3, 49), 428 x 487.
    layout.left = 3;
    layout.top = 49;
    layout.width = 428;
    layout.linePitch = 30;
    layout.lineGap = 6;
    layout.linesPerPage = 487 / 30;
    layout.height = 487;
    layout.fillWidth = 24;
    layout.wrapWidth = 12;
    layout.flags = kLayoutTwoStreams;
    layout.segmentA.text = a.data();
    layout.segmentB.text = b.data();
    BitmapFont* font = BeginPageText(app.get(), 1);
    layout.Reset(font);
    const auto len = [](const char16_t* s) {
      return static_cast<std::uint32_t>(std::char_traits<char16_t>::length(s));
    };
    for (int i = 0; i < pairs; ++i) {
      layout.AddText(len(sentence), kWordWrapA, false);
      layout.AddText(len(kChinese), kCharFillB, false);
    }
    layout.Finish();
    EndPageText(app.get(), font);
    SelectPageFont(app.get(), 1);
  }
  ~Rig() {
    FreePicture(&app->scrollArrows);
    layout.Init(0);
  }

  void TurnPage() {
    if (layout.firstVisible + 2u * layout.linesPerPage >= layout.lineCount) {
      layout.GoToLine(0, 0);
    } else {
      layout.ScrollBy(layout.linesPerPage);
    }
    canvas->FillRect(Rect{layout.left, layout.top, layout.left + layout.width + 24, layout.top + layout.height},
                     kPaper);
    PaintTextPage(app.get(), &layout, nullptr, nullptr, kColours);
  }
};

// Fixed metrics and no system-text pixels: what is left is this program's own
// work (the line walk, the run split, the bitmap glyphs, the arrows).
class SilentFonts : public FontEngine {
 public:
  FontHandle CreateFont(std::u16string_view, int px, bool) override { return px; }
  void DeleteFont(FontHandle) override {}
  FontMetrics Metrics(FontHandle f) override { return FontMetrics{f, f - f / 5, f / 2, f}; }
  int MeasureText(FontHandle f, std::u16string_view text) override {
    int w = 0;
    for (char16_t c : text) w += c < 0x100 ? f / 2 : f;
    return w;
  }
  void DrawText(Surface&, const Rect&, FontHandle, int, int, std::u16string_view, ColorRef) override {}
  void DrawTurnedText(Surface&, const Rect&, FontHandle, int, int, bool, std::u16string_view, ColorRef) override {}
};

const char16_t* SentenceOf(int kind) {
  return kind == kFontKindHangul ? kKorean : kind == kFontKindCyrillic ? kRussian : kEnglish;
}

void BM_PageTurnFake(benchmark::State& state) {
  FakePlatform fake;
  SetPlatform(&fake);
  InstallProgramShell();
  {
    const auto kind = static_cast<std::uint8_t>(state.range(0));
    Rig rig(&fake.fonts, kind, SentenceOf(kind), 200);
    for (auto _ : state) {
      rig.TurnPage();
      benchmark::DoNotOptimize(rig.surface.pixels.data());
    }
    state.counters["lines"] = static_cast<double>(rig.layout.lineCount);
  }
  SetPlatform(nullptr);
}
BENCHMARK(BM_PageTurnFake)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(kFontKindHangul)
    ->Arg(kFontKindCyrillic)
    ->Unit(benchmark::kMicrosecond);

void BM_PageTurnOwnWork(benchmark::State& state) {
  FakePlatform fake;
  SetPlatform(&fake);
  InstallProgramShell();
  {
    SilentFonts fonts;
    const auto kind = static_cast<std::uint8_t>(state.range(0));
    Rig rig(&fonts, kind, SentenceOf(kind), 200);
    for (auto _ : state) {
      rig.TurnPage();
      benchmark::DoNotOptimize(rig.surface.pixels.data());
    }
  }
  SetPlatform(nullptr);
}
BENCHMARK(BM_PageTurnOwnWork)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(kFontKindHangul)
    ->Arg(kFontKindCyrillic)
    ->Unit(benchmark::kMicrosecond);

#ifdef LRX_BENCH_QT
void StartQtOnce() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "PageTurnBench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* qapp = new QGuiApplication(argc, argv);
  (void)qapp;
  static bool once = (QtFontEngine::InstallSongSubstitutions(), true);
  (void)once;
}

void BM_PageTurnQt(benchmark::State& state) {
  StartQtOnce();
  FakePlatform fake;  // decodes the arrow strip
  SetPlatform(&fake);
  InstallProgramShell();
  {
    QtFontEngine fonts;
    const auto kind = static_cast<std::uint8_t>(state.range(0));
    Rig rig(&fonts, kind, SentenceOf(kind), 200);
    for (auto _ : state) {
      rig.TurnPage();
      benchmark::DoNotOptimize(rig.surface.pixels.data());
    }
  }
  SetPlatform(nullptr);
}
BENCHMARK(BM_PageTurnQt)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(kFontKindHangul)
    ->Arg(kFontKindCyrillic)
    ->Unit(benchmark::kMicrosecond);

// One line of a 176x220 page (217 pixels of English and Chinese at 16 px)
// drawn with the real fonts unturned (0) and turned a quarter turn (1).
void BM_PageLineQt(benchmark::State& state) {
  StartQtOnce();
  QtFontEngine fonts;
  const FontHandle font = fonts.CreateFont(u"宋体", 16, false);
  Surface surface(176, 220, kPaper);
  const Rect clip{0, 0, 176, 220};
  const std::u16string_view line = u"A hungry Fox saw 一只饥饿的狐狸";
  const bool turned = state.range(0) != 0;
  for (auto _ : state) {
    if (turned) {
      fonts.DrawTurnedText(surface, clip, font, 160, 1, true, line, 0x000000);
    } else {
      fonts.DrawText(surface, clip, font, 1, 100, line, 0x000000);
    }
    benchmark::DoNotOptimize(surface.pixels.data());
  }
  fonts.DeleteFont(font);
}
BENCHMARK(BM_PageLineQt)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
