// The main window's routing on the fake platform: which message reaches
// which handler slot of the current mode, and when the back buffer is redrawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/TempFiles.h"
#include "media/WavePlayer.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/MenuBars.h"
#include "shell/Program.h"
#include "shell/ShellState.h"

namespace lrx {
namespace {

struct Call {
  char slot;  // 'K' key, 'T' tap, 'I' tick, 'A' audio event, 'C' command
  long a = 0, b = 0, c = 0;
  bool operator==(const Call&) const = default;
};

std::vector<Call> g_calls;
int g_result = 1;
int g_paints = 0;
std::int32_t g_maskAtPaint = 0;

int KeySlot(AppContext*, int key) {
  g_calls.push_back({'K', key});
  return g_result;
}
int TapSlot(AppContext*, int x, int y, int down) {
  g_calls.push_back({'T', x, y, down});
  return g_result;
}
int TickSlot(AppContext*, std::uint32_t id) {
  g_calls.push_back({'I', static_cast<long>(id)});
  return g_result;
}
int AudioSlot(AppContext*, int type, std::uint32_t data) {
  g_calls.push_back({'A', type, static_cast<long>(data)});
  return g_result;
}
int CommandSlot(AppContext*, int id) {
  g_calls.push_back({'C', id});
  return g_result;
}
void PaintSlot(AppContext* app) {
  ++g_paints;
  g_maskAtPaint = app->redrawMask;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(PocketPcProfile(), fake, 1, argv), 0);
    AppContext& app = App();
    app.handlers = ModeHandlers{};
    app.handlers.Key = KeySlot;
    app.handlers.Tap = TapSlot;
    app.handlers.Tick = TickSlot;
    app.handlers.AudioEvent = AudioSlot;
    app.handlers.Command = CommandSlot;
    app.handlers.Paint = PaintSlot;
    g_calls.clear();
    g_result = 1;
    g_paints = 0;
    fake.invalidations = 0;
  }
  void TearDown() override {
    fake.DestroyMainWindow();
    SetPlatform(nullptr);
  }

  FakePlatform fake;
};

TEST_F(MainWindowTest, StartUpShowsTheFirstFrameInAWindowOfTheBackBufferSize) {
  ASSERT_TRUE(fake.windowCreated);
  EXPECT_TRUE(fake.windowShown);
  ASSERT_NE(fake.backBuffer, nullptr);
  EXPECT_EQ(fake.backBuffer->width, 480);
  EXPECT_EQ(fake.backBuffer->height, 536);
  // Page fonts "宋体" 18 and 24 px: cells measured from "W" and an ideograph.
  AppContext& app = App();
  EXPECT_EQ(PageFontMetrics(&app, 0).averageWidth, 9);
  EXPECT_EQ(PageFontMetrics(&app, 0).maxWidth, 18);
  EXPECT_EQ(PageFontMetrics(&app, 1).averageWidth, 12);
  EXPECT_EQ(PageFontMetrics(&app, 1).maxWidth, 24);
  EXPECT_EQ(fake.fonts.LiveFonts(), 2);
}

