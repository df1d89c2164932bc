// The demo library's exam courseware as the build wrote it: both papers load,
// the listening sections lie inside the spoken audio one after another, each
// question of the listening section plays its own dialogue, and the picture
// decodes at the height the courseware gives it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/ExamCourseware.h"
#include "engine/LineLayout.h"
#include "fixtures/FixedTextMeasurer.h"
#include "media/Mp3Source.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {
namespace {

TEST(ExamDemoTest, ListeningSectionsFollowTheSpokenDialogues) {
  const char* bin = std::getenv("LRX_BINARY_DIR");
  std::error_code error;
  const std::string build =
      bin ? std::string(bin)
          : std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path().string();
  const std::string dir = build + "/demo-library/";
  if (!std::filesystem::exists(dir + "exam-demo.lrx")) GTEST_SKIP() << "demo library not built in " << dir;
  CoursewareFile* file = nullptr;
  ASSERT_EQ(OpenCoursewareFile(dir + "exam-demo.lrx", false, &file), 0);
  ASSERT_EQ(ExamCourseware::Open(file), 1);
  ExamCourseware* x = ExamCourseware::Of(file);
  EXPECT_EQ(x->paperCount, 2);
  EXPECT_EQ(x->pictureCount, 1);
  ASSERT_EQ(x->audioTimeCount, 4);

  Mp3Source audio;
  std::u16string path;
  for (char c : dir + "exam-demo.mp3") path += static_cast<char16_t>(static_cast<unsigned char>(c));
  ASSERT_EQ(audio.OpenFile(path), 1);
  const std::uint32_t durationMs = audio.GetDurationMs(0);

  LineLayout page;
  ASSERT_TRUE(page.Init(kMainPageLineBytes));
  page.width = 418;
  page.height = 411;
  page.linePitch = 18;
  page.linesPerPage = 22;
  page.fillWidth = 18;
  page.wrapWidth = 9;
  FixedTextMeasurer font(9, 18);
  ASSERT_EQ(ExamCourseware::LoadPaper(file, 0), 1);
  ExamCourseware::LayoutPaper(file, &page, 18, &font);
  // The three listening questions play the three dialogues, each over three seconds long.
  std::uint16_t previousEnd = 0;
  for (int q = 0; q < 3; ++q) {
    QuestionResult r;
    ASSERT_EQ(ExamCourseware::GetQuestionResult(file, &r, q), 1);
    ASSERT_TRUE(r.hasAudio) << q;
    EXPECT_EQ(r.audioStart, previousEnd) << q;
    EXPECT_GT(r.audioEnd, r.audioStart + 30) << q;
    previousEnd = r.audioEnd;
  }
  EXPECT_LE(previousEnd * 100u, durationMs);
  EXPECT_GT(previousEnd * 100u + 1000u, durationMs);
  for (int q = 3; q < x->questionCount; ++q) {
    QuestionResult r;
    ExamCourseware::GetQuestionResult(file, &r, q);
    EXPECT_FALSE(r.hasAudio) << q;
    EXPECT_GT(x->Question(q)->explanationCount, 0) << q;
  }
  ASSERT_EQ(ExamCourseware::LoadPaper(file, 1), 1);

  FakePlatform platform;
  std::uint32_t offset = 0, size = 0;
  ASSERT_TRUE(x->Picture(0, &offset, &size));
  std::vector<std::uint8_t> bytes(size);
  ASSERT_EQ(SeekFile(file->handle, offset), static_cast<std::int64_t>(offset));
  ASSERT_EQ(ReadBytes(file->handle, bytes.data(), size), size);
  Surface picture;
  ASSERT_TRUE(platform.DecodeImage(bytes, picture));
  EXPECT_EQ(picture.height, x->PictureHeight(0));
  // Closed without the reader's Close: the demo stays as the build wrote it.
  CoursewareFile::Close(file);
  CoursewareFile::Destroy(file);
  page.Init(0);
}

}  // namespace
}  // namespace lrx
