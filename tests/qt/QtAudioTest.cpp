// The real wave devices against a sound server. The test run starts a
// private PulseAudio server with a null sink and a source that listens to
// it. Each test looks for what it needs, a sink to play to and a source to
// record from, and is skipped with the reason when it is missing; without a
// sink (or a source) the devices must fail cleanly.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "media/WaveFileSource.h"
#include "media/WavePlayer.h"
#include "media/WaveRecorder.h"
#include "platform/fake/FakePlatform.h"
#include "platform/qt/audio/QtAudio.h"
#include "tests/media/AudioTestSupport.h"

namespace lrx::test {
namespace {

// The fake window and queue with the real sound devices.
class SoundPlatform : public FakePlatform {
 public:
  AudioDevices* Audio() override { return QtAudio(); }
};

// A sound server with a sink to play to; with a source to record from.
bool HasSink() { return !QMediaDevices::audioOutputs().isEmpty(); }
bool HasSource() { return !QMediaDevices::audioInputs().isEmpty(); }

// Power of one frequency in 8-bit unsigned samples (Goertzel).
double PowerAt(const Bytes& s, std::size_t from, std::size_t n, double hz, double rate) {
  const double w = 2 * M_PI * hz / rate;
  const double c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = from; i < from + n && i < s.size(); ++i) {
    double x = static_cast<double>(s[i]) - 128.0;
    double s0 = x + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

Bytes SineWav(double hz, double seconds) {
  const std::uint32_t rate = 44100;
  Bytes pcm;
  const auto frames = static_cast<std::size_t>(rate * seconds);
  for (std::size_t i = 0; i < frames; ++i) {
    auto v = static_cast<std::int16_t>(16000 * std::sin(2 * M_PI * hz * i / rate));
    for (int ch = 0; ch < 2; ++ch) {
      pcm.push_back(static_cast<std::uint8_t>(v & 0xFF));
      pcm.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
  }
  return MakeWav(rate, 2, 16, pcm);
}

class QtAudioTest : public ::testing::Test {
 protected:
  SoundPlatform platform;
  std::vector<Message> notes;
  WaveRecorder recorder;
  std::string dir = MakeTempDir();

  void SetUp() override {
    SetPlatform(&platform);
    platform.CreateMainWindow(u"t", 480, 640, [this](const Message& m) -> std::intptr_t {
      if (m.id == WM_AUDIO_NOTIFY) notes.push_back(m);
      bool own = false;
      if (WaveHeader* h = recorder.HeaderFromMessage(m.id, m.wParam, m.lParam, &own)) recorder.OnBufferFilled(h);
      return 0;
    });
  }
  void TearDown() override {
    recorder.Close();
    platform.DispatchAll();
    SetPlatform(nullptr);
    std::filesystem::remove_all(dir);
  }
  // Delivers messages until the condition holds or the time is up.
  template <typename F>
  bool PumpUntil(F done, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      platform.DispatchAll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    platform.DispatchAll();
    return done();
  }
  int Count(std::uintptr_t code) const {
    int n = 0;
    for (auto& m : notes) n += m.wParam == code;
    return n;
  }
};

TEST_F(QtAudioTest, WithoutASinkPlaybackFailsCleanly) {
  if (HasSink()) GTEST_SKIP() << "the sound server has a sink";
  WriteFileBytes(dir + "a.wav", SineWav(440, 0.5));
  WaveFileSource source;
  ASSERT_EQ(source.OpenFileUtf8(dir + "a.wav"), 1);
  WavePlayer player(50);
  player.SetSource(&source, 0);
  EXPECT_EQ(player.Open(0, kNoEndLimit), 0);
  EXPECT_TRUE(player.DeviceOpenFailed());
  EXPECT_EQ(player.Play(), 0);
  player.ReleaseSource();
}

TEST_F(QtAudioTest, WithoutASourceRecordingFailsCleanly) {
  if (HasSource()) GTEST_SKIP() << "the sound server has a capture source";
  EXPECT_NE(recorder.Start(dir + "lrx_rec.wav"), 0);
}

TEST_F(QtAudioTest, PlayedSegmentIsCapturedAndRecorded) {
  if (!HasSink()) GTEST_SKIP() << "no sound server with a sink to play to";
  if (!HasSource()) GTEST_SKIP() << "the sound server has no capture source to record from";
  const std::string path = dir + "lrx_rec.wav";
  ASSERT_EQ(recorder.Start(path), 0);
  // The capture may take a moment to run; wait for its first second.
  ASSERT_TRUE(PumpUntil([&] { return Count(AUDIO_NOTIFY_RECORDING) >= 1; }, 10));

  WriteFileBytes(dir + "tone.wav", SineWav(440, 2.0));
  WaveFileSource source;
  ASSERT_EQ(source.OpenFileUtf8(dir + "tone.wav"), 1);
  WavePlayer player(50);
  player.SetSource(&source, 0);
  // A segment from 0.5 s to 1.5 s.
  ASSERT_EQ(player.Open(500, 1500), 1);
  ASSERT_EQ(player.Play(), 1);
  ASSERT_TRUE(PumpUntil([&] { return Count(AUDIO_NOTIFY_END) >= 1; }, 15));
  EXPECT_EQ(Count(AUDIO_NOTIFY_END), 1);
  EXPECT_GT(Count(AUDIO_NOTIFY_PROGRESS), 5);
  std::uint32_t endMs = 0;
  for (auto& m : notes)
    if (m.wParam == AUDIO_NOTIFY_END) endMs = WavePlayer::NotifyMs(m.lParam);
  EXPECT_GE(endMs, 1500u);
  EXPECT_LT(endMs, 1510u);
  // Keep recording a little, so that the tone's buffers are written.
  const int before = Count(AUDIO_NOTIFY_RECORDING);
  PumpUntil([&] { return Count(AUDIO_NOTIFY_RECORDING) >= before + 2; }, 5);
  player.Close();
  recorder.Stop();
  player.ReleaseSource();

  Bytes file = ReadFileBytes(path);
  ASSERT_GT(file.size(), 46u + 8192);
  Bytes header(46);
  BuildRecordingHeader(static_cast<std::uint32_t>(file.size()), header.data());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
  WaveFileSource recorded;
  ASSERT_EQ(recorded.OpenFileUtf8(path), 1);
  const Bytes samples = ReadAll(recorded);
  // Somewhere in the recording the 440 Hz tone stands far above a
  // frequency that was not played.
  double best = 0;
  for (std::size_t at = 0; at + 800 <= samples.size(); at += 400) {
    const double tone = PowerAt(samples, at, 800, 440, 8000);
    const double other = PowerAt(samples, at, 800, 1234, 8000) + 1.0;
    best = std::max(best, tone / other);
  }
  EXPECT_GT(best, 100.0);
}

TEST_F(QtAudioTest, RatesChangedBySpeedAreAccepted) {
  if (!HasSink()) GTEST_SKIP() << "no sound server with a sink to play to";
  WriteFileBytes(dir + "tone.wav", SineWav(440, 0.5));
  WaveFileSource source;
  ASSERT_EQ(source.OpenFileUtf8(dir + "tone.wav"), 1);
  WavePlayer player(50);
  for (std::int16_t speed : {-20, -10, 10, 20}) {
    notes.clear();
    player.SetSource(&source, speed);
    ASSERT_EQ(player.Open(0, kNoEndLimit), 1) << speed;
    ASSERT_EQ(player.Play(), 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(AUDIO_NOTIFY_END) >= 1; }, 10)) << speed;
  }
  player.ReleaseSource();
}

}  // namespace
}  // namespace lrx::test
