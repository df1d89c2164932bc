// The main window going to the background and coming back, in the whole
// program on the fake platform: another window in front pauses the sentence
// that plays without drawing anything; coming back draws the whole view,
// which then shows the pause. Mode switches asked for by message run the
// switch a home-screen choice runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/ShellState.h"
#include "tests/support/ListeningLesson.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

// A colour no view draws.
constexpr std::uint32_t kScribble = 0x123456;

class WindowActivationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program = test::StartProgramOnFake(dir.Path(), dir.Path());
    ASSERT_NE(program, nullptr);
    fake = program.get();
  }
  void TearDown() override { test::StopProgramOnFake(program); }
  void Step(int ms) {
    for (int t = 0; t < ms; t += 20) {
      fake->audio.Advance(20);
      fake->Advance(20);
    }
  }
  std::vector<std::uint32_t> Screen() const { return fake->backBuffer->pixels; }

  test::TempDir dir;
  std::unique_ptr<FakePlatform> program;
  FakePlatform* fake = nullptr;
};

TEST_F(WindowActivationTest, TheBackgroundPausesWithoutDrawingAndTheReturnDrawsAll) {
  AppContext& app = App();
  ASSERT_TRUE(test::OpenThreeSentenceLesson(app, dir));
  fake->DispatchAll();
  Step(200);
  ASSERT_EQ(app.playbackState, kPlaybackPlaying);
  ASSERT_EQ(ListeningView::State(&app).buttons[1], kPlaybackPlaying);

  const std::vector<std::uint32_t> playing = Screen();
  const int shown = fake->invalidations;
  EXPECT_EQ(fake->Send({WM_ACTIVATE, WA_INACTIVE, 0}), 0);
  // The message itself draws nothing: the screen still shows playback.
  EXPECT_EQ(fake->invalidations, shown);
  EXPECT_EQ(Screen(), playing);
  fake->DispatchAll();
  EXPECT_EQ(app.playbackState, kPlaybackPaused);
  const std::uint64_t paused = fake->audio.BytesPlayed();
  Step(1000);
  EXPECT_EQ(fake->audio.BytesPlayed(), paused);

  // Whatever the screen holds is drawn over on the return.
  auto& pixels = const_cast<Surface*>(fake->backBuffer)->pixels;
  std::fill(pixels.begin(), pixels.end(), kScribble);
  const int before = fake->invalidations;
  EXPECT_EQ(fake->Send({WM_ACTIVATE, WA_ACTIVE, 0}), 2);
  EXPECT_EQ(fake->invalidations, before + 1);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kScribble), 0);
  EXPECT_EQ(ListeningView::State(&app).buttons[1], kPlaybackPaused);
  EXPECT_NE(Screen(), playing);  // the play button shows the pause
  EXPECT_EQ(app.redrawMask, 0);
  // Coming back does not start playback again.
  Step(1000);
  EXPECT_EQ(fake->audio.BytesPlayed(), paused);
  EXPECT_EQ(app.playbackState, kPlaybackPaused);
}

// A return with nothing changed still draws the whole view, over whatever
// another window left on the screen.
TEST_F(WindowActivationTest, EveryReturnDrawsTheWholeView) {
  const std::vector<std::uint32_t> home = Screen();
  for (int round = 0; round < 2; ++round) {
    const int shown = fake->invalidations;
    EXPECT_EQ(fake->Send({WM_ACTIVATE, WA_INACTIVE, 0}), 0);
    fake->DispatchAll();
    EXPECT_EQ(fake->invalidations, shown);
    const_cast<Surface*>(fake->backBuffer)->pixels.assign(home.size(), kScribble);
    EXPECT_EQ(fake->Send({WM_ACTIVATE, WA_ACTIVE, 0}), 2);
    EXPECT_EQ(fake->invalidations, shown + 1);
    EXPECT_EQ(Screen(), home) << round;
  }
}

TEST_F(WindowActivationTest, ModeSwitchByMessage) {
  AppContext& app = App();
  ASSERT_TRUE(test::OpenThreeSentenceLesson(app, dir));
  fake->DispatchAll();
  const int shown = fake->invalidations;
  // Home: the listening mode is left as the back command leaves it.
  EXPECT_EQ(fake->Send({WM_SWITCH_MODE, kModeHome, 0}), 2);
  EXPECT_EQ(app.learningMode, kModeHome);
  EXPECT_EQ(app.playerSource, nullptr);
  EXPECT_EQ(fake->invalidations, shown + 1);

  // A courseware mode without a courseware to go back to offers the list of
  // coursewares, and the view stays as it is: no redraw from the message.
  const int before = fake->invalidations;
  const std::size_t dialogs = fake->dialogs.runs.size();
  EXPECT_EQ(fake->Send({WM_SWITCH_MODE, kModeReading, 0}), 1);
  ASSERT_EQ(fake->dialogs.runs.size(), dialogs + 1);
  EXPECT_EQ(fake->dialogs.runs.back().templateId, 159);
  EXPECT_EQ(app.learningMode, kModeHome);
  EXPECT_EQ(fake->invalidations, before);
}

}  // namespace
}  // namespace lrx
