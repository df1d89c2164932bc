// Reading on the 176x220 keypad screen, whose page can be turned a quarter
// turn either way: the page of each display setting, the turned font and the
// arrow keys that turn with the page, and every pixel of every display drawn
// inside the surface (the surface is exactly 176x220: a write past it is a
// heap overflow under AddressSanitizer).
#include <gtest/gtest.h>


#include <algorithm>
#include <string>

#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/fake/FakeFontEngine.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/ShellState.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

constexpr std::uint32_t kSentinel = 0xFF00FF;

class TurnedReadingTest : public ::testing::Test, protected test::LibraryProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + "fables.lrx"));
    ASSERT_TRUE(DemoSentencesCourseware().WriteTo(library + "sentences.lrx"));
    ASSERT_TRUE(StartProgram(SmartphoneSmallProfile()));
  }

  void Open(const std::string& name) { ASSERT_EQ(OpenFromLibrary(name), 1) << name; }
  int Command(int id) {
    const int r = HandleCommand(&App(), id);
    fake->DispatchAll();
    return r;
  }
  const Surface& PaintAll() { return test::PaintWholeViewOver(kSentinel); }
  int LiveFonts() { return static_cast<FakeFontEngine&>(fake->Fonts()).LiveFonts(); }
};

int CommandOf(int display) {
  static const int kIds[4] = {CMD_DISPLAY_NORMAL, CMD_DISPLAY_FULL_SCREEN, CMD_DISPLAY_TURNED_LEFT,
                              CMD_DISPLAY_TURNED_RIGHT};
  return kIds[display];
}

