// Power notifications on the fake platform: the program starts the power
// watch once its window is shown; the machine going to sleep or the session
// locking pauses the sentence that plays, through the pause command posted
// to the main window; without a bus the program runs without the watch; the
// exit stops the watch before the learning modes shut down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/ShellState.h"
#include "tests/support/ListeningLesson.h"

namespace lrx {
namespace {

class PowerNotificationsTest : public ::testing::Test {
 protected:
  void Start(const Profile& profile) {
    SetCurrentProfile(profile);
    fake.dataFolder = dir.Path();
    fake.quit = false;  // a start after an exit on the same platform
    char name[] = "lrx";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(profile, fake, 1, argv), 0);
    fake.DispatchAll();
  }
  void TearDown() override {
    if (Shell().started) fake.DestroyMainWindow();
    SetPlatform(nullptr);
    SetCurrentProfile(PocketPcProfile());
  }

  // A three-sentence listening lesson with WAV audio, playing its first
  // sentence (one second each).
  void PlayLesson() {
    AppContext& a = App();
    ASSERT_TRUE(test::OpenThreeSentenceLesson(a, dir));
    fake.DispatchAll();
    Step(200);
    ASSERT_EQ(a.playbackState, kPlaybackPlaying);
  }
  void Step(int ms) {
    for (int t = 0; t < ms; t += 20) {
      fake.audio.Advance(20);
      fake.Advance(20);
    }
  }
  std::uint64_t BytesPlayed() { return fake.audio.BytesPlayed(); }

  FakePlatform fake;
  test::TempDir dir;
};

TEST_F(PowerNotificationsTest, TheWatchStartsWithThePauseCommandOnceTheWindowIsShown) {
  Start(PocketPcProfile());
  EXPECT_TRUE(fake.windowShown);
  EXPECT_EQ(fake.power.starts, 1);
  ASSERT_TRUE(fake.power.running);
  EXPECT_EQ(fake.power.message.id, WM_COMMAND);
  EXPECT_EQ(fake.power.message.wParam, static_cast<std::uintptr_t>(kCommandPauseAudio));
  EXPECT_EQ(fake.power.message.lParam, 0);
}

TEST_F(PowerNotificationsTest, TheSmartphoneProgramHasNoWatch) {
  Start(SmartphoneProfile());
  EXPECT_EQ(fake.power.starts, 0);
  EXPECT_FALSE(fake.power.running);
}

// Sleep and lock each pause the sentence; waking or unlocking does not
// start it again.
TEST_F(PowerNotificationsTest, SleepAndLockPauseWhatPlays) {
  struct Case {
    const char* name;
    void (FakePowerWatch::*event)(bool);
  } cases[] = {{"sleep", &FakePowerWatch::PrepareForSleep}, {"lock", &FakePowerWatch::ScreenSaverActive}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.power.posted = 0;
    Start(PocketPcProfile());
    PlayLesson();
    const std::uint64_t before = BytesPlayed();
    Step(200);
    EXPECT_GT(BytesPlayed(), before);

    const int shown = fake.invalidations;
    (fake.power.*c.event)(true);
    fake.DispatchAll();
    EXPECT_EQ(fake.power.posted, 1);
    EXPECT_EQ(App().playbackState, kPlaybackPaused);
    // The view is drawn again and its play button shows the pause.
    EXPECT_GT(fake.invalidations, shown);
    EXPECT_EQ(ListeningView::State(&App()).buttons[1], kPlaybackPaused);
    const std::uint64_t paused = BytesPlayed();
    Step(1000);
    EXPECT_EQ(BytesPlayed(), paused);

    (fake.power.*c.event)(false);
    fake.DispatchAll();
    Step(1000);
    EXPECT_EQ(fake.power.posted, 1);
    EXPECT_EQ(App().playbackState, kPlaybackPaused);
    EXPECT_EQ(BytesPlayed(), paused);
    fake.DestroyMainWindow();
    SetPlatform(nullptr);
  }
}

TEST_F(PowerNotificationsTest, WithoutABusTheProgramRunsWithoutTheWatch) {
  fake.power.busAvailable = false;
  Start(PocketPcProfile());
  EXPECT_EQ(fake.power.starts, 1);
  EXPECT_FALSE(fake.power.running);
  PlayLesson();
  fake.power.PrepareForSleep(true);
  fake.DispatchAll();
  EXPECT_EQ(fake.power.posted, 0);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  fake.DestroyMainWindow();
  EXPECT_EQ(fake.power.stops, 0);
  EXPECT_FALSE(Shell().started);
}

TEST_F(PowerNotificationsTest, TheExitStopsTheWatchBeforeTheModesShutDown) {
  Start(PocketPcProfile());
  PlayLesson();
  bool startedAtStop = false;
  int modeAtStop = -1;
  fake.power.onStop = [&] {
    startedAtStop = Shell().started;
    modeAtStop = App().learningMode;
  };
  ASSERT_TRUE(fake.PressLeftSoftKey());  // back to home
  fake.DispatchAll();
  fake.KeyDown(VK_ESCAPE);  // and out of the program
  fake.DispatchAll();
  EXPECT_TRUE(fake.quit);
  EXPECT_EQ(fake.power.stops, 1);
  EXPECT_TRUE(startedAtStop);
  EXPECT_EQ(modeAtStop, kModeHome);
  EXPECT_FALSE(fake.power.running);
  EXPECT_FALSE(Shell().started);
}

}  // namespace
}  // namespace lrx
