// The listening view driven on the fake platform: the program is started,
// a listening courseware with a WAV companion is opened in the listening
// mode, and keys, taps, commands and the virtual clock drive it. The audio
// of unit i is a run of bytes of value 10 + i, so what the fake device
// played tells which sentences were heard, how often and in what order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/ListeningCourseware.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/TempFiles.h"
#include "fixtures/WavBuilder.h"
#include "media/WaveFileSource.h"
#include "media/WavePlayer.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/ListSource.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/Resources.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "tests/modes/ModesTestSupport.h"
#include "tests/support/ListeningLesson.h"

namespace lrx::test {
namespace {

constexpr int kRate = 8000;
constexpr int kUnitTenths = 10;  // each sentence lasts one second
constexpr int kUnitBytes = kRate * kUnitTenths / 10;

Bytes Wav(int units) { return RunsWav(kRate, units, kUnitBytes); }

ListeningCoursewarePlan Lesson(int units) {
  ListeningCoursewarePlan s;
  for (int i = 0; i < units; ++i) {
    ListeningUnitPlan u;
    u.start = static_cast<std::uint16_t>(kUnitTenths * i);
    u.sentence = u"one three seven eight " + std::u16string(1, static_cast<char16_t>(u'a' + i));
    u.translation = u"第" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"句";
    if (i == 1) u.paragraphs = {u"An explanation.", u"Two paragraphs."};
    s.units.push_back(u);
  }
  s.chapters = {{u"First", 0}, {u"Second", static_cast<std::uint16_t>(units / 2)}};
  return s;
}

class ListeningViewTest : public ::testing::Test {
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
  }

  AppContext& app() { return App(); }
  ListeningViewState& S() { return ListeningView::State(&App()); }
  ListeningCourseware* L() { return ListeningCourseware::Of(App().coursewareFile); }
  int Unit() { return L() && L()->valid ? L()->unitIndex : -1; }

  // Opens the courseware in the listening mode with the settings bytes
  // given (extra plays, speed index, pause, hidden tenths, loop pause).
  void Open(const ListeningCoursewarePlan& plan, std::vector<std::uint8_t> settings = {}, bool audio = true) {
    path = dir.Write("lesson.lrx", BuildListeningCourseware(plan));
    dir.Write("lesson.wav", Wav(static_cast<int>(plan.units.size())));
    ASSERT_TRUE(OpenListeningCourseware(App(), path, audio ? dir.File("lesson.wav") : "", settings));
    fake.DispatchAll();
  }

  // Moves the device and the clock on together in 20 ms steps.
  void Step(int ms) {
    for (int t = 0; t < ms; t += 20) {
      fake.audio.Advance(20);
      fake.Advance(20);
    }
  }

