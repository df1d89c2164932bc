// A package large enough that its unpacking takes several slices, end to end
// on the fake platform: it unpacks under its progress box, which the program
// drives slice by slice from the box's timer, and opens its courseware as
// before; a program started with it shows its window before it unpacks; the
// learner who stops it half way (the box's "取消", closing the box or the
// window, the keypad's "取消" and Back) finds the library as it was, the
// package unchanged and the courseware that was open still open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/PackageBuilder.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"
#include "shell/DialogTemplates.h"
#include "shell/Program.h"
#include "shell/ShellState.h"
#include "shell/UnpackingDialog.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using test::Bytes;

// Each zero entry takes more than one slice of the box (4 MiB, the fake
// clock standing still).
constexpr std::uint32_t kBigEntry = 6u << 20;

std::map<std::string, std::uintmax_t> Sizes(const std::string& folder) {
  std::map<std::string, std::uintmax_t> sizes;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    sizes[e.path().filename().string()] = std::filesystem::file_size(e.path());
  return sizes;
}

std::string OpenPath() {
  const CoursewareRef& ref = App().openCourseware;
  return ref.kind == 0 ? std::string() : ToUtf8(std::u16string_view(ref.path, ref.pathLength));
}

class PackageUnpackingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library = docs.Path() + "Lexora/";
    mkdir(library.c_str(), 0755);
    Bytes config(2521, 0);
    config[0] = 'T';  // not a first start: the command line is looked at
    test::WriteFileBytes(data.Path() + "lrx.cfg", config);
    package = downloads.Path() + "big.lrp";
    ASSERT_TRUE(test::WriteSparsePackage(package, {{"big.lrx", DemoFablesCourseware().Build()}},
                                         {{"big.mp3", kBigEntry}, {"more.mp3", kBigEntry}}));
  }
  void TearDown() override { test::StopProgramOnFake(fake); }

  // Starts the program with the arguments given; StartProgram's result.
  int Start(const Profile& profile, std::vector<std::string> args) {
    SetCurrentProfile(profile);
    fake = std::make_unique<FakePlatform>();
    fake->documentsFolder = docs.Path();
    fake->dataFolder = data.Path();
    return test::StartProgramWithArguments(profile, *fake, std::move(args));
  }

  // The package handed over as a later start of the program hands it.
  void HandOver(const std::string& path) {
    const std::u16string text = FromUtf8(path);
    CopyData data{COPYDATA_TAG_OPEN_PATH, text.c_str(), text.size()};
    fake->Send({WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&data)});
    fake->DispatchAll();
  }

  test::TempDir docs, data, downloads;
  std::string library, package;
  std::unique_ptr<FakePlatform> fake;
};

TEST_F(PackageUnpackingTest, StartedWithALargePackageTheWindowComesFirstThenItUnpacksUnderItsBoxAndOpens) {
  ASSERT_EQ(Start(PocketPcProfile(), {package}), 0);
  // The start has shown the window and drawn the home view; the package
  // waits for the message loop.
  EXPECT_TRUE(fake->windowShown);
  EXPECT_FALSE(Shell().backBuffer.Empty());
  EXPECT_TRUE(fake->dialogs.runs.empty());
  EXPECT_TRUE(std::filesystem::is_empty(library));

  std::vector<int> progress;
  fake->dialogs.scripts.push_back([&](FakeDialogWindow& w) {
    progress.push_back(w.Progress(IDC_UNPACKING_PROGRESS));
    while (w.FireTimers()) progress.push_back(w.Progress(IDC_UNPACKING_PROGRESS));
  });
  fake->DispatchAll();

  ASSERT_EQ(fake->dialogs.runs.size(), 1u);
  const FakeDialogHost::RunRecord& box = fake->dialogs.runs[0];
  EXPECT_EQ(box.templateId, IDD_UNPACKING);
  EXPECT_EQ(box.caption, u"解压课件包");
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.result, IDOK);
  EXPECT_EQ(box.texts.at(IDC_UNPACKING_NAME), u"big.lrp");
  EXPECT_GE(box.timerFirings, 2);
  // The bar moves on with every slice and ends full.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_GT(progress.front(), 0);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]) << i;
  EXPECT_EQ(progress.back(), kProgressScale);

  const std::map<std::string, std::uintmax_t> unpacked = {{"big.lrx", DemoFablesCourseware().Build().size()},
                                                          {"big.mp3", kBigEntry},
                                                          {"more.mp3", kBigEntry}};
  EXPECT_EQ(Sizes(library), unpacked);
  EXPECT_EQ(App().learningMode, kModeReading);
  EXPECT_EQ(OpenPath(), library + "big.lrx");
  EXPECT_TRUE(fake->TakeBoxes().empty());
}

