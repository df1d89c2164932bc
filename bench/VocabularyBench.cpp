// The vocabulary reader and view at their largest: opening the records of a
// 60,000-word courseware, choosing the next word (new, due and notes passes)
// at the end of its word list, and laying out and drawing one question page
// (presentation with a picture, recall, choice of explanations, choice of
// words) in the running program, with the fixed-metric fonts of the fake
// back-end and, when Qt is there, with the real fonts drawn offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/VocabularyCourseware.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/CoursewareRef.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/VocabularyView.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "tests/modes/ModesTestSupport.h"

#if __has_include(<QGuiApplication>)
#include <QGuiApplication>

#include "platform/qt/QtFontEngine.h"
#include "shell/ProgramShell.h"
#define LRX_BENCH_QT 1
#endif

namespace lrx {
namespace {

using VC = VocabularyCourseware;

constexpr std::size_t kWords = 60000;
constexpr std::uint32_t kBase = 220000000;
constexpr std::size_t kInPlay = 1000;  // words of the pass, at the end of the list

std::u16string Number(std::size_t i) {
  std::u16string t;
  do {
    t.insert(t.begin(), static_cast<char16_t>(u'0' + i % 10));
    i /= 10;
  } while (i);
  return t;
}

// 60,000 words of a realistic size: word, pronunciation, explanation, one
// example and its translation (about 150 bytes a record).
test::VocabularyCoursewarePlan Large(std::uint8_t tailStatus) {
  test::VocabularyCoursewarePlan s;
  s.header.contextSize = 0x80000;
  s.initialised = true;
  s.base = kBase;
  s.words.resize(kWords);
  s.status.assign(kWords, 0x00);
  s.schedule.assign(kWords, 0);
  for (std::size_t i = 0; i < kWords; ++i) {
    test::VocabularyWordPlan& w = s.words[i];
    w.word = u"word" + Number(i);
    w.phonetic = ";w3:d" + std::string(i % 4, 'z');
    w.explanation = u"n. 单词；词语；消息" + Number(i % 100);
    w.example1 = u"This is the example sentence of word " + Number(i) + u".";
    w.translation1 = u"这是这个单词的例句。";
    s.schedule[i] = (1u << 4) | 1;  // learnt, stage 1: not due within the hour
  }
  for (std::size_t i = kWords - kInPlay; i < kWords; ++i) s.status[i] = tailStatus;
  return s;
}

struct FakeClock {
  FakePlatform fake;
  FakeClock() {
    fake.fileTime = (kBase + 30) * 600000000ull;
    SetPlatform(&fake);
    InstallProgramShell();
  }
  ~FakeClock() { SetPlatform(nullptr); }
};

struct Opened {
  test::TempDir dir;
  std::string path;
  CoursewareFile* file = nullptr;
  explicit Opened(std::uint8_t tailStatus) {
    path = dir.Write("large.lrx", test::BuildVocabularyCourseware(Large(tailStatus)).bytes);
    OpenCoursewareFile(path, false, &file);
    VC::SetReviewIntervals(file, kReviewMinutes);
    VC::Open(file, 0);
  }
  ~Opened() {
    CoursewareFile::Close(file);  // without saving: every run starts from the same records
    CoursewareFile::Destroy(file);
  }
};

void BM_OpenRecords(benchmark::State& state) {
  FakeClock clock;
  Opened o(0x41);
  for (auto _ : state) benchmark::DoNotOptimize(VC::Open(o.file, 0));
  state.counters["words"] = static_cast<double>(kWords);
}
BENCHMARK(BM_OpenRecords)->Unit(benchmark::kMicrosecond);

// One step of forced memorisation: the next word with its choices, then a
// right answer (remembered), so that words rise through every level and
// leave the pass. When the pass ends its statuses are set back (untimed).
void NextWordLoop(benchmark::State& state, std::uint8_t filter, std::uint8_t tailStatus) {
  FakeClock clock;
  Opened o(tailStatus);
  VocabularyCourseware* v = VC::Of(o.file);
  auto restart = [&] {
    std::uint8_t* status = v->Status(o.file);
    for (std::size_t i = kWords - kInPlay; i < kWords; ++i) status[i] = tailStatus;
    v->filter = kFilterNone;
    VC::SetMode(o.file, filter);
  };
  restart();
  VocabularyWord w;
  std::int64_t words = 0;
  for (auto _ : state) {
    if (!VC::LoadWordWithChoices(o.file, &w)) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
      continue;
    }
    VC::MarkAnswer(o.file, w.index, 2);
    ++words;
  }
  state.SetItemsProcessed(words);
}

// The first word of a pass at the end of the list right after opening: no
// window yet, so the sizes of the 59,000 records before it are walked.
void BM_StartPassAtTheEnd(benchmark::State& state) {
  FakeClock clock;
  Opened o(0x10);
  for (auto _ : state) {
    state.PauseTiming();
    VC::Open(o.file, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(VC::SetMode(o.file, kFilterNew));
  }
}
BENCHMARK(BM_StartPassAtTheEnd)->Unit(benchmark::kMicrosecond);

void BM_NextWordNew(benchmark::State& state) { NextWordLoop(state, kFilterNew, 0x10); }
void BM_NextWordDue(benchmark::State& state) { NextWordLoop(state, kFilterDue, 0x41); }
void BM_NextWordNotes(benchmark::State& state) { NextWordLoop(state, kFilterNotes, 0x21); }
BENCHMARK(BM_NextWordNew)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextWordDue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextWordNotes)->Unit(benchmark::kMicrosecond);

// --- one question page in the running program -------------------------------------

#ifdef LRX_BENCH_QT
// The fake platform with the real fonts: text is measured and drawn as the
// program shows it.
class QtFontsPlatform : public FakePlatform {
 public:
  QtFontEngine qtFonts;
  FontEngine& Fonts() override { return qtFonts; }
};
#endif

void QuestionPage(benchmark::State& state, FakePlatform& platform) {
  const int level = static_cast<int>(state.range(0));
  test::TempDir docs, data;
  platform.documentsFolder = docs.Path();
  platform.dataFolder = data.Path();
  char name[] = "lrxppc";
  char* argv[] = {name, nullptr};
  SetCurrentProfile(PocketPcProfile());
  if (StartProgram(PocketPcProfile(), platform, 1, argv) != 0) {
    state.SkipWithError("the program did not start");
    return;
  }
  platform.DispatchAll();
  test::VocabularyCoursewarePlan plan;
  plan.initialised = true;
  plan.base = kBase;
  plan.words.resize(60);
  for (std::size_t i = 0; i < plan.words.size(); ++i) {
    test::VocabularyWordPlan& w = plan.words[i];
    w.word = u"information" + Number(i);
    w.phonetic = ",Inf@;meIS@n";
    w.explanation = u"n. 信息；消息；通知；资料；情报；知识";
    w.example1 = u"For more information, please read the notice on the wall next to the door.";
    w.translation1 = u"欲知详情，请阅读门旁墙上的通知。";
    w.example2 = u"She gave me some useful information.";
    w.translation2 = u"她给了我一些有用的信息。";
  }
  plan.status.assign(plan.words.size(), 0x00);
  plan.status[0] = static_cast<std::uint8_t>(0x10 | level);
  // A 160x120 picture on the first word (shown by presentations).
  Surface picture(160, 120, 0x3366CC);
  for (int y = 30; y < 90; ++y)
    for (int x = 40; x < 120; ++x) picture.Set(x, y, 0x22AA22);
  plan.pictures.push_back(testing::EncodePng(picture));
  plan.words[0].picture = 0;
  const std::string path = docs.Write("page.lrx", test::BuildVocabularyCourseware(plan).bytes);
  CoursewareRef ref;
  OpenCoursewareByPath(&App(), &ref, path);
  platform.DispatchAll();
  AppContext& app = App();
  if (!VocabularyView::State(&app).word.record) {
    state.SkipWithError("no question");
  } else {
    for (auto _ : state) {
      VocabularyView::BuildQuestion(&app);
      app.redrawMask = kVocabularyRedrawButtons;  // what an answer asks for: the page and the buttons
      RenderToBackBuffer();
    }
    state.counters["lines"] = static_cast<double>(app.mainPage.lineCount);
  }
  SwitchMode(&app, kModeHome, 0);
  platform.DestroyMainWindow();
  SetPlatform(nullptr);
}

void BM_QuestionPageFake(benchmark::State& state) {
  FakePlatform platform;
  QuestionPage(state, platform);
}
BENCHMARK(BM_QuestionPageFake)->ArgName("level")->Arg(0)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

#ifdef LRX_BENCH_QT
void BM_QuestionPageQt(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "VocabularyBench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* qapp = new QGuiApplication(argc, argv);
  (void)qapp;
  static bool once = (QtFontEngine::InstallSongSubstitutions(), true);
  (void)once;
  QtFontsPlatform platform;
  QuestionPage(state, platform);
}
BENCHMARK(BM_QuestionPageQt)->ArgName("level")->Arg(0)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
}  // namespace lrx

BENCHMARK_MAIN();