TEST_F(MainWindowTest, RoutesMessagesToTheModeSlots) {
  struct Case {
    const char* what;
    Message message;
    std::vector<Call> calls;
    std::intptr_t result;
  };
  App().toolbarButtons = 9;
  // Player events count only while a source is given to the player; the
  // source is only compared, never used, here.
  alignas(16) static unsigned char source[64];
  App().playerSource = reinterpret_cast<AudioSource*>(source);
  // Player notifications carry the generation of the segment now open;
  // earlier tests in this process may have moved it.
  const std::uint32_t generation = GlobalPlayer().Generation();
  const auto notify = [&](std::uint32_t ms) { return WavePlayer::NotifyParam(generation, ms); };
  const Case cases[] = {
      {"up", {WM_KEYDOWN, VK_UP, 0}, {{'K', 0}}, 1},
      {"down", {WM_KEYDOWN, VK_DOWN, 0}, {{'K', 1}}, 1},
      {"left", {WM_KEYDOWN, VK_LEFT, 0}, {{'K', 2}}, 1},
      {"right", {WM_KEYDOWN, VK_RIGHT, 0}, {{'K', 3}}, 1},
      {"enter", {WM_KEYDOWN, VK_RETURN, 0}, {{'K', 4}}, 1},
      {"forwarded enter", {WM_FORWARDED_KEY, VK_RETURN, 0}, {{'K', 4}}, 1},
      {"other key", {WM_KEYDOWN, 'A', 0}, {}, 0},
      {"digit 8 below nine buttons", {WM_KEYDOWN, '8', 0}, {{'C', 8}}, 1},
      {"digit 9 not below nine buttons", {WM_KEYDOWN, '9', 0}, {}, 0},
      {"pen down", {WM_LBUTTONDOWN, 1, MakePointParam(100, 200)}, {{'T', 100, 200, 1}}, 1},
      {"pen up", {WM_LBUTTONUP, 0, MakePointParam(479, 535)}, {{'T', 479, 535, 0}}, 1},
      {"pen move", {WM_MOUSEMOVE, 1, MakePointParam(3, 4)}, {}, 0},
      {"tick timer", {WM_TIMER, ID_TICK_TIMER, 0}, {{'I', 100}}, 1},
      {"audio progress", {WM_AUDIO_NOTIFY, AUDIO_NOTIFY_PROGRESS, notify(1500)}, {{'A', kAudioProgress, 1500}}, 1},
      {"audio end", {WM_AUDIO_NOTIFY, AUDIO_NOTIFY_END, notify(2000)}, {{'A', kAudioEnd, 2000}}, 1},
      {"stale progress",
       {WM_AUDIO_NOTIFY, AUDIO_NOTIFY_PROGRESS, WavePlayer::NotifyParam(generation + 1, 1500)},
       {},
       1},
      {"stale end", {WM_AUDIO_NOTIFY, AUDIO_NOTIFY_END, WavePlayer::NotifyParam(generation - 1, 2000)}, {}, 1},
      {"recording", {WM_AUDIO_NOTIFY, AUDIO_NOTIFY_RECORDING, 300}, {{'A', kAudioRecording, 300}}, 1},
      {"other audio code", {WM_AUDIO_NOTIFY, 7, 0}, {}, 1},
      {"mode's menu command", {WM_COMMAND, 32775, 0}, {{'C', 32775}}, 1},
      {"menu id 7", {WM_COMMAND, 7, 0}, {}, 0},
      {"scroll without the mode's scroll bar", {WM_VSCROLL, SB_LINEDOWN, 0}, {}, 0},
      {"unknown message", {WM_USER + 77, 0, 0}, {}, 0},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    EXPECT_EQ(fake.Send(c.message), c.result) << c.what;
    EXPECT_EQ(g_calls, c.calls) << c.what;
  }
  App().playerSource = nullptr;
  EXPECT_EQ(g_paints, 0);
  EXPECT_EQ(fake.invalidations, 0);
}

// The window's own messages: activation, focus, settings, mode switches and
// the rest of the window's table. Every slot answers 2, so that a redraw the
// handler should not make would show.
TEST_F(MainWindowTest, RoutesTheWindowsOwnMessages) {
  struct Case {
    const char* what;
    int mode;
    Message message;
    std::intptr_t result;
    std::vector<Call> calls;
    int paints;  // 1: drawn with the whole view asked for
  };
  const CopyData otherTag{0x1234, u"/a/b.lrx", 8};
  const Case cases[] = {
      {"activated", kModeHome, {WM_ACTIVATE, WA_ACTIVE, 0}, 2, {}, 1},
      {"activated by a click", kModeHome, {WM_ACTIVATE, 2, 0}, 2, {}, 1},
      {"deactivated: playback pauses, nothing drawn",
       kModeListening,
       {WM_ACTIVATE, WA_INACTIVE, 0},
       0,
       {{'C', kCommandPauseAudio}},
       0},
      {"deactivated while minimised (high word)",
       kModeListening,
       {WM_ACTIVATE, 1u << 16, 0},
       0,
       {{'C', kCommandPauseAudio}},
       0},
      {"focus", kModeHome, {WM_SETFOCUS, 0, 0}, 0, {}, 0},
      {"display turned", kModeHome, {WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0}, 1, {}, 0},
      {"other setting", kModeHome, {WM_SETTINGCHANGE, 0, 0}, 1, {}, 0},
      {"paint", kModeHome, {WM_PAINT, 0, 0}, 1, {}, 0},
      {"menu about to open", kModeHome, {WM_INITMENUPOPUP, 135, 0}, 1, {}, 0},
      {"look-up text changed without a box", kModeHome, {WM_COMMAND, 0x300u << 16, 0}, 0, {}, 0},
      {"menu id 0", kModeHome, {WM_COMMAND, 0, 0}, 0, {}, 0},
      {"menu id 10", kModeHome, {WM_COMMAND, 10, 0}, 0, {}, 0},
      {"pause command in the listening mode",
       kModeListening,
       {WM_COMMAND, kCommandPauseAudio, 0},
       1,
       {{'C', kCommandPauseAudio}},
       0},
      {"hand-over with another tag", kModeHome, {WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&otherTag)}, 0, {}, 0},
      {"switch to the mode shown", kModeHome, {WM_SWITCH_MODE, kModeHome, 0}, 2, {}, 1},
      {"switch: only the low byte counts", kModeHome, {WM_SWITCH_MODE, 0x300u | kModeHome, 0}, 2, {}, 1},
  };
  for (const Case& c : cases) {
    App().learningMode = static_cast<std::uint8_t>(c.mode);
    App().redrawMask = 0;
    g_calls.clear();
    g_result = 2;
    g_paints = 0;
    g_maskAtPaint = 0;
    fake.invalidations = 0;
    EXPECT_EQ(fake.Send(c.message), c.result) << c.what;
    EXPECT_EQ(g_calls, c.calls) << c.what;
    EXPECT_EQ(g_paints, c.paints) << c.what;
    EXPECT_EQ(fake.invalidations, c.paints) << c.what;
    if (c.message.id == WM_ACTIVATE && c.paints == 1) {
      EXPECT_EQ(g_maskAtPaint, kRedrawAll) << c.what;
    }
  }
  App().learningMode = kModeHome;
  EXPECT_TRUE(fake.windowCreated);
}

