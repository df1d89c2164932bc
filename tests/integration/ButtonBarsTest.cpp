// The Pocket PC 2003 program's bars of several buttons, end to end on the fake
// platform: every mode shows its bar, the first button goes back (or ends the
// program from home), the pop-up buttons' menus carry the mode's states when
// they open, the command buttons are greyed as the mode says and act, and
// the items of "功能" reach the same commands as the 240x320 menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/DictionaryView.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "shell/DialogTemplates.h"
#include "shell/MainWindow.h"
#include "shell/MenuTemplates.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

class ButtonBarsTest : public ::testing::Test, protected test::LibraryProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteAllViewsLibraryAndSettings(library, data.Path()));
    ASSERT_TRUE(StartProgram(PocketPc2003Profile()));
  }

  void Open(const std::string& name, int mode) {
    ASSERT_EQ(OpenFromLibrary(name), 1) << name;
    ASSERT_EQ(App().learningMode, mode) << name;
  }
  void Home() {
    ASSERT_TRUE(fake->PressLeftSoftKey()) << "in mode " << int(App().learningMode) << " bar " << fake->menuBar.barId;
    ASSERT_EQ(App().learningMode, kModeHome);
  }
  // The index of the bar's button with that caption; -1 when there is none.
  int ButtonIndex(const char16_t* caption) const {
    const auto& buttons = fake->menuBar.bar.buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i].caption == caption) return static_cast<int>(i);
    return -1;
  }
  // Opens the pop-up button's menu: the states are applied afresh.
  void OpenMenuOf(const char16_t* caption) {
    const int i = ButtonIndex(caption);
    ASSERT_GE(i, 0) << ToUtf8(caption);
    ASSERT_TRUE(fake->menuBar.bar.buttons[static_cast<std::size_t>(i)].IsPopup());
    fake->menuBar.items.clear();
    ASSERT_TRUE(fake->PressBarButton(static_cast<std::size_t>(i)));
  }
  std::vector<int> DialogsRun() {
    std::vector<int> ids;
    for (const auto& run : fake->dialogs.runs) ids.push_back(run.templateId);
    fake->dialogs.runs.clear();
    return ids;
  }
  std::size_t TakeBoxCount() { return fake->TakeBoxes().size(); }
};

TEST_F(ButtonBarsTest, EveryModeShowsItsButtonsAndTheFirstGoesBack) {
  struct Case {
    const char* file;
    int mode;
    int bar;
    std::size_t buttons;
  } cases[] = {
      {"fables.lrx", kModeReading, 133, 4},      {"sentences.lrx", kModeSentences, 141, 5},
      {"listening.lrx", kModeListening, 143, 2}, {"words.lrx", kModeVocabulary, 139, 4},
      {"exam.lrx", kModeExam, 145, 3},
  };
  EXPECT_EQ(fake->menuBar.barId, 135);
  EXPECT_EQ(fake->menuBar.bar.buttons.size(), 5u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Open(c.file, c.mode);
    EXPECT_EQ(fake->menuBar.barId, c.bar);
    EXPECT_EQ(fake->menuBar.bar.buttons.size(), c.buttons);
    EXPECT_EQ(fake->menuBar.bar.buttons[0].caption, u"返回");
    Home();
    EXPECT_EQ(fake->menuBar.barId, 135);
  }
  // The dictionary and its look-up bar: while the word list is shown, "单词列表"
  // and "发声" are greyed and do nothing.
  SwitchMode(&App(), kModeDictionary, 1);
  fake->DispatchAll();
  ASSERT_EQ(App().learningMode, kModeDictionary);
  EXPECT_EQ(fake->menuBar.barId, 137);
  EXPECT_TRUE(fake->lookupEdit.exists);
  EXPECT_FALSE(fake->menuBar.ButtonEnabled(32777));
  EXPECT_FALSE(fake->menuBar.ButtonEnabled(32787));
  EXPECT_TRUE(fake->menuBar.ButtonEnabled(40035));
  EXPECT_FALSE(fake->ChooseMenuItem(32777));
  // An entry shown: they follow at once, and "单词列表" brings the list back.
  fake->lookupEdit.Type(u"apple");
  fake->lookupEdit.Press(VK_RETURN);
  ASSERT_NE(App().dictionaryViewState, nullptr);
  ASSERT_EQ(App().dictionaryViewState->listShown, 0);
  EXPECT_TRUE(fake->menuBar.ButtonEnabled(32777));
  EXPECT_TRUE(fake->menuBar.ButtonEnabled(32787));
  ASSERT_TRUE(fake->ChooseMenuItem(32777));
  EXPECT_EQ(App().dictionaryViewState->listShown, 1);
  EXPECT_FALSE(fake->menuBar.ButtonEnabled(32777));
  Home();
  // "退出" on the home bar ends the program.
  EXPECT_FALSE(fake->quit);
  ASSERT_TRUE(fake->PressBarButton(0));
  EXPECT_TRUE(fake->quit);
}