TEST_F(PackageUnpackingTest, APackageThatUnpacksWithinASliceNeverShowsTheBox) {
  const std::string small =
      downloads.Write("small.lrp", test::BuildPackage(
                                       {{"small.lrx", DemoFablesCourseware().Build()}, {"small.mp3", Bytes(5000, 1)}}));
  ASSERT_EQ(Start(PocketPcProfile(), {}), 0);
  fake->DispatchAll();
  HandOver(small);
  ASSERT_EQ(fake->dialogs.runs.size(), 1u);
  EXPECT_FALSE(fake->dialogs.runs[0].shown);
  EXPECT_EQ(OpenPath(), library + "small.lrx");
  EXPECT_TRUE(fake->TakeBoxes().empty());
}

// Half way through, the learner stops it: whatever was written goes, the
// package stays as it was, nothing is reported and the courseware that was
// open stays open.
TEST_F(PackageUnpackingTest, StoppedHalfWayItLeavesNothingBehind) {
  struct Way {
    const char* what;
    const Profile* profile;
    std::function<void(FakeDialogWindow&)> stop;
  };
  const Way ways[] = {
      {"the box's 取消", &PocketPcProfile(), [](FakeDialogWindow& w) { w.Click(IDCANCEL); }},
      // The close button of the box, or of the main window, which cancels
      // the box first.
      {"closing", &PocketPcProfile(), [](FakeDialogWindow& w) { w.PressEscape(); }},
      {"closing on the 240x320 screen", &PocketPcSmallProfile(), [](FakeDialogWindow& w) { w.PressEscape(); }},
      {"the keypad's 取消", &SmartphoneSmallProfile(),
       [](FakeDialogWindow& w) {
         EXPECT_EQ(w.softKeys.left.caption, u"取消");
         EXPECT_TRUE(w.PressLeftSoftKey());
       }},
      {"the keypad's Back", &SmartphoneProfile(), [](FakeDialogWindow& w) { w.PressEscape(); }},
  };
  const Bytes packageBytes = test::ReadFileBytes(package);
  test::WriteFileBytes(library + "fables.lrx", DemoFablesCourseware().Build());
  for (const Way& way : ways) {
    ASSERT_EQ(Start(*way.profile, {}), 0) << way.what;
    fake->DispatchAll();
    ASSERT_EQ(OpenPathOrReport(&App(), library + "fables.lrx"), 1) << way.what;
    fake->DispatchAll();
    const std::map<std::string, std::uintmax_t> before = Sizes(library);

    int halfWay = -1;
    bool keypad = false;
    fake->dialogs.scripts.push_back([&](FakeDialogWindow& w) {
      keypad = w.fullScreen && w.hasSoftKeys;
      w.FireTimers();
      halfWay = w.Progress(IDC_UNPACKING_PROGRESS);
      way.stop(w);
    });
    HandOver(package);

    ASSERT_EQ(fake->dialogs.runs.size(), 1u) << way.what;
    EXPECT_TRUE(fake->dialogs.runs[0].shown) << way.what;
    EXPECT_GT(halfWay, 0) << way.what;
    EXPECT_LT(halfWay, kProgressScale) << way.what;
    EXPECT_EQ(keypad, way.profile->smartphone) << way.what;
    EXPECT_EQ(Sizes(library), before) << way.what;
    EXPECT_TRUE(fake->TakeBoxes().empty()) << way.what;
    EXPECT_EQ(App().learningMode, kModeReading) << way.what;
    EXPECT_EQ(OpenPath(), library + "fables.lrx") << way.what;
    EXPECT_EQ(App().modalFlag, 0) << way.what;
    test::StopProgramOnFake(fake);
  }
  EXPECT_EQ(test::ReadFileBytes(package), packageBytes);
}

}  // namespace
}  // namespace lrx