// The keyboard goes to the look-up box whenever the main window gets it while
// the box is open, and stays with the window otherwise.
TEST_F(MainWindowTest, FocusGoesOnToTheLookupBoxWhileItIsOpen) {
  ASSERT_EQ(ToggleLookupEdit(&App(), nullptr, 1), 1);
  fake.lookupEdit.focused = false;
  fake.mainWindowFocused = 0;
  EXPECT_EQ(fake.Send({WM_SETFOCUS, 0, 0}), 0);
  EXPECT_TRUE(fake.lookupEdit.focused);
  EXPECT_EQ(fake.mainWindowFocused, 0);

  ASSERT_EQ(ToggleLookupEdit(&App(), nullptr, 0), 1);
  fake.mainWindowFocused = 0;
  EXPECT_EQ(fake.Send({WM_SETFOCUS, 0, 0}), 0);
  EXPECT_FALSE(fake.lookupEdit.focused);
  EXPECT_EQ(fake.mainWindowFocused, 1);
}

// Activation shows a hidden window again with the bar the learner left: the
// look-up bar while the box is open. A window that is shown keeps its bar as
// it is.
TEST_F(MainWindowTest, AHiddenWindowComesBackWithTheBarItHad) {
  const int lookupBar = CurrentProfile().dictionary.lookupBar;
  struct Case {
    const char* what;
    bool boxOpen;
    bool windowShown;
    bool barVisible;
    int bar;
  };
  const Case cases[] = {
      {"hidden, look-up box open", true, false, true, lookupBar},
      {"hidden, mode's bar", false, false, true, 135},
      {"shown", true, true, false, lookupBar},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ToggleLookupEdit(&App(), nullptr, c.boxOpen ? 1 : 0), 1) << c.what;
    fake.windowShown = c.windowShown;
    fake.menuBar.visible = false;
    EXPECT_EQ(fake.Send({WM_ACTIVATE, WA_ACTIVE, 0}), 2) << c.what;
    EXPECT_TRUE(fake.windowShown) << c.what;
    EXPECT_EQ(fake.menuBar.visible, c.barVisible) << c.what;
    EXPECT_EQ(fake.menuBar.barId, c.bar) << c.what;
  }
}

TEST_F(MainWindowTest, DigitKeysAreIgnoredWithoutAToolbar) {
  App().toolbarButtons = 0;
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(fake.Send({WM_KEYDOWN, static_cast<std::uintptr_t>(d), 0}), 0);
  EXPECT_TRUE(g_calls.empty());
}

