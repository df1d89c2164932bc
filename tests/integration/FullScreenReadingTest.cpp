// The full-screen reading display of the programs with the toggle: "全屏"
// shows the whole screen in the window, which keeps its size, and grows the
// page with it; a soft key brings the soft keys up over the page until the
// next key, whether full screen was chosen or restored with the page; the
// look-up box and leaving the page give the normal display back. The
// reference Smartphone program has one display, and "全屏" leaves its page as
// it was.
#include <gtest/gtest.h>


#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "media/Picture.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/MenuBars.h"
#include "shell/ShellState.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

constexpr std::uint32_t kSentinel = 0xFF00FF;

class FullScreenReadingTest : public ::testing::Test {
 protected:
  // A fresh start: new folders, the settings of no earlier run.
  void Start(const Profile& p) {
    profile = &p;
    fake = nullptr;
    program.reset();
    program = std::make_unique<test::LibraryProgram>();
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(program->library + "fables.lrx"));
    ASSERT_TRUE(DemoSentencesCourseware().WriteTo(program->library + "sentences.lrx"));
    ASSERT_TRUE(program->StartProgram(p));
    fake = program->fake.get();
  }
  void Stop() {
    fake = nullptr;
    program.reset();
  }
  void Open(const std::string& name, int mode) {
    ASSERT_EQ(program->OpenFromLibrary(name), 1) << name;
    ASSERT_EQ(App().learningMode, mode) << name;
  }
  const Surface& PaintAll() { return test::PaintWholeViewOver(kSentinel); }
  bool ViewIs(int width, int height) const { return fake->viewArea.width == width && fake->viewArea.height == height; }
  bool ViewIsNormal() const { return ViewIs(profile->viewWidth, profile->viewHeight); }
  bool ViewIsFull() const { return ViewIs(profile->backBufferWidth, profile->backBufferHeight); }
  void ExpectNormalPage() {
    const LineLayout& page = App().mainPage;
    const Box& p = profile->reading.page;
    EXPECT_EQ(page.left, p.x);
    EXPECT_EQ(page.top, p.y);
    EXPECT_EQ(page.width, p.width);
    EXPECT_EQ(page.height, p.height);
  }

  std::unique_ptr<test::LibraryProgram> program;  // stopped before the folders go
  const Profile* profile = nullptr;
  FakePlatform* fake = nullptr;
};

