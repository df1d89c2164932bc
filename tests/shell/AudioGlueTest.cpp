// The shell's audio glue over the global player: companion audio, cueing,
// pausing, releasing, and playing the learner's recording back.
#include "media/Mp3Source.h"
#include "media/RecordingSession.h"
#include "media/WavePlayer.h"
#include "modes/AppContext.h"
#include "modes/CoursewareRef.h"
#include "modes/Glue.h"
#include "tests/media/AudioTestSupport.h"

namespace lrx::test {
namespace {

// Each test gets a fake audio window, the fake devices behind it, a fresh temporary folder and its
// own AppContext. The player is process-wide, so TearDown releases its source and no test's source
// reaches the next test.
class AudioGlueTest : public ::testing::Test {
 protected:
  AudioWindow window;
  // Bound to the window's devices, so it must stay declared after window: members are initialised
  // in declaration order.
  FakeAudioDevices& devices = window.platform.audio;
  // Files are named as dir + name with no separator added, so this string serves only as a prefix.
  std::string dir = MakeTempDir();
  AppContext app;

  void TearDown() override {
    GlobalPlayer().ReleaseSource();
    std::filesystem::remove_all(dir);
  }
  // Each byte of the path is widened to one char16_t, and at most 91 are copied. The kind is
  // stored as given; tests use 1 for an .lrx with its .mp3 beside it, and 2 for an .mp3 that holds
  // the courseware itself.
  static CoursewareRef Ref(int kind, const std::string& path) {
    CoursewareRef r;
    r.kind = static_cast<std::uint8_t>(kind);
    for (std::size_t i = 0; i < path.size() && i < 91; ++i) r.path[i] = static_cast<char16_t>(path[i]);
    r.pathLength = static_cast<std::uint8_t>(path.size());
    return r;
  }
  // Advances the fake device 100 ms at a time until it has nothing queued or there is no output at
  // all. The cap of 10000 steps, 1000000 ms, keeps a device that never drains from hanging the
  // test.
  void RunOut() {
    for (int i = 0; i < 10000; ++i) {
      auto out = devices.LastOutput();
      if (!out || out->Queued() == 0) break;
      devices.Advance(100);
    }
  }
};

TEST_F(AudioGlueTest, CompanionAudioIsFoundBesideTheCourseware) {
  WriteFileBytes(dir + "lesson.mp3", SilentFrames(20));
  CoursewareRef plain = Ref(1, dir + "lesson.lrx");
  AudioSource* s = OpenMp3Source(&app, &plain);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->rate, 44100u);
  // The ref is compared after the call to show that finding lesson.mp3 beside lesson.lrx leaves
  // the ref's .lrx path unchanged.
  EXPECT_EQ(std::u16string(plain.path), std::u16string(Ref(1, dir + "lesson.lrx").path));
  StopPlayerAndReleaseSource(&app, s);

  CoursewareRef missing = Ref(1, dir + "other.lrx");
  EXPECT_EQ(OpenMp3Source(&app, &missing), nullptr);
  EXPECT_EQ(std::u16string(missing.path), std::u16string(Ref(1, dir + "other.lrx").path));

  // Ten silent frames with courseware bytes after them; the duration counts only the frames: 10 ×
  // 26 ms = 260 ms.
  WriteFileBytes(dir + "joined.mp3", AppendCourseware(SilentFrames(10), BuildCourseware(HeaderFields{})));
  CoursewareRef appended = Ref(2, dir + "joined.mp3");
  s = OpenMp3Source(&app, &appended);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetDurationMs(0), 260u);
  // This source was never cued on the player and is deleted directly.
  delete s;
}

TEST_F(AudioGlueTest, CuePlayPauseAndRelease) {
  WriteFileBytes(dir + "lesson.mp3", SilentFrames(200));
  CoursewareRef ref = Ref(1, dir + "lesson.lrx");
  AudioSource* s = OpenMp3Source(&app, &ref);
  ASSERT_NE(s, nullptr);
  // PreparePlayer passes a null source through and returns the source itself, even for a negative
  // argument.
  EXPECT_EQ(PreparePlayer(nullptr, 0), nullptr);
  EXPECT_EQ(PreparePlayer(s, -10), s);
  EXPECT_EQ(CuePlayerSegment(&app, nullptr, 0, 1000), 0);
  ASSERT_EQ(CuePlayerSegment(&app, s, 1000, 2000), 1);
  // The −10 given to PreparePlayer shows in the device rate: 44100 × 90 / 100 = 39690 samples per
  // second.
  EXPECT_EQ(devices.LastOutput()->format.samplesPerSec, 39690u);
  // The last argument 1 plays and 0 pauses; a null source returns 0.
  ASSERT_EQ(PauseOrResumePlayer(&app, s, 1), 1);
  devices.Advance(200);
  EXPECT_EQ(PauseOrResumePlayer(&app, s, 0), 1);  // paused: the device is let go
  EXPECT_TRUE(devices.LastOutput()->Closed());
  EXPECT_EQ(PauseOrResumePlayer(&app, nullptr, 1), 0);
  ASSERT_EQ(PauseOrResumePlayer(&app, s, 1), 1);
  RunOut();
  std::vector<std::uint32_t> ends;
  // Only END notifications that AcceptAudioNotify takes are kept, with the millisecond position it
  // reports.
  for (auto& m : window.Take()) {
    std::uint32_t ms = 0;
    if (AcceptAudioNotify(m.wParam, m.lParam, &ms) && m.wParam == AUDIO_NOTIFY_END) ends.push_back(ms);
  }
  EXPECT_EQ(ends, (std::vector<std::uint32_t>{2002}));  // frame 76 ends at 77 x 26
  StopPlayerAndReleaseSource(&app, s);
  EXPECT_EQ(GlobalPlayer().Source(), nullptr);
  // Releasing clears both the source and the buffer block, so a later cue starts from nothing.
  EXPECT_FALSE(GlobalPlayer().HasBufferBlock());
}