// Escape does what the back command does, whatever that is on the screen shown.
struct Outcome {
  std::vector<Call> calls;
  bool windowLeft = false;
  int mode = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome RunOnHome(const Message& m) {
  FakePlatform fake;
  char name[] = "lrxppc";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(StartProgram(PocketPcProfile(), fake, 1, argv), 0);
  App().handlers.Command = CommandSlot;
  g_calls.clear();
  fake.Send(m);
  fake.DispatchAll();
  Outcome o{g_calls, !fake.windowCreated, App().learningMode};
  fake.DestroyMainWindow();
  SetPlatform(nullptr);
  return o;
}

TEST(MainWindowKeyTest, EscapeIsTheBackCommand) {
  const Outcome byKey = RunOnHome({WM_KEYDOWN, VK_ESCAPE, 0});
  const Outcome byCommand = RunOnHome({WM_COMMAND, kCommandBack, 0});
  EXPECT_EQ(byKey, byCommand);
  EXPECT_TRUE(!byKey.calls.empty() || byKey.windowLeft);  // it did something
  EXPECT_EQ(RunOnHome({WM_KEYDOWN, VK_F1, 0}), Outcome{});
}

TEST(MainWindowKeyTest, BackOnTheHomeScreenEndsTheProgram) {
  const Outcome o = RunOnHome({WM_KEYDOWN, VK_ESCAPE, 0});
  EXPECT_TRUE(o.windowLeft);
  EXPECT_TRUE(o.calls.empty());  // the mode's own Command never saw it
}

TEST_F(MainWindowTest, BackInALearningModeReturnsHome) {
  App().learningMode = kModeReading;
  EXPECT_EQ(fake.Send({WM_KEYDOWN, VK_ESCAPE, 0}), 2);
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_TRUE(fake.windowCreated);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(MainWindowTest, ScrollBarEventsStoreTheRequestBeforeTheCommand) {
  fake.Send({WM_VSCROLL, SB_THUMBPOSITION | (37u << 16), 0});
  EXPECT_EQ(GetScrollRequest(), 37);
  fake.Send({WM_VSCROLL, SB_THUMBTRACK | (12u << 16), 0});
  EXPECT_EQ(GetScrollRequest(), -6);
}

TEST_F(MainWindowTest, AResultOfTwoRedrawsTheBackBufferAndShowsIt) {
  g_result = 2;
  App().redrawMask = 0;
  EXPECT_EQ(fake.Send({WM_KEYDOWN, VK_DOWN, 0}), 2);
  EXPECT_EQ(g_paints, 1);
  EXPECT_EQ(g_maskAtPaint, kRedrawChanged);  // a mask left 0 asks each view for what changed
  EXPECT_EQ(fake.invalidations, 1);

  App().redrawMask = kRedrawAll;
  EXPECT_EQ(fake.Send({WM_TIMER, ID_TICK_TIMER, 0}), 2);
  EXPECT_EQ(g_maskAtPaint, kRedrawAll);
  EXPECT_EQ(fake.invalidations, 2);

  g_result = 1;
  fake.Send({WM_LBUTTONDOWN, 1, MakePointParam(5, 5)});
  EXPECT_EQ(g_paints, 2);
  EXPECT_EQ(fake.invalidations, 2);
}

// A handler that returns 1 but asked for part of the view to be drawn again
// (the reading line moved on the same page) has that drawn and shown too.
TEST_F(MainWindowTest, ARedrawAskedForWithAResultOfOneReachesTheScreen) {
  g_result = 1;
  App().handlers.Key = [](AppContext* app, int key) {
    app->redrawMask |= 4;
    return KeySlot(app, key);
  };
  EXPECT_EQ(fake.Send({WM_KEYDOWN, VK_DOWN, 0}), 1);
  EXPECT_EQ(g_paints, 1);
  EXPECT_EQ(g_maskAtPaint, 4);
  EXPECT_EQ(fake.invalidations, 1);
  EXPECT_EQ(App().redrawMask, 0);
  // Nothing asked for: nothing drawn.
  App().handlers.Key = KeySlot;
  EXPECT_EQ(fake.Send({WM_KEYDOWN, VK_DOWN, 0}), 1);
  EXPECT_EQ(g_paints, 1);
  EXPECT_EQ(fake.invalidations, 1);
}

// The exit command and the request to end the program from outside
// (WM_EXIT_APP) shut down the same way.
TEST(MainWindowExitTest, ExitShutsDownAndLeavesLaterMessagesUnhandled) {
  for (const Message exit : {Message{WM_COMMAND, kCommandExit, 0}, Message{WM_EXIT_APP, 0, 0}}) {
    FakePlatform fake;
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(PocketPcProfile(), fake, 1, argv), 0);
    App().handlers.Key = KeySlot;
    g_calls.clear();
    fake.PostMessage(exit);
    fake.DispatchAll();
    EXPECT_FALSE(fake.windowCreated) << exit.id;
    EXPECT_TRUE(fake.quit) << exit.id;
    EXPECT_EQ(fake.exitCode, 0) << exit.id;
    EXPECT_FALSE(Shell().started) << exit.id;
    EXPECT_EQ(fake.backBuffer, nullptr) << exit.id;
    EXPECT_EQ(fake.fonts.LiveFonts(), 0) << exit.id;
    for (const Message later : {Message{WM_KEYDOWN, VK_UP, 0}, Message{WM_ACTIVATE, WA_ACTIVE, 0},
                                Message{WM_SETFOCUS, 0, 0}, Message{WM_EXIT_APP, 0, 0}}) {
      EXPECT_EQ(HandleMainWindowMessage(later.id, later.wParam, later.lParam), 0) << later.id;
    }
    EXPECT_TRUE(g_calls.empty());
    SetPlatform(nullptr);
  }
}

TEST_F(MainWindowTest, PostExitCommandEndsTheProgramThroughTheQueue) {
  PostExitCommand();
  EXPECT_TRUE(fake.windowCreated);
  fake.DispatchAll();
  EXPECT_FALSE(fake.windowCreated);
  EXPECT_TRUE(fake.quit);
}

TEST_F(MainWindowTest, TheTickTimerReachesTheTickSlot) {
  StartTickTimer(1000);
  fake.Advance(999);
  EXPECT_TRUE(g_calls.empty());
  fake.Advance(1);
  EXPECT_EQ(g_calls, (std::vector<Call>{{'I', 100}}));
  StartTickTimer(200);  // again: the new interval replaces the old
  fake.Advance(400);
  EXPECT_EQ(g_calls.size(), 3u);
  StopTickTimer();
  fake.Advance(5000);
  EXPECT_EQ(g_calls.size(), 3u);
}

// --- start-up failures --------------------------------------------------------

class NoDataFolderPlatform : public FakePlatform {
 public:
  std::string DataFolder() override { return {}; }
};

TEST(ProgramStartTest, AMissingDataFolderEndsTheStartWithAMessage) {
  NoDataFolderPlatform fake;
  char name[] = "lrxppc";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(RunProgram(PocketPcProfile(), fake, 1, argv), 1);
  const auto boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"打开配置文件失败！");
  EXPECT_EQ(boxes[0].caption, u"墨岚移动言川");
  EXPECT_FALSE(fake.windowCreated);
  EXPECT_FALSE(fake.windowShown);
  EXPECT_EQ(fake.fonts.LiveFonts(), 0);
  EXPECT_FALSE(Shell().started);
  EXPECT_EQ(App().modalFlag, 0);
  SetPlatform(nullptr);
}

