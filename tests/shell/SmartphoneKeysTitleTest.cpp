// The Smartphone main window: the keypad (letters as digits, A and star look
// words up, Back), the exit under the program's own id, and the caption that
// names mode, courseware and chapter in at most 20 characters.
#include <gtest/gtest.h>


#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ListChooserDialog.h"
#include "shell/MainWindow.h"
#include "shell/MenuBars.h"
#include "shell/Program.h"
#include "shell/ShellState.h"
#include "shell/Title.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

std::vector<int> g_commands;
std::vector<int> g_keys;
int CommandSlot(AppContext*, int id) {
  g_commands.push_back(id);
  return 1;
}
int KeySlot(AppContext*, int key) {
  g_keys.push_back(key);
  return 1;
}

// The program started on a profile with a mode whose handlers record what
// reaches them and a toolbar of nine buttons.
class KeypadTest : public ::testing::Test {
 protected:
  void Start(const Profile& profile) {
    SetCurrentProfile(profile);
    char name[] = "lrxsp";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(profile, fake, 1, argv), 0);
    AppContext& app = App();
    app.handlers.Command = CommandSlot;
    app.handlers.Key = KeySlot;
    app.toolbarButtons = 9;
    app.lookupItemState = 2;  // a dictionary is set up
    g_commands.clear();
    g_keys.clear();
  }
  void TearDown() override {
    fake.DestroyMainWindow();
    SetPlatform(nullptr);
    SetCurrentProfile(PocketPcProfile());
  }
  FakePlatform fake;
};

TEST_F(KeypadTest, LettersActAsDigitsAndAAndStarLookUpOnlyWhereTheProfileSaysSo) {
  struct Case {
    const Profile* profile;
    std::uint32_t key;
    std::vector<int> commands;  // what reached the mode's Command slot
  } cases[] = {
      {&SmartphoneProfile(), 'W', {1}},     {&SmartphoneProfile(), 'E', {2}},
      {&SmartphoneProfile(), 'D', {5}},     {&SmartphoneProfile(), 'X', {8}},
      {&SmartphoneProfile(), 'C', {}},  // button 9 of a mode with nine (0 to 8)
      {&SmartphoneProfile(), '9', {}},      {&SmartphoneProfile(), '3', {3}},
      {&SmartphoneProfile(), 'A', {32789}}, {&SmartphoneProfile(), VK_F8, {32789}},
      {&SmartphoneProfile(), 'Q', {}},      {&SmartphoneOlderProfile(), 'S', {4}},
      {&SmartphoneTallProfile(), 'D', {}},  // no letter keys on this keypad
      {&SmartphoneTallProfile(), 'A', {}},  {&SmartphoneTallProfile(), VK_F8, {32789}},
      {&SmartphoneSmallProfile(), 'W', {}}, {&PocketPcProfile(), 'A', {}},
      {&PocketPcProfile(), VK_F8, {}},      {&PocketPcProfile(), '5', {5}},
  };
  for (const Case& c : cases) {
    Start(*c.profile);
    fake.KeyDown(c.key);
    EXPECT_EQ(g_commands, c.commands) << c.profile->program << " " << c.profile->name << " key " << c.key;
    TearDown();
  }
}

