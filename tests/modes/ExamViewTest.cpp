// The exam view driven on the fake platform: the program is started, an exam
// courseware with a WAV companion is opened in the exam mode, and keys,
// taps, commands and the virtual clock drive it. The audio of section i is a
// run of bytes of value 10 + i, so what the fake device played tells which
// section was heard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/ExamCourseware.h"
#include "fixtures/ExamCoursewareBuilder.h"
#include "fixtures/PngWriter.h"
#include "fixtures/TempFiles.h"
#include "fixtures/WavBuilder.h"
#include "media/WaveFileSource.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/Glue.h"
#include "modes/ListSource.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ListChooserDialog.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"

namespace lrx::test {
namespace {

constexpr int kRate = 8000;
constexpr int kSectionBytes = kRate;  // one second each
constexpr int kPitch = 18;            // the small page font of the fake back-end
constexpr int kTop = 52;


Bytes Png(int width, int height, ColorRef colour) { return EncodePng(Surface(width, height, colour)); }

// Paper 0: a listening section of two questions, a picture and a true /
// false question under it, then filler lines and a last question beyond the
// first page. Paper 1: two questions.
ExamCoursewarePlan Paper(int pictures = 1) {
  ExamCoursewarePlan s;
  s.header.title = u"Test papers";
  s.audioTimes = {0, 10, 20};
  for (int k = 0; k < pictures; ++k) {
    s.pictures.push_back(Png(40, 30, 0x00FF00 + static_cast<ColorRef>(k)));
    s.pictureHeights.push_back(30);
  }
  ExamPaperPlan p;
  p.title = u"听力";
  p.B(u"一、听力");  // line 0
  p.Audio(0);
  const auto q0 = p.A(u"1.( ) Where is he going?");  // line 1
  p.A(u"A. home  B. school  C. bank  D. park");      // line 2
  p.Audio(1);
  const auto q1 = p.A(u"2.( ) What time is it?");  // line 3
  p.NoAudio();
  p.B(u"二、判断");                                   // line 4
  p.Picture(0);                                       // lines 5, 6
  const auto q2 = p.A(u"3.( ) The sun is shining.");  // line 7
  for (int k = 0; k < 30; ++k) p.A(u"Filler line.");  // lines 8-37
  const auto q3 = p.A(u"4.( ) The last question?");   // line 38
  const auto g1 = p.Group({u"He goes to school.", u"选B。"});
  const auto g2 = p.Group({u"The sun is out."});
  p.Question(q0, 3, true, 2, g1, 2);
  p.Question(q1, 3, true, 1, 0, 3);
  p.Question(q2, 3, false, 1, g2, 1);
  p.Question(q3, 3, true, 4, 0, 4);
  s.papers.push_back(p);
  ExamPaperPlan second;
  second.title = u"第二套";
  const auto a = second.A(u"1.( ) She ___ to school.");
  const auto b = second.A(u"2.( ) It is a pen.");
  second.Question(a, 3, true, 2);
  second.Question(b, 3, false, 1);
  s.papers.push_back(second);
  return s;
}

class ExamViewTest : public ::testing::Test {
 protected:
  FakePlatform fake;
  TempDir dir;
  std::string path;

  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    fake.dataFolder = dir.Path();
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(PocketPcProfile(), fake, 1, argv), 0);
    // The first start's dictionary settings found nothing to choose.
    fake.dialogs.runs.clear();
    fake.TakeBoxes();
  }
  void TearDown() override {
    SwitchMode(&App(), kModeHome, 0);
    fake.DestroyMainWindow();
    SetPlatform(nullptr);
    SetCurrentProfile(PocketPcProfile());
  }

  ExamViewState& S() { return ExamView::State(&App()); }
  ExamCourseware* X() { return ExamCourseware::Of(App().coursewareFile); }