  // The bytes played on every output so far, as runs of {value, bytes}.
  std::vector<std::pair<int, int>> Runs() {
    std::vector<std::pair<int, int>> runs;
    for (auto& out : fake.audio.Outputs()) {
      for (std::uint8_t b : out->Played()) {
        if (!runs.empty() && runs.back().first == b) {
          ++runs.back().second;
        } else {
          runs.push_back({b, 1});
        }
      }
    }
    return runs;
  }
  // The order in which sentences were heard, and how many whole plays of each
  // (consecutive plays of one sentence are counted by their bytes).
  std::vector<int> Heard() {
    std::vector<int> units;
    for (auto [value, n] : Runs()) {
      if (value < 10) continue;
      const int plays = (n + kUnitBytes / 2) / kUnitBytes;
      for (int k = 0; k < plays; ++k) units.push_back(value - 10);
    }
    return units;
  }
  int Command(int id) {
    const int r = HandleCommand(&App(), id);
    fake.DispatchAll();
    return r;
  }
};

TEST_F(ListeningViewTest, RepeatsThenPausesThenGoesOn) {
  Open(Lesson(4), {2, 2, 3});  // two extra plays, normal speed, a pause of 3 s
  EXPECT_EQ(Unit(), 0);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  EXPECT_EQ(S().buttons[1], 1);
  // Sentence 0 three times back to back, then the pause.
  std::uint64_t ended = 0, next = 0;
  for (int t = 0; t < 9000 && next == 0; t += 20) {
    Step(20);
    if (ended == 0 && S().countdown >= 0) ended = fake.clockMs;
    if (Unit() == 1) next = fake.clockMs;
  }
  ASSERT_NE(ended, 0u);
  ASSERT_NE(next, 0u);
  EXPECT_GE(next - ended, 3000u);
  EXPECT_LE(next - ended, 4000u);
  EXPECT_EQ(Heard(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  Step(1500);
  EXPECT_EQ(Heard(), (std::vector<int>{0, 0, 0, 1}));
  EXPECT_EQ(S().repeatsLeft, 1);  // the second play of sentence 1 is under way
}

TEST_F(ListeningViewTest, SpeedComesFromTheSettings) {
  struct Case {
    std::uint8_t index;
    std::uint32_t rate;
  };
  for (Case c : {Case{0, 6400}, Case{2, 8000}, Case{4, 9600}, Case{9, 8000}}) {
    Open(Lesson(2), {0, c.index});
    EXPECT_EQ(fake.audio.LastOutput()->format.samplesPerSec, c.rate) << int(c.index);
    SwitchMode(&App(), kModeHome, 0);
  }
}

TEST_F(ListeningViewTest, TheEndOfTheLastSentenceCuesTheFirstWithoutPlaying) {
  Open(Lesson(3));
  Step(3600);
  EXPECT_EQ(Heard(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Unit(), 0);
  EXPECT_EQ(App().playbackState, kPlaybackPaused);
  EXPECT_EQ(S().buttons[1], 2);
  EXPECT_EQ(S().shownSeconds, 0u);  // the first sentence's time, not the end of the course
  // Play on a paused last sentence starts again at the first.
  EXPECT_EQ(Command(6), 2);
  EXPECT_EQ(Command(6), 2);
  EXPECT_EQ(Unit(), 2);
  EXPECT_EQ(App().playbackState, kPlaybackPaused);  // next loads without playing
  EXPECT_EQ(Command(1), 2);
  EXPECT_EQ(Unit(), 0);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
}

// A unit without a picture of its own shows the picture of the nearest
// earlier unit with one, however it is reached: opened at the saved unit,
// moved back to, jumped to.
TEST_F(ListeningViewTest, AUnitShowsThePictureOfTheNearestEarlierUnitWithOne) {
  ListeningCoursewarePlan plan = Lesson(6);
  plan.pictures = {lrx::testing::EncodePng(Surface(10, 8, 0x00C000)),
                   lrx::testing::EncodePng(Surface(20, 8, 0xC00000))};
  plan.units[1].picture = 0;  // units 1 and 2 show the 10-wide picture,
  plan.units[3].picture = 1;  // units 3 to 5 the 20-wide one, unit 0 none
  struct Case {
    std::uint16_t saved;
    int width;
  } opened[] = {{0, 0}, {2, 10}, {5, 20}, {3, 20}};
  for (const Case& c : opened) {
    plan.savedUnit = c.saved;
    Open(plan);
    EXPECT_EQ(S().picture.width, c.width) << "opened at " << c.saved;
    EXPECT_EQ(S().buttons[0], c.width ? 1 : 0) << "opened at " << c.saved;
    SwitchMode(&App(), kModeHome, 0);
  }
  plan.savedUnit = 4;
  Open(plan);
  for (const Case& c : {Case{3, 20}, Case{2, 10}, Case{1, 10}, Case{0, 0}}) {
    Command(4);  // previous
    ASSERT_EQ(Unit(), c.saved);
    EXPECT_EQ(S().picture.width, c.width) << "back at " << c.saved;
  }
  ListeningView::SelectChapter(&App(), 1);  // chapter 2 begins at unit 3
  EXPECT_EQ(S().picture.width, 20);
}

TEST_F(ListeningViewTest, LoopPlaysFromAToBAndJumpsBackWithoutPause) {
  Open(Lesson(6), {0, 2, 2});  // a pause of 2 s between sentences, none inside the loop
  EXPECT_EQ(Command(6), 2);
  EXPECT_EQ(Command(6), 2);
  EXPECT_EQ(Command(6), 2);
  EXPECT_EQ(Command(7), 2);  // A at 3
  EXPECT_EQ(S().abState, 1);
  EXPECT_EQ(Command(4), 2);
  EXPECT_EQ(Command(4), 2);
  EXPECT_EQ(Command(7), 2);  // B at 1: the loop is 1..3
  EXPECT_EQ(S().abState, 2);
  EXPECT_EQ(S().loopA, 1);
  EXPECT_EQ(S().loopB, 3);
  EXPECT_EQ(S().buttons[7], 2);
  Command(1);
  Step(4500);
  EXPECT_EQ(Heard(), (std::vector<int>{1, 2, 3, 1}));
  EXPECT_EQ(Command(7), 2);  // cleared
  EXPECT_EQ(S().abState, 0);
  // Twice on the same sentence clears the first point.
  Command(7);
  Command(7);
  EXPECT_EQ(S().abState, 0);
}

TEST_F(ListeningViewTest, ThePauseInsideTheLoopIsTakenWhenBothPausesAreSet) {
  Open(Lesson(4), {0, 2, 1, 0, 1});
  Command(7);  // A at 0
  Command(6);
  Command(7);  // loop 0..1
  Command(4);
  Command(1);
  std::uint64_t ended = 0, next = 0;
  for (int t = 0; t < 5000 && next == 0; t += 20) {
    Step(20);
    if (ended == 0 && S().countdown >= 0) ended = fake.clockMs;
    if (Unit() == 1) next = fake.clockMs;
  }
  ASSERT_NE(ended, 0u);
  EXPECT_GE(next - ended, 1000u);
  EXPECT_LE(next - ended, 2000u);
}

TEST_F(ListeningViewTest, PlayDuringAPauseEndsItAtTheNextTick) {
  Open(Lesson(4), {0, 2, 5});
  Step(1200);
  ASSERT_GE(S().countdown, 3);
  EXPECT_EQ(Command(1), 0);
  EXPECT_EQ(S().countdown, 0);
  EXPECT_EQ(Unit(), 0);
  Step(1000);
  EXPECT_EQ(Unit(), 1);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
}

TEST_F(ListeningViewTest, RepeatWithoutEndAndPausing) {
  Open(Lesson(3));
  EXPECT_EQ(Command(3), 2);
  EXPECT_EQ(S().buttons[3], 1);
  Step(3500);
  EXPECT_EQ(Heard(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Command(1), 2);  // pause
  EXPECT_EQ(App().playbackState, kPlaybackPaused);
  EXPECT_EQ(S().buttons[1], 2);
  const std::size_t heard = Heard().size();
  Step(2000);
  EXPECT_EQ(Heard().size(), heard);
  EXPECT_EQ(Command(11), 1);  // losing activation while paused changes nothing
  EXPECT_EQ(App().playbackState, kPlaybackPaused);
}

TEST_F(ListeningViewTest, ButtonsAndContent) {
  Open(Lesson(3));
  EXPECT_EQ(S().buttons[0], 0);  // no picture
  EXPECT_EQ(S().buttons[2], 0);  // no explanation on unit 0
  EXPECT_EQ(S().buttons[4], 0);
  EXPECT_EQ(S().buttons[6], 1);
  EXPECT_EQ(S().buttons[8], 1);
  EXPECT_EQ(Command(2), 1);
  EXPECT_EQ(Command(4), 1);
  EXPECT_EQ(Command(6), 2);
  EXPECT_EQ(App().playbackState, kPlaybackPaused);
  EXPECT_EQ(S().buttons[2], 1);
  EXPECT_EQ(Command(2), 2);
  EXPECT_TRUE(S().display & kShowExplanation);
  EXPECT_GT(S().explanationBox->lineCount, 0u);
  EXPECT_EQ(Command(2), 2);
  EXPECT_FALSE(S().display & kShowExplanation);

  // Content: both, foreign only, translation only, both.
  const std::uint8_t both = kShowForeign | kShowTranslation;
  const std::pair<std::uint8_t, std::uint8_t> cycle[] = {{kShowForeign, 1}, {kShowTranslation, 2}, {both, 0}};
  for (auto [display, button] : cycle) {
    EXPECT_EQ(Command(5), 2);
    EXPECT_EQ(S().display & both, display);
    EXPECT_EQ(S().buttons[5], button);
  }
  EXPECT_EQ(Command(9), 1);
  EXPECT_EQ(Command(12345), 1);

  MenuItemState pairs[16];
  ASSERT_EQ(App().handlers.MenuState(&App(), pairs), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(pairs[i].state, 2) << pairs[i].command;
  EXPECT_EQ(pairs[8].command, kCommandChapters);
}

TEST_F(ListeningViewTest, OneChapterGreysTheChapterItem) {
  ListeningCoursewarePlan plan = Lesson(1);
  plan.chapters.resize(1);
  Open(plan);
  MenuItemState pairs[16];
  ASSERT_EQ(App().handlers.MenuState(&App(), pairs), 9);
  EXPECT_EQ(pairs[8].state, 1);
  // A single unit: a tap on the progress bar does nothing.
  fake.Tap(300, 494);
  EXPECT_EQ(Unit(), 0);
}

TEST_F(ListeningViewTest, TapsReachTheButtonsAndTheProgressBar) {
  Open(Lesson(10));
  fake.Tap(142 + 36 * 6 + 5, 510);  // next
  EXPECT_EQ(Unit(), 1);
  fake.Tap(142 + 36 * 3 + 5, 520);  // repeat
  EXPECT_EQ(S().buttons[3], 1);
  fake.Tap(130, 510);  // left of the toolbar
  fake.Tap(470, 510);  // right of it
  EXPECT_EQ(Unit(), 1);
  fake.Tap(2 + 458 * 7 / 9, 494);  // the progress bar at unit 7
  EXPECT_EQ(Unit(), 7);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  ListeningView::SelectChapter(&App(), 1);
  EXPECT_EQ(Unit(), 5);
  ListeningView::SelectChapter(&App(), 2);
  EXPECT_EQ(Unit(), 5);
  EXPECT_EQ(Command(kCommandRestart), 2);
  EXPECT_EQ(Unit(), 0);
}

TEST_F(ListeningViewTest, HiddenWordsShowTheSameInBothBoxes) {
  Open(Lesson(2), {0, 2, 0, 2});  // 20 %
  auto line0 = [](LineLayout* box) {
    LineInfo info;
    box->GetLine(info, 0);
    return std::u16string(info.text, info.count);
  };
  EXPECT_EQ(line0(&App().mainPage).substr(0, 22), u"one _____ seven eight ");
  LineInfo t;
  S().translationBox->GetLine(t, 0);
  EXPECT_EQ(std::u16string(t.text, t.count), u"第0句");
  // With a picture: the picture-text box copies the lines of both.
  ListeningCoursewarePlan plan = Lesson(2);
  const auto skin = FindResource("JPG", 152);  // any PNG will do: the skin, 480x121
  const Bytes png(skin.begin(), skin.end());
  plan.pictures = {png};
  plan.units[0].picture = 0;
  SwitchMode(&App(), kModeHome, 0);
  Open(plan, {0, 2, 0, 2});
  ASSERT_EQ(S().buttons[0], 1);
  ASSERT_EQ(S().picture.width, 480);
  EXPECT_EQ(S().pictureTextBox->lineCount, App().mainPage.lineCount + S().translationBox->lineCount);
  EXPECT_EQ(line0(S().pictureTextBox).substr(0, 22), u"one _____ seven eight ");
  // A unit without a picture keeps the one shown.
  Command(6);
  EXPECT_EQ(S().picture.width, 480);
  EXPECT_EQ(Command(0), 2);
  EXPECT_FALSE(S().display & kShowPicture);
}

TEST_F(ListeningViewTest, TheSavedUnitIsWrittenBackOnlyWhenItChanged) {
  Open(Lesson(5));
  const Bytes before = ReadFileBytes(path);
  SwitchMode(&App(), kModeHome, 0);
  EXPECT_EQ(ReadFileBytes(path), before);

  Open(Lesson(5));
  Command(6);
  Command(6);
  SwitchMode(&App(), kModeHome, 0);
  const Bytes after = ReadFileBytes(path);
  EXPECT_EQ(GetU16(after, 292), 2);
  // And the next opening starts there (the builder's saved unit is replaced by the file's).
  path = dir.Write("again.lrx", after);
  AppContext& a = App();
  ASSERT_EQ(SwitchMode(&a, kModeListening, 0), 0);
  ASSERT_EQ(OpenCoursewareFile(path, false, &a.coursewareFile), 0);
  a.handlers.CoursewareChanged(&a, 1);
  EXPECT_EQ(Unit(), 2);
  EXPECT_EQ(a.playbackState, kPlaybackNone);  // no companion audio: nothing plays
  EXPECT_EQ(S().buttons[1], 0);
  EXPECT_EQ(Command(1), 1);
}

TEST_F(ListeningViewTest, FollowAlongRecording) {
  Open(Lesson(3));
  Step(300);
  const std::uint32_t shownBefore = S().shownSeconds;
  EXPECT_EQ(Command(8), 2);
  ASSERT_EQ(S().recordingState, kRecording);
  EXPECT_EQ(App().playbackState, kPlaybackPaused);
  EXPECT_EQ(S().shownSeconds, 0u);
  EXPECT_EQ(Command(3), 1);  // record again while recording: ignored
  const Bytes voice(3 * 8192, 0x90);
  fake.audio.Feed(voice.data(), voice.size());
  fake.DispatchAll();
  EXPECT_GE(S().shownSeconds, 2u);
  MenuItemState pairs[16];
  App().handlers.MenuState(&App(), pairs);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(pairs[i].state, 1);

  // Stop: the courseware's sentence, then the recording, then stopped.
  const std::size_t outputs = fake.audio.Outputs().size();
  EXPECT_EQ(Command(1), 2);
  EXPECT_EQ(S().recordingState, kPlayingSentence);
  Step(1500);
  EXPECT_EQ(S().recordingState, kPlayingRecording);
  Step(4000);
  EXPECT_EQ(S().recordingState, kRecordingStopped);
  std::vector<std::pair<int, int>> values;
  for (std::size_t i = outputs; i < fake.audio.Outputs().size(); ++i) {
    for (std::uint8_t b : fake.audio.Outputs()[i]->Played()) {
      if (values.empty() || values.back().first != b) values.push_back({b, 0});
      ++values.back().second;
    }
  }
  // The source stops at the first block that starts past the segment's end,
  // so a few milliseconds of the next sentence may follow.
  ASSERT_GE(values.size(), 2u);
  EXPECT_EQ(values.front(), std::make_pair(10, kUnitBytes));
  if (values.size() == 3) {
    EXPECT_EQ(values[1].first, 11);
    EXPECT_LT(values[1].second, kRate / 20);
  }
  EXPECT_EQ(values.back(), std::make_pair(0x90, 3 * 8192));
  // Leave: the time shown before comes back and the sentence plays again.
  fake.Tap(408 + 10, 510);
  EXPECT_EQ(S().recordingState, kNotRecording);
  EXPECT_EQ(S().session, nullptr);
  EXPECT_EQ(S().shownSeconds, shownBefore);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  EXPECT_FALSE(std::filesystem::exists(dir.File("lrx_rec.wav")));
}

// The menu opened during a recording greys every item and 返回 with them;
// once the recording is left, 返回 works again without the menu being opened.
TEST_F(ListeningViewTest, TheSoftKeysFollowTheRecordingAfterTheMenuClosed) {
  Open(Lesson(3));
  fake.KeyDown('8');
  ASSERT_EQ(S().recordingState, kRecording);
  fake.OpenMenu();
  EXPECT_FALSE(fake.menuBar.StateOf(32772).enabled);
  EXPECT_FALSE(fake.PressLeftSoftKey());
  EXPECT_EQ(App().learningMode, kModeListening);
  // The recording bar's leave button.
  fake.Tap(408 + 10, 510);
  ASSERT_EQ(S().recordingState, kNotRecording);
  ASSERT_TRUE(fake.PressLeftSoftKey());
  EXPECT_EQ(App().learningMode, kModeHome);
}

TEST_F(ListeningViewTest, RecordingFailuresAreReported) {
  Open(Lesson(2));
  fake.audio.failOpenIn = true;
  EXPECT_EQ(Command(8), 2);
  EXPECT_EQ(S().recordingState, kNotRecording);
  auto boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"启动录音失败！");

  fake.audio.failOpenIn = false;
  EXPECT_EQ(Command(8), 2);
  ASSERT_EQ(S().recordingState, kRecording);
  EXPECT_EQ(Command(1), 2);  // nothing recorded
  boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"无录音数据，请重新录音！");
  EXPECT_EQ(S().recordingState, kNotRecording);

  // Losing activation while recording leaves without playing.
  EXPECT_EQ(Command(8), 2);
  EXPECT_EQ(Command(11), 1);  // the pause command of every mode answers 1
  EXPECT_EQ(S().recordingState, kNotRecording);
  EXPECT_EQ(App().playbackState, kPlaybackPaused);
}

TEST_F(ListeningViewTest, Painting) {
  Open(Lesson(100));
  App().redrawMask = kRedrawAll;
  RenderToBackBuffer();
  const Surface& s = *fake.backBuffer;
  Surface before = s;
  // A tick-sized redraw touches only the status panel.
  S().shownSeconds = 75;
  App().redrawMask = kRedrawStatus;
  RenderToBackBuffer();
  for (int y = 0; y < 536; ++y) {
    for (int x = 0; x < 480; ++x) {
      if (x < 130 && y >= 499) continue;
      ASSERT_EQ(s.Get(x, y), before.Get(x, y)) << x << "," << y;
    }
  }
  // The progress thumb: at unit 0 x 1, at unit 99 x 459 (its top row is dark).
  // LRX_DUMP_PPM=file.ppm keeps the frame for looking at.
  if (const char* dump = std::getenv("LRX_DUMP_PPM")) {
    FILE* f = std::fopen(dump, "wb");
    std::fprintf(f, "P6 480 536 255\n");
    for (int y = 0; y < 536; ++y)
      for (int x = 0; x < 480; ++x) {
        const std::uint32_t p = s.Get(x, y);
        const unsigned char rgb[3] = {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p >> 16)};
        std::fwrite(rgb, 1, 3, f);
      }
    std::fclose(f);
  }
  auto thumbAt = [&](int x) { return s.Get(x + 10, 494) == 0x8C4E1Fu; };  // the thumb's colour
  EXPECT_TRUE(thumbAt(1));
  ListeningView::SelectChapter(&App(), 1);
  App().redrawMask = kRedrawAll;
  RenderToBackBuffer();
  EXPECT_TRUE(thumbAt(1 + 50 * 458 / 99));
  EXPECT_FALSE(thumbAt(1));
  // The toolbar shows the greyed previous button at unit 0 and the plain one now.
  EXPECT_NE(s.Get(142 + 36 * 4 + 18, 499 + 18), before.Get(142 + 36 * 4 + 18, 499 + 18));
}

TEST_F(ListeningViewTest, DamagedCoursewaresOpenWithoutACrash) {
  struct Case {
    const char* what;
    void (*damage)(ListeningCoursewarePlan&);
  };
  const Case cases[] = {
      {"counts past the directory", [](ListeningCoursewarePlan& s) { s.unitCount = 5000; }},
      {"first unit past the end", [](ListeningCoursewarePlan& s) { s.units[0].sizeOverride = 60000; }},
      {"picture index past the table", [](ListeningCoursewarePlan& s) { s.units[0].picture = 7; }},
      {"picture bytes past the file",
       [](ListeningCoursewarePlan& s) {
         s.pictures = {Bytes(10, 1)};
         s.units[0].picture = 0;
         s.pictureCount = 1;
       }},
      {"no units", [](ListeningCoursewarePlan& s) { s.units.clear(); }},
  };
  for (const Case& c : cases) {
    ListeningCoursewarePlan plan = Lesson(3);
    c.damage(plan);
    Open(plan);
    App().redrawMask = kRedrawAll;
    RenderToBackBuffer();
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 11, CMD_ADVANCE_SENTENCE, kCommandRestart, kCommandLookup}) Command(id);
    fake.Tap(300, 494);
    for (int k = 0; k < 5; ++k) HandleNavKey(&App(), k);
    Step(2500);
    App().redrawMask = kRedrawAll;
    RenderToBackBuffer();
    SwitchMode(&App(), kModeHome, 0);
    SUCCEED() << c.what;
  }
}

}  // namespace
}  // namespace lrx::test

