// The mode framework: switching modes, player events, the volume overlay and
// the paint path.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "ModesTestSupport.h"
#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "modes/Glue.h"
#include "modes/HomeView.h"

namespace lrx::testing {
namespace {

// A learning mode whose handlers record what reaches them.
struct Recorder {
  std::vector<std::string> calls;
  ModeHandlers handlersAtLeave;
};
Recorder* g_rec = nullptr;

int RecInit(AppContext* app, int enter) {
  g_rec->calls.push_back(enter ? "Init 1" : "Init 0");
  if (!enter) g_rec->handlersAtLeave = app->handlers;
  return 0;
}
void RecPaint(AppContext* app) {
  g_rec->calls.push_back("Paint");
  app->paintCanvas->FillRect(Rect{0, 0, 480, 536}, 0x00FF00);
}
int RecKey(AppContext*, int key) {
  g_rec->calls.push_back("Key " + std::to_string(key));
  return 2;
}
int RecAudio(AppContext*, int type, std::uint32_t data) {
  g_rec->calls.push_back("Audio " + std::to_string(type) + " " + std::to_string(data));
  return 2;
}
void RecChanged(AppContext*, int opened) { g_rec->calls.push_back("Changed " + std::to_string(opened)); }
int RecCommand(AppContext*, int command) {
  g_rec->calls.push_back("Command " + std::to_string(command));
  return 1;
}
int RecMenu(AppContext*, MenuItemState* pairs) {
  pairs[0] = {32778, 3};
  pairs[1] = {32779, 1};
  return 2;
}
int RecTap(AppContext*, int x, int y, int penDown) {
  g_rec->calls.push_back("Tap " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(penDown));
  return 2;
}

class ModeFrameworkTest : public ModesTest {
 protected:
  void SetUp() override {
    ModesTest::SetUp();
    g_rec = &rec;
    WriteAll(ConfigPath(), FreshConfig());
    ASSERT_EQ(Start(), 0);
    fake.TakeBoxes();
  }
  void TearDown() override {
    ModesTest::TearDown();
    g_rec = nullptr;
  }

  // Puts the context into a learning mode run by the recorder.
  void EnterRecordedMode(int mode) {
    HomeView::Init(app.get(), 0);
    ModeHandlers& h = app->handlers;
    h.Init = RecInit;
    h.Paint = RecPaint;
    h.Key = RecKey;
    h.AudioEvent = RecAudio;
    h.CoursewareChanged = RecChanged;
    h.Command = RecCommand;
    h.MenuState = RecMenu;
    h.Tap = RecTap;
    app->learningMode = static_cast<std::uint8_t>(mode);
  }

  // A volume image: the panel in one colour, the knob strip in another.
  void ShowVolumeOverlay(int volume) {
    Surface s(45, 114, 0x0000AA);
    for (int y = 107; y < 114; ++y)
      for (int x = 0; x < 20; ++x) s.Set(x, y, 0x00BB00);
    FreePicture(&app->volumeImage);
    app->volumeImage = PictureOf(s);
    ASSERT_TRUE(app->volumeImage.Loaded());
    app->volume = static_cast<std::uint8_t>(volume);
  }

  Recorder rec;
};

TEST_F(ModeFrameworkTest, SwitchingToTheCurrentModeDoesNothing) {
  app->redrawMask = 0;
  app->modalFlag = 1;
  EXPECT_EQ(SwitchMode(app.get(), kModeHome, 1), 0);
  EXPECT_EQ(app->redrawMask, 0);
  EXPECT_EQ(app->homeItemCount, 6);
  // A box that is still up keeps its count; its own code takes it off.
  EXPECT_EQ(app->modalFlag, 1);

  EnterRecordedMode(kModeReading);
  app->playbackState = kPlaybackPlaying;
  EXPECT_EQ(SwitchMode(app.get(), kModeReading, 0), 0);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(app->playbackState, kPlaybackPlaying);
}

TEST_F(ModeFrameworkTest, LauncherWithAMissingLastCoursewareEmptiesItsSlotAndShowsTheList) {
  auto cfg = FreshConfig();
  PutLastCourseware(cfg, kModeListening, u"/nowhere/lesson.lrx");
  WriteAll(ConfigPath(), cfg);

  EXPECT_EQ(SwitchMode(app.get(), kModeListening, 1), 6);
  auto after = ReadAll(ConfigPath());
  ASSERT_EQ(after.size(), 2521u);
  EXPECT_EQ(after[321], 0) << "the slot's kind is emptied";
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i >= 321 && i < 325) continue;
    ASSERT_EQ(after[i], cfg[i]) << "byte " << i;
  }
  // The home screen stays, with its handlers.
  EXPECT_EQ(app->learningMode, kModeHome);
  EXPECT_EQ(app->handlers.Paint, &HomeView::Paint);
  EXPECT_EQ(app->openCourseware.kind, 0);
  // The next choice goes straight to the list and writes nothing.
  EXPECT_EQ(SwitchMode(app.get(), kModeListening, 1), 6);
  EXPECT_EQ(ReadAll(ConfigPath()), after);
}

