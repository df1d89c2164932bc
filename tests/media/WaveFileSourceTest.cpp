// Reading WAV files: the recording's 18-byte format chunk, the standard
// layout, damaged headers, times and seeks.
#include "media/WaveFileSource.h"
#include "tests/media/AudioTestSupport.h"

namespace lrx::test {
namespace {

// Each test gets a fresh temporary folder for its files; TearDown removes it with everything
// written there.
class WaveFileSourceTest : public ::testing::Test {
 protected:
  std::string dir = MakeTempDir();
  std::string Put(const std::string& name, const Bytes& bytes) {
    WriteFileBytes(dir + name, bytes);
    return dir + name;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// The header is sized by the total file length, header included, and the samples follow it
// directly.
Bytes RecordingFile(const Bytes& samples) {
  Bytes b(kRecordingHeaderBytes);
  BuildRecordingHeader(static_cast<std::uint32_t>(kRecordingHeaderBytes + samples.size()), b.data());
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
}

TEST_F(WaveFileSourceTest, FindsTheDataOfBothLayouts) {
  const Bytes samples = PatternBytes(3000);
  struct Case {
    const char* name;
    Bytes file;
    std::uint32_t dataStart;
  };
  // The recording's format chunk is 18 bytes, two more than the standard 16, so its data starts at
  // 46 rather than 44.
  const Case cases[] = {
      {"rec.wav", RecordingFile(samples), 46},
      {"std.wav", MakeWav(8000, 1, 8, samples), 44},
  };
  for (const Case& c : cases) {
    WaveFileSource s;
    ASSERT_EQ(s.OpenFileUtf8(Put(c.name, c.file)), 1) << c.name;
    EXPECT_EQ(s.dataStart, c.dataStart) << c.name;
    EXPECT_EQ(s.rate, 8000u);
    EXPECT_EQ(s.channels, 1);
    EXPECT_EQ(s.bitsPerSample, 8);
    EXPECT_EQ(ReadAll(s), samples) << c.name;
    // 3000 one-byte mono samples at 8000 Hz last 3000 / 8000 s, that is 375 ms.
    EXPECT_EQ(s.GetDurationMs(0), 375u);
  }
}

TEST_F(WaveFileSourceTest, DamagedHeadersDoNotOpen) {
  Bytes good = MakeWav(8000, 1, 8, PatternBytes(100));
  auto with = [&](std::size_t at, char c) {
    Bytes b = good;
    b[at] = static_cast<std::uint8_t>(c);
    return b;
  };
  // In the standard layout "RIFF" is at 0, "WAVE" at 8 and "fmt " at 12; 30 bytes end inside the
  // format chunk.
  const std::pair<const char*, Bytes> cases[] = {
      {"short", Bytes(good.begin(), good.begin() + 30)},
      {"riff", with(0, 'X')},
      {"wave", with(8, 'X')},
      {"fmt", with(12, 'X')},
      // No "data" anywhere: the scan runs out.
      {"nodata",
       [&] {
         // Offset 36 holds the 'd' of "data"; turning every 'd' byte into 'e' also removes any
         // "data" the scan could find in the samples.
         Bytes b = with(36, 'x');
         for (auto& x : b)
           if (x == 'd') x = 'e';
         return b;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    WaveFileSource s;
    EXPECT_EQ(s.OpenFileUtf8(Put(name, bytes)), 0) << name;
    EXPECT_EQ(s.file, kInvalidFile) << name;
  }
}

TEST_F(WaveFileSourceTest, TimesAndSeeks) {
  WaveFileSource s;
  ASSERT_EQ(s.OpenFileUtf8(Put("rec.wav", RecordingFile(PatternBytes(8000)))), 1);
  std::uint8_t buf[1024];
  std::uint32_t a = 99, e = 99;
  // 1024 bytes at 8000 bytes a second span 0 to 128 ms.
  EXPECT_EQ(s.Read(buf, &a, &e), 1024u);
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(e, 128u);
  // 500 ms is byte 4000 of the data, which the next read starts with.
  EXPECT_EQ(s.SeekMs(500), 500u);
  EXPECT_EQ(s.Read(buf, &a, &e), 1024u);
  EXPECT_EQ(a, 500u);
  EXPECT_EQ(buf[0], PatternBytes(8000)[4000]);
  // Past the end: the end is reached, and reading reports it.
  EXPECT_EQ(s.SeekMs(5000), 1000u);
  EXPECT_EQ(s.Read(buf, &a, &e), 0u);
  // A seek clears the end again.
  EXPECT_EQ(s.SeekMs(0), 0u);
  EXPECT_EQ(ReadAll(s).size(), 8000u);
}

TEST_F(WaveFileSourceTest, DataSizeBeyondAnyTimeReadsWhatTheFileHolds) {
  // A header claiming almost 4 GiB at 31 bytes a second: times beyond an int.
  Bytes file = MakeWav(8000, 1, 8, PatternBytes(700));
  // Offset 28 holds the byte rate, set to 31; offset 40 holds the data size, set to 0xFFFFFF00.
  for (int i = 0; i < 4; ++i) file[28 + i] = i == 0 ? 31 : 0;
  for (int i = 0; i < 4; ++i) file[40 + i] = i == 0 ? 0 : 0xFF;
  WaveFileSource s;
  ASSERT_EQ(s.OpenFileUtf8(Put("huge.wav", file)), 1);
  // 0xFFFFFF00 bytes at 31 a second is far more milliseconds than an int holds, so the duration
  // stops at 2147483647.
  EXPECT_EQ(s.GetDurationMs(0), 2147483647u);
  EXPECT_EQ(ReadAll(s).size(), 700u);
  // 5000 ms at 31 bytes a second is only 155 bytes in, inside the claimed size, so the seek lands
  // where asked.
  EXPECT_EQ(s.SeekMs(5000), 5000u);
}

}  // namespace
}  // namespace lrx::test
