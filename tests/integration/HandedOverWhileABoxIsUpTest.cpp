// Coursewares that later starts hand over while the running program shows a
// box (the question whether to move the courseware handed over before them
// into the library): each waits its turn and opens once no box is up, as a
// file manager opening several files at once expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/CoursewareRef.h"
#include "platform/Messages.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

constexpr char16_t kMoveQuestion[] = u"为方便查找课件.\n是否将此课件保存到指定目录?";

class HandedOverWhileABoxIsUpTest : public ::testing::Test, protected test::LibraryProgram {
 protected:
  // A later start hands the path over.
  void HandOver(const std::string& path) {
    const std::u16string text = FromUtf8(path);
    CopyData data{COPYDATA_TAG_OPEN_PATH, text.c_str(), text.size()};
    fake->Send({WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&data)});
  }
  std::vector<std::string> LibraryFiles() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(library)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  test::TempDir downloads;
};

TEST_F(HandedOverWhileABoxIsUpTest, EachOpensInTurnOnceTheBoxIsAnswered) {
  const char* names[] = {"a.lrx", "b.lrx", "c.lrx", "d.lrx", "e.lrx"};
  for (const char* name : names) ASSERT_TRUE(DemoFablesCourseware().WriteTo(downloads.Path() + name));
  ASSERT_TRUE(StartProgram(PocketPcProfile()));
  // The four others arrive while the first one's question is up.
  bool handedOver = false;
  fake->whileBoxIsUp = [&](std::u16string_view) {
    if (handedOver) return;
    handedOver = true;
    for (std::size_t i = 1; i < std::size(names); ++i) HandOver(downloads.Path() + names[i]);
  };
  fake->boxes.clear();
  HandOver(downloads.Path() + names[0]);
  fake->DispatchAll();

  // One question each, every one answered "是": all five moved and opened,
  // the last one handed over on the page.
  ASSERT_EQ(fake->boxes.size(), std::size(names));
  for (const auto& box : fake->boxes) EXPECT_EQ(box.text, kMoveQuestion);
  EXPECT_EQ(LibraryFiles(), (std::vector<std::string>{"a.lrx", "b.lrx", "c.lrx", "d.lrx", "e.lrx"}));
  EXPECT_EQ(CoursewareRef::FilePath(&App().openCourseware), library + "e.lrx");
  EXPECT_EQ(App().learningMode, kModeReading);
}

// A file manager opening several coursewares at once: the first start opens
// its own file once its window shows, the others hand theirs over, some
// before that first frame, some while the start's question is up. Nothing
// asks before the window shows, and every file gets its question in turn,
// the start's own first.
TEST_F(HandedOverWhileABoxIsUpTest, TheStartsOwnFileOpensFirstWhateverArrivesBeforeIt) {
  const char* names[] = {"a.lrx", "b.lrx", "c.lrx", "d.lrx"};
  for (const char* name : names) ASSERT_TRUE(DemoFablesCourseware().WriteTo(downloads.Path() + name));
  // A start before, so that this one is not the first (which asks for the
  // dictionaries instead).
  ASSERT_TRUE(StartProgram(PocketPcProfile()));
  test::StopProgramOnFake(fake);

  fake = std::make_unique<FakePlatform>();
  fake->documentsFolder = docs.Path();
  fake->dataFolder = data.Path();
  ASSERT_EQ(test::StartProgramWithArguments(PocketPcProfile(), *fake, {downloads.Path() + names[0]}), 0);
  // b arrives before the window's first frame: nothing asks yet.
  HandOver(downloads.Path() + names[1]);
  EXPECT_TRUE(fake->boxes.empty());
  // c and d arrive while the first question is up.
  std::vector<bool> startsFileInPlace;
  fake->whileBoxIsUp = [&](std::u16string_view) {
    startsFileInPlace.push_back(std::filesystem::exists(library + names[0]));
    if (startsFileInPlace.size() != 1) return;
    HandOver(downloads.Path() + names[2]);
    HandOver(downloads.Path() + names[3]);
  };
  fake->DispatchAll();

  ASSERT_EQ(fake->boxes.size(), std::size(names));
  for (const auto& box : fake->boxes) EXPECT_EQ(box.text, kMoveQuestion);
  // The first question was the start's own file's; it was in place by the
  // second.
  EXPECT_EQ(startsFileInPlace, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(LibraryFiles(), (std::vector<std::string>{"a.lrx", "b.lrx", "c.lrx", "d.lrx"}));
  EXPECT_EQ(CoursewareRef::FilePath(&App().openCourseware), library + "d.lrx");
}

}  // namespace
}  // namespace lrx
