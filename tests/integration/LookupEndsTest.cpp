// The mode's soft keys around a word look-up, on every profile and in every
// mode with a page: the look-up box's bar while the box is open, the mode's
// own bar (and so its menu) again however the look-up ends, also on a full
// screen and on a turned page, where the bar goes out of sight again and the
// first soft key brings the mode's bar up.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MenuBars.h"
#include "shell/MenuTemplates.h"
#include "shell/ShellState.h"
#include "tests/support/ProfileTestName.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

constexpr int kLookUp = 32789;  // "查词/撤销"

// How the learner ends the look-up (or does something in it that leaves it
// open); each is followed by the left soft key until the box is gone.
enum class Way { kLeftSoftKey, kEscape, kEnterOnEntry, kSecondLookUp, kTapOutside };

const char* NameOf(Way w) {
  switch (w) {
    case Way::kLeftSoftKey: return "left soft key";
    case Way::kEscape: return "Escape";
    case Way::kEnterOnEntry: return "Enter on the entry";
    case Way::kSecondLookUp: return "a second look-up command";
    case Way::kTapOutside: return "a tap outside the box";
  }
  return "";
}

struct ModeCase {
  const char* file;
  int mode;
};
constexpr ModeCase kModes[] = {{"fables.lrx", kModeReading},
                               {"sentences.lrx", kModeSentences},
                               {"listening.lrx", kModeListening},
                               {"words.lrx", kModeVocabulary},
                               {"exam.lrx", kModeExam}};

class LookupEndsTest : public ::testing::TestWithParam<const Profile& (*)()>, protected test::LibraryProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteAllViewsLibraryAndSettings(library, data.Path()));
    profile = &GetParam()();
    ASSERT_TRUE(StartProgram(*profile));
  }

  int ModeBar(int mode) const { return MenuBarIdOfMode(mode); }
  int LookupBar() const { return profile->dictionary.lookupBar; }
  bool BoxOpen() const { return fake->lookupEdit.exists; }

  // Selects a word with the look-up command and looks it up with Enter (a
  // word left selected by the look-up before is taken away by the first
  // command, "撤销", and selected again by the second).
  void LookUp(const std::string& what) {
    AppContext& app = App();
    const auto lookUp = static_cast<std::uint16_t>(ShownCommandId(*profile, kLookUp));
    // The exam highlights its question's label outside the word selection.
    const auto selected = [&] {
      return app.learningMode == kModeExam ? ExamView::State(&app).lookupMode != 0 : app.highlightedWordWidth != 0;
    };
    ASSERT_TRUE(fake->ChooseMenuItem(lookUp)) << what;
    if (!selected()) {
      ASSERT_TRUE(fake->ChooseMenuItem(lookUp)) << what;
    }
    ASSERT_TRUE(selected()) << what << ": no word selected";
    fake->KeyDown(VK_RETURN);
    ASSERT_EQ(app.lookupOverlayState, 2) << what << ": no look-up";
    ASSERT_TRUE(BoxOpen()) << what;
    EXPECT_TRUE(fake->lookupEdit.focused) << what;
    EXPECT_EQ(fake->menuBar.barId, LookupBar()) << what;
  }

  // The learner's action of the way.
  void Act(Way way) {
    switch (way) {
      case Way::kLeftSoftKey: fake->PressLeftSoftKey(); break;
      case Way::kEscape: fake->lookupEdit.Press(VK_ESCAPE); break;
      case Way::kEnterOnEntry: fake->lookupEdit.Press(VK_RETURN); break;
      case Way::kSecondLookUp:
        fake->Send(Message{WM_COMMAND, static_cast<std::uintptr_t>(ShownCommandId(*profile, kLookUp)), 0});
        fake->DispatchAll();
        break;
      case Way::kTapOutside: fake->Tap(profile->viewWidth / 2, profile->viewHeight - 4); break;
    }
  }

  // Ends the look-up the way given, then with the left soft key for what is
  // left of it; the bar shown all along is the box's while the box is open.
  void EndLookUp(Way way, const std::string& what) {
    Act(way);
    EXPECT_EQ(fake->menuBar.barId, BoxOpen() ? LookupBar() : ModeBar(App().learningMode))
        << what << " after " << NameOf(way);
    for (int i = 0; i < 4 && BoxOpen(); ++i) {
      fake->Send(Message{WM_KEYUP, VK_F1, 0});  // brings a hidden bar up first
      ASSERT_TRUE(fake->PressLeftSoftKey()) << what;
      EXPECT_EQ(fake->menuBar.barId, BoxOpen() ? LookupBar() : ModeBar(App().learningMode)) << what;
    }
    ASSERT_FALSE(BoxOpen()) << what;
    EXPECT_EQ(App().lookupOverlayState, 0) << what;
  }

  // The mode's bar is up with its menu: its look-up command is there and
  // takes effect (it selects a word; a second one takes the selection away).
  void ExpectModeMenu(int mode, const std::string& what) {
    EXPECT_EQ(App().learningMode, mode) << what;
    EXPECT_EQ(fake->menuBar.barId, ModeBar(mode)) << what;
    EXPECT_EQ(CurrentMenuBarId(), ModeBar(mode)) << what;
    EXPECT_TRUE(fake->menuBar.visible) << what;
    EXPECT_TRUE(fake->menuBar.HasItem(static_cast<std::uint16_t>(ShownCommandId(*profile, kLookUp)))) << what;
    EXPECT_FALSE(fake->lookupEdit.focused) << what;
  }

  const Profile* profile = nullptr;
};