  // Opens the courseware in the exam mode, with its audio unless asked not to.
  void Open(const ExamCoursewarePlan& plan, bool audio = true) {
    path = dir.Write("exam.lrx", BuildExamCourseware(plan));
    dir.Write("exam.wav", RunsWav(kRate, static_cast<int>(plan.audioTimes.size()), kSectionBytes));
    AppContext& a = App();
    SwitchMode(&a, kModeHome, 0);  // lets a courseware opened before go
    ASSERT_EQ(SwitchMode(&a, kModeExam, 0), 0);
    ASSERT_EQ(OpenCoursewareFile(path, false, &a.coursewareFile), 0);
    if (audio) {
      auto* source = new WaveFileSource;
      ASSERT_EQ(source->OpenFileUtf8(dir.File("exam.wav")), 1);
      a.coursewareAudio = source;
      a.playerSource = PreparePlayer(source, 0);
      a.playbackState = kPlaybackPaused;
    }
    a.handlers.CoursewareChanged(&a, 1);
    fake.DispatchAll();
    Render();
  }
  int Command(int id) {
    const int r = HandleCommand(&App(), id);
    fake.DispatchAll();
    Render();
    return r;
  }
  int Key(int key) {
    const int r = HandleNavKey(&App(), key);
    fake.DispatchAll();
    Render();
    return r;
  }
  void Render() {
    if (App().redrawMask == 0) App().redrawMask = kRedrawChanged;
    RenderToBackBuffer();
  }
  void Step(int ms) {
    for (int t = 0; t < ms; t += 20) {
      fake.audio.Advance(20);
      fake.Advance(20);
    }
  }
  // The sections heard, as {section, whole seconds} runs.
  std::vector<std::pair<int, int>> Heard() {
    std::vector<std::pair<int, int>> runs;
    for (auto& out : fake.audio.Outputs()) {
      for (std::uint8_t b : out->Played()) {
        if (b < 10) continue;
        if (!runs.empty() && runs.back().first == b - 10) {
          ++runs.back().second;
        } else {
          runs.push_back({b - 10, 1});
        }
      }
    }
    // A few milliseconds past a section's end (the source's limit) count as nothing.
    std::vector<std::pair<int, int>> heard;
    for (auto& r : runs) {
      const int seconds = (r.second + kSectionBytes / 2) / kSectionBytes;
      if (seconds > 0) heard.push_back({r.first, seconds});
    }
    return heard;
  }
  ColorRef Pixel(int x, int y) { return fake.backBuffer->Get(x, y); }
  // The colour inside the answer mark of a question on the visible page,
  // where neither the line's text nor its label's highlight is drawn.
  ColorRef MarkColour(int line, int column) {
    // Label column 3 on "n.( ) ...": the blank is the fourth character, 9
    // pixels wide from the page's left edge (10); the mark stands in it.
    const int x = 10 + 9 * column + 4;
    const int y = kTop + (line - static_cast<int>(App().mainPage.firstVisible)) * kPitch + kPitch / 2;
    return Pixel(x, y);
  }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> out;
    for (auto& b : fake.TakeBoxes()) out.push_back(b.text);
    return out;
  }
  int Current() { return S().currentQuestion == kNoQuestion ? -1 : S().currentQuestion; }
};

TEST_F(ExamViewTest, OpensTheSavedPaperOnItsFirstVisibleQuestion) {
  ExamCoursewarePlan plan = Paper();
  plan.currentPaper = 1;
  Open(plan);
  EXPECT_EQ(X()->loadedPaper, 1);
  EXPECT_EQ(std::u16string(S().title, S().titleLength), u"第二套");
  EXPECT_EQ(Current(), 0);
  // A choice question: A to D on, true and false off, no explanation, no audio.
  EXPECT_EQ(std::vector<int>(S().buttons, S().buttons + 9), (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(App().mainPage.linePitch, kPitch);
  EXPECT_EQ(App().mainPage.linesPerPage, 411 / kPitch);
  EXPECT_EQ(fake.scrollBar.rect.top, 48);
  EXPECT_EQ(fake.scrollBar.rect.Height(), 419);
  MenuItemState pairs[4];
  ASSERT_EQ(ExamView::MenuState(&App(), pairs), 1);
  EXPECT_EQ(pairs[0].command, kCommandTestPapers);
  EXPECT_EQ(pairs[0].state, 2);

  // One paper only: the list has nothing to choose and its item is greyed.
  plan.papers.resize(1);
  plan.currentPaper = 0;
  Open(plan);
  ExamView::MenuState(&App(), pairs);
  EXPECT_EQ(pairs[0].state, 1);
  EXPECT_EQ(Command(kCommandTestPapers), 2);
  EXPECT_EQ(X()->loadedPaper, 0);
}

TEST_F(ExamViewTest, AnswersAreMarkedBlackUntilTheScoreShowsThemRightOrWrong) {
  Open(Paper());
  ASSERT_EQ(Current(), 0);  // key B
  fake.KeyDown('2');        // B
  Render();
  EXPECT_EQ(X()->Answer(0), 2);
  // The question is the current one, its label highlighted: a black mark
  // is white there, a red one light red.
  EXPECT_EQ(MarkColour(1, 3), 0xFFFFFFu);
  // The score: the summary once, the marks in colour.
  EXPECT_EQ(Command(kExamScore), 2);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"当前卷子共4道题,10分.\n\n您选了1道题,正确1道,得分2."});
  EXPECT_EQ(S().buttons[kExamScore], 0);
  EXPECT_EQ(MarkColour(1, 3), 0x00FF00u);
  fake.KeyDown('3');  // C is wrong
  Render();
  EXPECT_EQ(MarkColour(1, 3), 0x8080FFu);
  Key(kMovePageDown);  // off the highlight
  Render();
  EXPECT_EQ(MarkColour(1, 3), 0x0000FFu);
  // Pressed again: no summary, the marks black again.
  EXPECT_EQ(Command(kExamScore), 2);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(MarkColour(1, 3), 0x000000u);
  EXPECT_EQ(S().buttons[kExamScore], 1);
}

