// The wave player on the fake device: segments, pause and resume, speed,
// notifications and their generations, device failures, volume, and closing
// while the device thread refills.
#include <atomic>
#include <random>
#include <thread>

#include "media/Mp3Source.h"
#include "media/WaveFileSource.h"
#include "media/WavePlayer.h"
#include "modes/Glue.h"
#include "tests/media/AudioTestSupport.h"

namespace lrx::test {
namespace {

class WavePlayerTest : public ::testing::Test {
 protected:
  AudioWindow window;
  FakeAudioDevices& devices = window.platform.audio;
  std::string dir = MakeTempDir();
  Bytes samples = PatternBytes(8000 * 10);  // 10 s at 8000 bytes per second
  WaveFileSource source;
  WavePlayer player{50};

  void SetUp() override {
    WriteFileBytes(dir + "a.wav", MakeWav(8000, 1, 8, samples));
    ASSERT_EQ(source.OpenFileUtf8(dir + "a.wav"), 1);
  }
  void TearDown() override {
    player.ReleaseSource();
    std::filesystem::remove_all(dir);
  }
  // Plays until the device has nothing left.
  void RunOut(std::uint32_t stepMs = 50) {
    for (int i = 0; i < 10000; ++i) {
      auto out = devices.LastOutput();
      if (!out || out->Queued() == 0) break;
      devices.Advance(stepMs);
    }
  }
  Bytes Slice(std::size_t from, std::size_t to) const { return Bytes(samples.begin() + from, samples.begin() + to); }
};

TEST_F(WavePlayerTest, SegmentPlaysFromItsStartToItsEnd) {
  player.SetSource(&source, 0);
  ASSERT_EQ(player.Open(500, 1500), 1);
  EXPECT_TRUE(devices.LastOutput()->Paused());  // nothing sounds before Play
  devices.Advance(1000);
  EXPECT_EQ(devices.LastOutput()->BytesPlayed(), 0u);
  ASSERT_EQ(player.Play(), 1);
  RunOut();
  // Pieces of 1024 bytes from 4000 on, up to the first one starting at or
  // after 1500 ms (byte 12192).
  EXPECT_EQ(devices.LastOutput()->Played(), Slice(4000, 12192));
  auto notes = window.Take();
  ASSERT_EQ(notes.size(), 8u);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].wParam, i + 1 < notes.size() ? AUDIO_NOTIFY_PROGRESS : AUDIO_NOTIFY_END);
    EXPECT_EQ(WavePlayer::NotifyMs(notes[i].lParam), static_cast<std::uint32_t>((4000 + 1024 * (i + 1)) / 8));
    EXPECT_TRUE(player.IsCurrentNotify(notes[i].lParam));
  }
  // Nothing more after the end.
  devices.Advance(5000);
  EXPECT_TRUE(window.Take().empty());
}

TEST_F(WavePlayerTest, MoreThanTheRingPlaysToTheEndOfTheSource) {
  player.SetSource(&source, 0);
  ASSERT_EQ(player.Open(0, kNoEndLimit), 1);
  ASSERT_EQ(player.Play(), 1);
  RunOut(200);
  EXPECT_EQ(devices.LastOutput()->Played(), samples);
  auto notes = window.Take();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().wParam, AUDIO_NOTIFY_END);
  EXPECT_EQ(WavePlayer::NotifyMs(notes.back().lParam), 10000u);
  int ends = 0;
  for (auto& m : notes) ends += m.wParam == AUDIO_NOTIFY_END;
  EXPECT_EQ(ends, 1);
}

TEST_F(WavePlayerTest, EmptySegmentEndsAtOnce) {
  player.SetSource(&source, 0);
  ASSERT_EQ(player.Open(700, 0), 1);
  auto notes = window.Take();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].wParam, AUDIO_NOTIFY_END);
  EXPECT_EQ(WavePlayer::NotifyMs(notes[0].lParam), 700u);
  EXPECT_EQ(player.Play(), 1);
  EXPECT_EQ(player.Play(), 1);  // playing: nothing to do
  devices.Advance(2000);
  EXPECT_TRUE(window.Take().empty());
}