TEST_F(KeypadTest, TheArrowsAndEnterStayNavigationKeys) {
  Start(SmartphoneProfile());
  for (std::uint32_t key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN}) fake.KeyDown(key);
  EXPECT_EQ(g_keys, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(KeypadTest, TheSmartphoneExitIsItsOwnIdAndThePocketPcIdDoesNothing) {
  Start(SmartphoneProfile());
  fake.Send(Message{WM_COMMAND, 40000, 0});
  fake.DispatchAll();
  EXPECT_FALSE(fake.quit);
  EXPECT_TRUE(g_commands.empty());
  // The home bar's left soft key.
  ASSERT_EQ(fake.menuBar.barId, 131);
  EXPECT_EQ(fake.menuBar.bar.left.command, 32771);
  EXPECT_TRUE(fake.PressLeftSoftKey());
  fake.DispatchAll();
  EXPECT_TRUE(fake.quit);
}

TEST_F(KeypadTest, BackOnTheHomeScreenEndsTheSmartphoneProgram) {
  Start(SmartphoneProfile());
  App().handlers.Command = IgnoreViewEvent;
  fake.KeyDown(VK_ESCAPE);
  EXPECT_TRUE(fake.quit);
}

// --- the caption -------------------------------------------------------------------

TEST(AppendTitleItem, AppendsTheMarkAndWhatFitsOfTheName) {
  struct Case {
    int position;
    const char16_t* name;
    int length;
    int result;
    std::u16string caption;
  } cases[] = {
      {2, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 30, 20, u"素樟》ABCDEFGHIJKLMNOPQ"},
      {2, u"abc", 3, 6, u"素樟》abc"},
      {17, u"xyz", 3, 20, u"素樟》abcdefghijklmn》xy"},
      {18, u"xyz", 3, 18, u"素樟》abcdefghijklmno"},  // 2 places left: nothing
      {2, u"xyz", 0, 2, u"素樟"},
      {2, nullptr, 5, 2, u"素樟"},
  };
  for (const Case& c : cases) {
    const std::u16string start = std::u16string(u"素樟》abcdefghijklmnop").substr(0, c.position);
    std::copy(start.begin(), start.end(), Shell().caption);
    Shell().caption[start.size()] = 0;
    EXPECT_EQ(AppendTitleItem(c.name, c.length, c.position), c.result) << c.position;
    EXPECT_EQ(std::u16string(CaptionText()), c.caption) << c.position;
    EXPECT_LE(CaptionText().size(), 20u);
  }
  Shell().caption[0] = 0;
}

class CaptionTest : public ::testing::Test, protected test::LibraryProgram {
 protected:
  void Start(const Profile& profile) {
    TextCoursewareBuilder shortTitle = DemoFablesCourseware();
    shortTitle.title = u"寓言";
    ASSERT_TRUE(shortTitle.WriteTo(library + "short.lrx"));
    TextCoursewareBuilder longTitle = DemoFablesCourseware();
    longTitle.title = u"伊索寓言 Aesop's Fables";
    ASSERT_TRUE(longTitle.WriteTo(library + "fables.lrx"));
    ASSERT_TRUE(StartProgram(profile));
  }
  void Open(const std::string& name) { ASSERT_EQ(OpenFromLibrary(name), 1) << name; }
};

TEST_F(CaptionTest, NamesModeCoursewareAndChapterInTwentyCharacters) {
  Start(SmartphoneProfile());
  EXPECT_EQ(fake->windowTitle, u"墨岚移动言川");
  Open("short.lrx");
  EXPECT_EQ(fake->windowTitle, u"素樟》寓言》狐狸和葡萄");
  // A title of 19 characters is cut to fit, and no chapter follows.
  Open("fables.lrx");
  EXPECT_EQ(fake->windowTitle, u"素樟》伊索寓言 Aesop's Fabl");
  SwitchMode(&App(), kModeHome, 0);
  EXPECT_EQ(fake->windowTitle, u"墨岚移动言川");
  // A mode entered without a courseware shows its kind alone.
  SwitchMode(&App(), kModeVocabulary, 0);
  EXPECT_EQ(fake->windowTitle, u"青檀");
}

TEST_F(CaptionTest, TheLookUpBoxShowsItsOwnCaptionAndGivesTheModesBack) {
  Start(SmartphoneProfile());
  Open("short.lrx");
  const std::u16string reading = fake->windowTitle;
  ASSERT_EQ(ToggleLookupEdit(&App(), u"fox", 3), 1);
  EXPECT_EQ(fake->windowTitle, u"珑典");
  // Back in the box deletes the last character rather than leaving.
  fake->lookupEdit.Press(VK_ESCAPE);
  EXPECT_EQ(fake->lookupEdit.text, u"fo");
  EXPECT_TRUE(fake->lookupEdit.exists);
  ToggleLookupEdit(&App(), nullptr, 0);
  EXPECT_EQ(fake->windowTitle, reading);
}

// Every way the page reaches another chapter renames the chapter in the
// caption: the chapter list, a search hit and a bookmark, in reading and in
// sentences, on both programs that compose the caption.
TEST_F(CaptionTest, NamesTheChapterShownAfterEveryJumpToAnotherChapter) {
  for (const Profile* profile : {&SmartphoneProfile(), &SmartphoneOlderProfile()}) {
    SCOPED_TRACE(profile->name);
    TextCoursewareBuilder sentences = DemoSentencesCourseware();
    sentences.title = u"句子";
    ASSERT_TRUE(sentences.WriteTo(library + "sentences.lrx"));
    Start(*profile);
    auto command = [&](int id) {
      HandleCommand(&App(), id);
      fake->DispatchAll();
    };
    auto chooseChapter = [&](int index) {
      fake->dialogs.scripts.push_back([index](FakeDialogWindow& w) { w.DoubleClick(IDC_CHOOSER_LIST, index); });
      command(CMD_CHAPTERS);
    };
    auto searchAll = [&](std::u16string text, int hit) {
      fake->dialogs.scripts.push_back([text, hit](FakeDialogWindow& w) {
        w.Type(IDC_SEARCH_TEXT, text);
        w.Click(IDC_SEARCH_ALL);
        w.PressEnter();
        w.DoubleClick(IDC_CHOOSER_LIST, hit);
      });
      command(CMD_SEARCH);
    };

    Open("short.lrx");
    EXPECT_EQ(fake->windowTitle, u"素樟》寓言》狐狸和葡萄");
    searchAll(u"Wolf", 0);
    EXPECT_EQ(fake->windowTitle, u"素樟》寓言》狼来了");
    command(CMD_ADD_BOOKMARK);
    fake->TakeBoxes();
    chooseChapter(1);
    EXPECT_EQ(fake->windowTitle, u"素樟》寓言》乌鸦喝水");
    fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(IDC_CHOOSER_LIST, 0); });
    command(CMD_BOOKMARKS);
    EXPECT_EQ(fake->windowTitle, u"素樟》寓言》狼来了");
    // A hit in the chapter shown keeps its name.
    searchAll(u"liar", 0);
    EXPECT_EQ(fake->windowTitle, u"素樟》寓言》狼来了");

    Open("sentences.lrx");
    ASSERT_EQ(App().learningMode, kModeSentences);
    EXPECT_EQ(fake->windowTitle, u"珑篇》句子》见面");
    searchAll(u"ticket", 0);
    EXPECT_EQ(fake->windowTitle, u"珑篇》句子》买票");
    command(CMD_ADD_BOOKMARK);
    fake->TakeBoxes();
    searchAll(u"请结账", 0);
    EXPECT_EQ(fake->windowTitle, u"珑篇》句子》点菜");
    fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(IDC_CHOOSER_LIST, 0); });
    command(CMD_BOOKMARKS);
    EXPECT_EQ(fake->windowTitle, u"珑篇》句子》买票");
    test::StopProgramOnFake(fake);
  }
}

