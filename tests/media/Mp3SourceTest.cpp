// MP3 decoding: the constant-bit-rate arithmetic, the 16-bit conversion,
// streams that are damaged or carry a courseware behind the audio.
#include <mad.h>

#include <memory>

#include "media/Mp3Source.h"
#include "media/WaveFileSource.h"
#include "tests/media/AudioTestSupport.h"
#include "tests/support/FifoGuard.h"

namespace lrx::test {
namespace {

constexpr std::uint32_t kStereoFrameBytes = 1152 * 4;

class Mp3SourceTest : public ::testing::Test {
 protected:
  std::string dir = MakeTempDir();
  std::string Put(const std::string& name, const Bytes& bytes) {
    WriteFileBytes(dir + name, bytes);
    return dir + name;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// Frames a whole-file decode counts, as a reference.
int ReferenceFrameCount(const Bytes& file) {
  Bytes data = file;
  data.resize(data.size() + MAD_BUFFER_GUARD, 0);
  mad_stream s;
  mad_frame f;
  mad_stream_init(&s);
  mad_frame_init(&f);
  mad_stream_buffer(&s, data.data(), data.size());
  int n = 0;
  for (;;) {
    if (mad_frame_decode(&f, &s) == 0) {
      ++n;
      continue;
    }
    if (MAD_RECOVERABLE(s.error)) continue;
    break;
  }
  mad_frame_finish(&f);
  mad_stream_finish(&s);
  return n;
}

TEST_F(Mp3SourceTest, FrameSizeAndDurationComeFromTheFirstFrame) {
  struct Case {
    const char* name;
    Bytes bytes;
    int frameBytes;
    int frameMs;
    std::uint32_t rate;
  };
  const Case cases[] = {
      {"plain.mp3", SilentFrames(10), 417, 26, 44100},
      {"padded.mp3", SilentFrames(10, true), 418, 26, 44100},
      {"lsf.mp3", SilentLsfFrames(10), 208, 26, 22050},
  };
  for (const Case& c : cases) {
    Mp3Source s;
    ASSERT_EQ(s.OpenFileUtf8(Put(c.name, c.bytes)), 1) << c.name;
    EXPECT_EQ(s.frameBytes, c.frameBytes) << c.name;
    EXPECT_EQ(s.frameMs, c.frameMs) << c.name;
    EXPECT_EQ(s.rate, c.rate) << c.name;
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.bitsPerSample, 16);
  }
}

TEST_F(Mp3SourceTest, SeekLandsOnTheFrameTheArithmeticGives) {
  Mp3Source s;
  ASSERT_EQ(s.OpenFileUtf8(Put("a.mp3", SilentFrames(100))), 1);
  std::uint8_t buf[1024];
  std::uint32_t a = 0, e = 0;
  ASSERT_GT(s.Read(buf, &a, &e), 0u);
  EXPECT_EQ(a, 26u);  // the first frame is counted at Open
  EXPECT_EQ(s.SeekMs(1000), 988u);
  EXPECT_EQ(s.frames, 39u);  // frame 38 at 38 x 417 = 15846, decoded
  ASSERT_GT(s.Read(buf, &a, &e), 0u);
  EXPECT_EQ(a, 1014u);
  // The rest of the file from frame 38 on: 62 frames.
  Bytes rest = ReadAll(s);
  EXPECT_EQ(rest.size() + 1024, 62u * kStereoFrameBytes);
  EXPECT_EQ(s.GetDurationMs(1000000), 62348u);
  EXPECT_EQ(s.GetDurationMs(0), 100u * 26);
}

TEST_F(Mp3SourceTest, EndLimitStopsAfterTheFrameItFallsIn) {
  Mp3Source s;
  ASSERT_EQ(s.OpenFileUtf8(Put("a.mp3", SilentFrames(100))), 1);
  s.endLimit = 500;
  EXPECT_EQ(s.SeekMs(0), 0u);
  Bytes pcm = ReadAll(s);
  EXPECT_EQ(pcm.size(), 20u * kStereoFrameBytes);  // frames 0..19; frame 20 starts at 520 > 500
  std::uint8_t buf[1024];
  std::uint32_t a = 0, e = 0;
  EXPECT_EQ(s.Read(buf, &a, &e), 0u);
  EXPECT_EQ(a, 520u);
  // A limit whose frame ends inside a read: frame 38 is the last.
  s.endLimit = 1000;
  EXPECT_EQ(s.SeekMs(0), 0u);
  EXPECT_EQ(ReadAll(s, 10000).size(), 39u * kStereoFrameBytes);
  EXPECT_EQ(s.Read(buf, &a, &e), 0u);
}

TEST_F(Mp3SourceTest, SamplesConvertWithClippingAndShift) {
  struct Case {
    mad_fixed_t in;
    std::int16_t out;
  };
  const Case cases[] = {
      {MAD_F_ONE, 32767},
      {MAD_F_ONE + 5, 32767},
      {MAD_F_ONE - 1, 32767},
      {-MAD_F_ONE, -32767},
      {-MAD_F_ONE - 5, -32767},
      {-MAD_F_ONE + 1, -32768},
      {0, 0},
      {MAD_F_ONE / 2, 16384},
      {-(MAD_F_ONE / 2), -16384},
  };
  for (const Case& c : cases) EXPECT_EQ(Mp3Source::ToSample16(c.in), c.out) << c.in;
}

TEST_F(Mp3SourceTest, EncodedFilesDecodeEveryFrame) {
  const Mp3Files& f = MadeMp3Files();
  if (!f.ok) GTEST_SKIP() << "sox or lame could not make the test files";
  struct Case {
    std::string path;
    std::uint32_t rate;
    std::uint32_t samplesPerFrame;
  };
  const Case cases[] = {{f.cbr, 44100, 1152}, {f.mono22, 22050, 576}, {f.vbr, 44100, 1152}};
  for (const Case& c : cases) {
    Mp3Source s;
    ASSERT_EQ(s.OpenFileUtf8(c.path), 1) << c.path;
    EXPECT_EQ(s.rate, c.rate);
    Bytes pcm = ReadAll(s);
    const int frames = ReferenceFrameCount(ReadFileBytes(c.path));
    EXPECT_EQ(pcm.size(), static_cast<std::size_t>(frames) * c.samplesPerFrame * 4) << c.path;
    EXPECT_GE(pcm.size(), 3u * c.rate * 4) << c.path;  // at least the 3 s encoded
    // Sound, not silence.
    int loud = 0;
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
      if (std::abs(static_cast<std::int16_t>(pcm[i] | (pcm[i + 1] << 8))) > 4000) ++loud;
    EXPECT_GT(loud, 1000) << c.path;
  }
}

TEST_F(Mp3SourceTest, MonoIsDeliveredAsEqualChannels) {
  const Mp3Files& f = MadeMp3Files();
  if (!f.ok) GTEST_SKIP() << "sox or lame could not make the test files";
  Mp3Source s;
  ASSERT_EQ(s.OpenFileUtf8(f.mono22), 1);
  Bytes pcm = ReadAll(s);
  ASSERT_GT(pcm.size(), 0u);
  for (std::size_t i = 0; i + 3 < pcm.size(); i += 4) {
    ASSERT_EQ(pcm[i], pcm[i + 2]) << i;
    ASSERT_EQ(pcm[i + 1], pcm[i + 3]) << i;
  }
}

TEST_F(Mp3SourceTest, EncodedFileSeeksByFrameArithmetic) {
  const Mp3Files& f = MadeMp3Files();
  if (!f.ok) GTEST_SKIP() << "sox or lame could not make the test files";
  Mp3Source s;
  ASSERT_EQ(s.OpenFileUtf8(f.cbr), 1);
  ASSERT_EQ(s.frameMs, 26);
  EXPECT_TRUE(s.frameBytes == 417 || s.frameBytes == 418);
  EXPECT_EQ(s.SeekMs(1000), 988u);
  std::uint8_t buf[1024];
  std::uint32_t a = 0, e = 0;
  ASSERT_GT(s.Read(buf, &a, &e), 0u);
  EXPECT_GE(a, 1014u);  // a frame lacking its reservoir after the jump may be skipped
  EXPECT_LE(a, 1040u);
  EXPECT_EQ(s.SeekMs(2000), 1976u);
  EXPECT_GT(ReadAll(s).size(), 0u);
}

TEST_F(Mp3SourceTest, JunkBeforeTheFirstFrameIsSkipped) {
  const Mp3Files& f = MadeMp3Files();
  if (!f.ok) GTEST_SKIP() << "sox or lame could not make the test files";
  Bytes mp3 = ReadFileBytes(f.cbr);
  Bytes junk(1000, 0x5A);
  junk.insert(junk.end(), mp3.begin(), mp3.end());
  Mp3Source plain, prefixed;
  ASSERT_EQ(plain.OpenFileUtf8(f.cbr), 1);
  ASSERT_EQ(prefixed.OpenFileUtf8(Put("junk.mp3", junk)), 1);
  EXPECT_EQ(ReadAll(prefixed), ReadAll(plain));
}

TEST_F(Mp3SourceTest, FilesWithoutFramesDoNotOpen) {
  Mp3Source s;
  EXPECT_EQ(s.OpenFileUtf8(Put("empty.mp3", {})), 0);
  EXPECT_EQ(s.file, kInvalidFile);
  EXPECT_EQ(s.OpenFileUtf8(Put("text.mp3", Bytes(5000, 'x'))), 0);
  EXPECT_EQ(s.OpenFileUtf8(dir + "missing.mp3"), 0);
}

// The audio of a courseware or of the word voices is opened without waiting:
// a FIFO in its place (which would hold the program until a writer came) and
// a path that names no file are refused.
TEST_F(Mp3SourceTest, OnlyARegularFileIsOpenedAndNeverWaitedFor) {
  ASSERT_TRUE(MakeFifo(dir + "voices.mp3"));
  for (const char* kind : {"mp3", "wave"}) {
    std::unique_ptr<AudioSource> s;
    if (kind == std::string("mp3")) s = std::make_unique<Mp3Source>();
    else s = std::make_unique<WaveFileSource>();
    int opened = -1;
    EXPECT_TRUE(ReturnsWithoutWaitingOn(dir + "voices.mp3", [&] { opened = s->OpenFileUtf8(dir + "voices.mp3"); }))
        << kind;
    EXPECT_EQ(opened, 0) << kind;
    EXPECT_EQ(s->file, kInvalidFile) << kind;
  }
  // The UTF-16 path of a name whose bytes are not UTF-8 names no file here,
  // not the file of the name the lossy conversion would give.
  const std::string lookalike = Put("\xef\xbf\xbd.mp3", SilentFrames(20));
  Mp3Source s;
  EXPECT_EQ(s.OpenFile(ArgumentToUtf16(dir + "\xff.mp3")), 0);
  EXPECT_EQ(s.OpenFile(FromUtf8(lookalike)), 1);
}

TEST_F(Mp3SourceTest, TruncatedFileEndsCleanly) {
  const Mp3Files& f = MadeMp3Files();
  if (!f.ok) GTEST_SKIP() << "sox or lame could not make the test files";
  Bytes mp3 = ReadFileBytes(f.cbr);
  mp3.resize(mp3.size() * 6 / 10 + 123);  // cut inside a frame
  Mp3Source s;
  ASSERT_EQ(s.OpenFileUtf8(Put("cut.mp3", mp3)), 1);
  Bytes pcm = ReadAll(s, 100000);
  const int frames = ReferenceFrameCount(mp3);
  EXPECT_EQ(pcm.size(), static_cast<std::size_t>(frames) * kStereoFrameBytes);
  std::uint8_t buf[1024];
  std::uint32_t a = 0, e = 0;
  EXPECT_EQ(s.Read(buf, &a, &e), 0u);
}

TEST_F(Mp3SourceTest, LastFrameEndingExactlyAtAFullReadIsDelivered) {
  // 343 bytes before 9 frames of 417: the file is exactly one input block.
  Bytes file(343, 0);
  Bytes frames = SilentFrames(9);
  file.insert(file.end(), frames.begin(), frames.end());
  ASSERT_EQ(file.size(), Mp3Source::kInputBytes);
  Mp3Source s;
  ASSERT_EQ(s.OpenFileUtf8(Put("block.mp3", file)), 1);
  EXPECT_EQ(ReadAll(s).size(), 9u * kStereoFrameBytes);
}

// A decoder that fails beyond repair after a number of frames.
class FailingMp3Source : public Mp3Source {
 public:
  int goodFrames = 5;
  int calls = 0;
 protected:
  int DecodeHeaderAndFrame() override {
    if (++calls > goodFrames) {
      Stream()->error = MAD_ERROR_NOMEM;
      return -1;
    }
    return Mp3Source::DecodeHeaderAndFrame();
  }
};

TEST_F(Mp3SourceTest, UnrecoverableErrorEndsTheAudio) {
  FailingMp3Source s;
  ASSERT_EQ(s.OpenFileUtf8(Put("a.mp3", SilentFrames(20))), 1);
  Bytes pcm = ReadAll(s, 1000);
  EXPECT_EQ(pcm.size(), 5u * kStereoFrameBytes);  // no frame delivered twice
  std::uint8_t buf[1024];
  std::uint32_t a = 0, e = 0;
  EXPECT_EQ(s.Read(buf, &a, &e), 0u);
}

TEST_F(Mp3SourceTest, AppendedCoursewareIsNeverPlayed) {
  // The courseware part holds bytes that decode as MP3 frames themselves.
  HeaderFields fields;
  fields.kind = 1;
  const Bytes courseware = BuildCourseware(fields, SilentFrames(30));
  Bytes file = AppendCourseware(SilentFrames(40), courseware);
  Mp3Source s;
  ASSERT_EQ(s.OpenFileUtf8(Put("appended.mp3", file)), 1);
  EXPECT_EQ(s.dataEnd, 40u * 417);
  EXPECT_EQ(s.GetDurationMs(0), 40u * 26);
  EXPECT_EQ(ReadAll(s).size(), 40u * kStereoFrameBytes);
  // Seeking past the audio finds nothing.
  EXPECT_EQ(s.SeekMs(50 * 26), 50u * 26);
  EXPECT_EQ(ReadAll(s).size(), 0u);

  const Mp3Files& f = MadeMp3Files();
  if (!f.ok) return;
  Mp3Source plain, appended;
  ASSERT_EQ(plain.OpenFileUtf8(f.cbr), 1);
  ASSERT_EQ(appended.OpenFileUtf8(Put("cbr-appended.mp3", AppendCourseware(ReadFileBytes(f.cbr), courseware))), 1);
  EXPECT_EQ(ReadAll(appended), ReadAll(plain));
}

}  // namespace
}  // namespace lrx::test