TEST_F(WavePlayerTest, ResumeAfterCloseContinuesWhereTheSoundWasHeard) {
  player.SetSource(&source, 0);
  ASSERT_EQ(player.Open(1000, 4000), 1);
  ASSERT_EQ(player.Play(), 1);
  devices.Advance(300);  // 2400 bytes heard: two buffers back
  auto first = devices.LastOutput();
  EXPECT_EQ(player.Close(), 1);
  EXPECT_TRUE(first->Closed());
  EXPECT_EQ(player.Position(), (8000u + 2048) / 8);
  EXPECT_EQ(player.Close(), 0);
  // Resume: the queued sound that was not heard plays again.
  ASSERT_EQ(player.Play(), 1);
  auto second = devices.LastOutput();
  ASSERT_NE(first, second);
  RunOut();
  EXPECT_EQ(second->Played(), Slice(8000 + 2048, 8000 + 2048 + 1024 * 22));  // to the piece at 4072 ms
}

TEST_F(WavePlayerTest, SpeedChangesTheDeviceRate) {
  struct Case {
    std::uint32_t rate;
    std::int16_t speed;
    std::uint32_t device;
  };
  const Case cases[] = {
      {22050, -20, 17640}, {22050, 10, 24255}, {11025, -10, 9923}, {44100, 20, 52920}, {8000, 0, 8000}};
  for (const Case& c : cases) {
    EXPECT_EQ(WavePlayer::ChangedRate(c.rate, c.speed), c.device);
    WriteFileBytes(dir + "r.wav", MakeWav(c.rate, 1, 8, PatternBytes(4096)));
    WaveFileSource s;
    ASSERT_EQ(s.OpenFileUtf8(dir + "r.wav"), 1);
    player.SetSource(&s, c.speed);
    ASSERT_EQ(player.Open(0, kNoEndLimit), 1);
    EXPECT_EQ(devices.LastOutput()->format.samplesPerSec, c.device);
    EXPECT_EQ(devices.LastOutput()->format.avgBytesPerSec, c.device);
    player.ReleaseSource();
  }
  // A new speed on the same source resumes at the old position.
  player.SetSource(&source, 0);
  ASSERT_EQ(player.Open(2000, kNoEndLimit), 1);
  ASSERT_EQ(player.Play(), 1);
  devices.Advance(128);
  player.SetSource(&source, 20);
  EXPECT_EQ(player.Position(), 2128u);
  ASSERT_EQ(player.Play(), 1);
  EXPECT_EQ(devices.LastOutput()->format.samplesPerSec, 9600u);
  devices.Advance(100);
  EXPECT_EQ(devices.LastOutput()->Played(), Slice(2128 * 8, 2128 * 8 + 960));
}

TEST_F(WavePlayerTest, StaleNotificationsAreToldApart) {
  player.SetSource(&source, 0);
  ASSERT_EQ(player.Open(0, 1000), 1);
  ASSERT_EQ(player.Play(), 1);
  devices.Advance(400);  // progress posted, not yet delivered
  // Cued again before the messages arrive.
  ASSERT_EQ(player.Open(5000, 5200), 1);
  ASSERT_EQ(player.Play(), 1);
  RunOut();
  auto notes = window.Take();
  std::vector<std::uint32_t> current;
  int stale = 0;
  for (auto& m : notes) {
    if (player.IsCurrentNotify(m.lParam)) current.push_back(WavePlayer::NotifyMs(m.lParam));
    else ++stale;
  }
  EXPECT_EQ(stale, 3);
  EXPECT_EQ(current, (std::vector<std::uint32_t>{5128, 5256}));
  // Closing makes even the end of the current segment stale.
  ASSERT_EQ(player.Open(0, 0), 1);
  player.Close();
  for (auto& m : window.Take()) EXPECT_FALSE(player.IsCurrentNotify(m.lParam));
}

TEST_F(WavePlayerTest, FailedWriteInTheCallbackStillEnds) {
  // 51 pieces: the refill of the first returned buffer queues the last
  // piece, and the device refuses it.
  WriteFileBytes(dir + "b.wav", MakeWav(8000, 1, 8, PatternBytes(51 * 1024)));
  WaveFileSource s;
  ASSERT_EQ(s.OpenFileUtf8(dir + "b.wav"), 1);
  player.SetSource(&s, 0);
  ASSERT_EQ(player.Open(0, kNoEndLimit), 1);
  ASSERT_EQ(player.Play(), 1);
  devices.FailNextWrites(1);
  RunOut();
  auto notes = window.Take();
  ASSERT_EQ(notes.size(), 50u);
  EXPECT_EQ(notes.back().wParam, AUDIO_NOTIFY_END);
  for (std::size_t i = 0; i + 1 < notes.size(); ++i) EXPECT_EQ(notes[i].wParam, AUDIO_NOTIFY_PROGRESS);
  player.ReleaseSource();
}