namespace lrx::test {
namespace {

TEST_F(ListeningViewTest, SettingsDialog) {
  Open(Lesson(4));
  std::vector<std::u16string> shown;
  fake.dialogs.scripts.push_back([&](FakeDialogWindow& w) {
    for (int id : {1016, 1017, 1018, 1015}) shown.push_back(w.ItemText(id, w.SelectedItem(id)));
    shown.push_back(w.IsChecked(1004) ? u"large" : u"small");
    EXPECT_EQ(w.ItemCount(1016), 10);
    EXPECT_EQ(w.ItemCount(1017), 20);
    w.Choose(1016, 2);  // "3"
    w.Choose(1017, 5);  // "5"
    w.Choose(1018, 3);  // "稍快"
    w.Choose(1015, 3);  // "30%"
    w.PressEnter();
  });
  EXPECT_EQ(Command(kCommandSettings), 2);
  ASSERT_EQ(fake.dialogs.runs.size(), 1u);
  EXPECT_EQ(fake.dialogs.runs[0].caption, u"丹枫设置");
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"1", u"0", u"正常", u"无", u"small"}));
  const std::uint8_t* b = App().modeSettings.bytes;
  EXPECT_EQ(b[kSetExtraPlays], 2);
  EXPECT_EQ(b[kSetPause], 5);
  EXPECT_EQ(b[kSetSpeed], 3);
  EXPECT_EQ(b[kSetHiddenTenths], 3);
  EXPECT_EQ(b[kSetLargeFont], 0);
  // Written to the configuration file (the listening record at 37).
  const Bytes cfg = ReadFileBytes(dir.File("lrx.cfg"));
  ASSERT_GE(cfg.size(), 49u);
  EXPECT_EQ(cfg[37 + kSetExtraPlays], 2);
  EXPECT_EQ(cfg[37 + kSetPause], 5);
  // The view plays the sentence again, 10 % faster, three times.
  EXPECT_EQ(App().speed, 10);
  EXPECT_EQ(fake.audio.LastOutput()->format.samplesPerSec, 8800u);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  Step(3000);
  EXPECT_EQ(Heard(), (std::vector<int>{0, 0, 0}));
  LineInfo info;
  App().mainPage.GetLine(info, 0);
  EXPECT_EQ(std::u16string(info.text, 5), u"one _");

  // Cancel changes nothing; a byte outside its list shows no selection and OK stores 0.
  App().modeSettings.bytes[kSetPause] = 40;
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  EXPECT_EQ(Command(kCommandSettings), 2);
  EXPECT_EQ(App().modeSettings.bytes[kSetPause], 40);
  int selection = 0;
  fake.dialogs.scripts.push_back([&](FakeDialogWindow& w) {
    selection = w.SelectedItem(1017);
    w.PressEnter();
  });
  EXPECT_EQ(Command(kCommandSettings), 2);
  EXPECT_EQ(selection, -1);
  EXPECT_EQ(App().modeSettings.bytes[kSetPause], 0);
}

