/*
 * Tests that drive ModalDialog::DoModal through the fake platform. Each test queues a script on
 * fake.dialogs.scripts; the script runs against the FakeDialogWindow once the dialog is up. The
 * test then checks the result code, the callbacks the dialog object received and the records that
 * fake.dialogs.runs keeps of each run. SetUp installs the fake and zeroes App().modalFlag and
 * redrawMask, so nesting counts and the redraw mask start from nothing; TearDown removes the
 * platform again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "modes/AppContext.h"
#include "platform/fake/FakePlatform.h"
#include "shell/DialogTemplates.h"
#include "shell/ModalDialog.h"

namespace lrx {
namespace {

// Template 900 is 100 by 80, with a list box 1009, a combo box 1011, the OK button 1 and a second
// button 1030; the scripts below click, fill and read back these ids.
DialogTemplate SmallTemplate() {
  DialogTemplate t{900, u"测试", 100, 80, {}};
  t.controls = {MakeControl(1009, ControlKind::kListBox, 2, 0, 90, 50),
                MakeControl(1011, ControlKind::kComboBox, 2, 52, 90, 40),
                MakeControl(1, ControlKind::kButton, 2, 60, 40, 14, u"确定"),
                MakeControl(1030, ControlKind::kButton, 50, 60, 40, 14, u"其它")};
  return t;
}

// Records every operation the procedure calls.
class RecordingDialog : public ModalDialog {
 public:
  std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t, std::intptr_t) override {
    calls.push_back("message:" + std::to_string(message));
    return 0;
  }
  void OnDestroy() override { calls.push_back("destroy"); }
  // Records App().modalFlag as it stands during init, which is how the nesting test sees the
  // count. A nonzero endInInit ends the dialog from inside init, so DoModal returns that value
  // without ever showing the window.
  int OnInitDialog() override {
    calls.push_back("init");
    modalDuringInit = App().modalFlag;
    if (endInInit) EndDialog(endInInit);
    return 1;
  }
  void OnCommand(int id, std::intptr_t) override { calls.push_back("command:" + std::to_string(id)); }
  void OnControlNotify(int id, int code, std::intptr_t) override {
    calls.push_back("notify:" + std::to_string(id) + ":" + std::to_string(code));
  }
  std::vector<std::string> calls;
  int endInInit = 0;
  // Starts at -1 so a test can tell that OnInitDialog never ran.
  int modalDuringInit = -1;
};

class ModalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    App().modalFlag = 0;
    App().redrawMask = 0;
  }
  void TearDown() override { SetPlatform(nullptr); }
  FakePlatform fake;
  DialogTemplate t = SmallTemplate();
};

TEST_F(ModalDialogTest, OkEndsWithOneEscapeWithTwo) {
  struct Case {
    void (*input)(FakeDialogWindow&);
    int result;
  } cases[] = {
      {[](FakeDialogWindow& w) { w.Click(1); }, 1},
      {[](FakeDialogWindow& w) { w.PressEnter(); }, 1},
      {[](FakeDialogWindow& w) { w.PressEscape(); }, 2},
      {[](FakeDialogWindow&) {}, 2},  // closed without input
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so the check that window is null again after DoModal is made
    // on a dialog that has just run.
    ModalDialog plain;
    fake.dialogs.scripts.push_back(c.input);
    EXPECT_EQ(ModalDialog::DoModal(&plain, t), c.result);
    EXPECT_TRUE(fake.dialogs.runs.back().shown);
    EXPECT_EQ(plain.window, nullptr);
  }
}

TEST_F(ModalDialogTest, RoutesCommandsAndNotificationsAndSkipsMessagesBeforeInit) {
  RecordingDialog d;
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) {
    w.InsertItem(1009, -1, u"a");
    w.Click(1030);           // a button other than OK and Cancel, code 0
    w.Choose(1009, 0);       // LBN_SELCHANGE
    w.DoubleClick(1009, 0);  // LBN_SELCHANGE, LBN_DBLCLK
    w.Click(1);
  });
  EXPECT_EQ(ModalDialog::DoModal(&d, t), 1);
  // WM_SETFONT came before WM_INITDIALOG and never reached the object.
  std::vector<std::string> want = {"init",          "command:1030",  "notify:1009:1",
                                   "notify:1009:1", "notify:1009:2", "destroy"};
  // Clicking OK ends the dialog without reaching OnCommand, so no "command:1" is recorded.
  // InsertItem leaves no entry either.
  EXPECT_EQ(d.calls, want);
  // SetUp left the mask at 0, so kRedrawAll here comes from running and closing the dialog.
  EXPECT_EQ(App().redrawMask, kRedrawAll);
}

// Ending during init returns the value given to EndDialog (5 here). The queued script is neither
// run nor used up.
TEST_F(ModalDialogTest, EndDuringInitIsNeverShown) {
  RecordingDialog d;
  d.endInInit = 5;
  bool scriptRan = false;
  fake.dialogs.scripts.push_back([&](FakeDialogWindow&) { scriptRan = true; });
  EXPECT_EQ(ModalDialog::DoModal(&d, t), 5);
  EXPECT_FALSE(fake.dialogs.runs.back().shown);
  EXPECT_FALSE(scriptRan);
  EXPECT_EQ(fake.dialogs.scripts.size(), 1u);  // kept for the next dialog that shows
}

// The outer script opens the inner dialog with the outer window as its parent. The flag is 1
// during the outer init and 2 during the inner init. It drops back to 1 once the inner dialog
// returns and to 0 after both have closed. The first run record carries depth 2.
TEST_F(ModalDialogTest, ModalFlagCountsNestedDialogs) {
  RecordingDialog outer, inner;
  fake.dialogs.scripts.push_back([&](FakeDialogWindow& w) {
    ModalDialog::DoModal(&inner, t, &w);
    EXPECT_EQ(App().modalFlag, 1);  // still up: the outer dialog is open
    w.Click(1);
  });
  EXPECT_EQ(ModalDialog::DoModal(&outer, t), 1);
  EXPECT_EQ(outer.modalDuringInit, 1);
  EXPECT_EQ(inner.modalDuringInit, 2);
  EXPECT_EQ(App().modalFlag, 0);
  ASSERT_EQ(fake.dialogs.runs.size(), 2u);
  EXPECT_EQ(fake.dialogs.runs[0].depth, 2);
}

// A template id that resolves to nothing and a create that fails both give -1, and neither leaves
// the modal count raised.
TEST_F(ModalDialogTest, FailuresGiveMinusOneAndClearTheFlag) {
  ModalDialog d;
  EXPECT_EQ(ModalDialog::DoModal(&d, 12345), -1);  // no such template
  fake.dialogs.failCreate = true;
  EXPECT_EQ(ModalDialog::DoModal(&d, t), -1);
  EXPECT_EQ(App().modalFlag, 0);
}

TEST_F(ModalDialogTest, ChoiceHelpersAndSelectionRules) {
  struct Filler : ModalDialog {
    int OnInitDialog() override {
      // The combo gets 1 to 10 in steps of one, selected at index 2, so its text reads "3". Index
      // 7 is past the three words, so the list box starts with nothing selected.
      FillChoiceWithNumbers(this, 1011, 1, 10, 2);
      static const char16_t* const kWords[] = {u"慢", u"正常", u"快"};
      FillChoiceWithStrings(this, 1009, kWords, 3, 7);  // out of range: nothing selected
      return 1;
    }
  } d;
  fake.dialogs.scripts.push_back([](FakeDialogWindow& w) {
    EXPECT_EQ(w.ItemCount(1011), 10);
    EXPECT_EQ(w.GetText(1011), u"3");
    EXPECT_EQ(w.SelectedItem(1009), -1);
    w.SelectItem(1009, 1);
    w.DeleteItem(1009, 0);
    EXPECT_EQ(w.SelectedItem(1009), -1);  // nothing selected after a delete
    EXPECT_EQ(w.Items(1009), (std::vector<std::u16string>{u"正常", u"快"}));
    EXPECT_EQ(GetFocusedListViewItem(&w, 4242), -1);  // no such control
    w.Click(1);
  });
  EXPECT_EQ(ModalDialog::DoModal(&d, t), 1);
  // The run record keeps each control's final text: the combo's chosen number and button 1030's
  // caption from the template.
  EXPECT_EQ(fake.dialogs.runs.back().texts.at(1011), u"3");
  EXPECT_EQ(fake.dialogs.runs.back().texts.at(1030), u"其它");
}

// The labels of the settings dialogs name the field at their right: each
// stands at the right of its box, so that their colons line up in a column
// whatever the font's widths; the back-end is told so.
TEST_F(ModalDialogTest, SettingsLabelsStandAtTheRightOfTheirBoxes) {
  // Runs each settings dialog by id with no script queued. Clearing runs first leaves exactly that
  // run's record. Every label ending in a full-width or ASCII colon must be right-aligned, and
  // every other label left-aligned.
  for (int id : {IDD_READING_SETTINGS, IDD_LISTENING_SETTINGS}) {
    RecordingDialog d;
    fake.dialogs.runs.clear();
    ModalDialog::DoModal(&d, id);
    ASSERT_EQ(fake.dialogs.runs.size(), 1u) << id;
    const auto& labels = fake.dialogs.runs.back().labels;
    ASSERT_GE(labels.size(), 4u) << id;
    for (const auto& [text, align] : labels) {
      const bool namesAField = text.ends_with(u'\uFF1A') || text.ends_with(u':');
      EXPECT_EQ(align, namesAField ? TextAlign::kRight : TextAlign::kLeft) << id;
    }
  }
}

TEST(DialogTemplates, BuiltInTemplatesCarryTheirControls) {
  const DialogTemplate* list = FindDialogTemplate(IDD_COURSEWARE_LIST);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->caption, u"选择课件");
  ASSERT_NE(list->Find(1019), nullptr);
  EXPECT_EQ(list->Find(1019)->imageIcons, (std::vector<int>{130, 131, 132, 128, 129}));
  for (int id : {154, 157, 160, 161}) EXPECT_NE(FindDialogTemplate(id), nullptr) << id;
  DialogTemplate replaced{161, u"x", 10, 10, {}};
  // The registry hands back the added object's own address ahead of the built-in template with the
  // same id 161, so the local template must stay alive until ClearAddedDialogTemplates drops it
  // and the lookup no longer returns it.
  AddDialogTemplate(&replaced);
  EXPECT_EQ(FindDialogTemplate(161), &replaced);
  ClearAddedDialogTemplates();
  EXPECT_NE(FindDialogTemplate(161), &replaced);
}

}  // namespace
}  // namespace lrx