TEST_F(FullScreenReadingTest, FullScreenGrowsTheWindowAndThePageAndTheNormalDisplayComesBack) {
  struct Case {
    const Profile& (*profile)();
    const char* file;
    int mode;
    bool longer;  // the chapter runs past a full screen
  } cases[] = {
      {SmartphoneOlderProfile, "fables.lrx", kModeReading, true},
      {SmartphoneOlderProfile, "sentences.lrx", kModeSentences, false},
      {SmartphoneTallProfile, "fables.lrx", kModeReading, true},
  };
  for (const Case& c : cases) {
    Start(c.profile());
    SCOPED_TRACE(testing::Message() << profile->name << " " << c.file);
    Open(c.file, c.mode);
    AppContext& app = App();
    const LineLayout& page = app.mainPage;
    const int width = profile->backBufferWidth, height = profile->backBufferHeight;
    EXPECT_TRUE(ViewIsNormal());
    ExpectNormalPage();
    // The second page (of a longer chapter), the reading line on its third
    // row: both stay.
    HandleNavKey(&app, 3);
    HandleNavKey(&app, 1);
    HandleNavKey(&app, 1);
    fake->DispatchAll();
    const std::uint32_t first = page.firstVisible;
    const std::uint32_t row = page.cursorLine;
    EXPECT_EQ(first > 0, c.longer);
    EXPECT_EQ(row, 2u);
    const int normalLines = page.linesPerPage;

    ASSERT_TRUE(fake->ChooseMenuItem(CMD_DISPLAY_FULL_SCREEN));
    EXPECT_EQ(app.modeSettings.bytes[11], kDisplayFullScreen);
    EXPECT_TRUE(ViewIsFull());
    EXPECT_FALSE(fake->menuBar.visible);
    const int fontHeight = app.pageFontMetrics[ReadingPageFont(&app)].height;
    EXPECT_EQ(page.left, profile->reading.page.x);
    EXPECT_EQ(page.top, FullPageTopMargin(height, fontHeight));
    EXPECT_EQ(page.width, width - profile->reading.fullScreenMargin);
    EXPECT_EQ(page.height, height);
    EXPECT_EQ(page.linesPerPage, height / page.linePitch);
    EXPECT_GT(page.linesPerPage, normalLines);
    EXPECT_EQ(page.firstVisible, first);
    EXPECT_EQ(page.cursorLine, row);

    // The page covers the screen, its text runs below the normal display's
    // edge and its down arrow sits at the screen's bottom edge.
    HandleNavKey(&app, 2);  // the first page
    fake->DispatchAll();
    ASSERT_EQ(page.firstVisible, 0u);
    const Surface& s = PaintAll();
    EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), Surface::ToArgb(kSentinel)), 0);
    if (c.longer) {
      int inkBelow = 0;
      for (int y = profile->viewHeight; y < height; ++y) {
        for (int x = 0; x < width; ++x) inkBelow += s.Get(x, y) != (app.pageBrush & 0xFFFFFF);
      }
      EXPECT_GT(inkBelow, 50);
      const int cell = profile->scrollArrowSize;
      ASSERT_LT(page.firstVisible + page.visibleLines, page.lineCount);
      ASSERT_NE(app.scrollArrows.picture, nullptr);
      const Surface& arrows = app.scrollArrows.picture->Bitmap();
      const int column = ScrollArrowColumn(&app, &page, cell);
      int differ = 0;
      for (int y = 0; y < cell; ++y) {
        for (int x = 0; x < cell; ++x) differ += s.Get(column + x, height - cell + y) != arrows.Get(cell + x, y);
      }
      EXPECT_EQ(differ, 0);
      EXPECT_EQ(HitTestTextScroll(&app, &app.mainPage, column, height - 1), 2);
    }

    // A soft key brings the keys up over the full screen; the next key hides them.
    fake->Send(Message{WM_KEYUP, VK_F2, 0});
    EXPECT_TRUE(fake->menuBar.visible);
    EXPECT_TRUE(ViewIsFull());
    fake->Send(Message{WM_KEYUP, VK_DOWN, 0});
    EXPECT_FALSE(fake->menuBar.visible);

    // The look-up box shows on the normal display and gives full screen back.
    ASSERT_EQ(ToggleLookupEdit(&app, u"fox", 3), 1);
    EXPECT_TRUE(ViewIsNormal());
    EXPECT_TRUE(fake->menuBar.visible);
    ToggleLookupEdit(&app, nullptr, 0);
    EXPECT_TRUE(ViewIsFull());
    EXPECT_FALSE(fake->menuBar.visible);
    EXPECT_FALSE(fake->ChooseMenuItem(CMD_DISPLAY_NORMAL));

    fake->Send(Message{WM_KEYUP, VK_F2, 0});
    ASSERT_TRUE(fake->ChooseMenuItem(CMD_DISPLAY_NORMAL));
    EXPECT_EQ(app.modeSettings.bytes[11], kDisplayNormal);
    EXPECT_TRUE(ViewIsNormal());
    EXPECT_TRUE(fake->menuBar.visible);
    ExpectNormalPage();
    EXPECT_EQ(page.firstVisible, 0u);

    // Leaving the page in full screen leaves it.
    ASSERT_TRUE(fake->ChooseMenuItem(CMD_DISPLAY_FULL_SCREEN));
    EXPECT_TRUE(ViewIsFull());
    fake->KeyDown(VK_ESCAPE);
    EXPECT_EQ(app.learningMode, kModeHome);
    EXPECT_TRUE(ViewIsNormal());
    EXPECT_TRUE(fake->menuBar.visible);
    Stop();
  }
}