TEST(ProgramStartTest, ARelativePathIsTakenFromTheStartFolder) {
  test::TempDir data, work;
  test::Bytes config(2521, 0);
  config[0] = 'T';  // not a first start: the command line is looked at
  data.Write("lrx.cfg", config);
  char startFolder[4096];
  ASSERT_NE(::getcwd(startFolder, sizeof startFolder), nullptr);
  ASSERT_EQ(::chdir(work.Path().c_str()), 0);

  FakePlatform fake;
  fake.dataFolder = data.Path();
  char name[] = "lrxppc";
  char path[] = "missing.lrx";
  char* argv[] = {name, path, nullptr};
  const int started = StartProgram(PocketPcProfile(), fake, 2, argv);
  EXPECT_EQ(::chdir(startFolder), 0);
  ASSERT_EQ(started, 0);
  // The learner is told which file failed, as for a full path, once the
  // window is up (the box stands over it).
  EXPECT_TRUE(fake.boxes.empty());
  fake.DispatchAll();
  const auto boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"missing.lrx\n\n操作失败！");
  fake.DestroyMainWindow();
  SetPlatform(nullptr);
}

TEST(ProgramStartTest, ALaterStartHandsItsCoursewareToTheRunningProgram) {
  char startFolder[4096];
  ASSERT_NE(::getcwd(startFolder, sizeof startFolder), nullptr);
  const std::string cwd = std::string(startFolder) + (std::string(startFolder) == "/" ? "" : "/");
  struct Case {
    std::vector<std::string> arguments;
    std::u16string handedOver;
  };
  const Case cases[] = {
      {{"/home/a/English.lrx"}, u"/home/a/English.lrx"},
      {{"/home/a/English.LRX.bak"}, u"/home/a/English.LRX"},  // cut after the extension
      // Not a courseware: the whole text goes over, and the running program
      // reports that it cannot open it.
      {{"/home/a/notes.txt"}, u"/home/a/notes.txt"},
      {{"notes.txt"}, ArgumentToUtf16(cwd) + u"notes.txt"},
      {{"/home/a/my", "notes.txt"}, u"/home/a/my notes.txt"},
      // No argument, or one of a single character: only to the front.
      {{}, u""},
      {{"x"}, u""},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    fake.runningInstance = true;
    std::string name = "lrxppc";
    std::vector<std::string> arguments = c.arguments;
    std::vector<char*> argv{name.data()};
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(RunProgram(PocketPcProfile(), fake, static_cast<int>(argv.size()) - 1, argv.data()), 0);
    EXPECT_EQ(fake.forwardedTexts, std::vector<std::u16string>{c.handedOver}) << c.arguments.size();
    EXPECT_FALSE(fake.windowCreated);  // this start ends without a window
    EXPECT_EQ(fake.fonts.LiveFonts(), 0);
    EXPECT_TRUE(fake.TakeBoxes().empty());
    SetPlatform(nullptr);
  }

  // The running program opens what it is handed, and reports what fails.
  test::TempDir data;
  test::Bytes config(2521, 0);
  config[0] = 'T';
  data.Write("lrx.cfg", config);
  FakePlatform fake;
  fake.dataFolder = data.Path();
  char name[] = "lrxppc";
  char* argv[] = {name, nullptr};
  ASSERT_EQ(StartProgram(PocketPcProfile(), fake, 1, argv), 0);
  EXPECT_TRUE(fake.acceptsForwardedStarts);
  fake.DispatchAll();  // the window's first frame
  const std::u16string missing = u"/nowhere/missing.lrx";
  CopyData wrongTag{0x1234, missing.c_str(), missing.size()};
  EXPECT_EQ(fake.Send({WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&wrongTag)}), 0);
  EXPECT_TRUE(fake.TakeBoxes().empty());
  CopyData open{COPYDATA_TAG_OPEN_PATH, missing.c_str(), missing.size()};
  EXPECT_EQ(fake.Send({WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&open)}), 0);
  auto boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"missing.lrx\n\n操作失败！");
  // A file that is there but no courseware is reported the same way.
  data.Write("notes.txt", {'h', 'i'});
  const std::u16string notes = ArgumentToUtf16(data.Path()) + u"notes.txt";
  CopyData text{COPYDATA_TAG_OPEN_PATH, notes.c_str(), notes.size()};
  EXPECT_EQ(fake.Send({WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&text)}), 0);
  boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"notes.txt\n\n操作失败！");
  fake.DestroyMainWindow();
  SetPlatform(nullptr);
}