TEST(FullPageTopMargin, HalfOfTheRestBelowTheLastLineWhenAboveFour) {
  struct Case {
    int height, line, top;
  } cases[] = {
      {220, 16, 6},  // 12 left
      {220, 12, 1},  // 4 left: not above 4
      {176, 16, 1},  // none left
      {176, 12, 4},  // 8 left
      {221, 12, 2},  // 5 left
      {536, 24, 4},  // 8 left
      {100, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(FullPageTopMargin(c.height, c.line), c.top) << c.height << "/" << c.line;
}

TEST_F(TurnedReadingTest, EachDisplayHasItsPageAndTurn) {
  Open("fables.lrx");
  AppContext& app = App();
  const LineLayout& page = app.mainPage;
  struct Case {
    int display, largeFont;
    int width, height, top, rotation;
  } cases[] = {
      // The width leaves the 12-pixel column of the scroll arrows.
      {0, 1, 164, 148, 32, 0}, {1, 1, 164, 220, 6, 0}, {2, 1, 208, 176, 1, 1}, {3, 1, 208, 176, 1, 2},
      {0, 0, 164, 148, 32, 0}, {1, 0, 164, 220, 1, 0}, {2, 0, 208, 176, 4, 1}, {3, 0, 208, 176, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "display " << c.display << " large " << c.largeFont);
    app.modeSettings.bytes[4] = static_cast<std::uint8_t>(c.largeFont);
    app.modeSettings.bytes[11] = static_cast<std::uint8_t>(c.display);
    ApplyReadingLayout(&app, 1);
    EXPECT_EQ(page.width, c.width);
    EXPECT_EQ(page.height, c.height);
    EXPECT_EQ(page.top, c.top);
    EXPECT_EQ(page.linesPerPage, c.height / page.linePitch);
    EXPECT_EQ(app.bitmapFont.rotation, c.rotation);
    EXPECT_EQ(app.bitmapFont.draw.forward == &DoNothing, c.rotation == 0);
    // One turned font while the page is turned, none otherwise.
    EXPECT_EQ(LiveFonts() - 2, c.rotation != 0 ? 1 : 0);
  }
}

TEST_F(TurnedReadingTest, TheMenuTurnsThePageAndChoosingTheCurrentDisplayDoesNothing) {
  Open("fables.lrx");
  AppContext& app = App();
  const int fonts = LiveFonts();
  EXPECT_EQ(fake->viewArea.height, 180);
  EXPECT_EQ(Command(CMD_DISPLAY_TURNED_LEFT), 2);
  EXPECT_EQ(app.modeSettings.bytes[11], 2);
  // Over the caption and the soft keys: the whole back buffer.
  EXPECT_EQ(fake->viewArea.width, 176);
  EXPECT_EQ(fake->viewArea.height, 220);
  EXPECT_FALSE(fake->menuBar.visible);
  EXPECT_EQ(ReadingState(&app).rotatedClockwise, 1);
  EXPECT_EQ(LiveFonts(), fonts + 1);
  EXPECT_EQ(Command(CMD_DISPLAY_TURNED_LEFT), 1);
  // Left to right: the clockwise font goes before the counterclockwise one comes.
  EXPECT_EQ(Command(CMD_DISPLAY_TURNED_RIGHT), 2);
  EXPECT_EQ(ReadingState(&app).rotatedClockwise, 0);
  EXPECT_EQ(LiveFonts(), fonts + 1);
  EXPECT_EQ(app.bitmapFont.rotation, 2);

  MenuItemState pairs[16];
  const int n = app.handlers.MenuState(&app, pairs);
  int checked = 0;
  for (int i = 0; i < n; ++i) {
    if (pairs[i].command == CMD_DISPLAY_TURNED_RIGHT) {
      EXPECT_EQ(pairs[i].state, 3);
    }
    if (pairs[i].command == CMD_DISPLAY_TURNED_LEFT || pairs[i].command == CMD_DISPLAY_NORMAL ||
        pairs[i].command == CMD_DISPLAY_FULL_SCREEN) {
      EXPECT_EQ(pairs[i].state, 4) << pairs[i].command;
    }
    checked += pairs[i].state == 3;
  }
  EXPECT_EQ(checked, 2);  // the content shown and the display

  EXPECT_EQ(Command(CMD_DISPLAY_NORMAL), 2);
  EXPECT_EQ(fake->viewArea.height, 180);
  EXPECT_EQ(LiveFonts(), fonts);
  EXPECT_EQ(app.bitmapFont.rotation, 0);
  EXPECT_EQ(app.mainPage.top, 32);

  // Leaving the mode turns the renderer back and lets the font go.
  EXPECT_EQ(Command(CMD_DISPLAY_TURNED_RIGHT), 2);
  HandleCommand(&app, 32776);  // home
  fake->DispatchAll();
  EXPECT_EQ(app.learningMode, kModeHome);
  EXPECT_EQ(fake->viewArea.height, 180);
  EXPECT_EQ(app.bitmapFont.rotation, 0);
  EXPECT_EQ(LiveFonts(), fonts);
}

TEST_F(TurnedReadingTest, TheArrowKeysTurnWithThePage) {
  Open("fables.lrx");
  AppContext& app = App();
  const LineLayout& page = app.mainPage;
  // What the key does on the turned page: the page turns on (+1) or back
  // (-1), or the reading line moves down (+1) or up (-1).
  struct Case {
    int display, key, pageStep, lineStep;
  } cases[] = {
      {2, 0, -1, 0}, {2, 1, +1, 0}, {2, 2, 0, +1}, {2, 3, 0, -1},
      {3, 0, +1, 0}, {3, 1, -1, 0}, {3, 2, 0, -1}, {3, 3, 0, +1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "display " << c.display << " key " << c.key);
    app.modeSettings.bytes[11] = 0;
    Command(CommandOf(c.display));
    ASSERT_GT(page.lineCount, 2u * page.linesPerPage);
    while (app.mainPage.MoveCursor(kMovePageUp) != 0) {
    }
    while (app.mainPage.MoveCursor(kMoveUp) != 0) {
    }
    ASSERT_EQ(page.firstVisible, 0u);
    // The second page, the reading line on its third row (moved on the
    // layout itself, as no key would be turned).
    ASSERT_NE(app.mainPage.MoveCursor(kMovePageDown), 0);
    ASSERT_NE(app.mainPage.MoveCursor(kMoveDown), 0);
    ASSERT_NE(app.mainPage.MoveCursor(kMoveDown), 0);
    const std::uint32_t first = page.firstVisible;
    const int row = page.cursorLine;
    ASSERT_GT(first, 0u);
    HandleNavKey(&app, c.key);
    fake->DispatchAll();
    const int pageStep = page.firstVisible > first ? 1 : (page.firstVisible < first ? -1 : 0);
    EXPECT_EQ(pageStep, c.pageStep);
    if (c.pageStep == 0) {
      EXPECT_EQ(static_cast<int>(page.cursorLine) - row, c.lineStep);
    }
  }
}

// A page font's character cell is taller than the size it was made at (a real
// face has ascent, descent and leading); the turned font must be made at the
// page font's size, or turned text is wider than the lines were measured.
TEST_F(TurnedReadingTest, TheTurnedFontIsMadeAtThePageFontsSize) {
  Open("fables.lrx");
  AppContext& app = App();
  const Profile& profile = SmartphoneSmallProfile();
  auto& fonts = static_cast<FakeFontEngine&>(fake->Fonts());
  app.pageFontMetrics[0].height = profile.smallFontPx + 4;
  app.pageFontMetrics[1].height = profile.largeFontPx + 5;
  for (int large : {0, 1}) {
    for (int display : {2, 3}) {
      SCOPED_TRACE(testing::Message() << "display " << display << " large " << large);
      app.modeSettings.bytes[4] = static_cast<std::uint8_t>(large);
      Command(CommandOf(0));
      Command(CommandOf(display));
      const FontHandle turned = ReadingState(&app).rotatedFont;
      ASSERT_NE(turned, kNoFont);
      EXPECT_EQ(fonts.PixelHeight(turned), large ? profile.largeFontPx : profile.smallFontPx);
    }
  }
  Command(CommandOf(0));
}

TEST_F(TurnedReadingTest, EveryDisplayDrawsInsideTheSurfaceOnItsTurnedPage) {
  for (const char* name : {"fables.lrx", "sentences.lrx"}) {
    Open(name);
    AppContext& app = App();
    for (int large : {0, 1}) {
      for (int display = 0; display < 4; ++display) {
        SCOPED_TRACE(testing::Message() << name << " display " << display << " large " << large);
        app.modeSettings.bytes[4] = static_cast<std::uint8_t>(large);
        Command(CommandOf((display + 1) % 4));
        Command(CommandOf(display));
        LineLayout& page = app.mainPage;
        // The page's rectangle on the device.
        Point origin{page.left, page.top};
        Size size{page.width + 12, page.height};
        app.bitmapFont.RotateRect(&origin, &size);
        const Rect onDevice{origin.x, origin.y, origin.x + size.width, origin.y + size.height};
        // Every page, with the reading line and then a selected word.
        for (int step = 0; step < 40; ++step) {
          const Surface& s = PaintAll();
          ASSERT_EQ(s.width, 176);
          ASSERT_EQ(s.height, 220);
          int ink = 0, stray = 0;
          for (int y = 0; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
              const std::uint32_t p = s.Get(x, y);
              if (p == kSentinel || p == (app.pageBrush & 0xFFFFFF)) continue;
              ++ink;
              if (display != 0 && !onDevice.Contains(x, y)) ++stray;
            }
          }
          if (display != 0) {
            // Full screen and the turned pages cover the whole surface.
            EXPECT_EQ(std::count(s.pixels.begin(), s.pixels.end(), Surface::ToArgb(kSentinel)), 0);
          }
          EXPECT_GT(ink, 200);
          EXPECT_EQ(stray, 0);
          if (step == 3) HandleCommand(&app, CMD_LOOKUP_TOGGLE);
          const std::uint32_t before = page.firstVisible;
          app.handlers.Key(&app, step == 3 || step == 4 ? 3 : kMovePageDown);
          if (step > 4 && page.firstVisible == before) break;
          if (step == 4) HandleCommand(&app, CMD_LOOKUP_TOGGLE);
          // The partial repaint of the moved reading line or word.
          RenderToBackBuffer();
        }
      }
    }
    Command(CMD_DISPLAY_NORMAL);
  }
}

TEST_F(TurnedReadingTest, ScreensThatDoNotTurnShowTheTurnedSettingsAsTheNormalPage) {
  test::StopProgramOnFake(fake);
  fake = test::StartProgramOnFake(docs.Path(), data.Path(), PocketPcProfile());
  ASSERT_NE(fake, nullptr);
  Open("fables.lrx");
  AppContext& app = App();
  EXPECT_EQ(Command(CMD_DISPLAY_TURNED_LEFT), 0);
  EXPECT_EQ(app.modeSettings.bytes[11], 0);
  app.modeSettings.bytes[11] = 3;  // as a 176x220 program saved it
  ApplyReadingLayout(&app, 1);
  EXPECT_EQ(app.bitmapFont.rotation, 0);
  EXPECT_EQ(app.mainPage.top, PocketPcProfile().reading.page.y);
  EXPECT_EQ(app.modeSettings.bytes[11], 3);  // kept for that program
}

}  // namespace
}  // namespace lrx