TEST_F(ExamViewTest, TrueFalseQuestionsTakeOnlyTheirButtons) {
  Open(Paper());
  Key(kMovePageDown);
  Key(kMovePageDown);
  ASSERT_EQ(Current(), 2);
  EXPECT_EQ(std::vector<int>(S().buttons, S().buttons + 9), (std::vector<int>{1, 0, 0, 0, 0, 1, 1, 0, 1}));
  EXPECT_EQ(Command(kExamChoiceA), 1);  // greyed: ignored
  EXPECT_EQ(X()->Answer(2), 0);
  // The toolbar's × button, tapped.
  fake.Tap(2 + 53 * kExamFalse + 20, 467 + 30);
  Render();
  EXPECT_EQ(X()->Answer(2), 2);
  Command(kExamScore);
  EXPECT_EQ(MarkColour(7, 3), 0x8080FFu);  // wrong, on the highlight of the current question
  // The explanation, one text a line.
  Boxes();
  EXPECT_EQ(Command(kExamExplanation), 1);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"The sun is out.\n"});
}

TEST_F(ExamViewTest, KeysMoveBetweenTheQuestionsOfThePageAndScrollIt) {
  Open(Paper());
  const LineLayout& page = App().mainPage;
  EXPECT_EQ(Key(kMovePageDown), 2);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Key(kMovePageDown), 2);
  EXPECT_EQ(Current(), 2);
  // Question 3 lies below the page: no current question, then the first again.
  EXPECT_EQ(Key(kMovePageDown), 1);
  EXPECT_EQ(Current(), -1);
  EXPECT_EQ(Key(kMovePageDown), 2);
  EXPECT_EQ(Current(), 0);
  // Up on the first page with question 0 does nothing.
  EXPECT_EQ(Key(kMoveUp), 1);
  // Down scrolls a line; the current question follows the page.
  EXPECT_EQ(Key(kMoveDown), 2);
  EXPECT_EQ(page.firstVisible, 1u);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Key(kMoveDown), 2);
  EXPECT_EQ(page.firstVisible, 2u);
  EXPECT_EQ(Current(), 1);
  while (page.visibleLines == page.linesPerPage) Key(kMoveDown);
  EXPECT_EQ(Current(), 3);
  // The page cannot move on: down goes to the previous question, which lies
  // above the page, so the first question on it stays.
  EXPECT_EQ(Key(kMoveDown), 2);
  EXPECT_EQ(Current(), 3);
  // Up scrolls back; the question leaving at the bottom gives way to the one before.
  while (page.firstVisible > 0) Key(kMoveUp);
  EXPECT_EQ(Current(), 2);

  // A paper shorter than the page: down selects the previous question, and
  // on the first question does nothing.
  OpenTestPaper(&App(), 1);
  Key(kMovePageDown);
  ASSERT_EQ(Current(), 1);
  EXPECT_EQ(Key(kMoveDown), 2);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Key(kMoveDown), 1);
  EXPECT_EQ(Current(), 0);
}