TEST_F(ButtonBarsTest, TheHomeButtonsAndFunctionsAct) {
  fake->openedUrls.clear();
  ASSERT_TRUE(fake->PressBarButton(1));  // "下载"
  ASSERT_TRUE(fake->PressBarButton(3));  // "社区"
  ASSERT_EQ(fake->openedUrls.size(), 2u);
  EXPECT_NE(fake->openedUrls[0].find("/client_download_book.jsp"), std::string::npos) << fake->openedUrls[0];
  EXPECT_NE(fake->openedUrls[1].find("/client_vist_bbs.jsp"), std::string::npos) << fake->openedUrls[1];
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  ASSERT_TRUE(fake->PressBarButton(2));  // "选课件"
  EXPECT_EQ(DialogsRun(), (std::vector<int>{IDD_COURSEWARE_LIST}));
  // "功能": the serial number, About, the dictionary settings.
  OpenMenuOf(u"功能");
  for (std::uint16_t id : {40091, 40032}) {
    ASSERT_TRUE(fake->ChooseMenuItem(id)) << id;
    EXPECT_EQ(TakeBoxCount(), 1u) << id;
  }
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  ASSERT_TRUE(fake->ChooseMenuItem(32773));
  EXPECT_EQ(DialogsRun(), (std::vector<int>{IDD_DICTIONARY_SETTINGS}));
  fake->openedUrls.clear();
  ASSERT_TRUE(fake->ChooseMenuItem(40109));  // "推荐好友"
  EXPECT_EQ(fake->openedUrls.size(), 1u);
}

TEST_F(ButtonBarsTest, ThePopupButtonsCarryTheReadingStatesAndAct) {
  Open("fables.lrx", kModeReading);
  OpenMenuOf(u"显示内容");
  int checked = 0;
  for (std::uint16_t id : {32778, 32779, 32780}) checked += fake->menuBar.StateOf(id).checked;
  EXPECT_EQ(checked, 1);
  OpenMenuOf(u"显示方式");
  EXPECT_TRUE(fake->menuBar.StateOf(40104).checked);
  ASSERT_TRUE(fake->ChooseMenuItem(40105));  // "全屏"
  OpenMenuOf(u"显示方式");
  EXPECT_TRUE(fake->menuBar.StateOf(40105).checked);
  EXPECT_FALSE(fake->menuBar.StateOf(40104).checked);
  ASSERT_TRUE(fake->ChooseMenuItem(40104));
  // "功能": the chapters and the settings of the reading view.
  OpenMenuOf(u"功能");
  EXPECT_TRUE(fake->menuBar.StateOf(32775).enabled);
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  ASSERT_TRUE(fake->ChooseMenuItem(32793));
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  ASSERT_TRUE(fake->ChooseMenuItem(32775));
  EXPECT_EQ(DialogsRun(), (std::vector<int>{IDD_READING_SETTINGS, IDD_LIST_CHOOSER}));
}

