// The boxes and dialogs a start raises stand over the program's window: the
// window is shown first, with the screen as it stands then, whether the box
// refuses the start's file, asks whether to review, or is the dictionary
// settings of a first start. Beneath every box, during the start or later,
// the window shows one coherent screen: the picture the current mode draws,
// never the picture of the screen left under the soft keys of the mode
// entered. A later start made while a box of the start is up hands its file
// over, and it opens once the box is answered.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/PackageBuilder.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/CoursewareRef.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ShellState.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using test::Bytes;

constexpr std::uint32_t kNowMinutes = 200000000;  // the fake clock's minute
constexpr char16_t kDuePrompt[] = u"有可以复习的单词,复习吗?";

// Three words, the second learnt 100 minutes ago and due for review.
Bytes WordsWithOneDue() {
  test::VocabularyCoursewarePlan plan;
  plan.words = test::NumberedWords(3);
  plan.initialised = true;
  plan.base = kNowMinutes - 100;
  plan.status = {0x10, 0x00, 0x10};
  plan.schedule = {0, 1u << 4, 0};
  return test::BuildVocabularyCourseware(plan).bytes;
}

// What the window showed when a box or dialog came up.
struct BoxSeen {
  std::u16string text;  // the box's text, or "dialog"
  bool windowShown = false;
  bool pictureIsCurrent = false;  // the window showed what the current mode draws
  int mode = -1;
};

class BoxesOverTheWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    library = docs.Path() + "Lexora/";
    ASSERT_EQ(mkdir(library.c_str(), 0755), 0);
    ASSERT_TRUE(test::WriteAllViewsLibraryAndSettings(library, data.Path()));
  }
  void TearDown() override { test::StopProgramOnFake(fake); }

  // Starts the program with the arguments given; every box and dialog up to
  // the end of the dispatch is recorded as the window stood then.
  int Start(std::vector<std::string> args) {
    if (!fake) MakePlatform();
    const int r = test::StartProgramWithArguments(PocketPcProfile(), *fake, std::move(args));
    fake->DispatchAll();
    return r;
  }
  void MakePlatform() {
    fake = std::make_unique<FakePlatform>();
    fake->documentsFolder = docs.Path();
    fake->dataFolder = data.Path();
    fake->fileTime = static_cast<std::uint64_t>(kNowMinutes) * 600000000ull;
    fake->whileBoxIsUp = [this](std::u16string_view text) {
      Record(std::u16string(text));
      if (duringBox) duringBox();
    };
  }
  // A dialog of the start (the fake host runs one script per dialog).
  void ExpectDialog() {
    if (!fake) MakePlatform();
    fake->dialogs.scripts.push_back([this](FakeDialogWindow&) { Record(u"dialog"); });
  }
  void Record(std::u16string text) {
    seen.push_back({std::move(text), fake->windowShown, PictureIsCurrent(), App().learningMode});
  }
  // The window shows the back buffer, and that holds what the current mode
  // draws whole now.
  bool PictureIsCurrent() {
    const Surface* shown = fake->backBuffer;
    if (!shown || shown != &Shell().backBuffer) return false;
    Surface fresh(shown->width, shown->height, 0xFFFFFF);
    Canvas canvas(fresh, &fake->Fonts());
    canvas.SelectFont(App().smallPageFont);
    canvas.SetTextColor(0);
    AppContext& app = App();
    const std::uint32_t mask = app.redrawMask;
    app.redrawMask = kRedrawAll;
    PaintView(&app, &canvas);
    app.redrawMask = mask;
    return fresh.pixels == shown->pixels;
  }
  void HandOver(const std::string& path) {
    const std::u16string text = FromUtf8(path);
    CopyData data{COPYDATA_TAG_OPEN_PATH, text.c_str(), text.size()};
    fake->Send({WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&data)});
  }

  test::TempDir docs, data, downloads;
  std::string library;
  std::unique_ptr<FakePlatform> fake;
  std::vector<BoxSeen> seen;
  std::function<void()> duringBox;
};

TEST_F(BoxesOverTheWindowTest, EveryBoxOfTheStartStandsOverTheShownWindow) {
  const std::string longName = std::string(100, 'n') + ".lrx";
  ASSERT_TRUE(test::WriteFileBytes(library + "due.lrx", WordsWithOneDue()));
  ASSERT_TRUE(test::WriteFileBytes(library + "music.mp3", Bytes(4000, 0xFF)));
  ASSERT_TRUE(test::WriteFileBytes(library + longName, WordsWithOneDue()));
  struct Case {
    const char* what;
    std::string file;  // in the library
    std::u16string box;
    int mode;  // beneath the box
  };
  const Case cases[] = {
      {"a dictionary", "dictionary.lrx", u"dictionary.lrx\n\n操作失败！", kModeHome},
      {"an MP3 file without a courseware", "music.mp3", u"music.mp3\n\n操作失败！", kModeHome},
      {"a path too long to keep", longName, FromUtf8(longName.substr(0, 92)) + u"\n\n操作失败！", kModeHome},
      {"words due", "due.lrx", kDuePrompt, kModeVocabulary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    ASSERT_EQ(Start({library + c.file}), 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, c.box);
    EXPECT_TRUE(seen[0].windowShown);
    EXPECT_TRUE(seen[0].pictureIsCurrent);
    EXPECT_EQ(seen[0].mode, c.mode);
    test::StopProgramOnFake(fake);
  }
}

TEST_F(BoxesOverTheWindowTest, TheFirstStartsDictionarySettingsStandOverTheHomeScreen) {
  ASSERT_EQ(unlink((data.Path() + "lrx.cfg").c_str()), 0);
  ExpectDialog();
  ASSERT_EQ(Start({}), 0);
  ASSERT_FALSE(seen.empty());
  for (const BoxSeen& s : seen) {
    SCOPED_TRACE(std::string(s.text.begin(), s.text.end()));
    EXPECT_TRUE(s.windowShown);
    EXPECT_TRUE(s.pictureIsCurrent);
    EXPECT_EQ(s.mode, kModeHome);
  }
}

TEST_F(BoxesOverTheWindowTest, TheQuestionOfACoursewareFromAPackageStandsOverItsMode) {
  ASSERT_TRUE(
      test::WriteFileBytes(downloads.Path() + "words.lrp", test::BuildPackage({{"due.lrx", WordsWithOneDue()}})));
  ASSERT_EQ(Start({downloads.Path() + "words.lrp"}), 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, kDuePrompt);
  EXPECT_TRUE(seen[0].pictureIsCurrent);
  EXPECT_EQ(seen[0].mode, kModeVocabulary);
}

TEST_F(BoxesOverTheWindowTest, AFileHandedOverWhileABoxOfTheStartIsUpOpensOnceItIsAnswered) {
  ASSERT_TRUE(test::WriteFileBytes(library + "due.lrx", WordsWithOneDue()));
  ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + "fables.lrx"));
  bool accepted = false;
  duringBox = [&] {
    // The program takes later starts while its start's box is up.
    accepted = fake->acceptsForwardedStarts;
    HandOver(library + "fables.lrx");
    duringBox = nullptr;
  };
  ASSERT_EQ(Start({library + "due.lrx"}), 0);
  EXPECT_TRUE(accepted);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, kDuePrompt);
  EXPECT_EQ(CoursewareRef::FilePath(&App().openCourseware), library + "fables.lrx");
  EXPECT_EQ(App().learningMode, kModeReading);
}

}  // namespace
}  // namespace lrx
