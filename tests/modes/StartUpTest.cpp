// Start-up and shut-down: the configuration file, the failures, what the
// start leaves installed, and what the shut-down must not write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ModesTestSupport.h"
#include "engine/CoursewareFile.h"
#include "modes/HomeView.h"

namespace lrx::testing {
namespace {

using StartUpTest = ModesTest;

// Starting with no configuration file must create one, open it, leave no courseware open and
// install the home view with its handlers, palette and a 480 x 536 drawing area.
TEST_F(StartUpTest, FirstRunCreatesTheConfigurationAndShowsHome) {
  ASSERT_EQ(Start(), 0);

  auto cfg = ReadAll(ConfigPath());
  // A fresh configuration is 2521 bytes: the marker byte 'T' followed only by zeros, which is also
  // what FreshConfig is compared against below.
  ASSERT_EQ(cfg.size(), 2521u);
  EXPECT_EQ(cfg[0], 'T');
  for (std::size_t i = 1; i < cfg.size(); ++i) ASSERT_EQ(cfg[i], 0) << "byte " << i;
  struct stat st {};
  ASSERT_EQ(::stat(ConfigPath().c_str(), &st), 0);
  // Masking with 0777 drops the file-type bits, so only owner read and write may be set.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_NE(app->configFile, kInvalidFile);
  ASSERT_NE(app->coursewareFile, nullptr);
  // The courseware file object exists after the start, but nothing is open in it until a
  // courseware is chosen.
  EXPECT_FALSE(CoursewareFile::IsOpen(app->coursewareFile));
  EXPECT_EQ(app->learningMode, kModeHome);
  EXPECT_EQ(app->selectedHomeItem, 5);
  EXPECT_EQ(app->homeItemCount, 6);
  EXPECT_EQ(app->selectedPageFont, 255);
  EXPECT_EQ(app->redrawMask, kRedrawAll);
  EXPECT_EQ(app->handlers.Paint, &HomeView::Paint);
  EXPECT_EQ(app->handlers.Tap, &HomeView::Tap);
  EXPECT_EQ(app->palette[3], 0xFF0000u);
  EXPECT_EQ(app->palette[6], 0x008080u);
  EXPECT_EQ(app->highlightBrush, 0xFF0000u);
  EXPECT_EQ(app->drawingArea.width, 480);
  EXPECT_EQ(app->drawingArea.height, 536);
  // The first start runs the dictionary settings, which end at once when no
  // dictionary is on storage.
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"没有珑典课件!"});
}

// A file without 'T' as its first byte is replaced by a fresh one; a marked file is kept, even
// when it is shorter than 2521 bytes.
TEST_F(StartUpTest, ConfigurationIsRebuiltOnlyWhenTheMarkerIsMissing) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
  };
  std::vector<std::uint8_t> damaged(100, 'X');
  std::vector<std::uint8_t> kept = FreshConfig();
  PutLastCourseware(kept, 2, u"/books/a.lrx");
  kept[25 + 12 * 2] = 1;  // reading settings saved
  std::vector<std::uint8_t> shortFile = {'T', 7, 7, 7};
  // The short marked file keeps its four bytes and is padded with zeros up to 2521, so it is
  // extended, not rebuilt.
  std::vector<std::uint8_t> shortAfter(2521, 0);
  shortAfter[0] = 'T';
  shortAfter[1] = shortAfter[2] = shortAfter[3] = 7;
  const Case cases[] = {
      {"damaged", damaged, FreshConfig()},
      {"empty", {}, FreshConfig()},
      {"valid", kept, kept},
      {"short but marked", shortFile, shortAfter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(ConfigPath(), c.before);
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(ReadAll(ConfigPath()), c.after);
    // The shut-down is run here, so the fixture is marked as not started, and a new AppContext
    // lets the next case start from nothing.
    StartUpApp(app.get(), nullptr, nullptr, 0, 0);
    started = false;
    app = std::make_unique<AppContext>();
  }
}