// A slot that is in use but damaged reads as empty; it is emptied as a
// missing file's slot is (kind 0, the length kept, the zero field 0), and
// nothing else of the file changes.
TEST_F(ModeFrameworkTest, LauncherEmptiesADamagedLastCoursewareSlot) {
  // The first 4 bytes and the path area of a slot; the rest of the 200 bytes
  // is filled in below.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> head;  // from the slot's start
    bool unterminated;               // the 184 path bytes hold no NUL character
  };
  const std::u16string path = u"/nowhere/lesson.lrx";
  auto stored = [&](std::uint8_t kind, std::uint8_t length) {
    std::vector<std::uint8_t> b = {kind, length, 0, 0};
    for (char16_t c : path) {
      b.push_back(static_cast<std::uint8_t>(c & 0xFF));
      b.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    b.push_back(0);
    b.push_back(0);
    return b;
  };
  const auto length = static_cast<std::uint8_t>(path.size());
  auto nulInside = stored(1, length);
  nulInside[4 + 2 * 3] = 0;
  auto zeroField = stored(9, length);
  zeroField[2] = 0x12;
  zeroField[3] = 0x34;
  const Case cases[] = {
      {"a missing file (for comparison)", stored(1, length), false},
      {"kind 5, length 120, no terminator", {5, 120, 0, 0}, true},
      {"kind 3", stored(3, length), false},
      {"kind 255", stored(255, length), false},
      {"length 0", stored(1, 0), false},
      {"length past the slot", {1, 120, 0, 0}, true},
      {"length 92", {2, 92, 0, 0}, true},
      {"no terminator at the length", stored(1, static_cast<std::uint8_t>(length - 2)), false},
      {"NUL inside the path", nulInside, false},
      {"bad kind and a zero field in use", zeroField, false},
      {"all bytes 0xFF", std::vector<std::uint8_t>(200, 0xFF), false},
  };
  const int modes[] = {kModeListening, kModeReading, kModeVocabulary, kModeSentences, kModeExam};
  for (const Case& c : cases) {
    for (int mode : modes) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      // Every other slot and the dictionaries hold something, and each byte
      // of the slot behind its head has its own value.
      auto cfg = FreshConfig();
      for (int other = 0; other < 8; ++other)
        PutLastCourseware(cfg, other, u"/other/slot" + std::u16string(1, u'0' + other));
      for (int slot = 0; slot < 4; ++slot) PutDictionary(cfg, slot, u"/d/dict.lrx");
      const std::size_t at = 121 + 200 * static_cast<std::size_t>(mode);
      for (std::size_t i = 0; i < 200; ++i) cfg[at + i] = static_cast<std::uint8_t>(0x41 + i % 26);
      if (!c.unterminated) {
        for (std::size_t i = 4; i < 188; ++i) cfg[at + i] = 0;
      }
      std::copy(c.head.begin(), c.head.end(), cfg.begin() + static_cast<std::ptrdiff_t>(at));
      WriteAll(ConfigPath(), cfg);

      EXPECT_EQ(SwitchMode(app.get(), mode, 1), 6);
      EXPECT_EQ(app->learningMode, kModeHome);
      EXPECT_EQ(app->openCourseware.kind, 0);
      auto expected = cfg;
      expected[at] = 0;
      expected[at + 2] = 0;
      expected[at + 3] = 0;
      const auto after = ReadAll(ConfigPath());
      ASSERT_EQ(after.size(), expected.size());
      for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], expected[i]) << "byte " << i;

      // The next choice goes straight to the list and writes nothing.
      EXPECT_EQ(SwitchMode(app.get(), mode, 1), 6);
      EXPECT_EQ(ReadAll(ConfigPath()), after);
    }
  }
}

