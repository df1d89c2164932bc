// Every soft-key menu and every pop-up of every mode of every build profile
// in the real program on the real back-end (offscreen), as the learner opens
// them with the keys: each lies inside the window (the handheld's screen) in
// its rows above the soft keys, a pop-up too, and Down reaches every item the
// menu can choose, each in sight while it is current, then wraps to the
// first. A picture of each, over the window, is saved to artifacts/menus/ in
// the build folder (LRX_BINARY_DIR), one per profile, view and menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixtures/AllViewsLibrary.h"
#include "modes/AppContext.h"
#include "modes/GlobalCommands.h"
#include "modes/ModeFramework.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "platform/qt/QtMenuBarHost.h"
#include "platform/qt/QtPlatform.h"
#include "shell/MainWindow.h"
#include "tests/qt/QtProgramRun.h"
#include "tests/support/ProfileTestName.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

fs::path ArtifactsFolder() {
  const char* dir = std::getenv("LRX_BINARY_DIR");
  fs::path p = fs::path(dir ? dir : ".") / "artifacts" / "menus";
  fs::create_directories(p);
  return p;
}

QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

std::string Caption(const QAction* a) { return a->text().toStdString(); }

class MenuFit : public ::testing::TestWithParam<const Profile*> {
 protected:
  // Opens each menu of the bar shown (the right soft key's, or each pop-up
  // button's on a bar of several buttons) with the keys and checks it and its
  // pop-ups; how many menus and pop-ups were checked.
  int VisitBar(const std::string& view) {
    auto* host = static_cast<QtMenuBarHost*>(run_.platform->MenuBars());
    int checked = 0;
    if (host->ButtonCount() > 0) {
      for (int i = 0; i < host->ButtonCount(); ++i) {
        if (!host->ButtonMenu(i)) continue;
        QPushButton* button = host->Button(i);
        checked += Visit(view + "-" + std::to_string(i), [button] { button->click(); });
      }
    } else {
      checked += Visit(view, [this] { QTest::keyClick(run_.window, Qt::Key_F2); });
    }
    return checked;
  }

  int Visit(const std::string& name, const std::function<void()>& open) {
    int checked = 0;
    bool seen = false;
    QTimer::singleShot(50, [&] {
      auto* menu = dynamic_cast<QtSoftKeyMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      seen = true;
      checked = Walk(menu, name);
      while (QApplication::activePopupWidget()) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    });
    open();
    qttest::SettleEvents();
    EXPECT_TRUE(seen) << tag_ << " " << name << ": no menu opened";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << tag_ << " " << name;
    return checked;
  }

  // Checks the menu where it lies, saves its picture, goes through its items
  // with Down and walks each pop-up it reaches; how many menus were checked.
  int Walk(QtSoftKeyMenu* menu, const std::string& name) {
    const std::string where = tag_ + " " + name;
    QWidget* window = run_.window;
    auto* host = static_cast<QtMenuBarHost*>(run_.platform->MenuBars());
    const QRect screen = GlobalRect(window);
    const QRect rows(screen.topLeft(), QSize(screen.width(), host->Strip()->y()));
    auto expectInside = [&](const std::string& when) {
      const QRect r = menu->geometry();
      EXPECT_TRUE(rows.contains(r)) << where << when << ": the menu at " << r.x() - screen.x() << ","
                                    << r.y() - screen.y() << " " << r.width() << "x" << r.height()
                                    << " is not inside the window's " << rows.width() << "x" << rows.height()
                                    << " above its soft keys";
    };
    expectInside("");
    Save(menu, name);
    int checked = 1;

    std::set<QAction*> choosable, reached;
    for (QAction* a : menu->actions())
      if (menu->Selectable(a)) choosable.insert(a);
    if (choosable.empty()) return checked;
    if (!menu->activeAction()) QTest::keyClick(menu, Qt::Key_Down);
    QAction* first = menu->activeAction();
    for (std::size_t k = 0; k <= choosable.size(); ++k) {
      QAction* a = menu->activeAction();
      if (!a) {
        ADD_FAILURE() << where << ": no item current after " << k << " Down";
        break;
      }
      const std::string item = where + " item " + Caption(a);
      EXPECT_TRUE(a->isVisible() && menu->rect().contains(menu->actionGeometry(a))) << item << " is out of sight";
      if (k == choosable.size()) {
        EXPECT_EQ(a, first) << item << ": Down past the last item does not come round to the first";
        break;
      }
      reached.insert(a);
      if (a->menu()) {
        QTest::keyClick(menu, Qt::Key_Right);
        auto* popup = dynamic_cast<QtSoftKeyMenu*>(QApplication::activePopupWidget());
        if (popup && popup != menu) {
          checked += Walk(popup, name + "-" + Caption(a));
          QTest::keyClick(popup, Qt::Key_Left);
        } else {
          ADD_FAILURE() << item << ": Right opened no pop-up";
        }
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << item;
      }
      expectInside(" with " + Caption(a) + " current");
      QTest::keyClick(menu, Qt::Key_Down);
    }
    for (QAction* a : choosable) EXPECT_TRUE(reached.count(a)) << where << ": Down never reaches " << Caption(a);
    return checked;
  }

