// Cost of a test paper of 200 questions with 20 pictures:
//   - the reader alone: loading the paper and running its layout program
//     (fixed metrics; and the real Song page font through the Qt font engine
//     when the program's Qt back-end is built);
//   - the exam view on the fake platform: opening the paper until it is ready
//     to draw (load, layout, question selection, the visible pictures decoded
//     into an emptied cache), drawing it, and one page turn (the page moved
//     by a page, its pictures looked up or decoded, the page drawn again);
//     with the fake fonts (this program's own work) and, when Qt is there,
//     with the real page fonts measuring and drawing offscreen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/CoursewareFile.h"
#include "engine/ExamCourseware.h"
#include "engine/LineLayout.h"
#include "fixtures/ExamCoursewareBuilder.h"
#include "fixtures/FixedTextMeasurer.h"
#include "fixtures/PngWriter.h"
#include "fixtures/TempFiles.h"
#include "media/CanvasTextMeasurer.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/Glue.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"

#if __has_include("platform/qt/QtFontEngine.h")
#include <QGuiApplication>

#include "platform/qt/QtFontEngine.h"
#define LRX_BENCH_QT 1
#endif

namespace lrx {
namespace {

constexpr int kQuestions = 200;
constexpr int kPictures = 20;

// A paper as long as a paper's 16-bit sizes allow for 200 questions: every
// question a stem, four choices (or a true / false statement), an
// explanation, a listening section for the first thirty and a picture before
// every tenth.
test::ExamPaperPlan BigPaper(const std::u16string& title) {
  test::ExamPaperPlan p;
  p.title = title;
  p.B(u"一、听力理解：听对话，从A、B、C、D四个选项中选出最佳答案。");
  for (int q = 0; q < kQuestions; ++q) {
    if (q < 30) p.Audio(q);
    if (q == 30) p.NoAudio();
    if (q % 10 == 0) {
      p.B(u"看图回答下列问题。");
      p.Picture(q / 10);
    }
    const std::u16string number = std::u16string(1, static_cast<char16_t>(u'0' + q / 100)) +
                                  static_cast<char16_t>(u'0' + q / 10 % 10) + static_cast<char16_t>(u'0' + q % 10);
    const bool choice = q % 4 != 3;
    const auto at = p.A(number + u".（　）What will the weather be like in the north?");
    if (choice) p.A(u"A. Rainy.   B. Snowy.   C. Sunny.   D. Windy.");
    const auto group = p.Group({u"原文：It will be sunny.", u"sunny 意为晴朗的。"});
    p.Question(at, 4, choice, static_cast<std::uint8_t>(choice ? 1 + q % 4 : 1 + q % 2), group, 2);
  }
  return p;
}

test::ExamCoursewarePlan BigCourseware() {
  test::ExamCoursewarePlan s;
  s.header.contextSize = 0x40000;
  for (int t = 0; t <= 30; ++t) s.audioTimes.push_back(static_cast<std::uint16_t>(40 * t));
  for (int k = 0; k < kPictures; ++k) {
    Surface picture(360, 150, 0x40A0E0 + static_cast<ColorRef>(k));
    for (int y = 20; y < 130; ++y) {
      for (int x = 30 + 10 * k; x < 90 + 10 * k; ++x) picture.Set(x, y, 0x204080);
    }
    s.pictures.push_back(test::EncodePng(picture));
    s.pictureHeights.push_back(150);
  }
  s.papers = {BigPaper(u"第一套"), BigPaper(u"第二套")};
  return s;
}

struct Opened {
  test::TempDir dir;
  CoursewareFile* file = nullptr;
  LineLayout page;
  Opened() {
    OpenCoursewareFile(dir.Write("big.lrx", test::BuildExamCourseware(BigCourseware())), false, &file);
    ExamCourseware::Open(file);
    page.Init(kMainPageLineBytes);
    page.left = 10;
    page.top = 52;
    page.width = 418;
    page.height = 411;
  }
  ~Opened() {
    ExamCourseware::Close(file);
    CoursewareFile::Destroy(file);
    page.Init(0);
  }
  void SetFont(int pitch, int cjk, int w) {
    page.linePitch = static_cast<std::uint8_t>(pitch);
    page.linesPerPage = static_cast<std::uint8_t>(411 / pitch);
    page.fillWidth = static_cast<std::uint8_t>(cjk);
    page.wrapWidth = static_cast<std::uint8_t>(w);
  }
  void Run(benchmark::State& state, TextMeasurer* font) {
    if (!ExamCourseware::LoadPaper(file, 0)) {
      state.SkipWithError("the paper does not load");
      return;
    }
    for (auto _ : state) {
      ExamCourseware::LoadPaper(file, 0);
      ExamCourseware::LayoutPaper(file, &page, page.linePitch, font);
      benchmark::DoNotOptimize(page.lineCount);
    }
    state.counters["lines"] = page.lineCount;
    state.counters["questions"] = ExamCourseware::Of(file)->questionCount;
  }
};

void BM_ExamLoadAndLayoutFixedMetrics(benchmark::State& state) {
  Opened o;
  FixedTextMeasurer font(9, 18);
  o.SetFont(18, 18, 9);
  o.Run(state, &font);
}
BENCHMARK(BM_ExamLoadAndLayoutFixedMetrics)->Unit(benchmark::kMicrosecond);

#ifdef LRX_BENCH_QT
void StartQt();

void BM_ExamLoadAndLayoutPageFont(benchmark::State& state) {
  StartQt();
  QtFontEngine fonts;
  CanvasTextMeasurer measurer;
  const FontHandle small = fonts.CreateFont(u"宋体", 18, false);
  const FontHandle large = fonts.CreateFont(u"宋体", 24, false);
  measurer.SetFonts(&fonts, small, large);
  measurer.SelectFont(kSmallPageFont);
  const std::u16string tang = u"唐", w = u"W";
  Opened o;
  o.SetFont(measurer.CellHeight(kSmallPageFont), measurer.MeasureText(tang.data(), 1, kMeasureSystem, nullptr),
            measurer.MeasureText(w.data(), 1, kMeasureSystem, nullptr));
  o.Run(state, &measurer);
}
BENCHMARK(BM_ExamLoadAndLayoutPageFont)->Unit(benchmark::kMicrosecond);
#endif

// The program on the fake platform, in the exam mode with the big courseware;
// with real fonts, the fake platform draws and measures text with the Qt font engine.
#ifdef LRX_BENCH_QT
class QtFontsPlatform : public FakePlatform {
 public:
  FontEngine& Fonts() override { return qtFonts; }
  QtFontEngine qtFonts;
};

void StartQt() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "ExamBench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* qapp = new QGuiApplication(argc, argv);
  (void)qapp;
  static bool once = (QtFontEngine::InstallSongSubstitutions(), true);
  (void)once;
}
#endif

template <typename PlatformType>
struct Program {
  PlatformType fake;
  test::TempDir dir;
  bool ok = false;
  Program() {
    SetCurrentProfile(PocketPcProfile());
    fake.dataFolder = dir.Path();
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    if (StartProgram(PocketPcProfile(), fake, 1, argv) != 0) return;
    AppContext& app = App();
    const std::string path = dir.Write("big.lrx", test::BuildExamCourseware(BigCourseware()));
    if (SwitchMode(&app, kModeExam, 0) != 0 || OpenCoursewareFile(path, false, &app.coursewareFile) != 0) return;
    app.handlers.CoursewareChanged(&app, 1);
    fake.DispatchAll();
    const ExamCourseware* x = ExamCourseware::Of(app.coursewareFile);
    ok = x && x->PaperLoaded() && x->questionCount == kQuestions;
  }
  ~Program() {
    SwitchMode(&App(), kModeHome, 0);
    fake.DestroyMainWindow();
    SetPlatform(nullptr);
  }
  void EmptyCache() {
    for (ExamPictureSlot& slot : ExamView::State(&App()).pictures) {
      FreePicture(&slot.picture);
      slot = ExamPictureSlot{};
    }
  }
  void Draw() {
    App().redrawMask = kRedrawAll;
    RenderToBackBuffer();
  }
};

template <typename PlatformType>
void OpenPaperReadyToDraw(benchmark::State& state) {
  Program<PlatformType> p;
  if (!p.ok) {
    state.SkipWithError("the program did not start on the paper");
    return;
  }
  int paper = 1;
  for (auto _ : state) {
    state.PauseTiming();
    p.EmptyCache();
    state.ResumeTiming();
    OpenTestPaper(&App(), paper);
    paper = 1 - paper;
  }
  state.counters["lines"] = App().mainPage.lineCount;
}

template <typename PlatformType>
void DrawPage(benchmark::State& state) {
  Program<PlatformType> p;
  if (!p.ok) {
    state.SkipWithError("the program did not start on the paper");
    return;
  }
  for (auto _ : state) p.Draw();
}

template <typename PlatformType>
void PageTurn(benchmark::State& state) {
  Program<PlatformType> p;
  if (!p.ok) {
    state.SkipWithError("the program did not start on the paper");
    return;
  }
  LineLayout& page = App().mainPage;
  p.Draw();
  for (auto _ : state) {
    if (page.MoveCursor(kMovePageDown) == 0) page.GoToLine(0, 0);
    DrawVisibleExamPictures(&App(), 0);
    App().redrawMask = kRedrawChanged;
    RenderToBackBuffer();
  }
  state.counters["lines"] = page.lineCount;
}

void BM_ExamOpenPaperReadyToDraw(benchmark::State& state) { OpenPaperReadyToDraw<FakePlatform>(state); }
BENCHMARK(BM_ExamOpenPaperReadyToDraw)->Unit(benchmark::kMicrosecond);
void BM_ExamDrawPage(benchmark::State& state) { DrawPage<FakePlatform>(state); }
BENCHMARK(BM_ExamDrawPage)->Unit(benchmark::kMicrosecond);
void BM_ExamPageTurn(benchmark::State& state) { PageTurn<FakePlatform>(state); }
BENCHMARK(BM_ExamPageTurn)->Unit(benchmark::kMicrosecond);

#ifdef LRX_BENCH_QT
void BM_ExamOpenPaperReadyToDrawQt(benchmark::State& state) {
  StartQt();
  OpenPaperReadyToDraw<QtFontsPlatform>(state);
}
BENCHMARK(BM_ExamOpenPaperReadyToDrawQt)->Unit(benchmark::kMicrosecond);
void BM_ExamDrawPageQt(benchmark::State& state) {
  StartQt();
  DrawPage<QtFontsPlatform>(state);
}
BENCHMARK(BM_ExamDrawPageQt)->Unit(benchmark::kMicrosecond);
void BM_ExamPageTurnQt(benchmark::State& state) {
  StartQt();
  PageTurn<QtFontsPlatform>(state);
}
BENCHMARK(BM_ExamPageTurnQt)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