// The table says which modes play audio (where coursewares appended to MP3
// files are listed) as each view says it once installed.
TEST_F(ModeFrameworkTest, TheTableSaysWhichViewsPlayAudio) {
  for (int mode = kModeListening; mode < kModeCount; ++mode) {
    if (mode == kModeDictionary) continue;  // it lists no learning courseware
    SCOPED_TRACE(mode);
    SwitchMode(app.get(), mode, 0);
    ASSERT_EQ(app->learningMode, mode);
    EXPECT_EQ(app->modeUsesAudio, kModeViews[mode].playsAudio ? 1 : 0);
    EXPECT_EQ(ModePlaysAudio(mode), kModeViews[mode].playsAudio);
    SwitchMode(app.get(), kModeHome, 0);
  }
  EXPECT_FALSE(ModePlaysAudio(kModeHome));
  EXPECT_FALSE(ModePlaysAudio(kModeCount));
}

TEST_F(ModeFrameworkTest, DictionaryWithoutDictionariesIsRefused) {
  app->dictionaryState = 1;
  EXPECT_EQ(SwitchMode(app.get(), kModeDictionary, 1), 0);
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"请先在主界面\"珑典设置\"字典课件!"});
  EXPECT_EQ(app->learningMode, kModeHome);
  EXPECT_EQ(app->handlers.Paint, &HomeView::Paint);
}

TEST_F(ModeFrameworkTest, LeavingAModeRunsItsStepsInOrder) {
  EnterRecordedMode(kModeSentences);
  // An open courseware with its audio and the volume overlay.
  const std::string file = folder + "open.lrx";
  WriteAll(file, {1, 2, 3});
  app->coursewareFile->handle = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  app->openCourseware.kind = 1;
  const std::u16string path = u"/books/s.lrx";
  app->openCourseware.pathLength = static_cast<std::uint8_t>(path.size());
  std::copy(path.begin(), path.end(), app->openCourseware.path);
  app->coursewareNumber = 77;
  app->toolbarButtons = 9;
  app->modeUsesAudio = 1;
  app->wantsScrollBar = 1;
  app->speed = 10;
  app->playbackState = kPlaybackPaused;
  app->audioRanges.current = {100, 900};
  app->modeState.bytes[17] = 5;
  ShowVolumeOverlay(40);
  app->lookupOverlayState = 2;

  EXPECT_EQ(SwitchMode(app.get(), kModeHome, 0), 0);
  EXPECT_EQ(app->lookupOverlayState, 0);

  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Changed 0", "Init 0"}));
  // The old Init ran under the transitional handlers.
  EXPECT_EQ(rec.handlersAtLeave.Paint, &ClearDrawingArea);
  EXPECT_EQ(rec.handlersAtLeave.Key, static_cast<int (*)(AppContext*, int)>(&IgnoreViewEvent));
  // The leaving mode's courseware became its last courseware.
  auto cfg = ReadAll(ConfigPath());
  const std::size_t at = 121 + 200 * kModeSentences;
  EXPECT_EQ(cfg[at], 1);
  EXPECT_EQ(cfg[at + 1], path.size());
  EXPECT_EQ(cfg[at + 4], '/');
  EXPECT_EQ(cfg[at + 6], 'b');

  EXPECT_EQ(app->learningMode, kModeHome);
  EXPECT_EQ(app->openCourseware.kind, 0);
  EXPECT_EQ(app->coursewareNumber, 0u);
  EXPECT_EQ(app->toolbarButtons, 0);
  EXPECT_EQ(app->modeUsesAudio, 0);
  EXPECT_EQ(app->wantsScrollBar, 0);
  EXPECT_EQ(app->speed, 0);
  EXPECT_EQ(app->playbackState, kPlaybackNone);
  EXPECT_EQ(app->audioRanges.current.endMs, 0u);
  EXPECT_EQ(app->modeState.bytes[17], 0);
  EXPECT_FALSE(app->volumeImage.Loaded());
  EXPECT_EQ(app->redrawMask, kRedrawAll);
  EXPECT_EQ(app->handlers.Paint, &HomeView::Paint);
  EXPECT_EQ(app->handlers.Tap, &HomeView::Tap);
  EXPECT_EQ(app->homeItemCount, 6);
  EXPECT_EQ(app->lookupItemState, app->dictionaryState == 1 ? 1 : 2);
  // The home view's CoursewareChanged did not run: the recorder's did.
  EXPECT_TRUE(CoursewareFile::IsOpen(app->coursewareFile));
  CoursewareFile::Close(app->coursewareFile);
}