TEST_P(LookupEndsTest, TheModesBarComesBackHoweverTheLookUpEnds) {
  const Way ways[] = {Way::kLeftSoftKey, Way::kEscape, Way::kEnterOnEntry, Way::kSecondLookUp, Way::kTapOutside};
  for (const ModeCase& m : kModes) {
    ASSERT_EQ(OpenFromLibrary(m.file), 1) << m.file;
    ASSERT_EQ(App().learningMode, m.mode) << m.file;
    for (Way way : ways) {
      const std::string what = std::string(profile->name) + " " + m.file + ", " + NameOf(way);
      LookUp(what);
      EndLookUp(way, what);
      ExpectModeMenu(m.mode, what);
      // The mode's menu works: the look-up command selects a word again.
      LookUp(what + ", again");
      EndLookUp(Way::kLeftSoftKey, what + ", again");
      ExpectModeMenu(m.mode, what + ", again");
    }
    fake->KeyDown(VK_ESCAPE);
    ASSERT_EQ(App().learningMode, kModeHome) << m.file;
    EXPECT_EQ(fake->menuBar.barId, ModeBar(kModeHome)) << m.file;
  }
}

// Full screen and the turned pages hide the soft keys: the look-up shows its
// bar on the normal display, and once it ends the first soft key brings up
// the reading bar, whose "显示方式" gives the normal page back.
// The profiles with the full-screen display (and, on 176x220, the turned ones).
class FullPageLookupTest : public LookupEndsTest {};

TEST_P(FullPageLookupTest, AFullOrTurnedPageGetsTheReadingBarBackAfterTheLookUp) {
  ASSERT_TRUE(profile->fullScreenToggle) << profile->name;
  ASSERT_EQ(OpenFromLibrary("fables.lrx"), 1);
  std::vector<int> displays = {CMD_DISPLAY_FULL_SCREEN};
  if (profile->rotation) displays.insert(displays.end(), {CMD_DISPLAY_TURNED_LEFT, CMD_DISPLAY_TURNED_RIGHT});
  const auto shown = [&](int command) { return static_cast<std::uint16_t>(ShownCommandId(*profile, command)); };
  for (int display : displays) {
    const std::string what = std::string(profile->name) + " display " + std::to_string(display);
    ASSERT_TRUE(fake->ChooseMenuItem(shown(display))) << what;
    ASSERT_FALSE(fake->menuBar.visible) << what;
    fake->Send(Message{WM_KEYUP, VK_F2, 0});
    LookUp(what);
    EXPECT_TRUE(fake->menuBar.visible) << what;
    EndLookUp(Way::kLeftSoftKey, what);
    EXPECT_FALSE(fake->menuBar.visible) << what << ": the page is back on the whole screen";
    fake->Send(Message{WM_KEYUP, VK_F2, 0});
    ExpectModeMenu(kModeReading, what);
    ASSERT_TRUE(fake->ChooseMenuItem(shown(CMD_DISPLAY_NORMAL))) << what;
    EXPECT_EQ(App().modeSettings.bytes[11], 0) << what;
    EXPECT_TRUE(fake->menuBar.visible) << what;
  }
}

const Profile& (*const kProfiles[])() = {PocketPcProfile,       PocketPcSmallProfile,   PocketPc2003Profile,
                                         SmartphoneProfile,     SmartphoneOlderProfile, SmartphoneTallProfile,
                                         SmartphoneSmallProfile};

INSTANTIATE_TEST_SUITE_P(Profiles, LookupEndsTest, ::testing::ValuesIn(kProfiles), test::NameOfProfile());

const Profile& (*const kFullScreenProfiles[])() = {SmartphoneOlderProfile, SmartphoneTallProfile,
                                                   SmartphoneSmallProfile};

TEST(FullPageLookupProfiles, AreEveryProfileWithTheFullScreenDisplay) {
  std::size_t full = 0;
  for (const Profile* p : AllProfiles()) full += p->fullScreenToggle ? 1 : 0;
  EXPECT_EQ(full, std::size(kFullScreenProfiles));
  for (const auto profile : kFullScreenProfiles) EXPECT_TRUE(profile().fullScreenToggle) << profile().name;
}

INSTANTIATE_TEST_SUITE_P(Profiles, FullPageLookupTest, ::testing::ValuesIn(kFullScreenProfiles), test::NameOfProfile());

}  // namespace
}  // namespace lrx