TEST_F(WavePlayerTest, FailuresAreReportedAsFailures) {
  // Never opened.
  EXPECT_EQ(player.Close(), 0);
  EXPECT_EQ(player.Play(), 0);  // no source: nothing was resumed
  EXPECT_EQ(player.Open(0, 1000), 0);
  // No device.
  devices.failOpenOut = true;
  player.SetSource(&source, 0);
  EXPECT_EQ(player.Open(0, 1000), 0);
  EXPECT_TRUE(player.DeviceOpenFailed());
  EXPECT_EQ(player.GetState(), WavePlayer::kClosed);
  EXPECT_EQ(player.Play(), 0);
  EXPECT_TRUE(window.Take().empty());
  devices.failOpenOut = false;
  ASSERT_EQ(player.Play(), 1);
  EXPECT_FALSE(player.DeviceOpenFailed());
  player.Close();
}

TEST_F(WavePlayerTest, VolumeRoundTripsWithoutDrift) {
  std::uint32_t v = 0;
  devices.volume = 0xFFFF;
  ASSERT_EQ(GetWaveVolume(&v, 1), 1);
  EXPECT_EQ(v, 100u);
  EXPECT_EQ(SetWaveVolume(50, 1), 0);
  EXPECT_EQ(devices.volume, 0x7FFF7FFFu);
  for (int p = 0; p <= 100; ++p) {
    EXPECT_EQ(GetOrSetVolume(p), p);
    EXPECT_EQ(GetOrSetVolume(-1), p);
  }
  EXPECT_EQ(GetOrSetVolume(150), 100);
  EXPECT_EQ(GetOrSetVolume(-1), 100);
  devices.failVolume = true;
  v = 12345;
  EXPECT_EQ(GetWaveVolume(&v, 1), 0);
  EXPECT_EQ(v, 12345u);
  EXPECT_EQ(GetOrSetVolume(-1), -1);
}

TEST_F(WavePlayerTest, MpegSegmentIsTheDecodedAudioBetweenItsFrames) {
  const Mp3Files& f = MadeMp3Files();
  if (!f.ok) GTEST_SKIP() << "sox or lame could not make the test files";
  Mp3Source reference;
  ASSERT_EQ(reference.OpenFileUtf8(f.cbr), 1);
  Bytes whole = ReadAll(reference);
  Mp3Source mp3;
  ASSERT_EQ(mp3.OpenFileUtf8(f.cbr), 1);
  player.SetSource(&mp3, 0);
  // Frames 0 to 38 (the end, 1000 ms, falls in frame 38).
  ASSERT_EQ(player.Open(0, 1000), 1);
  ASSERT_EQ(player.Play(), 1);
  RunOut();
  Bytes played = devices.LastOutput()->Played();
  ASSERT_EQ(played.size(), 39u * 1152 * 4);
  EXPECT_EQ(played, Bytes(whole.begin(), whole.begin() + 39 * 1152 * 4));
  auto notes = window.Take();
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes.back().wParam, AUDIO_NOTIFY_END);
  EXPECT_EQ(WavePlayer::NotifyMs(notes.back().lParam), 39u * 26);
}

// The device thread hands buffers back while the UI thread cues, pauses,
// resumes, changes sources and deletes them.
TEST_F(WavePlayerTest, ClosingWhileTheDeviceRefillsIsSafe) {
  devices.keepPlayed = false;
  std::atomic<bool> stop{false};
  std::thread device([&] {
    while (!stop.load()) devices.Advance(7);
  });
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    auto* s = new WaveFileSource;
    ASSERT_EQ(s->OpenFileUtf8(dir + "a.wav"), 1);
    player.SetSource(s, static_cast<std::int16_t>(rng() % 41) - 20);
    const std::uint32_t start = rng() % 9000;
    player.Open(start, start + rng() % 2000);
    player.Play();
    for (int k = 0; k < 3; ++k) {
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 300));
      switch (rng() % 3) {
        case 0: player.Close(); break;
        case 1: player.Play(); break;
        default: player.Pause(); break;
      }
    }
    player.ReleaseSource();  // as the shell does before deleting the source
    delete s;
    window.platform.DispatchAll();
  }
  stop = true;
  device.join();
  window.Take();
}

}  // namespace
}  // namespace lrx::test
