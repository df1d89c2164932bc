// Recording into "lrx_rec.wav" on the fake input device.
#include <sys/stat.h>

#include "media/RecordingSession.h"
#include "media/WaveFileSource.h"
#include "media/WavePlayer.h"
#include "tests/media/AudioTestSupport.h"

namespace lrx::test {
namespace {

class WaveRecorderTest : public ::testing::Test {
 protected:
  AudioWindow window;
  FakeAudioDevices& devices = window.platform.audio;
  std::string dir = MakeTempDir();
  std::string path = dir + "lrx_rec.wav";
  WaveRecorder recorder;

  void SetUp() override { window.recorder = &recorder; }
  void TearDown() override {
    recorder.Close();
    std::filesystem::remove_all(dir);
  }
};

TEST_F(WaveRecorderTest, ThreeFullBuffersAndAPartOne) {
  ASSERT_EQ(recorder.Start(path), 0);
  EXPECT_EQ(devices.LastInput()->format.samplesPerSec, 8000u);
  EXPECT_EQ(devices.LastInput()->format.bitsPerSample, 8);
  EXPECT_EQ(devices.LastInput()->format.channels, 1);
  const Bytes sound = PatternBytes(3 * 8192 + 3000);
  ASSERT_EQ(devices.Feed(sound.data(), sound.size()), sound.size());
  auto notes = window.Take();
  ASSERT_EQ(notes.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(notes[i].wParam, AUDIO_NOTIFY_RECORDING);
    EXPECT_EQ(notes[i].lParam, 1024 * (i + 1));
  }
  recorder.Stop();
  window.Take();  // late buffers of the stopped device change nothing
  Bytes file = ReadFileBytes(path);
  ASSERT_EQ(file.size(), 46u + 24576);
  EXPECT_EQ(U32At(file, 4), 24614u);
  EXPECT_EQ(U32At(file, 16), 18u);
  EXPECT_EQ(U32At(file, 24), 8000u);
  EXPECT_EQ(U32At(file, 42), 24576u);
  Bytes header(46);
  BuildRecordingHeader(24622, header.data());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
  EXPECT_EQ(recorder.GetRecordedMs(), 3072);
  // The player's own reader takes it.
  WaveFileSource s;
  ASSERT_EQ(s.OpenFileUtf8(path), 1);
  EXPECT_EQ(s.dataStart, 46u);
  EXPECT_EQ(ReadAll(s), Bytes(sound.begin(), sound.begin() + 24576));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(WaveRecorderTest, StopRightAfterStartLeavesOnlyTheHeader) {
  ASSERT_EQ(recorder.Start(path), 0);
  recorder.Stop();
  Bytes file = ReadFileBytes(path);
  ASSERT_EQ(file.size(), 46u);
  EXPECT_EQ(U32At(file, 42), 0u);
  EXPECT_EQ(recorder.GetRecordedMs(), 0);
}

TEST_F(WaveRecorderTest, StartFailuresReleaseEverything) {
  struct Case {
    const char* name;
    int inputs;
    bool failOpen;
    bool failStart;
    int code;
  };
  const Case cases[] = {{"no device", 0, false, false, 1},
                        {"open fails", 1, true, false, 4},
                        {"start fails", 1, false, true, 6}};
  for (const Case& c : cases) {
    devices.inputDevices = c.inputs;
    devices.failOpenIn = c.failOpen;
    devices.failStartIn = c.failStart;
    EXPECT_EQ(recorder.Start(path), c.code) << c.name;
    EXPECT_FALSE(recorder.HasDevice()) << c.name;
    EXPECT_EQ(recorder.file, kInvalidFile) << c.name;
    if (c.code == 1) {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
  // A session that cannot start leaves no file behind.
  window.platform.dataFolder = dir;
  EXPECT_EQ(CreateRecordingSession(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
  // A folder that cannot take the file.
  devices.inputDevices = 1;
  devices.failStartIn = false;
  EXPECT_EQ(recorder.Start(dir + "no/such/folder/lrx_rec.wav"), 3);
}

TEST_F(WaveRecorderTest, AnEarlierFileOrALinkInItsPlaceIsReplaced) {
  const std::string victim = dir + "victim";
  WriteFileBytes(victim, Bytes{1, 2, 3});
  std::filesystem::create_symlink(victim, path);
  ASSERT_EQ(recorder.Start(path), 0);
  Bytes sound = PatternBytes(8192);
  devices.Feed(sound.data(), sound.size());
  window.Take();
  recorder.Stop();
  EXPECT_EQ(ReadFileBytes(victim), (Bytes{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadFileBytes(path).size(), 46u + 8192);
  // Again: the old recording is gone.
  ASSERT_EQ(recorder.Start(path), 0);
  recorder.Stop();
  EXPECT_EQ(ReadFileBytes(path).size(), 46u);
}

TEST_F(WaveRecorderTest, OnlyItsOwnDeviceAndBuffersAreAccepted) {
  ASSERT_EQ(recorder.Start(path), 0);
  const std::uintptr_t token = devices.LastInput()->token;
  bool own = false;
  EXPECT_NE(recorder.HeaderFromMessage(MM_WIM_DATA, token, 3, &own), nullptr);
  EXPECT_EQ(recorder.HeaderFromMessage(MM_WIM_DATA, token, 4, &own), nullptr);
  EXPECT_EQ(recorder.HeaderFromMessage(MM_WIM_DATA, token, -1, &own), nullptr);
  EXPECT_EQ(recorder.HeaderFromMessage(MM_WIM_DATA, token + 1, 0, &own), nullptr);
  EXPECT_FALSE(own);
  recorder.Stop();
  EXPECT_EQ(recorder.HeaderFromMessage(MM_WIM_DATA, token, 0, &own), nullptr);
  EXPECT_FALSE(own);
}

TEST_F(WaveRecorderTest, DestroyingTheSessionDeletesTheRecording) {
  window.platform.dataFolder = dir;
  RecordingSession* session = CreateRecordingSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->path, path);
  window.recorder = &session->recorder;
  Bytes sound = PatternBytes(8192);
  devices.Feed(sound.data(), sound.size());
  window.Take();
  session->recorder.Stop();
  ASSERT_TRUE(std::filesystem::exists(path));
  window.recorder = &recorder;
  DestroyRecordingSession(nullptr, session);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace lrx::test
