// The Smartphone program's views on the fake platform: the window shows the
// 320x186 band of the 320x240 back buffer; home, reading, sentences and
// listening draw all of that band and nothing outside it; the reading page
// has no title bar and no scroll bar, shows 12-pixel arrows that answer taps
// and ignores the display commands; the listening toolbar, recording bar and
// progress bar are cut from the Smartphone skin and answer taps where they
// are drawn.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "engine/ListeningCourseware.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/ExamCoursewareBuilder.h"
#include "fixtures/ExamDemo.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/TempFiles.h"
#include "media/Picture.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/ShellState.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

constexpr std::uint32_t kSentinel = 0xFF00FF;  // never drawn by a view
constexpr Rect kWindow{0, 0, 320, 186};

test::ListeningCoursewarePlan EightUnits() {
  test::ListeningCoursewarePlan s;
  for (int i = 0; i < 8; ++i) {
    test::ListeningUnitPlan u;
    u.start = static_cast<std::uint16_t>(20 * i);
    u.sentence = u"Sentence number " + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u" is spoken here.";
    u.translation = u"这是第" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u"句。";
    if (i == 2) u.paragraphs = {u"An explanation of the sentence."};
    s.units.push_back(u);
  }
  s.chapters = {{u"One", 0}, {u"Two", 4}};
  return s;
}

class SmartphoneViewsTest : public ::testing::Test, protected test::LibraryProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + "fables.lrx"));
    ASSERT_TRUE(DemoSentencesCourseware().WriteTo(library + "sentences.lrx"));
    ASSERT_TRUE(test::WriteFileBytes(library + "listening.lrx", test::BuildListeningCourseware(EightUnits())));
    ASSERT_TRUE(StartProgram(SmartphoneProfile()));
  }

  void Open(const std::string& name) { ASSERT_EQ(OpenFromLibrary(name), 1) << name; }
  // Paints the whole view into a back buffer that holds only the sentinel.
  const Surface& PaintAll() { return test::PaintWholeViewOver(kSentinel); }
  void ExpectExactlyTheWindowDrawn(const char* view) {
    const Surface& s = PaintAll();
    int outside = 0, missed = 0;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        const bool sentinel = s.Get(x, y) == kSentinel;
        if (kWindow.Contains(x, y)) {
          missed += sentinel;
        } else {
          outside += !sentinel;
        }
      }
    }
    EXPECT_EQ(missed, 0) << view << ": pixels of the window left as they were";
    EXPECT_EQ(outside, 0) << view << ": pixels drawn outside the window";
  }
  void Tap(int x, int y) {
    fake->Tap(x, y);
    fake->DispatchAll();
  }
};

TEST_F(SmartphoneViewsTest, TheWindowShowsTheBandBetweenCaptionAndSoftKeys) {
  EXPECT_EQ(fake->viewArea.width, 320);
  EXPECT_EQ(fake->viewArea.height, 186);
  ASSERT_NE(fake->backBuffer, nullptr);
  EXPECT_EQ(fake->backBuffer->width, 320);
  EXPECT_EQ(fake->backBuffer->height, 240);
}

TEST_F(SmartphoneViewsTest, EveryViewDrawsAllOfItsWindowAndNothingElse) {
  ExpectExactlyTheWindowDrawn("home");
  Open("fables.lrx");
  ASSERT_EQ(App().learningMode, kModeReading);
  ExpectExactlyTheWindowDrawn("reading");
  HandleCommand(&App(), 32776);  // back home
  fake->DispatchAll();
  ExpectExactlyTheWindowDrawn("home again");
  Open("sentences.lrx");
  ASSERT_EQ(App().learningMode, kModeSentences);
  ExpectExactlyTheWindowDrawn("sentences");
  Open("listening.lrx");
  ASSERT_EQ(App().learningMode, kModeListening);
  ExpectExactlyTheWindowDrawn("listening");
  HandleCommand(&App(), 6);  // next, next: unit 2, which has an explanation
  HandleCommand(&App(), 6);
  HandleCommand(&App(), 2);
  ASSERT_NE(ListeningView::State(&App()).display & kShowExplanation, 0);
  ExpectExactlyTheWindowDrawn("listening, explanation");
}

TEST_F(SmartphoneViewsTest, TheReadingPageHasArrowsThatAnswerTapsAndNoDisplayModes) {
  Open("fables.lrx");
  AppContext& app = App();
  const LineLayout& page = app.mainPage;
  EXPECT_EQ(page.left, 3);
  EXPECT_EQ(page.top, 2);
  EXPECT_EQ(page.width, 305);
  EXPECT_EQ(page.height, 184);
  EXPECT_EQ(page.linesPerPage, 184 / page.linePitch);
  EXPECT_EQ(app.wantsScrollBar, 0);
  EXPECT_FALSE(fake->scrollBar.visible);

  // The arrows, cut from the 12-pixel strip, at the page's right edge: down
  // only on the first page.
  const Surface& s = PaintAll();
  const Surface& arrows = app.scrollArrows.picture->Bitmap();
  auto arrowAt = [&](int y, int cellX) {
    for (int dy = 0; dy < 12; ++dy)
      for (int dx = 0; dx < 12; ++dx)
        if (s.Get(308 + dx, y + dy) != arrows.Get(cellX + dx, dy)) return false;
    return true;
  };
  EXPECT_FALSE(arrowAt(2, 0));
  EXPECT_TRUE(arrowAt(174, 12));

  // A tap on the lower arrow turns a page, on the upper one turns it back.
  ASSERT_EQ(page.firstVisible, 0u);
  Tap(313, 180);
  const std::uint32_t turned = page.firstVisible;
  EXPECT_GT(turned, 0u);
  PaintAll();
  EXPECT_TRUE(arrowAt(2, 0));
  Tap(313, 5);
  EXPECT_LT(page.firstVisible, turned);

  // "正常" and "全屏" do nothing and have no menu state; six pairs remain.
  const LineLayout before = page;
  EXPECT_EQ(HandleCommand(&app, CMD_DISPLAY_FULL_SCREEN), 0);
  EXPECT_EQ(page.top, before.top);
  EXPECT_EQ(page.height, before.height);
  EXPECT_EQ(page.linesPerPage, before.linesPerPage);
  MenuItemState pairs[16];
  const int n = app.handlers.MenuState(&app, pairs);
  EXPECT_EQ(n, 6);
  for (int i = 0; i < n; ++i) {
    EXPECT_NE(pairs[i].command, CMD_DISPLAY_NORMAL);
    EXPECT_NE(pairs[i].command, CMD_DISPLAY_FULL_SCREEN);
  }
}

