#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/FileIO.h"
#include "fixtures/CoursewareBuilder.h"
#include "fixtures/PackageBuilder.h"
#include "fixtures/SmallCourseware.h"
#include "fixtures/StorageTree.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/HomeView.h"
#include "modes/OpenCourseware.h"
#include "tests/support/HomeApp.h"

namespace lrx {
namespace {

using test::Bytes;
using test::ReadFileBytes;
using test::StorageTree;

Bytes Courseware(int kind, std::uint32_t number) { return test::SmallCourseware(kind, u"Test", number); }

std::string OpenPath(const AppContext& app) {
  return ToUtf8(std::u16string_view(app.openCourseware.path, app.openCourseware.pathLength));
}

class OpenCoursewareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    tree = std::make_unique<StorageTree>(fake, std::vector<std::string>{});
    lib = tree->Folder(tree->Documents() + "/Lexora") + "/";
    outside = tree->Folder(tree->Root() + "downloads") + "/";
    app = test::StartHomeApp(tree->Root() + "lrx.cfg");
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    if (app) test::StopHomeApp(*app);
    SetPlatform(nullptr);
  }
  // The boxes shown, without the notice of views still missing from the program.
  std::vector<FakePlatform::ShownBox> Boxes() {
    std::vector<FakePlatform::ShownBox> out;
    for (auto& b : fake.TakeBoxes())
      if (b.text != u"此功能尚未提供") out.push_back(b);
    return out;
  }
  int OpenPath16(const std::string& path) { return OpenPathOrReport(app.get(), FromUtf8(path).c_str(), 0); }
  bool IsOpen() const { return CoursewareFile::IsOpen(app->coursewareFile); }

  FakePlatform fake;
  std::unique_ptr<StorageTree> tree;
  std::string lib, outside;
  std::unique_ptr<AppContext> app;
};

TEST_F(OpenCoursewareTest, OpensByReferenceAndRefusesWhatIsNotALearningCourseware) {
  std::string good = tree->File(lib + "good.lrx", Courseware(2, 42));
  std::string dictionary = tree->File(lib + "dict.lrx", Courseware(3, 43));
  CoursewareRef ref;
  struct Case {
    std::string path;
    int anyKind;
    int result;
  } cases[] = {{lib + "missing.lrx", 1, 1}, {dictionary, 1, -2}, {good, 1, 0}};
  for (const Case& c : cases) {
    std::u16string w = FromUtf8(c.path);
    ref = CoursewareRef{};
    ref.kind = 1;
    ref.pathLength = static_cast<std::uint8_t>(w.size());
    std::copy(w.begin(), w.end(), ref.path);
    EXPECT_EQ(OpenCourseware(app.get(), &ref, c.anyKind), c.result) << c.path;
  }
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(OpenPath(*app), good);
  EXPECT_EQ(app->coursewareNumber, 42u);
}

TEST_F(OpenCoursewareTest, FailuresAreReportedWithTheFileName) {
  std::string bad = tree->File(lib + "bad.lrx", {'n', 'o', 't'});
  std::string text = tree->File(lib + "notes.txt", {'x'});
  struct Case {
    std::string path;
    const char16_t* message;
  } cases[] = {
      {lib + "missing.lrx", u"missing.lrx\n\n操作失败！"},
      {bad, u"bad.lrx\n\n操作失败！"},  // a courseware that does not open is a failure too
      {text, u"notes.txt\n\n操作失败！"},
      {"nofolder.lrx", nullptr},  // no separator: no message
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenPath16(c.path), 0) << c.path;
    auto boxes = Boxes();
    if (!c.message) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << c.path;
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION);
  }
  // A long name is cut so that the message fits its 100 characters.
  std::string longName(120, 'a');
  OpenPath16(lib + longName + ".lrx");
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.size(), 99u);
  EXPECT_FALSE(IsOpen());
}