TEST_F(ExamViewTest, ATapSelectsTheQuestionAtOrAboveTheLine) {
  Open(Paper());
  auto tapLine = [&](int line) {
    fake.Tap(100, kTop + line * kPitch + 4);
    Render();
  };
  tapLine(8);  // a filler line under question 2
  EXPECT_EQ(Current(), 2);
  tapLine(2);  // the choices of question 0
  EXPECT_EQ(Current(), 0);
  tapLine(0);  // above every question
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(HitTestExamView(&App(), 100, kTop + 3 * kPitch + 4, 1), 2);
  EXPECT_EQ(HitTestExamView(&App(), 100, kTop + 3 * kPitch + 4, 1), 0);  // already current
  EXPECT_EQ(HitTestExamView(&App(), 100, kTop + 3 * kPitch + 4, 0), 0);  // pen up
  EXPECT_EQ(HitTestExamView(&App(), 100, 20, 1), 1);                     // the title bar
}

TEST_F(ExamViewTest, TheAudioButtonPlaysTheQuestionsSectionPausesAndStartsAgain) {
  Open(Paper());
  ASSERT_EQ(Current(), 0);
  EXPECT_EQ(S().audioCuePending, 1);
  EXPECT_EQ(S().buttons[kExamAudio], kPlaybackPaused);
  EXPECT_EQ(Command(kExamAudio), 2);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  EXPECT_EQ(S().buttons[kExamAudio], kPlaybackPlaying);
  Step(400);
  EXPECT_EQ(Command(kExamAudio), 2);  // pause
  EXPECT_EQ(S().buttons[kExamAudio], kPlaybackPaused);
  Step(400);
  EXPECT_EQ(Command(kExamAudio), 2);  // resume to the end of the section
  Step(1500);
  EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(S().audioCuePending, 1);  // the end cues the section again
  EXPECT_EQ(S().buttons[kExamAudio], kPlaybackPaused);
  // The next question plays its own section; one past the sections has none.
  Key(kMovePageDown);
  Command(kExamAudio);
  Step(1500);
  EXPECT_EQ(Heard(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
  Key(kMovePageDown);
  EXPECT_EQ(S().buttons[kExamAudio], 0);
  EXPECT_EQ(Command(kExamAudio), 1);

  // Without the courseware's audio the button stays off.
  Open(Paper(), false);
  EXPECT_EQ(S().buttons[kExamAudio], 0);
  EXPECT_EQ(S().audioCuePending, 0);
}

TEST_F(ExamViewTest, ThePaperListOpensAnotherPaperAndSavesTheOneLeft) {
  const ExamCoursewarePlan plan = Paper();
  Open(plan);
  Command(kExamChoiceA + 1);
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) {
    EXPECT_EQ(w.Caption(), u"选择卷子");
    EXPECT_EQ(w.Items(IDC_CHOOSER_LIST), (std::vector<std::u16string>{u"听力", u"第二套"}));
    w.DoubleClick(IDC_CHOOSER_LIST, 1);
  });
  EXPECT_EQ(Command(kCommandTestPapers), 2);  // the new paper is drawn at once
  EXPECT_EQ(X()->loadedPaper, 1);
  EXPECT_EQ(std::u16string(S().title, S().titleLength), u"第二套");
  EXPECT_EQ(ReadFileBytes(path)[ExamPaperOffset(plan, 0) + 20], 2);
  // The paper that is open already opens nothing.
  EXPECT_EQ(OpenTestPaper(&App(), 1), 0);
  SwitchMode(&App(), kModeHome, 0);
  EXPECT_EQ(ReadFileBytes(path)[kCoursewareHeaderSize], 1);
}

TEST_F(ExamViewTest, LookUpModeMovesAWordCursorAndGivesTheQuestionBack) {
  Open(Paper());
  Key(kMovePageDown);
  ASSERT_EQ(Current(), 1);
  App().lookupItemState = 2;  // as with dictionaries configured
  EXPECT_EQ(Command(kCommandExamLookup), 2);
  EXPECT_EQ(S().lookupMode, 1);
  EXPECT_EQ(std::vector<int>(S().buttons, S().buttons + 9), std::vector<int>(9, 0));
  EXPECT_EQ(S().spans.line, 3u);  // the label's line
  EXPECT_EQ(S().spans.currentWord, 0);
  Key(kMovePageDown);  // the next word
  EXPECT_EQ(S().spans.currentWord, 1);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Command(kExamChoiceA), 1);  // the answer buttons rest
  EXPECT_EQ(Command(kCommandExamLookup), 2);
  EXPECT_EQ(S().lookupMode, 0);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(S().buttons[kExamScore], 1);
  EXPECT_EQ(S().buttons[kExamChoiceA], 1);
  EXPECT_EQ(S().audioCuePending, 1);
}

