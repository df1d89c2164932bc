// The search hit list of the reading view in the real program on the real
// back-end (offscreen), on every profile: each row shows its hit's match with
// the words around it inside the list's width, and the list never scrolls
// sideways (a keypad has no way to). A picture of each profile's list is saved
// to artifacts/dialogs/ in the build folder (LRX_BINARY_DIR).
// The program's headers come before Qt's: Qt defines "slots" as a macro.
#include "fixtures/AllViewsLibrary.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "shell/ListChooserDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/qt/QtDialogTestSupport.h"
#include "tests/qt/QtProgramRun.h"
#include "tests/support/ProfileTestName.h"

namespace lrx {
namespace {

using namespace qttest;

class SearchHits : public ::testing::TestWithParam<const Profile*> {};

TEST_P(SearchHits, EveryRowShowsItsMatchInsideTheList) {
  EnsureApplication();
  const Profile& profile = *GetParam();
  const std::string tag = std::string(profile.program) + "-" + profile.name;
  QtProgramRun run;
  ASSERT_TRUE(run.StartOnFables(profile));
  bool listed = false;
  WhenShown([&](QtDialogWindow* w) {
    w->SetText(IDC_SEARCH_TEXT, u"Wolf");
    w->SetCheck(IDC_SEARCH_ALL, true);
    QWidget* edit = w->ControlWidget(IDC_SEARCH_TEXT);
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_Return);
    SettleEvents();
    auto* list = qobject_cast<QListWidget*>(w->ControlWidget(IDC_CHOOSER_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible()) << tag;
    ASSERT_EQ(list->count(), 3) << tag;
    listed = true;
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << tag << ": the list scrolls sideways";
    const int width = list->viewport()->width();
    bool cut = false;
    for (int row = 0; row < list->count(); ++row) {
      const QString text = list->item(row)->text();
      const QString shown = ShownListText(list, row);
      EXPECT_TRUE(shown.contains(QStringLiteral("Wolf"))) << tag << " row " << row << ": " << shown.toStdString();
      EXPECT_TRUE(shown == text || shown.contains(QChar(0x2026))) << tag << " row " << row;
      EXPECT_LE(list->fontMetrics().horizontalAdvance(shown), width) << tag << " row " << row;
      EXPECT_LE(list->visualItemRect(list->item(row)).right(), width) << tag << " row " << row;
      cut |= shown != text;
    }
    EXPECT_TRUE(cut) << tag << ": no row was narrower than its sentence";
    EXPECT_TRUE(
        w->grab().save(QString::fromStdString((ArtifactsFolder("dialogs") / (tag + "-search-hits.png")).string())));
    w->reject();
  });
  HandleCommand(&App(), CMD_SEARCH);
  EXPECT_TRUE(listed) << tag;
  run.Stop();
}

INSTANTIATE_TEST_SUITE_P(Profiles, SearchHits, ::testing::ValuesIn(AllProfiles().begin(), AllProfiles().end()),
                         test::NameOfProfile());

}  // namespace
}  // namespace lrx
