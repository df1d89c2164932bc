// The demo library's listening courseware as the build wrote it: it opens,
// its sentences start where the spoken audio has them, and its pictures decode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/ListeningCourseware.h"
#include "media/Mp3Source.h"
#include "media/Picture.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {
namespace {

TEST(ListeningDemoTest, OpensWithRisingStartTimesInsideItsAudio) {
  // The build folder: given by the environment, else two levels above this
  // test program (build/tests/test_media).
  const char* bin = std::getenv("LRX_BINARY_DIR");
  std::error_code error;
  const std::string build =
      bin ? std::string(bin)
          : std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path().string();
  const std::string dir = build + "/demo-library/";
  if (!std::filesystem::exists(dir + "listening-demo.lrx")) GTEST_SKIP() << "demo library not built in " << dir;
  CoursewareFile* file = nullptr;
  ASSERT_EQ(OpenCoursewareFile(dir + "listening-demo.lrx", false, &file), 0);
  ASSERT_EQ(ListeningCourseware::Open(file), 1);
  ListeningCourseware* l = ListeningCourseware::Of(file);
  EXPECT_EQ(l->unitCount, 8);
  EXPECT_EQ(l->chapterCount, 4);
  EXPECT_EQ(l->pictureCount, 2);
  EXPECT_EQ(l->unitIndex, 0);

  Mp3Source audio;
  std::u16string path;
  for (char c : dir + "listening-demo.mp3") path += static_cast<char16_t>(static_cast<unsigned char>(c));
  ASSERT_EQ(audio.OpenFile(path), 1);
  const std::uint32_t durationMs = audio.GetDurationMs(0);

  std::uint16_t previous = 0;
  for (std::uint16_t i = 0; i < l->unitCount; ++i) {
    ASSERT_EQ(ListeningCourseware::LoadUnit(file, i), 1);
    if (i > 0) {
      EXPECT_GT(l->unitStart, previous + 10) << i;  // every sentence lasts over a second
    }
    previous = l->unitStart;
    EXPECT_GT(l->SentenceLength(), 10);
    EXPECT_GT(l->TranslationLength(), 2);
  }
  EXPECT_LT(previous * 100u + 1000u, durationMs);

  FakePlatform platform;
  for (int p = 0; p < 2; ++p) {
    std::uint32_t offset = 0, size = 0;
    ASSERT_TRUE(l->Picture(p, &offset, &size));
    std::vector<std::uint8_t> bytes(size);
    ASSERT_EQ(SeekFile(file->handle, offset), static_cast<std::int64_t>(offset));
    ASSERT_EQ(ReadBytes(file->handle, bytes.data(), size), size);
    Surface picture;
    ASSERT_TRUE(platform.DecodeImage(bytes, picture)) << p;
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 200);
  }
  // Closed without the reader's Close: the demo's saved unit stays at 0.
  CoursewareFile::Close(file);
  CoursewareFile::Destroy(file);
}

}  // namespace
}  // namespace lrx