TEST_F(ExamViewTest, TheEleventhPictureReplacesTheMostUsedOfTheTen) {
  Open(Paper(11));
  AppContext* app = &App();
  for (int n = 0; n < 10; ++n) ASSERT_NE(GetCachedExamPicture(app, n, 0), nullptr);
  // Picture 3 is used most (and picture 0 already by the opening paper).
  for (int k = 0; k < 5; ++k) GetCachedExamPicture(app, 3, 1);
  EXPECT_EQ(GetCachedExamPicture(app, 10, 1), nullptr);
  ExamPictureSlot* slot = GetCachedExamPicture(app, 10, 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->number, 10);
  EXPECT_TRUE(slot->picture.Loaded());
  EXPECT_EQ(GetCachedExamPicture(app, 3, 1), nullptr);
  EXPECT_NE(GetCachedExamPicture(app, 0, 1), nullptr);
  // A picture is drawn only from the cache: centred on the screen at its line.
  App().redrawMask = kRedrawAll;
  Render();
  EXPECT_EQ(Pixel(240, kTop + 5 * kPitch + 10), 0x00FF00u);
}

TEST_F(ExamViewTest, PicturesScrolledIntoViewWithTheScrollBarAreDecoded) {
  ExamCoursewarePlan plan = Paper(2);
  plan.papers[0].Picture(1);  // below the last question, off the first page
  Open(plan);
  EXPECT_EQ(GetCachedExamPicture(&App(), 1, 1), nullptr);
  fake.Send({WM_VSCROLL, SB_PAGEDOWN, 0});
  fake.DispatchAll();
  EXPECT_EQ(App().mainPage.firstVisible, 22u);
  EXPECT_NE(GetCachedExamPicture(&App(), 1, 1), nullptr);
  // Dragged back to the top: the first picture is still there.
  fake.Send({WM_VSCROLL, SB_THUMBPOSITION, 0});
  fake.DispatchAll();
  EXPECT_EQ(App().mainPage.firstVisible, 0u);
  EXPECT_NE(GetCachedExamPicture(&App(), 0, 1), nullptr);
}

TEST_F(ExamViewTest, DamagedPapersShowWithoutMarksOrCrashes) {
  ExamCoursewarePlan plan = Paper();
  plan.currentPaper = 7;                   // no such paper
  plan.papers[0].questions[0].answer = 7;  // no such option
  plan.papers[0].questions[2].answer = 200;
  plan.papers[0].questions[1].labelOffset = 0x3000;  // outside its stream
  Open(plan);
  EXPECT_EQ(X()->loadedPaper, 0);
  Command(kExamScore);
  for (ColorRef c : {MarkColour(1, 3), MarkColour(7, 3)}) {
    EXPECT_NE(c, 0x000000u);
    EXPECT_NE(c, 0x00FF00u);
    EXPECT_NE(c, 0x0000FFu);
  }
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 11, kCommandExamLookup, kCommandExamLookup}) Command(id);
  for (int k = 0; k < 4; ++k) Key(k);
  fake.Tap(100, 100);
  Render();
  SwitchMode(&App(), kModeHome, 0);
}

TEST_F(ExamViewTest, TheSmallScreenTakesItsLayoutFromTheProfile) {
  SetCurrentProfile(PocketPcSmallProfile());
  Open(Paper());
  const LineLayout& page = App().mainPage;
  EXPECT_EQ(page.left, 5);
  EXPECT_EQ(page.top, 47);
  EXPECT_EQ(page.width, 210);
  EXPECT_EQ(page.linesPerPage, 189 / kPitch);
  EXPECT_EQ(fake.scrollBar.rect.top, 42);
  EXPECT_EQ(fake.scrollBar.rect.Height(), 199);
  // The toolbar: buttons 22 wide from x 21, taps from y 241.
  EXPECT_EQ(HitTestExamView(&App(), 21 + 22 * 2 + 3, 250, 1), 2);  // B
  EXPECT_EQ(X()->Answer(0), 2);
  EXPECT_EQ(HitTestExamView(&App(), 20, 250, 1), 1);  // left of the toolbar: the page
  App().redrawMask = kRedrawAll;
  Render();
  EXPECT_EQ(Pixel(0, 100), 0xFF0000u);  // the frame, blue
}

}  // namespace
}  // namespace lrx::test
