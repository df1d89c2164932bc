#include <gtest/gtest.h>

#include <string>

#include "engine/CoursewareFile.h"
#include "engine/TextCourseware.h"
#include "fixtures/DemoLibrary.h"

namespace lrx {
namespace {

// The foreign sentences of a pair chapter follow one another in one stream
// ("外文" shows them as running text): each ends before the next begins with
// a space between them, never "water;but".
void ExpectSentencesSeparated(CoursewareFile* cw, int chapter, const char* file) {
  const TextCoursewareFields* f = TextCourseware::Fields(cw);
  const ChapterEntry* e = TextCourseware::Chapter(cw, chapter);
  ASSERT_TRUE(f && e);
  const std::uint8_t* pairs = cw->Area() + f->bufferAt;
  const auto* text = reinterpret_cast<const char16_t*>(cw->Area() + f->streamAAt);
  std::uint32_t at = 0;
  for (std::uint32_t p = 0; p + 1 < e->pairCount; ++p) {
    at += pairs[2 * p];
    ASSERT_GT(at, 0u);
    EXPECT_TRUE(text[at - 1] == u' ' || text[at] == u' ')
        << file << " chapter " << chapter << " after sentence " << p << ": \""
        << std::string(text + at - 1, text + at + 1) << "\"";
  }
}

// The demo library's coursewares pass every check of the player: a valid
// header of their kind, every chapter opens, the sentence courseware has a
// contents tree with a folder inside a folder.
TEST(DemoLibrary, CoursewaresPassEveryCheck) {
  const std::string folder = ::testing::TempDir() + "demo-library-test";
  ASSERT_TRUE(WriteDemoLibrary(folder));
  struct Case {
    const char* file;
    std::uint8_t kind;
    bool longText;
    bool tree;
  } cases[] = {{"aesop-fables.lrx", 2, true, false}, {"everyday-sentences.lrx", 5, false, true}};
  for (const Case& c : cases) {
    const std::string path = folder + "/" + c.file;
    std::uint8_t kind = c.kind;
    CoursewareHeader header;
    ASSERT_EQ(ValidateCoursewareFile(path, &kind, nullptr, &header), 1) << c.file;
    CoursewareFile* cw = CoursewareFile::Allocate(kMainCoursewareRecordSize);
    ASSERT_EQ(OpenCoursewareFile(path, false, &cw), 0) << c.file;
    EXPECT_EQ(TextCourseware::Open(cw), 0);
    const int n = TextCourseware::ChapterCount(cw);
    EXPECT_GE(n, 5) << c.file;
    LineLayout layout;
    layout.Init(kMainPageLineBytes);
    layout.width = 428;
    layout.fillWidth = 24;
    layout.wrapWidth = 12;
    layout.linesPerPage = 20;
    layout.flags = 2;
    bool sawLongText = false;
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(TextCourseware::OpenChapter(cw, i, &layout, nullptr), 1) << c.file << " " << i;
      EXPECT_GT(layout.lineCount, 0u);
      sawLongText |= TextCourseware::CurrentIsLongText(cw);
      if (!TextCourseware::CurrentIsLongText(cw)) ExpectSentencesSeparated(cw, i, c.file);
    }
    EXPECT_EQ(sawLongText, c.longText);
    ChapterTree* tree = TextCourseware::BuildDirectoryTree(cw);
    EXPECT_EQ(tree != nullptr, c.tree);
    if (tree) {
      bool nested = false;
      for (std::uint32_t i = 0; i < tree->folderCount; ++i) nested |= tree->nodes[i].parent != kTopFolder;
      EXPECT_TRUE(nested);
    }
    TextCourseware::FreeDirectoryTree(tree);
    TextCourseware::Close(cw, &layout);
    layout.Init(0);
    CoursewareFile::Destroy(cw);
  }
}

}  // namespace
}  // namespace lrx