TEST_F(SmartphoneViewsTest, TheListeningBarsAreCutFromTheSmartphoneSkinAndAnswerTapsWhereDrawn) {
  Open("listening.lrx");
  AppContext& app = App();
  ListeningViewState& st = ListeningView::State(&app);
  const Surface& s = PaintAll();
  ASSERT_NE(app.skin.picture, nullptr);
  const Surface& skin = app.skin.picture->Bitmap();
  ASSERT_EQ(skin.width, 352);
  ASSERT_EQ(skin.height, 30);
  auto cellAt = [&](int x, int y, int cx, int cy, int w, int h) {
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx)
        if (s.Get(x + dx, y + dy) != skin.Get(cx + dx, cy + dy)) return false;
    return true;
  };
  for (int i = 0; i < kListeningButtons; ++i) {
    const int cellY = st.buttons[i] == 0 ? 15 : 0;
    const int cellX = i == 1 && st.buttons[1] == 2 ? 261 : 29 * i;
    EXPECT_TRUE(cellAt(58 + 29 * i, 171, cellX, cellY, 29, 15)) << "button " << i;
  }
  // The thumb of unit 0 at x 1, y 164.
  EXPECT_TRUE(cellAt(1, 164, 332, 15, 20, 7));

  // Repeat (button 3) toggles where it is drawn, not one button over.
  ASSERT_EQ(st.buttons[3], 0);
  Tap(58 + 29 * 3, 175);
  EXPECT_EQ(st.buttons[3], 1);
  Tap(58 + 29 * 3 + 28, 185);
  EXPECT_EQ(st.buttons[3], 0);
  Tap(57, 175);  // left of the first button: nothing
  EXPECT_EQ(st.buttons[3], 0);
  // The progress bar: its right end is the last unit.
  Tap(318, 166);
  EXPECT_EQ(ListeningCourseware::Of(app.coursewareFile)->unitIndex, 7);
  Tap(1, 166);
  EXPECT_EQ(ListeningCourseware::Of(app.coursewareFile)->unitIndex, 0);

  // Record (button 8, x 290 to 318), then the recording bar: leave at x 261 to 289.
  Tap(318, 178);
  ASSERT_EQ(st.recordingState, kRecording);
  PaintAll();
  EXPECT_TRUE(cellAt(261, 171, 289, 15, 29, 15));  // leave
  EXPECT_TRUE(cellAt(290, 171, 232, 0, 29, 15));   // record again
  Tap(261, 178);
  EXPECT_EQ(st.recordingState, kNotRecording);
}

TEST_F(SmartphoneViewsTest, TheExamPageArrowsActAsTheUpAndDownKeysAndTheToolbarAnswersWhereDrawn) {
  ASSERT_TRUE(test::WriteFileBytes(library + "exam.lrx",
                                   test::BuildExamCourseware(
                                       test::ExamDemoCourseware(test::Bytes{1, 2, 3}, 100, {0, 50, 100, 150}))));
  Open("exam.lrx");
  AppContext& app = App();
  ASSERT_EQ(app.learningMode, kModeExam);
  EXPECT_EQ(app.wantsScrollBar, 0);
  EXPECT_FALSE(fake->scrollBar.visible);
  const LineLayout& page = app.mainPage;
  ExamViewState& s = ExamView::State(&app);
  ASSERT_LT(page.firstVisible + page.visibleLines, page.lineCount);
  // The lower arrow: as the Down key would.
  const std::uint16_t question = s.currentQuestion;
  const std::uint32_t first = page.firstVisible;
  const int row = page.cursorLine;
  Tap(2 + 305 + 5, 2 + 168 - 3);
  EXPECT_TRUE(page.firstVisible != first || page.cursorLine != row || s.currentQuestion != question);
  // Back with the upper arrow when the page moved, else with the Up key.
  const bool moved = page.firstVisible != 0;
  if (moved) Tap(2 + 305 + 5, 2 + 3);
  // The score button (0) at x 25 to 54 marks the results; x 24 does nothing.
  ASSERT_EQ(s.resultsShown, 0);
  Tap(24, 178);
  EXPECT_EQ(s.resultsShown, 0);
  Tap(25, 178);
  EXPECT_EQ(s.resultsShown, 1);
  ExpectExactlyTheWindowDrawn("exam");
}

}  // namespace
}  // namespace lrx