  // The window with the menu (and the menus it came from) over it.
  void Save(QMenu* menu, const std::string& name) {
    QWidget* main = run_.window;
    QImage picture = main->grab().toImage();
    QPainter p(&picture);
    std::vector<QWidget*> stack;
    for (QWidget* w = menu; w && w != main; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
      stack.insert(stack.begin(), w);
    for (QWidget* w : stack) p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - main->mapToGlobal(QPoint(0, 0)), w->grab());
    p.end();
    std::string file = tag_ + "-" + name;
    for (char& c : file)
      if (c == '/' || c == ' ') c = '_';
    const fs::path path = ArtifactsFolder() / (file + ".png");
    EXPECT_TRUE(picture.save(QString::fromStdString(path.string()))) << path;
  }

  qttest::QtProgramRun run_;
  std::string tag_;
};

TEST_P(MenuFit, EveryMenuAndPopUpOfEveryModeLiesInsideTheScreen) {
  const Profile& profile = *GetParam();
  tag_ = std::string(profile.program) + "-" + profile.name;
  ASSERT_TRUE(test::WriteAllViewsLibrary(run_.library));
  ASSERT_TRUE(run_.Start(profile));
  AppContext& app = App();
  auto open = [&](const char* name, int mode) {
    EXPECT_TRUE(run_.Open(name)) << tag_ << " " << name;
    EXPECT_EQ(app.learningMode, mode) << tag_ << " " << name;
  };

  // Each view's menus; the reading and vocabulary menus have two pop-ups each
  // (on a bar of several buttons, two pop-up buttons besides 功能).
  EXPECT_GE(VisitBar("home"), 1) << tag_;
  open("fables.lrx", kModeReading);
  EXPECT_GE(VisitBar("reading"), 3) << tag_;
  if (profile.fullScreenToggle) {
    // The soft keys come up over the page at the first key, then act.
    HandleCommand(&app, CMD_DISPLAY_FULL_SCREEN);
    qttest::SettleEvents();
    QTest::keyClick(run_.window, Qt::Key_F2);
    qttest::SettleEvents();
    EXPECT_GE(VisitBar("reading-full-screen"), 3) << tag_;
    HandleCommand(&app, CMD_DISPLAY_NORMAL);
    qttest::SettleEvents();
  }
  open("sentences.lrx", kModeSentences);
  EXPECT_GE(VisitBar("sentences"), 3) << tag_;
  open("listening.lrx", kModeListening);
  EXPECT_GE(VisitBar("listening"), 1) << tag_;
  open("words.lrx", kModeVocabulary);
  EXPECT_GE(VisitBar("vocabulary"), 3) << tag_;
  open("exam.lrx", kModeExam);
  EXPECT_GE(VisitBar("exam"), 1) << tag_;
  HandleCommand(&app, 32776);
  qttest::SettleEvents();
  SwitchMode(&app, kModeDictionary, 1);
  qttest::SettleEvents();
  ASSERT_EQ(app.learningMode, kModeDictionary) << tag_;
  // (The Pocket PC 2003 dictionary bar is buttons only.)
  EXPECT_GE(VisitBar("dictionary"), profile.menus == MenuSet::kPocketPc2003 ? 0 : 1) << tag_;
  run_.Stop();
}

INSTANTIATE_TEST_SUITE_P(Profiles, MenuFit, ::testing::ValuesIn(AllProfiles().begin(), AllProfiles().end()),
                         test::NameOfProfile());

}  // namespace
}  // namespace lrx
