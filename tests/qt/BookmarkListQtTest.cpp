// The bookmark list of the reading view in the real program on the real
// back-end (offscreen), on every keypad profile: the list fits the screen's
// width and never scrolls sideways (a keypad has no way to), and a bookmark
// wider than its row shows its text from the start as far as the row holds
// it, cut with "…". A picture of each profile's list is saved to
// artifacts/dialogs/ in the build folder (LRX_BINARY_DIR).
// The program's headers come before Qt's: Qt defines "slots" as a macro.
#include "engine/TextCourseware.h"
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
#include <vector>

#include "tests/qt/QtDialogTestSupport.h"
#include "tests/qt/QtProgramRun.h"
#include "tests/support/ProfileTestName.h"

namespace lrx {
namespace {

using namespace qttest;

class BookmarkList : public ::testing::TestWithParam<const Profile*> {};

TEST_P(BookmarkList, FitsTheScreenAndShowsEachBookmarkAsFarAsItFits) {
  EnsureApplication();
  const Profile& profile = *GetParam();
  const std::string tag = std::string(profile.program) + "-" + profile.name;
  QtProgramRun run;
  ASSERT_TRUE(run.StartOnFables(profile));
  // A bookmark on the first English line and one on the first Chinese line
  // (twenty characters each); "书签添加成功!" answered at once.
  setenv("LRX_AUTO_ANSWER", "yes", 1);
  AppContext& app = App();
  for (const int content : {CMD_CONTENT_FOREIGN, CMD_CONTENT_CHINESE}) {
    HandleCommand(&app, content);
    HandleCommand(&app, CMD_ADD_BOOKMARK);
  }
  ASSERT_EQ(TextCourseware::BookmarkCount(app.coursewareFile), 2) << tag;
  bool listed = false;
  WhenShown([&](QtDialogWindow* w) {
    auto* list = qobject_cast<QListWidget*>(w->ControlWidget(IDC_CHOOSER_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2) << tag;
    listed = true;
    EXPECT_EQ(w->width(), profile.screenWidth) << tag;
    EXPECT_LE(list->geometry().right(), w->width() - 1) << tag;
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << tag << ": the list scrolls sideways";
    const int width = list->viewport()->width();
    const QFontMetrics metrics = list->fontMetrics();
    const int character = metrics.horizontalAdvance(QChar(u'葡'));
    bool cut = false;
    for (int row = 0; row < list->count(); ++row) {
      SCOPED_TRACE(tag + " row " + std::to_string(row));
      const QString text = list->item(row)->text();
      const QString shown = ShownListText(list, row);
      EXPECT_LE(list->visualItemRect(list->item(row)).right(), width);
      EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
      if (shown == text) continue;
      cut = true;
      // The start of the text, as far as the row holds it, then "…".
      ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
      const QString start = shown.chopped(1);
      EXPECT_TRUE(text.startsWith(start)) << shown.toStdString();
      EXPECT_GT(metrics.horizontalAdvance(shown), width - 2 * character) << shown.toStdString();
    }
    // The twenty Chinese characters are wider than the smallest screen.
    if (profile.screenWidth <= 176) {
      EXPECT_TRUE(cut) << tag << ": no bookmark was cut";
    }
    EXPECT_TRUE(
        w->grab().save(QString::fromStdString((ArtifactsFolder("dialogs") / (tag + "-bookmarks.png")).string())));
    w->reject();
  });
  HandleCommand(&app, CMD_BOOKMARKS);
  EXPECT_TRUE(listed) << tag;
  unsetenv("LRX_AUTO_ANSWER");
  run.Stop();
}

std::vector<const Profile*> KeypadProfiles() {
  std::vector<const Profile*> keypad;
  for (const Profile* p : AllProfiles())
    if (p->smartphone) keypad.push_back(p);
  return keypad;
}

INSTANTIATE_TEST_SUITE_P(Profiles, BookmarkList, ::testing::ValuesIn(KeypadProfiles()), test::NameOfProfile());

}  // namespace
}  // namespace lrx
