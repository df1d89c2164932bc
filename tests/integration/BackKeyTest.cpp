// The Back key (Escape) stands for the left soft key on every profile: while
// a recording greys "返回", Back leaves the recording and the mode alone; in
// the vocabulary's quick list "返回" and Back both go back to the word card.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/VocabularyView.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MenuBars.h"
#include "shell/ShellState.h"
#include "tests/support/ProfileTestName.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

constexpr std::uint16_t kBack = 32776;

class BackKeyTest : public ::testing::TestWithParam<const Profile& (*)()>, protected test::LibraryProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteAllViewsLibraryAndSettings(library, data.Path()));
    profile = &GetParam()();
    ASSERT_TRUE(StartProgram(*profile));
  }
  bool BackKeyEnabled() const { return fake->menuBar.ButtonEnabled(kBack); }
  const Profile* profile = nullptr;
};

TEST_P(BackKeyTest, BackKeepsTheRecordingWhileItsSoftKeyIsGreyed) {
  ASSERT_EQ(OpenFromLibrary("listening.lrx"), 1);
  ASSERT_EQ(App().learningMode, kModeListening);
  ListeningViewState& s = ListeningView::State(&App());
  fake->KeyDown('8');  // the record button
  ASSERT_EQ(s.recordingState, kRecording);
  ASSERT_NE(s.session, nullptr);
  EXPECT_FALSE(BackKeyEnabled());
  EXPECT_FALSE(LeftSoftKeyEnabled(&App()));
  fake->KeyDown(VK_ESCAPE);
  EXPECT_EQ(App().learningMode, kModeListening);
  EXPECT_EQ(s.recordingState, kRecording) << "the recording was dropped";
  EXPECT_NE(s.session, nullptr);
  EXPECT_FALSE(fake->PressLeftSoftKey());
  EXPECT_EQ(s.recordingState, kRecording);
  // Once the recording is left, "返回" and Back work again.
  fake->KeyDown('2');
  ASSERT_EQ(s.recordingState, kNotRecording);
  EXPECT_TRUE(BackKeyEnabled());
  fake->KeyDown(VK_ESCAPE);
  EXPECT_EQ(App().learningMode, kModeHome);
}

TEST_P(BackKeyTest, BackInTheQuickListGoesBackToTheWordCard) {
  ASSERT_EQ(OpenFromLibrary("words.lrx"), 1);
  ASSERT_EQ(App().learningMode, kModeVocabulary);
  VocabularyViewState& s = VocabularyView::State(&App());
  const auto all = static_cast<std::uint16_t>(ShownCommandId(*profile, kCmdQuickAll));
  for (const bool backKey : {true, false}) {
    SCOPED_TRACE(backKey ? "Back" : "返回");
    ASSERT_TRUE(fake->ChooseMenuItem(all));
    ASSERT_NE(s.quickList, nullptr);
    EXPECT_TRUE(BackKeyEnabled());
    if (backKey) {
      fake->KeyDown(VK_ESCAPE);
    } else {
      ASSERT_TRUE(fake->PressLeftSoftKey());
    }
    EXPECT_EQ(App().learningMode, kModeVocabulary);
    EXPECT_EQ(s.quickList, nullptr);
    EXPECT_NE(s.word.record, nullptr) << "no word card";
  }
  // From the word card Back leaves the mode.
  fake->KeyDown(VK_ESCAPE);
  EXPECT_EQ(App().learningMode, kModeHome);
}

const Profile& (*const kProfiles[])() = {PocketPcProfile,       PocketPcSmallProfile,   PocketPc2003Profile,
                                         SmartphoneProfile,     SmartphoneOlderProfile, SmartphoneTallProfile,
                                         SmartphoneSmallProfile};

INSTANTIATE_TEST_SUITE_P(Profiles, BackKeyTest, ::testing::ValuesIn(kProfiles), test::NameOfProfile());

}  // namespace
}  // namespace lrx