// The dictionary mode cannot start when its configured dictionary is a file
// that is not a dictionary: home comes back and the settings are offered.
TEST_F(ModeFrameworkTest, AModeThatCannotStartFallsBackToHome) {
  const std::string notADictionary = folder + "notes.lrx";
  WriteAll(notADictionary, std::vector<std::uint8_t>(4096, 'x'));
  auto cfg = ReadAll(ConfigPath());
  ASSERT_EQ(cfg.size(), 2521u);
  PutDictionary(cfg, 0, FromUtf8(notADictionary));
  WriteAll(ConfigPath(), cfg);
  app->dictionaryState = 0;  // as a change of the settings leaves it

  EXPECT_EQ(SwitchMode(app.get(), kModeDictionary, 0), 5);
  EXPECT_EQ(fake.dialogs.runs.size(), 1u);  // the dictionary settings
  EXPECT_EQ(app->dictionaryState, 1);
  EXPECT_EQ(app->learningMode, kModeHome);
  EXPECT_EQ(app->handlers.Paint, &HomeView::Paint);
  EXPECT_EQ(app->homeItemCount, 6);
  EXPECT_EQ(app->toolbarButtons, 0);
  EXPECT_EQ(app->modeUsesAudio, 0);
}

TEST_F(ModeFrameworkTest, PlayerEventsReachTheModeOnlyForItsOwnAudio) {
  EnterRecordedMode(kModeListening);
  AudioSource* courseware = reinterpret_cast<AudioSource*>(0x1000);
  AudioSource* pronunciation = reinterpret_cast<AudioSource*>(0x2000);
  app->coursewareAudio = courseware;
  app->pronunciationAudio = pronunciation;

  // A pronounced word: the state follows, the mode hears nothing.
  app->playerSource = pronunciation;
  app->playbackState = kPlaybackPlaying;
  EXPECT_EQ(DispatchPlayerEvent(app.get(), kAudioProgress, 300), 0);
  EXPECT_EQ(DispatchPlayerEvent(app.get(), kAudioEnd, 500), 0);
  EXPECT_EQ(app->playbackState, kPlaybackPaused);
  EXPECT_EQ(app->audioRanges.lastPositionMs, 0u);
  EXPECT_TRUE(rec.calls.empty());

  // The courseware's own audio.
  app->playerSource = courseware;
  EXPECT_EQ(DispatchPlayerEvent(app.get(), kAudioStarted, 0), 2);
  EXPECT_EQ(app->playbackState, kPlaybackPlaying);
  EXPECT_EQ(DispatchPlayerEvent(app.get(), kAudioProgress, 1234), 2);
  EXPECT_EQ(app->audioRanges.lastPositionMs, 1234u);
  EXPECT_EQ(DispatchPlayerEvent(app.get(), kAudioEnd, 2000), 2);
  EXPECT_EQ(app->playbackState, kPlaybackPaused);
  EXPECT_EQ(app->audioRanges.lastPositionMs, 1234u);

  // The learner's recording plays without being the context's player
  // source; its end reaches the mode.
  app->playerSource = nullptr;
  EXPECT_EQ(DispatchPlayerEvent(app.get(), kAudioEnd, 3000), 2);
  EXPECT_EQ(DispatchPlayerEvent(app.get(), kAudioRecording, 40), 2);
  EXPECT_EQ(app->audioRanges.lastPositionMs, 40u);
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"Audio 2 0", "Audio 3 1234", "Audio 5 2000", "Audio 5 3000", "Audio 11 40"}));
  app->coursewareAudio = nullptr;
  app->pronunciationAudio = nullptr;
}

TEST_F(ModeFrameworkTest, PlaybackWithoutASourceChangesNothing) {
  app->playbackState = kPlaybackPaused;
  EXPECT_EQ(SetPlayback(app.get(), 2), 0);
  EXPECT_EQ(app->playbackState, kPlaybackPaused);
  AudioSegment seg{0, 1000};
  EXPECT_EQ(PlaySegment(app.get(), &seg, 1), 0);
  EXPECT_EQ(app->playbackState, kPlaybackNone);
}

TEST_F(ModeFrameworkTest, MenuStatesEndWithTheLookUpItem) {
  EnterRecordedMode(kModeReading);
  app->lookupItemState = 1;
  MenuItemState pairs[8] = {};
  EXPECT_EQ(BuildMenuStates(app.get(), pairs), 3);
  EXPECT_EQ(pairs[1].command, 32779);
  EXPECT_EQ(pairs[2].command, 32789);
  EXPECT_EQ(pairs[2].state, 1);
}

TEST_F(ModeFrameworkTest, CommandsKeysTapsAndTimersGoToTheMode) {
  EnterRecordedMode(kModeVocabulary);
  EXPECT_EQ(HandleCommand(app.get(), 3), 1);
  EXPECT_EQ(HandleCommand(app.get(), 40063), 1);
  EXPECT_EQ(HandleNavKey(app.get(), 4), 2);
  EXPECT_EQ(HandleTap(app.get(), 10, 20, 1), 2);
  EXPECT_EQ(DispatchTimer(app.get(), ID_TICK_TIMER), 0);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Command 3", "Command 40063", "Key 4", "Tap 10 20 1"}));
}