TEST_F(ButtonBarsTest, TheCommandButtonsFollowTheModesStates) {
  // Sentences: "播放" is the sentence player's command; "功能" holds the
  // contents and the search with the reading commands.
  Open("sentences.lrx", kModeSentences);
  const int play = ButtonIndex(u"播放");
  ASSERT_GE(play, 0);
  ASSERT_TRUE(fake->PressBarButton(static_cast<std::size_t>(play)));
  EXPECT_EQ(App().learningMode, kModeSentences);
  OpenMenuOf(u"功能");
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  ASSERT_TRUE(fake->ChooseMenuItem(32790));  // "搜索"
  EXPECT_EQ(DialogsRun(), (std::vector<int>{IDD_LIST_CHOOSER}));
  Home();

  // Exam: the demo has two papers, so "选卷子" is on and lists them; with
  // the button greyed it does nothing.
  Open("exam.lrx", kModeExam);
  const auto papers = static_cast<std::size_t>(ButtonIndex(u"选卷子"));
  ASSERT_EQ(papers, 1u);
  EXPECT_TRUE(fake->menuBar.ButtonEnabled(32795));
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  ASSERT_TRUE(fake->PressBarButton(papers));
  EXPECT_EQ(DialogsRun(), (std::vector<int>{IDD_LIST_CHOOSER}));
  fake->menuBar.SetButtonEnabled(32795, false);
  EXPECT_FALSE(fake->PressBarButton(papers));
  EXPECT_TRUE(DialogsRun().empty());
  // "功能" of the exam: the volume overlay opens over the page.
  OpenMenuOf(u"功能");
  ASSERT_TRUE(fake->ChooseMenuItem(40073));
  EXPECT_NE(App().volumeImage.width, 0);
  ASSERT_TRUE(fake->ChooseMenuItem(40073));
  EXPECT_EQ(App().volumeImage.width, 0);
  Home();

  // Vocabulary: the memorisation pop-ups carry the view's states (new words
  // to learn, nothing due) and switch to the quick list.
  Open("words.lrx", kModeVocabulary);
  OpenMenuOf(u"强制记忆");
  EXPECT_TRUE(fake->menuBar.StateOf(32781).enabled);
  EXPECT_FALSE(fake->menuBar.StateOf(32782).enabled);
  OpenMenuOf(u"快速记忆");
  ASSERT_TRUE(fake->ChooseMenuItem(40099));  // "全部"
  // In the quick list "返回" goes back to the word card: the button follows
  // the list's states as soon as the list shows.
  EXPECT_TRUE(fake->menuBar.ButtonEnabled(32776));
  OpenMenuOf(u"功能");
  EXPECT_TRUE(fake->menuBar.HasItem(32784));
  EXPECT_FALSE(fake->menuBar.StateOf(32784).enabled);  // "清除记录" waits for the card
  EXPECT_TRUE(fake->PressLeftSoftKey());
  EXPECT_EQ(App().learningMode, kModeVocabulary);
  EXPECT_TRUE(fake->menuBar.ButtonEnabled(32776));
  OpenMenuOf(u"功能");
  EXPECT_TRUE(fake->menuBar.StateOf(32784).enabled);
  for (int k = 0; k < 3 && App().learningMode != kModeHome; ++k) fake->KeyDown(VK_ESCAPE);
  ASSERT_EQ(App().learningMode, kModeHome);

  // Listening: "功能" holds the whole menu of the 240x320 program.
  Open("listening.lrx", kModeListening);
  OpenMenuOf(u"功能");
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.PressEscape(); });
  ASSERT_TRUE(fake->ChooseMenuItem(32797));
  EXPECT_EQ(DialogsRun(), (std::vector<int>{IDD_LISTENING_SETTINGS}));
}

}  // namespace
}  // namespace lrx
