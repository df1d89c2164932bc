// Dialogs on the keypad programs: full screen, a soft-key bar of their own
// instead of buttons, Back that deletes in an edit box or closes with 0,
// lists stretched over the inside, choices as spin lists; the bar's ids that
// stand for the dialog's controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/SmallCourseware.h"
#include "fixtures/StorageTree.h"
#include "fixtures/WordIndexBuilder.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/HomeView.h"
#include "modes/ListSource.h"
#include "modes/Profile.h"
#include "modes/ShellOperations.h"
#include "platform/fake/FakePlatform.h"
#include "shell/CoursewareListDialog.h"
#include "shell/DialogTemplates.h"
#include "shell/DictionarySettingsDialog.h"
#include "shell/ListChooserDialog.h"
#include "shell/ModalDialog.h"
#include "tests/support/HomeApp.h"

namespace lrx {
namespace {

// Control ids of the small template. The pair maps id 1011 on a soft-key bar to the dialog's
// control kPlain (14): choosing 1011 on the bar reaches OnCommand as 14.
constexpr int kEdit = 10, kList = 11, kButton = 12, kChoice = 13, kPlain = 14;
constexpr CommandIdPair kBarIds[] = {{1011, kPlain}};

// One control of each kind the keypad layout changes: an edit box, a list that gets stretched, a
// button that gets hidden and a combo box that becomes a spin list.
DialogTemplate SmallTemplate() {
  DialogTemplate t{900, u"试", 100, 80, {}};
  t.controls = {MakeControl(kEdit, ControlKind::kEdit, 2, 2, 90, 12),
                MakeControl(kList, ControlKind::kListBox, 2, 16, 90, 40),
                MakeControl(kButton, ControlKind::kButton, 2, 60, 40, 14, u"确定"),
                MakeControl(kChoice, ControlKind::kComboBox, 50, 60, 40, 40)};
  return t;
}

// A softKeyBar of 0 is the no-bar case the Pocket PC test runs. barCommands points at the static
// kBarIds, so it stays valid for every dialog.
class TestDialog : public ModalDialog {
 public:
  TestDialog(int bar, bool edits) {
    softKeyBar = bar;
    backKeyEditsText = edits;
    barCommands = kBarIds;
  }
  // Records every size the dialog is given and stretches the list over it, which is what the
  // full-screen test then measures.
  void OnSize(int w, int h) override {
    sizes.push_back({w, h});
    StretchControlToDialog(window, kList);
  }
  void OnCommand(int id, std::intptr_t) override { commands.push_back(id); }
  std::vector<Size> sizes;
  std::vector<int> commands;
};

class KeypadDialogTest : public ::testing::Test {
 protected:
  // Each test starts under the Smartphone profile with the fake installed. TearDown removes the
  // fake and leaves the Pocket PC profile current, as the free tests below also do at their end.
  void SetUp() override {
    SetCurrentProfile(SmartphoneProfile());
    SetPlatform(&fake);
  }
  void TearDown() override {
    SetPlatform(nullptr);
    SetCurrentProfile(PocketPcProfile());
  }
  FakePlatform fake;
};

// The same dialog through a template id, as every dialog of the program runs.
int RunById(FakePlatform& fake, TestDialog& dialog, std::function<void(FakeDialogWindow&)> script) {
  // The template is static because the registry holds its address while it is registered. It is
  // added before and cleared after each run, so id 900 resolves to it only during the call. The
  // script is queued before DoModal so the shown window runs it.
  static const DialogTemplate t = SmallTemplate();
  AddDialogTemplate(&t);
  fake.dialogs.scripts.push_back(std::move(script));
  const int result = ModalDialog::DoModal(&dialog, t.id);
  ClearAddedDialogTemplates();
  return result;
}

// Bar 129 replaces the OK button. The list's moved rectangle reaching the screen's right and
// bottom comes from OnSize stretching it.
TEST_F(KeypadDialogTest, FillsTheScreenWithItsBarAndNoButtonsAndSpinChoices) {
  TestDialog dialog(129, false);
  RunById(fake, dialog, [&](FakeDialogWindow& w) {
    EXPECT_TRUE(w.fullScreen);
    ASSERT_TRUE(w.hasSoftKeys);
    EXPECT_EQ(w.softKeys.id, 129);
    EXPECT_EQ(w.softKeys.left.caption, u"确认");
    EXPECT_EQ(w.softKeys.right.caption, u"放弃");
    EXPECT_TRUE(w.backOverridden);
    EXPECT_FALSE(w.IsVisible(kButton));
    EXPECT_EQ(w.Find(kChoice)->layout.kind, ControlKind::kSpinList);
    // The list covers the inside above the soft keys.
    ASSERT_EQ(w.moved.count(kList), 1u);
    EXPECT_EQ(w.moved[kList].right, w.screenSize.width);
    EXPECT_EQ(w.moved[kList].bottom, w.screenSize.height);
  });
  ASSERT_FALSE(dialog.sizes.empty());
  // Under this profile the last size the dialog was given is 320 wide.
  EXPECT_EQ(dialog.sizes.back().width, 320);
}

TEST_F(KeypadDialogTest, BackDeletesInAnEditBoxOfADialogThatEditsAndElseClosesWithZero) {
  // Back in an edit box of a dialog that edits deletes one character, turning "abc" into "ab", and
  // the dialog stays up; the -99 sentinel is left as it was because Ended() stays false. With the
  // focus elsewhere, or in a dialog that does not edit, Back closes with 0 and the text is kept.
  struct Case {
    bool edits;
    int focus;
    int result;           // -99: still up after Back
    std::u16string text;  // the edit's text after Back
  } cases[] = {
      {true, kEdit, -99, u"ab"},
      {true, kList, 0, u"abc"},
      {false, kEdit, 0, u"abc"},
  };
  for (const Case& c : cases) {
    TestDialog dialog(137, c.edits);
    int afterBack = -99;
    std::u16string text;
    const int result = RunById(fake, dialog, [&](FakeDialogWindow& w) {
      w.Type(kEdit, u"abc");
      w.SetFocus(c.focus);
      w.PressEscape();
      text = w.GetText(kEdit);
      if (w.Ended()) afterBack = w.Result();
    });
    EXPECT_EQ(afterBack, c.result) << c.edits << " " << c.focus;
    EXPECT_EQ(text, c.text) << c.edits << " " << c.focus;
    // Only the closing cases say what DoModal returned; in the first case the script ends with the
    // dialog still open.
    if (c.result == 0) {
      EXPECT_EQ(result, 0);
    }
  }
}

// On bar 126, 1011 reaches OnCommand as kPlain through kBarIds, while 32801 passes through
// unchanged. 40116 is refused and sends nothing. The left soft key ends the dialog with 2, after
// the two commands were recorded in order.
TEST_F(KeypadDialogTest, TheSoftKeysSendTheirCommandsAndTheBarsIdsStandForControls) {
  TestDialog dialog(126, false);
  const int result = RunById(fake, dialog, [&](FakeDialogWindow& w) {
    EXPECT_TRUE(w.ChooseSoftKeyItem(1011));   // "删除": the dialog's own control
    EXPECT_TRUE(w.ChooseSoftKeyItem(32801));  // "下载": an id of its own
    EXPECT_FALSE(w.ChooseSoftKeyItem(40116));
    EXPECT_TRUE(w.PressLeftSoftKey());  // "返回" is 2
  });
  EXPECT_EQ(dialog.commands, (std::vector<int>{kPlain, 32801}));
  EXPECT_EQ(result, 2);
}

// With the Pocket PC profile and no bar, the template's layout is kept as it is: windowed, with
// its button and combo box, and Escape ends the dialog with 2.
TEST_F(KeypadDialogTest, ThePocketPcDialogsKeepTheirButtonsAndEscape) {
  SetCurrentProfile(PocketPcProfile());
  TestDialog dialog(0, false);
  const int result = RunById(fake, dialog, [&](FakeDialogWindow& w) {
    EXPECT_FALSE(w.fullScreen);
    EXPECT_FALSE(w.hasSoftKeys);
    EXPECT_TRUE(w.IsVisible(kButton));
    EXPECT_EQ(w.Find(kChoice)->layout.kind, ControlKind::kComboBox);
    w.PressEscape();
  });
  EXPECT_EQ(result, 2);
}

// Test papers share the chapters bar, and Tall and Small reuse 126 for bookmarks. The Pocket PC
// profile gives 0 everywhere, meaning no soft-key bar. Only the search chooser lets Back edit
// text.
TEST(KeypadDialogBars, EachDialogRunsWithTheBarOfItsProfile) {
  struct Case {
    const Profile* profile;
    int chapters, bookmarks, search, coursewares, dictionary;
  } cases[] = {
      {&SmartphoneProfile(), 129, 149, 137, 126, 127},
      {&SmartphoneTallProfile(), 129, 126, 137, 126, 127},  // no bookmark bar of its own
      {&SmartphoneSmallProfile(), 129, 126, 137, 126, 127},
      {&PocketPcProfile(), 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetCurrentProfile(*c.profile);
    AppContext app;
    EXPECT_EQ(ListChooserDialog(&app, kListChapters).softKeyBar, c.chapters) << c.profile->name;
    EXPECT_EQ(ListChooserDialog(&app, kListTestPapers).softKeyBar, c.chapters) << c.profile->name;
    EXPECT_EQ(ListChooserDialog(&app, kListBookmarks).softKeyBar, c.bookmarks) << c.profile->name;
    EXPECT_EQ(ListChooserDialog(&app, kListSearch).softKeyBar, c.search) << c.profile->name;
    EXPECT_TRUE(ListChooserDialog(&app, kListSearch).backKeyEditsText);
    EXPECT_EQ(CoursewareListDialog(&app, 0).softKeyBar, c.coursewares) << c.profile->name;
    EXPECT_FALSE(CoursewareListDialog(&app, 0).backKeyEditsText);
    EXPECT_EQ(DictionarySettingsDialog(&app).softKeyBar, c.dictionary) << c.profile->name;
  }
  SetCurrentProfile(PocketPcProfile());
}

// The courseware list acts only on its own commands: the keypad list's
// "刷新" deletes nothing, "下载" opens the page and deletes nothing.
TEST(KeypadCoursewareList, CommandsOtherThanDeleteLeaveTheCoursewares) {
  // Two coursewares under the card's library folder, so the list starts with 2 items. After the
  // bar item and Back, both files must still be on disk.
  SetCurrentProfile(SmartphoneTallProfile());
  FakePlatform fake;
  SetPlatform(&fake);
  test::StorageTree tree(fake, std::vector<std::string>{"CARD"});
  const std::string lib = tree.Folder(tree.Card(0) + "/Lexora") + "/";
  tree.File(lib + "a.lrx", test::SmallCourseware(2, u"甲", 1));
  tree.File(lib + "b.lrx", test::SmallCourseware(2, u"乙", 2));
  auto app = test::StartHomeApp(tree.Root() + "lrx.cfg");
  ASSERT_NE(app, nullptr);
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) {
    w.Choose(1019, 0);
    EXPECT_TRUE(w.ChooseSoftKeyItem(40116));
    EXPECT_EQ(w.ItemCount(1019), 2);
    w.PressEscape();
  });
  RunCoursewareListDialog(app.get(), 0);
  EXPECT_TRUE(std::filesystem::exists(lib + "a.lrx"));
  EXPECT_TRUE(std::filesystem::exists(lib + "b.lrx"));
  test::StopHomeApp(*app);
  SetPlatform(nullptr);
  SetCurrentProfile(PocketPcProfile());
}

// The dictionary settings of every program run from its own form: on the
// keypad the pronunciation library is a spin list, the buttons are the soft
// keys' menu, and the dictionary list's label says that only its first three
// dictionaries are used.
TEST(KeypadDictionarySettings, EachProgramRunsItsOwnForm) {
  for (const Profile* profile : AllProfiles()) {
    SetCurrentProfile(*profile);
    // A new fake and a new storage tree for each profile, so no run record or file from one
    // profile reaches the next. The fake is removed before it goes out of scope at the end of each
    // pass.
    FakePlatform fake;
    SetPlatform(&fake);
    test::StorageTree tree(fake, std::vector<std::string>{"CARD"});
    const std::string lib = tree.Folder(tree.Card(0) + "/Lexora") + "/";
    test::WordIndexPlan plan;
    plan.header.title = u"词典";
    for (const char16_t* w : {u"apple", u"banana"}) {
      test::HeadwordPlan h;
      h.headword = w;
      h.entry.meanings = {u"释义"};
      plan.words.push_back(h);
    }
    tree.File(lib + "dictionary.lrx", test::BuildWordIndex(plan).bytes);
    auto app = test::StartHomeApp(tree.Root() + "lrx.cfg");
    ASSERT_NE(app, nullptr);
    fake.dialogs.runs.clear();
    RunDictionarySettingsDialog(app.get());
    ASSERT_EQ(fake.dialogs.runs.size(), 1u) << profile->name;
    const FakeDialogHost::RunRecord& run = fake.dialogs.runs.back();
    EXPECT_TRUE(run.shown) << profile->name;
    EXPECT_EQ(run.caption, u"珑典设置") << profile->name;
    // The dictionary list shows the word index's title, not its headwords.
    EXPECT_EQ(run.items.at(IDC_DICTIONARY_LIST), std::vector<std::u16string>{u"词典"}) << profile->name;
    std::vector<std::u16string> labels;
    for (const auto& [text, align] : run.labels) labels.push_back(text);
    const std::u16string listLabel = profile->smartphone ? u"字典(顺序使用前3个):" : u"字典:";
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"发声词典:", listLabel})) << profile->name;
    test::StopHomeApp(*app);
    SetPlatform(nullptr);
  }
  SetCurrentProfile(PocketPcProfile());
}

}  // namespace
}  // namespace lrx