int AddItem(const char16_t* text, int length, void* item, void* user) {
  auto* items = static_cast<std::vector<std::pair<std::u16string, std::intptr_t>>*>(user);
  if (text)
    items->push_back({std::u16string(text, static_cast<std::size_t>(length)), reinterpret_cast<std::intptr_t>(item)});
  return 1;
}

TEST_F(ListeningViewTest, ChapterListSource) {
  Open(Lesson(8));
  std::vector<std::pair<std::u16string, std::intptr_t>> items;
  ListSource source;
  ASSERT_EQ(ListSource::Init(&App(), &source, AddItem, &items, kListListeningChapters, 0), 2);
  EXPECT_EQ(source.title, u"选择章节");
  ListSource::Enumerate(&source);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].first, u"Second");
  EXPECT_EQ(ListSource::Activate(&source, 1, items[1].second, 1), 1);
  EXPECT_EQ(Unit(), 4);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  ListSource::Free(&source);

  SwitchMode(&App(), kModeHome, 0);
  ListeningCoursewarePlan one = Lesson(2);
  one.chapters.resize(1);
  Open(one);
  EXPECT_EQ(ListSource::Init(&App(), &source, AddItem, &items, kListListeningChapters, 0), 0);
  ListSource::Free(&source);
}

}  // namespace
}  // namespace lrx::test

