// The program's headers come before Qt's: Qt defines "slots" as a macro.
#include "engine/FileIO.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <memory>

#include "fixtures/CoursewareBuilder.h"
#include "fixtures/SmallCourseware.h"
#include "fixtures/StorageTree.h"
#include "modes/HomeView.h"
#include "shell/CoursewareListDialog.h"
#include "tests/qt/QtDialogTestSupport.h"
#include "tests/support/HomeApp.h"

namespace lrx {
namespace {

using namespace qttest;
using test::Bytes;

// Builds a small courseware of the given kind, title and number; kind 2 gives the two files the
// reading list shows, kind 6 the one it leaves out.
Bytes Courseware(int kind, std::u16string title, std::uint32_t number) {
  return test::SmallCourseware(kind, std::move(title), number);
}

// Two reading coursewares and an exam paper in the library; message boxes
// scripted, dialogs real.
class CoursewareListDialogQt : public ::testing::Test {
 protected:
  // The library's files are written before the home app starts, so they are in place by the time
  // the dialog lists the folder.
  void SetUp() override {
    EnsureApplication();
    SetPlatform(&platform);
    tree = std::make_unique<test::StorageTree>(platform, std::vector<std::string>{});
    lib = tree->Folder(tree->Documents() + "/Lexora") + "/";
    tree->File(lib + "one.lrx", Courseware(2, u"第一课", 1));
    tree->File(lib + "two.lrx", Courseware(2, u"第二课", 2));
    tree->File(lib + "exam.lrx", Courseware(6, u"考试", 3));
    app = test::StartHomeApp(tree->Root() + "lrx.cfg");
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    // If SetUp stopped at its assertion, app is null and there is nothing to stop; the platform is
    // unset only after the app has stopped.
    if (app) test::StopHomeApp(*app);
    SetPlatform(nullptr);
  }

  QtDialogPlatform platform;
  std::unique_ptr<test::StorageTree> tree;
  std::string lib;
  std::unique_ptr<AppContext> app;
};

TEST_F(CoursewareListDialogQt, ListsAKindDeletesAfterConfirmationAndOpensAnother) {
  // One queued answer accepts the delete confirmation.
  platform.boxAnswers = {IDYES};
  bool acted = false;
  // The callback drives the dialog once it is shown; the double-click at its end closes it by
  // opening the remaining row.
  WhenShown([&](QtDialogWindow* w) {
    acted = true;
    auto* list = qobject_cast<QListWidget*>(w->ControlWidget(IDC_COURSEWARE_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);  // only the reading coursewares
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("第一课"));
    EXPECT_FALSE(list->item(0)->icon().isNull());
    EXPECT_EQ(list->currentRow(), 0);
    list->setCurrentRow(0);
    qobject_cast<QPushButton*>(w->ControlWidget(IDC_DELETE_COURSEWARE))->click();
    // Deleting row 0 leaves the second courseware as row 0, still current.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("第二课"));
    EXPECT_EQ(list->currentRow(), 0);
    DoubleClickRow(list, 0);
  });
  // kListOpened comes from the double-click, and the opened file is the one left in the list:
  // two.lrx, whose number is 2.
  EXPECT_EQ(RunCoursewareListDialog(app.get(), kKindReading), kListOpened);
  EXPECT_TRUE(acted);
  auto boxes = platform.TakeBoxes();
  ASSERT_FALSE(boxes.empty());
  // The first box is the confirmation that the queued IDYES answered.
  EXPECT_EQ(boxes[0].text, u"删除此课件？");
  EXPECT_FALSE(std::filesystem::exists(lib + "one.lrx"));
  EXPECT_EQ(ToUtf8(std::u16string_view(app->openCourseware.path, app->openCourseware.pathLength)), lib + "two.lrx");
  EXPECT_EQ(app->coursewareNumber, 2u);
  EXPECT_TRUE(CoursewareFile::IsOpen(app->coursewareFile));
}

// A click on the empty part of the list below the rows takes the selection
// away (Qt keeps the current row); delete and open then act on nothing.
TEST_F(CoursewareListDialogQt, AClickBelowTheRowsLeavesNothingToDeleteOrOpen) {
  // The answer is queued so a confirmation would be accepted if one were asked; the empty box list
  // checked after the dialog shows none was.
  platform.boxAnswers = {IDYES};
  bool acted = false;
  WhenShown([&](QtDialogWindow* w) {
    acted = true;
    auto* list = qobject_cast<QListWidget*>(w->ControlWidget(IDC_COURSEWARE_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    const QRect last = list->visualItemRect(list->item(1));
    // The click lands 8 pixels below the last row; the 10-pixel check keeps that point inside the
    // viewport.
    ASSERT_LT(last.bottom() + 10, list->viewport()->height());
    ClickAt(list->viewport(), QPoint(last.center().x(), last.bottom() + 8));
    EXPECT_EQ(list->currentRow(), 0);  // Qt keeps the current row
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(w->SelectedItem(IDC_COURSEWARE_LIST), -1);
    qobject_cast<QPushButton*>(w->ControlWidget(IDC_DELETE_COURSEWARE))->click();
    qobject_cast<QPushButton*>(w->ControlWidget(IDOK))->click();
    // OK with no selection leaves the dialog open.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(list->count(), 2);
    // Cancelling closes it, so the dialog reports that nothing was opened.
    w->done(IDCANCEL);
  });
  EXPECT_EQ(RunCoursewareListDialog(app.get(), kKindReading), kListNothingOpened);
  EXPECT_TRUE(acted);
  EXPECT_TRUE(platform.TakeBoxes().empty());
  EXPECT_TRUE(std::filesystem::exists(lib + "one.lrx"));
  EXPECT_TRUE(std::filesystem::exists(lib + "two.lrx"));
  EXPECT_FALSE(CoursewareFile::IsOpen(app->coursewareFile));
}

}  // namespace
}  // namespace lrx
