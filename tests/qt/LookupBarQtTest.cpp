// The word look-up in the real program on the real back-end (offscreen), on
// every profile: the look-up box takes the keyboard and puts its bar on the
// strip; once the learner leaves it with the left soft key (and, where the
// box passes Escape on, with Escape) the focus is the window's again and the
// strip carries the reading mode's own bar, as the box's going hands the
// focus back inside the closing.
// The program's headers come before Qt's: Qt defines "slots" as a macro.
#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "modes/AppContext.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "platform/qt/QtMenuBarHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "tests/qt/QtDialogTestSupport.h"
#include "tests/qt/QtProgramRun.h"
#include "tests/support/ProfileTestName.h"

namespace lrx {
namespace {

using namespace qttest;

constexpr int kLookUp = 32789;  // "查词/撤销"

void CollectCaptions(const QMenu* menu, std::set<QString>& captions) {
  if (!menu) return;
  for (const QAction* a : menu->actions()) {
    if (a->menu()) CollectCaptions(a->menu(), captions);
    else if (!a->isSeparator()) captions.insert(a->text());
  }
}

// The captions of the strip's menus and buttons now.
std::set<QString> BarCaptions(QtMenuBarHost* host) {
  std::set<QString> captions;
  CollectCaptions(host->Menu(), captions);
  for (int i = 0; i < host->ButtonCount(); ++i) {
    captions.insert(host->Button(i)->text());
    CollectCaptions(host->ButtonMenu(i), captions);
  }
  return captions;
}

// "章节" is on every reading bar, "发声" on every look-up bar.
const QString kChapters = QString::fromUtf8("章节");
const QString kPronounce = QString::fromUtf8("发声");

QLineEdit* LookupBox(QWidget* window) {
  auto* box = window->findChild<QLineEdit*>(QStringLiteral("wyn_lookup"));
  return box && box->isVisible() ? box : nullptr;
}

class LookupBarQt : public ::testing::TestWithParam<const Profile*> {
 protected:
  void SetUp() override {
    EnsureApplication();
    profile = GetParam();
    tag = std::string(profile->program) + "-" + profile->name;
    ASSERT_TRUE(test::WriteAllViewsLibrary(run.library));
  }
  // A key as the window system delivers it: to the widget with the focus.
  void Key(Qt::Key key) {
    QWidget* to = QApplication::focusWidget();
    QTest::keyClick(to ? to : run.window, key);
    SettleEvents();
  }
  int Shown(int command) const { return ShownCommandId(*profile, command); }

  QtProgramRun run;
  const Profile* profile = nullptr;
  std::string tag;
};

TEST_P(LookupBarQt, TheReadingBarComesBackWhenTheLookUpEnds) {
  ASSERT_TRUE(run.Start(*profile));
  ASSERT_TRUE(run.Open("fables.lrx"));
  ASSERT_EQ(App().learningMode, kModeReading);
  run.window->activateWindow();
  run.window->setFocus();
  SettleEvents();
  auto* host = static_cast<QtMenuBarHost*>(run.platform->MenuBars());
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(BarCaptions(host).contains(kChapters)) << tag;

  std::vector<Qt::Key> endings = {Qt::Key_F1};
  // Escape reaches the view from the box where Back does not edit the text.
  if (!profile->smartphone) endings.push_back(Qt::Key_Escape);
  for (Qt::Key ending : endings) {
    const std::string what = tag + (ending == Qt::Key_F1 ? " left soft key" : " Escape");
    // A word left selected by the look-up before is taken away by the first
    // command ("撤销") and selected again by the second.
    for (int i = 0; i < 2 && (i == 0 || App().highlightedWordWidth == 0); ++i) {
      run.platform->PostMessage(Message{WM_COMMAND, static_cast<std::uintptr_t>(Shown(kLookUp)), 0});
      SettleEvents();
    }
    ASSERT_NE(App().highlightedWordWidth, 0) << what << ": no word selected";
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    ASSERT_EQ(App().lookupOverlayState, 2) << what;
    QLineEdit* box = LookupBox(run.window);
    ASSERT_NE(box, nullptr) << what;
    EXPECT_EQ(QApplication::focusWidget(), box) << what;
    EXPECT_TRUE(BarCaptions(host).contains(kPronounce)) << what;
    // From the entry to the word list, then out.
    for (int i = 0; i < 3 && LookupBox(run.window); ++i) Key(ending);
    ASSERT_EQ(LookupBox(run.window), nullptr) << what;
    EXPECT_EQ(App().lookupOverlayState, 0) << what;
    EXPECT_EQ(QApplication::focusWidget(), run.window) << what;
    const std::set<QString> captions = BarCaptions(host);
    EXPECT_TRUE(captions.contains(kChapters)) << what << ": not the reading bar";
    EXPECT_FALSE(captions.contains(kPronounce)) << what << ": the look-up bar stayed";
    EXPECT_TRUE(host->BarVisible()) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, LookupBarQt, ::testing::ValuesIn(AllProfiles()), test::NameOfProfile());

}  // namespace
}  // namespace lrx