namespace lrx::test {
namespace {

TEST_F(ListeningViewTest, LookUpModeSelectsWordsAndGreysTheTranslation) {
  Open(Lesson(3));
  // Looking words up needs a configured dictionary; without one the command
  // only explains that.
  App().dictionaryState = 0;
  App().lookupItemState = 2;
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
  EXPECT_EQ(Command(kCommandLookup), 2);
  ASSERT_NE(S().wordSelection, nullptr);
  EXPECT_EQ(S().wordSelection->line, 0u);
  EXPECT_EQ(App().playbackState, kPlaybackPaused);  // looking words up pauses
  EXPECT_EQ(S().wordSelection->currentWord, 0);
  EXPECT_EQ(HandleNavKey(&App(), 3), 2);  // next word
  EXPECT_EQ(S().wordSelection->currentWord, 1);
  App().redrawMask = kRedrawAll;
  RenderToBackBuffer();
  // The translation is drawn grey while a word is selected.
  const Surface& s = *fake.backBuffer;
  bool grey = false;
  for (int y = 270; y < 300 && !grey; ++y)
    for (int x = 13; x < 200 && !grey; ++x) grey = s.Get(x, y) == 0x808080;
  EXPECT_TRUE(grey);
  EXPECT_EQ(Command(kCommandLookup), 2);
  EXPECT_EQ(S().wordSelection, nullptr);
  // Play drops a selection and resumes.
  Command(kCommandLookup);
  EXPECT_EQ(Command(1), 2);
  EXPECT_EQ(S().wordSelection, nullptr);
  EXPECT_EQ(App().playbackState, kPlaybackPlaying);
}

TEST_F(ListeningViewTest, AnOutOfDateButtonIsOnlyBroughtInLine) {
  Open(Lesson(3));
  Command(1);          // pause
  S().buttons[1] = 1;  // shows playing, but the player has stopped
  S().countdown = 4;
  EXPECT_EQ(Command(1), 2);
  EXPECT_EQ(S().buttons[1], 2);
  EXPECT_EQ(S().countdown, -1);
  EXPECT_EQ(App().playbackState, kPlaybackPaused);
}

}  // namespace
}  // namespace lrx::test