TEST_F(AudioGlueTest, NoDeviceFailsCleanly) {
  devices.failOpenOut = true;
  WriteFileBytes(dir + "lesson.mp3", SilentFrames(20));
  CoursewareRef ref = Ref(1, dir + "lesson.lrx");
  // PreparePlayer wraps the open directly, because a null result would flow through it unchanged.
  AudioSource* s = PreparePlayer(OpenMp3Source(&app, &ref), 0);
  ASSERT_NE(s, nullptr);
  // With the output device refusing to open, cueing fails and the player records the failure.
  // Playing then fails too, and no notification is posted.
  EXPECT_EQ(CuePlayerSegment(&app, s, 0, 500), 0);
  EXPECT_TRUE(GlobalPlayer().DeviceOpenFailed());
  EXPECT_EQ(PauseOrResumePlayer(&app, s, 1), 0);
  EXPECT_TRUE(window.Take().empty());
  StopPlayerAndReleaseSource(&app, s);
}

TEST_F(AudioGlueTest, RecordingPlaysFromItsBeginning) {
  window.platform.dataFolder = dir;
  // The courseware's sentence, 1000 to 2000 ms, played to its end first.
  WriteFileBytes(dir + "c.wav", MakeWav(8000, 1, 8, Bytes(8000 * 5, 0x80)));
  WaveFileSource sentence;
  ASSERT_EQ(sentence.OpenFileUtf8(dir + "c.wav"), 1);
  PreparePlayer(&sentence, 0);
  ASSERT_EQ(CuePlayerSegment(&app, &sentence, 1000, 2000), 1);
  ASSERT_EQ(PauseOrResumePlayer(&app, &sentence, 1), 1);
  RunOut();
  EXPECT_GE(GlobalPlayer().Position(), 2000u);

  RecordingSession* session = CreateRecordingSession();
  ASSERT_NE(session, nullptr);
  // Set before feeding and cleared before the session is destroyed, so the window never points at
  // a destroyed recorder.
  window.recorder = &session->recorder;
  // A patterned 3 × 8192 bytes, so the played bytes can be compared one for one with what was fed.
  const Bytes voice = PatternBytes(3 * 8192);
  devices.Feed(voice.data(), voice.size());
  // Discards the messages posted while recording.
  window.Take();
  StopRecording(session);
  ASSERT_EQ(PlayRecording(session), 1);
  EXPECT_EQ(session->playingBack, 1u);
  PlayRecordingFrom(session, 1);
  RunOut();
  // The playback holds exactly the fed bytes, not starting at the 2000 ms where the sentence left
  // the player.
  EXPECT_EQ(devices.LastOutput()->Played(), voice);
  // Stopping the playback and playing it again starts over.
  PlayRecordingFrom(session, 0);
  PlayRecordingFrom(session, 1);
  RunOut();
  EXPECT_EQ(devices.LastOutput()->Played(), voice);
  window.recorder = nullptr;
  DestroyRecordingSession(&app, session);
  // Destroying the session removes its recording file from the data folder.
  EXPECT_FALSE(std::filesystem::exists(dir + "lrx_rec.wav"));
}

TEST_F(AudioGlueTest, NothingRecordedIsNotPlayed) {
  window.platform.dataFolder = dir;
  RecordingSession* session = CreateRecordingSession();
  ASSERT_NE(session, nullptr);
  StopRecording(session);
  // With nothing recorded, playback is refused and playingBack stays 0.
  EXPECT_EQ(PlayRecording(session), 0);
  EXPECT_EQ(session->playingBack, 0u);
  DestroyRecordingSession(&app, session);
}

}  // namespace
}  // namespace lrx::test