TEST_F(StartUpTest, UnopenableConfigurationEndsTheStartAndShutDownIsSafe) {
  // The data folder lies below a plain file, so nothing can be created in it.
  const std::string blocker = folder + "blocker";
  WriteAll(blocker, {1, 2, 3});
  const std::string bad = blocker + "/";
  // Two folders that cannot hold the configuration: one lies below a plain file, the other has no
  // parent folders.
  for (const std::string& f : {bad, folder + "missing/parent/"}) {
    SCOPED_TRACE(f);
    app = std::make_unique<AppContext>();
    EXPECT_EQ(StartUpApp(app.get(), f.c_str(), nullptr, 480, 536), -1);
    auto boxes = fake.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"打开配置文件失败！");
    EXPECT_EQ(boxes[0].caption, u"墨岚移动言川");
    EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION);
    EXPECT_EQ(app->configFile, kInvalidFile);
    EXPECT_EQ(app->coursewareFile, nullptr);
    // The shell runs the shut-down at once; nothing was acquired.
    EXPECT_EQ(StartUpApp(app.get(), nullptr, nullptr, 0, 0), 0);
    // A second shut-down must also return 0 on a context that never acquired anything.
    EXPECT_EQ(StartUpApp(app.get(), nullptr, nullptr, 0, 0), 0);
  }
}

TEST_F(StartUpTest, ConfigurationThatIsAFolderIsRefused) {
  // A folder at the configuration path cannot be opened as the file and gives the same message as
  // an unopenable path.
  ASSERT_EQ(::mkdir(ConfigPath().c_str(), 0700), 0);
  EXPECT_EQ(Start(), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"打开配置文件失败！"});
}

// Leftover move files are removed only from a library folder (Documents/Lexora, or a card's root)
// and only if written before the start; Documents itself, subfolders, newer files and other names
// stay.
TEST_F(StartUpTest, RemovesWhatCutMovesLeftInTheLibraryFolders) {
  namespace fs = std::filesystem;
  const std::string storage = folder + "storage/";
  fake.documentsFolder = storage + "Documents/";
  fake.storageCards = {storage + "card"};
  fs::create_directories(storage + "Documents/Lexora/sub");
  fs::create_directories(storage + "card");
  struct Case {
    const char* path;
    int written;  // seconds from now
    bool removed;
  } cases[] = {
      {"Documents/Lexora/.lrx-move-0000abcd", -60, true},  // main memory's library folder
      {"card/.lrx-move-12345678", -60, true},              // a card's (its root, having no folder)
      {"Documents/Lexora/.lrx-move-0000abce", 60, false},  // written after the start
      {"Documents/.lrx-move-0000abcf", -60, false},        // not a library folder
      {"Documents/Lexora/sub/.lrx-move-0000abd0", -60, false},
      {"Documents/Lexora/Talk.mp3", -60, false},
  };
  for (const Case& c : cases) {
    const std::string path = storage + c.path;
    WriteAll(path, {1});
    // Access and modification times are both set to now plus the case's offset, so -60 makes the
    // file older than the start and 60 newer.
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec += c.written;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  WriteAll(ConfigPath(), FreshConfig());
  ASSERT_EQ(Start(), 0);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(storage + c.path), !c.removed) << c.path;
}

// Counts only the calls with enter == 0, that is, leaving the mode.
int g_leaveCalls = 0;
int LearningInit(AppContext*, int enter) {
  if (!enter) ++g_leaveCalls;
  return 0;
}

// Shutting down from a learning mode must call the mode's Init once to leave, return to home,
// release the files and the scroll arrows, and leave the configuration byte for byte unchanged.
TEST_F(StartUpTest, ShutDownInALearningModeWritesNothingAndReleasesEverything) {
  WriteAll(ConfigPath(), FreshConfig());
  ASSERT_EQ(Start(), 0);
  const auto before = ReadAll(ConfigPath());

  // A learning mode with an open courseware, as the reading view leaves it.
  app->learningMode = kModeReading;
  app->handlers.Init = LearningInit;
  app->openCourseware.kind = 1;
  app->openCourseware.pathLength = 5;
  std::u16string p = u"/a.lr";
  std::copy(p.begin(), p.end(), app->openCourseware.path);
  // A changed settings byte and an open courseware give the shut-down something it could write;
  // the file comparison below shows it did not.
  app->modeSettings.bytes[0] = 9;
  g_leaveCalls = 0;

  EXPECT_EQ(StartUpApp(app.get(), nullptr, nullptr, 0, 0), 0);
  // The shut-down already ran, so the fixture must not run it again.
  started = false;
  EXPECT_EQ(g_leaveCalls, 1);
  EXPECT_EQ(app->learningMode, kModeHome);
  EXPECT_EQ(app->configFile, kInvalidFile);
  EXPECT_EQ(app->coursewareFile, nullptr);
  EXPECT_FALSE(app->scrollArrows.Loaded());
  EXPECT_EQ(ReadAll(ConfigPath()), before);
  // A second shut-down finds nothing left to release.
  EXPECT_EQ(StartUpApp(app.get(), nullptr, nullptr, 0, 0), 0);
}

}  // namespace
}  // namespace lrx::testing
