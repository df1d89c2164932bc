// The demo library's vocabulary courseware as the build wrote it: its words
// all carry a pronunciation, an explanation and an example with its
// translation, and its pictures decode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/VocabularyCourseware.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {
namespace {

TEST(VocabularyDemoTest, EveryWordHasItsPronunciationExplanationAndExample) {
  // The build folder comes from LRX_BINARY_DIR; without it, /proc/self/exe names this test
  // program, and two parent_path steps climb from the program to the folder above its own.
  const char* bin = std::getenv("LRX_BINARY_DIR");
  std::error_code error;
  const std::string build =
      bin ? std::string(bin)
          : std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path().string();
  const std::string file = build + "/demo-library/vocabulary-demo.lrx";
  // A missing demo library skips the test instead of failing it, so the suite still runs where the
  // demo was not built.
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "demo library not built: " << file;
  // A copy: opening the records writes their reset into the file.
  const std::string copy = std::filesystem::temp_directory_path() / "lrx-vocabulary-demo-test.lrx";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  FakePlatform platform;
  SetPlatform(&platform);
  CoursewareFile* cw = nullptr;
  ASSERT_EQ(OpenCoursewareFile(copy, false, &cw), 0);
  VocabularyCourseware::SetReviewIntervals(cw, kReviewMinutes);
  ASSERT_EQ(VocabularyCourseware::Open(cw, 0), kRecordsOpened);
  VocabularyCourseware* v = VocabularyCourseware::Of(cw);
  EXPECT_GE(v->WordCount(), 300);
  // Opening resets the copy's records, so every word starts out new and newCount must equal the
  // word count.
  EXPECT_EQ(v->newCount, v->WordCount());
  int pictures = 0;
  for (std::uint16_t i = 0; i < v->WordCount(); ++i) {
    VocabularyWord w;
    ASSERT_EQ(VocabularyCourseware::LoadWord(cw, &w, i), 1) << i;
    EXPECT_GT(w.WordLength(), 0) << i;
    EXPECT_GT(w.PhoneticLength(), 0) << i;
    EXPECT_GT(w.ExplanationLength(), 0) << i;
    EXPECT_GT(w.Example1Length(), 0) << i;
    EXPECT_GT(w.Translation1Length(), 0) << i;
    // The comparison gives 1 or 0, so this counts the words whose picture number names one of the
    // courseware's pictures.
    pictures += w.PictureNumber() < v->PictureCount();
  }
  EXPECT_GE(pictures, 20);
  for (std::uint16_t p = 0; p < v->PictureCount(); ++p) {
    std::uint32_t offset = 0, size = 0;
    ASSERT_TRUE(v->Picture(cw, p, &offset, &size));
    std::vector<std::uint8_t> bytes(size);
    // Reads the picture's size bytes starting at offset in the copy.
    ASSERT_TRUE(ReadFileAt(cw->handle, offset, bytes.data(), size));
    Surface picture;
    ASSERT_TRUE(platform.DecodeImage(bytes, picture)) << p;
    EXPECT_EQ(picture.width, 160);
    EXPECT_EQ(picture.height, 120);
  }
  // Only Destroy is called, and the copy is then removed, so the reset written by Open never
  // reaches the built demo file.
  CoursewareFile::Destroy(cw);
  std::filesystem::remove(copy);
  // Clears the fake platform installed above before it goes out of scope.
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace lrx