TEST_F(CaptionTest, ProgramsThatComposeNoCaptionKeepTheProductTitle) {
  for (const Profile* profile : {&SmartphoneTallProfile(), &PocketPcProfile()}) {
    Start(*profile);
    Open("short.lrx");
    EXPECT_EQ(fake->windowTitle, u"墨岚移动言川") << profile->program << " " << profile->name;
    test::StopProgramOnFake(fake);
  }
}

}  // namespace
}  // namespace lrx

namespace lrx {
namespace {

// --- the dialog start and the full-screen display ------------------------------------

TEST(DialogStart, KeepsToOneInstanceThroughTheLock) {
  struct Case {
    const Profile* profile;
    int lock;      // what the lock answers
    bool running;  // a running program takes the path
    int result;
  } cases[] = {
      {&SmartphoneTallProfile(), 1, false, 0},
      {&SmartphoneTallProfile(), 0, true, kHandedOver},   // held: the running program takes the path
      {&SmartphoneTallProfile(), 0, false, 1},            // held by a program that never takes it
      {&SmartphoneTallProfile(), -1, true, kHandedOver},  // cannot be made: ends at once
      {&SmartphoneOlderProfile(), 0, true, kHandedOver},
      // Every start keeps to the lock; without one, the reference start tries
      // the running program once and otherwise starts.
      {&SmartphoneProfile(), 0, true, kHandedOver},
      {&SmartphoneProfile(), 0, false, 1},
      {&SmartphoneProfile(), -1, true, kHandedOver},
      {&SmartphoneProfile(), -1, false, 0},
  };
  for (const Case& c : cases) {
    SetCurrentProfile(*c.profile);
    FakePlatform fake;
    fake.instanceLock = c.lock;
    fake.runningInstance = c.running;
    test::TempDir data;
    fake.dataFolder = data.Path();
    char name[] = "lrxsp";
    char path[] = "/x/a.lrx";
    char* argv[] = {name, path, nullptr};
    const int result = StartProgram(*c.profile, fake, 2, argv);
    const std::string label =
        std::string(c.profile->name) + " " + std::to_string(c.lock) + " " + std::to_string(c.running);
    EXPECT_EQ(result, c.result) << label;
    EXPECT_EQ(fake.windowCreated, c.result == 0) << label;
    // The dialog start without a lock hands nothing over.
    const bool handsOver = c.running && !(c.lock < 0 && c.profile->startUp == StartUpKind::kDialog);
    EXPECT_EQ(fake.forwardedTexts, handsOver ? std::vector<std::u16string>{u"/x/a.lrx"} : std::vector<std::u16string>{})
        << label;
    if (c.result == 0) fake.DestroyMainWindow();
    SetPlatform(nullptr);
  }
  SetCurrentProfile(PocketPcProfile());
}

TEST_F(CaptionTest, TheFullScreenDisplayHidesTheSoftKeysUntilASoftKeyAndComesBackAfterTheLookUpBox) {
  Start(SmartphoneTallProfile());
  Open("short.lrx");
  ASSERT_EQ(App().learningMode, kModeReading);
  const Size normal{240, 266}, full{240, 320};
  auto area = [&] { return Size{fake->viewArea.width, fake->viewArea.height}; };
  auto same = [](Size a, Size b) { return a.width == b.width && a.height == b.height; };
  ASSERT_TRUE(fake->ChooseMenuItem(40105));  // "全屏"
  EXPECT_TRUE(same(area(), full));
  EXPECT_FALSE(fake->menuBar.visible);
  EXPECT_EQ(App().mainPage.height, 320);
  // A soft key's release brings the keys up; the next command hides them.
  fake->Send(Message{WM_KEYUP, VK_F1, 0});
  EXPECT_TRUE(fake->menuBar.visible);
  fake->Send(Message{WM_COMMAND, 3, 0});
  EXPECT_FALSE(fake->menuBar.visible);
  // The look-up box needs the normal display and gives full screen back.
  ASSERT_EQ(ToggleLookupEdit(&App(), u"fox", 3), 1);
  EXPECT_TRUE(same(area(), normal));
  EXPECT_TRUE(fake->menuBar.visible);
  ToggleLookupEdit(&App(), nullptr, 0);
  EXPECT_TRUE(same(area(), full));
  EXPECT_FALSE(fake->menuBar.visible);
  fake->Send(Message{WM_KEYUP, VK_F2, 0});
  ASSERT_TRUE(fake->ChooseMenuItem(40104));  // "正常"
  EXPECT_TRUE(same(area(), normal));
  EXPECT_TRUE(fake->menuBar.visible);
  // Leaving the page leaves full screen.
  ASSERT_TRUE(fake->ChooseMenuItem(40105));
  fake->KeyDown(VK_ESCAPE);
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_TRUE(same(area(), normal));
}

}  // namespace
}  // namespace lrx
