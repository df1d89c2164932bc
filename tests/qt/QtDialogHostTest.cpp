/*
 * Runs real Qt dialogs, built by the dialog host from a sample template, through
 * ModalDialog::DoModal. Each test first queues an action with WhenShown, which polls for the modal
 * QtDialogWindow, checks or works its controls and so ends it; DoModal then returns the end code.
 * Probe counts and records every callback it receives, so the tests can check init, commands,
 * notifications and destroy. The fixture installs the Qt dialog platform for each test and clears
 * App().modalFlag, so modalInInit shows whether DoModal raised it before init.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "modes/AppContext.h"
#include "platform/qt/QtPlatform.h"
#include "shell/ModalDialog.h"
#include "tests/qt/QtDialogTestSupport.h"

namespace lrx {
namespace {

using namespace qttest;

DialogTemplate Sample() {
  DialogTemplate t{901, u"对话框", 138, 126, {}};
  // The five image icons give the rows their pictures; the first test expects row 2's icon to be
  // loaded.
  DialogControl view = MakeControl(1019, ControlKind::kListView, 3, 1, 131, 60);
  view.imageIcons = {130, 131, 132, 128, 129};
  t.controls = {view,
                MakeControl(1011, ControlKind::kComboBox, 3, 64, 60, 40),
                MakeControl(1012, ControlKind::kCheckBox, 70, 64, 60, 10, u"选项"),
                MakeControl(-1, ControlKind::kStatic, 3, 80, 60, 8, u"标签"),
                MakeControl(1013, ControlKind::kEdit, 3, 90, 60, 12, {}, false),
                MakeControl(1, ControlKind::kButton, 3, 111, 38, 14, u"确定"),
                MakeControl(1008, ControlKind::kButton, 95, 111, 38, 14, u"删除")};
  return t;
}

class Probe : public ModalDialog {
 public:
  int OnInitDialog() override {
    ++inits;
    modalInInit = App().modalFlag;
    // Rows carry data 100 + i, so the test reads 101 back from row 1.
    for (int i = 0; i < 3; ++i) window->InsertItem(1019, -1, u"项" + std::u16string(1, u'0' + i), 100 + i, i);
    window->SelectItem(1019, 0);
    // The first test expects the combo to show "3" once this has run.
    FillChoiceWithNumbers(this, 1011, 1, 10, 2);
    // An end code set here must come back from DoModal with the dialog never shown, as the third
    // test checks with 6.
    if (endInInit) EndDialog(endInInit);
    return 0;
  }
  std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t, std::intptr_t lParam) override {
    if (message == WM_NOTIFY) {
      auto* h = reinterpret_cast<const NotifyHeader*>(lParam);
      notifications.push_back(h->code);
      if (h->code == NM_DBLCLK) {
        // Read before EndDialog, while the list still exists.
        chosen = window->SelectedItem(1019);
        EndDialog(IDOK);
      }
    }
    return 0;
  }
  void OnCommand(int id, std::intptr_t) override { commands.push_back(id); }
  void OnControlNotify(int id, int code, std::intptr_t) override { notifications.push_back(code); }
  void OnDestroy() override { ++destroys; }
  // modalInInit starts at -1 so a missed init cannot pass as 0 or 1.
  int inits = 0, destroys = 0, endInInit = 0, modalInInit = -1, chosen = -1;
  std::vector<int> commands, notifications;
};

class QtDialogHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    SetPlatform(&platform);
    App().modalFlag = 0;
  }
  void TearDown() override { SetPlatform(nullptr); }
  QtDialogPlatform platform;
  DialogTemplate t = Sample();
};

TEST_F(QtDialogHostTest, BuildsControlsFromTheTemplateAndEndsWithOkOrCancel) {
  struct Case {
    const char* name;
    std::function<void(QtDialogWindow*)> act;
    int result;
  } cases[] = {
      {"ok button", [](QtDialogWindow* w) { qobject_cast<QPushButton*>(w->ControlWidget(1))->click(); }, 1},
      {"enter", [](QtDialogWindow* w) { PressKey(w, Qt::Key_Return); }, 1},
      {"escape", [](QtDialogWindow* w) { PressKey(w, Qt::Key_Escape); }, 2},
      {"close", [](QtDialogWindow* w) { w->close(); }, 2},
  };
  // Each case gets a fresh Probe, so destroys must be exactly 1 and the notifications empty after
  // each run.
  for (auto& c : cases) {
    Probe d;
    bool checked = false;
    WhenShown([&, act = c.act](QtDialogWindow* w) {
      checked = true;
      EXPECT_EQ(w->windowTitle(), QString::fromUtf8("对话框"));
      auto* list = qobject_cast<QListWidget*>(w->ControlWidget(1019));
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->count(), 3);
      EXPECT_FALSE(list->item(2)->icon().isNull());  // the kind icons are loaded
      EXPECT_EQ(w->ItemData(1019, 1), 101);
      EXPECT_EQ(w->GetText(1011), u"3");
      EXPECT_FALSE(w->IsVisible(1013));
      EXPECT_TRUE(w->IsVisible(1008));
      EXPECT_EQ(w->ControlWidget(1011)->objectName(), QString("1011"));
      act(w);
    });
    EXPECT_EQ(ModalDialog::DoModal(&d, t), c.result) << c.name;
    EXPECT_TRUE(checked) << c.name;
    EXPECT_EQ(d.destroys, 1) << c.name;
    EXPECT_EQ(d.modalInInit, 1);
    EXPECT_EQ(App().modalFlag, 0);
    // Programmatic selections sent nothing.
    EXPECT_TRUE(d.notifications.empty()) << c.name;
  }
}

TEST_F(QtDialogHostTest, DialogUnitsFollowTheLatinLettersOfTheInterfaceFont) {
  QtPlatform real;  // sets the interface font, with its Chinese faces
  Probe d;
  QSize size;
  WhenShown([&](QtDialogWindow* w) {
    size = w->size();
    PressKey(w, Qt::Key_Escape);
  });
  EXPECT_EQ(ModalDialog::DoModal(&d, t), 2);
  // 138 x 126 units: a letter is about half as wide as a line is high, so the
  // dialog is about as wide as it is high, not half as wide again.
  ASSERT_GT(size.height(), 0);
  // For a height of 300 this accepts widths from 181 to 359.
  EXPECT_LT(size.width(), size.height() * 6 / 5) << size.width() << "x" << size.height();
  EXPECT_GT(size.width(), size.height() * 3 / 5) << size.width() << "x" << size.height();
}

TEST_F(QtDialogHostTest, DialogEndedDuringInitIsNeverShown) {
  Probe d;
  d.endInInit = 6;
  int shown = 0;
  // The action would end the dialog with -2; shown stays 0 unless a dialog is seen.
  QPointer<QTimer> poll = WhenShown([](QtDialogWindow* w) { w->done(-2); }, &shown);
  EXPECT_EQ(ModalDialog::DoModal(&d, t), 6);
  // Let the poll run a while: nothing may come up.
  QEventLoop loop;
  // 60 ms gives the 5 ms poll about a dozen chances to find a window.
  QTimer::singleShot(60, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(shown, 0);
  // The poll never fired its action, so it is still alive; deleting it keeps it from catching a
  // later test's dialog.
  delete poll.data();
  EXPECT_EQ(d.destroys, 1);
}

TEST_F(QtDialogHostTest, LearnerInputReachesTheDialog) {
  Probe d;
  WhenShown([](QtDialogWindow* w) {
    qobject_cast<QCheckBox*>(w->ControlWidget(1012))->click();  // BN_CLICKED -> OnCommand
    EXPECT_TRUE(w->IsChecked(1012));
    qobject_cast<QPushButton*>(w->ControlWidget(1008))->click();
    auto* combo = qobject_cast<QComboBox*>(w->ControlWidget(1011));
    combo->setCurrentIndex(4);
    // setCurrentIndex alone counts as programmatic, and the test expects only the emitted
    // activation to reach the dialog, as CBN_SELCHANGE.
    emit combo->activated(4);  // as the learner's pick
    w->DeleteItem(1019, 0);
    EXPECT_EQ(w->SelectedItem(1019), -1);
    // After row 0 is deleted, the double-click lands on row 1, so chosen is expected to be 1.
    DoubleClickRow(qobject_cast<QListWidget*>(w->ControlWidget(1019)), 1);
  });
  EXPECT_EQ(ModalDialog::DoModal(&d, t), 1);
  EXPECT_EQ(d.commands, (std::vector<int>{1012, 1008}));
  EXPECT_EQ(d.chosen, 1);
  ASSERT_GE(d.notifications.size(), 2u);
  EXPECT_EQ(d.notifications.front(), CBN_SELCHANGE);
  EXPECT_EQ(d.notifications.back(), NM_DBLCLK);
}

}  // namespace
}  // namespace lrx