// Full screen restored with the page behaves as full screen chosen from the
// menu: the soft keys stay out of sight, the first soft key brings them up
// over the page and only the next one acts. The window keeps the screen's size
// throughout.
TEST_F(FullScreenReadingTest, FullScreenRestoredWithThePageTakesTheSoftKeysAsChosenFromTheMenu) {
  for (const Profile* p : {&SmartphoneOlderProfile(), &SmartphoneTallProfile(), &SmartphoneSmallProfile()}) {
    Start(*p);
    SCOPED_TRACE(profile->name);
    const Size screen{profile->screenWidth, profile->screenHeight};
    auto windowIsTheScreen = [&] {
      return fake->screenSize.width == screen.width && fake->screenSize.height == screen.height;
    };
    EXPECT_TRUE(windowIsTheScreen());
    Open("fables.lrx", kModeReading);
    ASSERT_TRUE(fake->ChooseMenuItem(CMD_DISPLAY_FULL_SCREEN));
    fake->KeyDown(VK_ESCAPE);
    ASSERT_EQ(App().learningMode, kModeHome);
    ASSERT_TRUE(ViewIsNormal());

    for (const bool chosen : {false, true}) {
      SCOPED_TRACE(chosen ? "chosen from the menu" : "restored with the page");
      if (chosen) {
        ASSERT_TRUE(fake->ChooseMenuItem(CMD_DISPLAY_NORMAL));
        ASSERT_TRUE(fake->ChooseMenuItem(CMD_DISPLAY_FULL_SCREEN));
      } else {
        // Home's reading item reopens the courseware with its display.
        while (App().selectedHomeItem != 1) fake->KeyDown(VK_RIGHT);
        fake->KeyDown(VK_RETURN);
        ASSERT_EQ(App().learningMode, kModeReading);
      }
      EXPECT_TRUE(ViewIsFull());
      EXPECT_TRUE(windowIsTheScreen());
      // The first soft key only brings the keys up.
      EXPECT_FALSE(fake->menuBar.visible);
      EXPECT_FALSE(fake->PressLeftSoftKey());
      fake->Send(Message{WM_KEYUP, VK_F1, 0});
      EXPECT_TRUE(fake->menuBar.visible);
      EXPECT_EQ(App().learningMode, kModeReading);
      EXPECT_TRUE(ViewIsFull());
      if (!chosen) {
        // Any other key hides them again.
        fake->Send(Message{WM_KEYUP, VK_DOWN, 0});
        EXPECT_FALSE(fake->menuBar.visible);
        fake->Send(Message{WM_KEYUP, VK_F2, 0});
        ASSERT_TRUE(fake->menuBar.visible);
      }
    }
    // The second acts: 返回 goes home and leaves full screen.
    ASSERT_TRUE(fake->PressLeftSoftKey());
    EXPECT_EQ(App().learningMode, kModeHome);
    EXPECT_TRUE(ViewIsNormal());
    EXPECT_TRUE(fake->menuBar.visible);
    EXPECT_TRUE(windowIsTheScreen());
    Stop();
  }
}

TEST_F(FullScreenReadingTest, TheReferenceSmartphonePageStaysAsItIs) {
  Start(SmartphoneProfile());
  Open("fables.lrx", kModeReading);
  AppContext& app = App();
  const Surface& s = PaintAll();
  const std::vector<std::uint32_t> before = s.pixels;
  for (int id : {CMD_DISPLAY_FULL_SCREEN, CMD_DISPLAY_NORMAL}) {
    SCOPED_TRACE(id);
    fake->Send(Message{WM_COMMAND, static_cast<std::uintptr_t>(id), 0});
    fake->DispatchAll();
    EXPECT_EQ(app.modeSettings.bytes[11], kDisplayNormal);
    EXPECT_TRUE(ViewIsNormal());
    EXPECT_TRUE(fake->menuBar.visible);
    ExpectNormalPage();
    EXPECT_TRUE(PaintAll().pixels == before);
  }
}

}  // namespace
}  // namespace lrx
