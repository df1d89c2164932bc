// Coursewares appended to MP3 files, end to end on the fake platform: the
// home screen lists those of the modes that play audio (for that mode and in
// its own "选课件"), and a command line or a later start's hand-over naming
// such a file opens it where it is; an MP3 file without a courseware is never
// listed and is refused with its name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/CoursewareBuilder.h"
#include "fixtures/SmallCourseware.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/Messages.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using test::Bytes;

constexpr int kChooserList = 1019;
constexpr int kChooseCourseware = 32772;  // "选课件"

class Mp3CoursewareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    library = docs.Path() + "Lexora/";
    ASSERT_EQ(mkdir(library.c_str(), 0755), 0);
    ASSERT_TRUE(test::WriteFileBytes(library + "lesson.mp3", Appended(1, u"听力")));
    ASSERT_TRUE(test::WriteFileBytes(library + "talk.mp3", Appended(5, u"句子")));
    ASSERT_TRUE(test::WriteFileBytes(library + "book.mp3", Appended(2, u"阅读")));  // a mode without audio
    ASSERT_TRUE(test::WriteFileBytes(library + "music.mp3", Bytes(4000, 0xFF)));
    Bytes config(2521, 0);
    config[0] = 'T';  // not a first start
    ASSERT_TRUE(test::WriteFileBytes(data.Path() + "lrx.cfg", config));
  }
  void TearDown() override {
    if (fake) fake->DestroyMainWindow();
    SetPlatform(nullptr);
  }

  static Bytes Appended(int kind, std::u16string title) {
    return test::AppendCourseware(Bytes(3000, 0xFF), test::SmallCourseware(kind, std::move(title), 10 + kind));
  }

  int Start(std::vector<std::string> args, bool runningInstance = false) {
    fake = std::make_unique<FakePlatform>();
    fake->documentsFolder = docs.Path();
    fake->dataFolder = data.Path();
    fake->runningInstance = runningInstance;
    const int r = test::StartProgramWithArguments(PocketPcProfile(), *fake, std::move(args));
    if (r == 0) fake->DispatchAll();
    return r;
  }

  // The courseware list that comes up next: its items are kept and the item
  // of that title chosen (none: the list is closed).
  void AnswerListWith(const std::u16string& choose) {
    fake->dialogs.scripts.push_back([this, choose](FakeDialogWindow& w) {
      listed.clear();
      for (int i = 0; i < w.ItemCount(kChooserList); ++i) listed.push_back(w.ItemText(kChooserList, i));
      for (int i = 0; i < w.ItemCount(kChooserList); ++i) {
        if (w.ItemText(kChooserList, i) != choose) continue;
        w.DoubleClick(kChooserList, i);
        return;
      }
      w.PressEscape();
    });
  }

  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> out;
    for (auto& b : fake->TakeBoxes()) out.push_back(b.text);
    return out;
  }
  void ExpectOpen(int mode, const std::string& name) {
    const AppContext& app = App();
    EXPECT_EQ(app.learningMode, mode);
    EXPECT_TRUE(CoursewareFile::IsOpen(app.coursewareFile));
    EXPECT_EQ(app.openCourseware.kind, 2);  // a courseware appended to an MP3 file
    EXPECT_EQ(CoursewareRef::FilePath(&app.openCourseware), library + name);
  }

  test::TempDir docs, data;
  std::string library;
  std::unique_ptr<FakePlatform> fake;
  std::vector<std::u16string> listed;
};

TEST_F(Mp3CoursewareTest, TheHomeScreenListsThoseOfTheModesThatPlayAudio) {
  ASSERT_EQ(Start({}), 0);
  struct Case {
    int mode;
    std::u16string title;
    const char* file;
  };
  const Case cases[] = {{kModeListening, u"听力", "lesson.mp3"}, {kModeSentences, u"句子", "talk.mp3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    AnswerListWith(c.title);
    fake->Send({WM_SWITCH_MODE, static_cast<std::uintptr_t>(c.mode), 0});
    fake->DispatchAll();
    EXPECT_EQ(listed, std::vector<std::u16string>{c.title});
    EXPECT_TRUE(Boxes().empty());
    ExpectOpen(c.mode, c.file);
    fake->KeyDown(VK_ESCAPE);  // home again
    ASSERT_EQ(App().learningMode, kModeHome);
  }

  // The home menu's "选课件": every kind, sorted by kind; neither the
  // reading courseware inside an MP3 file nor the plain music is listed.
  AnswerListWith(u"句子");
  fake->Send({WM_COMMAND, kChooseCourseware, 0});
  fake->DispatchAll();
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"听力", u"句子"}));
  ExpectOpen(kModeSentences, "talk.mp3");
  fake->KeyDown(VK_ESCAPE);

  // The reading mode never looks into MP3 files: its list is empty.
  fake->Send({WM_SWITCH_MODE, kModeReading, 0});
  fake->DispatchAll();
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"没有可用课件！"});
  EXPECT_EQ(App().learningMode, kModeHome);

  // Chosen from home again, the mode opens its last courseware, the MP3 file.
  fake->Send({WM_SWITCH_MODE, kModeListening, 0});
  fake->DispatchAll();
  EXPECT_TRUE(fake->dialogs.scripts.empty());
  ExpectOpen(kModeListening, "lesson.mp3");
}

TEST_F(Mp3CoursewareTest, NamedOnTheCommandLineOrHandedOverItOpensWhereItIs) {
  ASSERT_EQ(Start({library + "lesson.mp3"}), 0);
  EXPECT_TRUE(Boxes().empty());  // no move is asked about
  ExpectOpen(kModeListening, "lesson.mp3");
  fake->DestroyMainWindow();
  SetPlatform(nullptr);

  // A later start hands the file over; the running program opens it.
  ASSERT_EQ(Start({library + "talk.mp3"}, true), kHandedOver);
  EXPECT_EQ(fake->forwardedTexts, std::vector<std::u16string>{FromUtf8(library + "talk.mp3")});
  SetPlatform(nullptr);
  ASSERT_EQ(Start({}), 0);
  const std::u16string talk = FromUtf8(library + "talk.mp3");
  CopyData open{COPYDATA_TAG_OPEN_PATH, talk.c_str(), talk.size()};
  fake->Send({WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&open)});
  fake->DispatchAll();
  EXPECT_TRUE(Boxes().empty());
  ExpectOpen(kModeSentences, "talk.mp3");
  fake->DestroyMainWindow();
  SetPlatform(nullptr);

  // An MP3 file without a courseware is refused with its name, and nothing
  // else is open.
  const Bytes music = test::ReadFileBytes(library + "music.mp3");
  ASSERT_EQ(Start({library + "music.mp3"}), 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"music.mp3\n\n操作失败！"});
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_FALSE(CoursewareFile::IsOpen(App().coursewareFile));
  EXPECT_EQ(test::ReadFileBytes(library + "music.mp3"), music);
}

}  // namespace
}  // namespace lrx