TEST_F(ModeFrameworkTest, CoursewareModeWithoutCoursewarePaintsNothing) {
  EnterRecordedMode(kModeReading);
  Paint();
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(Pixel(100, 100), 0x123456u);
  EXPECT_EQ(app->redrawMask, 0);
  EXPECT_EQ(app->paintCanvas, nullptr);

  // The dictionary mode paints without a courseware.
  app->learningMode = kModeDictionary;
  Paint();
  EXPECT_EQ(rec.calls, std::vector<std::string>{"Paint"});
  EXPECT_EQ(Pixel(100, 100), 0x00FF00u);
}

TEST_F(ModeFrameworkTest, VolumeKnobFollowsTheVolume) {
  EnterRecordedMode(kModeDictionary);
  // volume -> knob top
  const std::pair<int, int> cases[] = {{100, 451}, {50, 487}, {0, 524}, {1, 523}};
  for (auto [volume, knobY] : cases) {
    SCOPED_TRACE(volume);
    ShowVolumeOverlay(volume);
    Paint();
    EXPECT_EQ(Pixel(410, 429), 0x0000AAu) << "panel";
    EXPECT_EQ(Pixel(421, knobY), 0x00BB00u);
    EXPECT_EQ(Pixel(440, knobY + 6), 0x00BB00u);
    EXPECT_NE(Pixel(421, knobY - 1), 0x00BB00u);
    EXPECT_NE(Pixel(421, knobY + 7), 0x00BB00u);
    EXPECT_NE(Pixel(441, knobY), 0x00BB00u);
  }
  // Only the knob changed: the view is not repainted.
  rec.calls.clear();
  app->redrawMask = kRedrawVolumeKnob;
  Paint();
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(ModeFrameworkTest, VolumeOverlayTakesKeysFirst) {
  EnterRecordedMode(kModeListening);
  struct Case {
    int volume, key, result, volumeAfter;
    bool open;
  };
  const Case cases[] = {
      {50, 0, 2, 52, true}, {99, 0, 2, 100, true}, {100, 0, 1, 100, true}, {50, 1, 2, 48, true},
      {1, 1, 2, 0, true},   {0, 1, 1, 0, true},    {50, 4, 2, 50, false},  {50, 2, 2, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.volume) + " key " + std::to_string(c.key));
    ShowVolumeOverlay(c.volume);
    app->redrawMask = 0;
    EXPECT_EQ(HandleNavKey(app.get(), c.key), c.result);
    EXPECT_EQ(app->volume, c.volumeAfter);
    EXPECT_EQ(app->volumeImage.Loaded(), c.open);
    if (!c.open) {
      EXPECT_EQ(app->redrawMask, kRedrawAll);
    }
    if (c.open && c.result == 2) {
      EXPECT_EQ(app->redrawMask, kRedrawVolumeKnob);
    }
  }
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(ModeFrameworkTest, VolumeOverlayTakesTapsFirst) {
  EnterRecordedMode(kModeListening);
  struct Case {
    int x, y, penDown, result, volumeAfter;
    bool open;
  };
  const Case cases[] = {
      {420, 454, 1, 2, 100, true},  // top of the track
      {420, 526, 1, 2, 2, true},    // bottom of the track
      {420, 490, 1, 2, 51, true},   // middle
      {420, 440, 1, 1, 30, true},   // inside the panel, above the track
      {420, 530, 1, 1, 30, true},   // inside the panel, below the track
      {420, 454, 0, 1, 30, true},   // pen up
      {409, 454, 1, 2, 30, false},  // left of the panel
      {455, 454, 1, 2, 30, false},  // right of the panel
      {420, 428, 1, 2, 30, false},  // above the panel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    ShowVolumeOverlay(30);
    EXPECT_EQ(HandleTap(app.get(), c.x, c.y, c.penDown), c.result);
    EXPECT_EQ(app->volume, c.volumeAfter);
    EXPECT_EQ(app->volumeImage.Loaded(), c.open);
  }
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(ModeFrameworkTest, TransitionalPaintClearsTheDrawingArea) {
  app->handlers.Paint = ClearDrawingArea;
  Paint();
  EXPECT_EQ(Pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(Pixel(479, 535), 0xFFFFFFu);
}

}  // namespace
}  // namespace lrx::testing