TEST_F(OpenCoursewareTest, MovesIntoTheLibraryWithItsAudioWhenTheLearnerAgrees) {
  std::string source = tree->File(outside + "Talk.lrx", Courseware(2, 7));
  tree->File(outside + "Talk.mp3", {'a', 'u'});
  fake.boxAnswers = {IDYES};
  EXPECT_EQ(OpenPath16(source), 1);
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"为方便查找课件.\n是否将此课件保存到指定目录?");
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(ReadFileBytes(lib + "Talk.mp3"), (Bytes{'a', 'u'}));
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(OpenPath(*app), lib + "Talk.lrx");
}

TEST_F(OpenCoursewareTest, AnExistingLibraryFileIsNeverReplaced) {
  Bytes mine = Courseware(2, 8);
  tree->File(lib + "Same.lrx", mine);
  tree->File(lib + "Same.mp3", {'o', 'l', 'd'});
  std::string source = tree->File(outside + "Same.lrx", Courseware(2, 9));
  tree->File(outside + "Same.amr", {'n', 'e', 'w'});
  tree->File(outside + "Same.mp3", {'n', 'e', 'w'});
  fake.boxAnswers = {IDYES};
  EXPECT_EQ(OpenPath16(source), 1);
  EXPECT_EQ(ReadFileBytes(lib + "Same.lrx"), mine);
  EXPECT_EQ(ReadFileBytes(lib + "Same.mp3"), (Bytes{'o', 'l', 'd'}));
  EXPECT_TRUE(std::filesystem::exists(source));
  EXPECT_FALSE(std::filesystem::exists(lib + "Same.amr"));  // ".mp3" was the companion
  EXPECT_EQ(OpenPath(*app), lib + "Same.lrx");
  EXPECT_EQ(app->coursewareNumber, 8u);
}

TEST_F(OpenCoursewareTest, AnsweringNoOpensInPlaceAndLibraryPathsAreNotAsked) {
  std::string source = tree->File(outside + "Here.lrx", Courseware(2, 5));
  fake.boxAnswers = {IDNO};
  EXPECT_EQ(OpenPath16(source), 1);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(OpenPath(*app), source);
  std::string inside = tree->File(lib + "In.lrx", Courseware(2, 6));
  EXPECT_EQ(OpenPath16(inside), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(OpenPath(*app), inside);
}

TEST_F(OpenCoursewareTest, PackagesUnpackIntoTheLibraryAndOpenTheirCourseware) {
  Bytes existing = {'k', 'e', 'e', 'p'};
  tree->File(lib + "pk.mp3", existing);
  std::string package =
      tree->File(outside + "pk.lrp", test::BuildPackage({{"pk.mp3", Bytes(50, 1)}, {"pk.lrx", Courseware(2, 11)}}));
  EXPECT_EQ(OpenPath16(package), 1);
  EXPECT_EQ(ReadFileBytes(lib + "pk.mp3"), existing);
  EXPECT_EQ(OpenPath(*app), lib + "pk.lrx");
  EXPECT_TRUE(Boxes().empty());

  // Unsafe entry names fail the package; nothing lands outside the library.
  std::string evil = tree->File(outside + "evil.lrp",
                                test::BuildPackage({{"ok.mp3", Bytes(5, 1)}, {"../evil.lrx", Courseware(2, 12)}}));
  EXPECT_EQ(OpenPath16(evil), 0);
  EXPECT_FALSE(std::filesystem::exists(tree->Documents() + "/evil.lrx"));
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"evil.lrp\n\n操作失败！");

  // A package without a courseware is unpacked and counts as handled.
  std::string audioOnly = tree->File(outside + "a.lrp", test::BuildPackage({{"only.mp3", Bytes(5, 1)}}));
  EXPECT_EQ(OpenPath16(audioOnly), 1);
  EXPECT_TRUE(std::filesystem::exists(lib + "only.mp3"));
}

TEST_F(OpenCoursewareTest, PathsArrivingUnderADialogAreDropped) {
  std::string source = tree->File(outside + "Later.lrx", Courseware(2, 5));
  app->modalFlag = 1;
  EXPECT_EQ(OpenPath16(source), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(IsOpen());
  app->modalFlag = 0;
}

}  // namespace
}  // namespace lrx