TEST(ProgramStartTest, NormalisesTheCoursewareArgument) {
  struct Case {
    std::u16string in;
    std::optional<std::u16string> out;
  };
  const Case cases[] = {
      {u"", std::nullopt},
      {u"/home/a/notes.txt", std::nullopt},
      {u"/home/a/English.lrx", u"/home/a/English.lrx"},
      {u"/home/a/English.LRX.bak", u"/home/a/English.LRX"},  // case kept, cut after the extension
      {u"/home/a/Pack.Lrp", u"/home/a/Pack.Lrp"},
      {u"/home/a/x.lrp.lrx", u"/home/a/x.lrp.lrx"},          // ".lrx" wins over ".lrp"
      {u"/m/old.lrx.d/book.lrx", u"/m/old.lrx.d/book.lrx"},  // the file name is looked at first
      {u"/m/old.lrx.d/notes.txt", u"/m/old.lrx"},            // else anywhere, as before
      {u".lrx", u".lrx"},
      {u"/a/课件.lrx", u"/a/课件.lrx"},
      // An MP3 file, which may carry a courseware: in the file name only.
      {u"/m/Song.MP3", u"/m/Song.MP3"},
      {u"/m/old.lrx.d/song.mp3", u"/m/old.lrx.d/song.mp3"},
      {u"/m/song.mp3.lrx", u"/m/song.mp3.lrx"},
      {u"/m/songs.mp3.d/notes.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseCoursewareArgument(c.in), c.out) << std::string(c.in.begin(), c.in.end());
  }
}

}  // namespace
}  // namespace lrx
