// The soft-key strip of the real back-end, offscreen: the window covers its
// screen with the strip in the band below the view and never changes size,
// the left key posts its command, F2 opens the menu after WM_INITMENUPOPUP
// has applied the states with the first enabled item current (so Enter
// chooses it), the chosen item is posted as WM_COMMAND, a hidden strip takes
// no soft key, and a strip made before the window shows waits for its first
// frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <vector>

#include "platform/qt/QtMenuBarHost.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

MenuBarTemplate TestBar() {
  MenuBarTemplate bar;
  bar.id = 133;
  bar.left = {32776, u"返回"};
  bar.right = {40001, u"菜单"};
  bar.menu = {MenuItemTemplate{32772, u"选课件", {}}, MenuItemTemplate{}, MenuItemTemplate{32775, u"章节", {}},
              MenuItemTemplate{0,
                               u"显示方式",
                               {MenuItemTemplate{40104, u"正常", {}}, MenuItemTemplate{40105, u"全屏", {}}}},
              MenuItemTemplate{40032, u"关于", {}}};
  return bar;
}

int LastCommand(const std::vector<Message>& messages) {
  for (auto it = messages.rbegin(); it != messages.rend(); ++it)
    if (it->id == WM_COMMAND) return static_cast<int>(it->wParam);
  return 0;
}

class QtMenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform.CreateMainWindow(u"t", 480, 536, [this](const Message& m) {
      messages.push_back(m);
      // The program's answer to WM_INITMENUPOPUP.
      if (m.id == WM_INITMENUPOPUP && host) {
        host->SetItemState(40105, true, true);
        host->SetItemState(40104, true, false);
        host->SetItemState(32772, !greyFirst, false);
      }
      return std::intptr_t{0};
    }));
    host = static_cast<QtMenuBarHost*>(platform.MenuBars());
    ASSERT_NE(host, nullptr);
    window = platform.MainWidget();
    platform.SetScreenSize(480, 640);
    platform.ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override { platform.DestroyMainWindow(); }

  // F2, then the keys given to the menu once it is up; the command posted
  // (0 for none).
  int ChooseWithKeys(std::vector<Qt::Key> keys) {
    QTimer::singleShot(100, [keys] {
      QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!popup) return;
      for (Qt::Key k : keys) QTest::keyClick(popup, k);
      if (QApplication::activePopupWidget() == popup) popup->close();
    });
    messages.clear();
    QTest::keyClick(window, Qt::Key_F2);
    WaitFor([this] { return LastCommand(messages) != 0; }, 500);
    return LastCommand(messages);
  }

  QtPlatform platform;
  std::vector<Message> messages;
  QtMenuBarHost* host = nullptr;
  QWidget* window = nullptr;
  bool greyFirst = false;
};

TEST_F(QtMenuBarTest, TheWindowCoversTheScreenAndTheStripTakesTheBandBelowTheView) {
  EXPECT_EQ(window->size(), QSize(480, 640));
  ASSERT_TRUE(host->ShowBar(TestBar()));
  EXPECT_EQ(window->size(), QSize(480, 640));
  ASSERT_NE(host->Strip(), nullptr);
  EXPECT_EQ(host->Strip()->geometry(), QRect(0, 536, 480, 104));
  EXPECT_TRUE(host->Strip()->isVisible());
  EXPECT_EQ(host->LeftButton()->text(), QStringLiteral("返回"));
  EXPECT_EQ(QtMenuBarHost::BandHeightOf(window), 104);
  // The full-screen display shows more of the back buffer in the same window.
  platform.SetViewArea(480, 640);
  EXPECT_EQ(window->size(), QSize(480, 640));
}

TEST_F(QtMenuBarTest, SoftKeysPostTheirCommandsOnlyWhileTheStripIsShown) {
  ASSERT_TRUE(host->ShowBar(TestBar()));
  QTest::keyClick(window, Qt::Key_F1);
  ASSERT_TRUE(WaitFor([&] { return LastCommand(messages) == 32776; }));

  host->SetBarVisible(false);
  EXPECT_FALSE(host->Strip()->isVisible());
  messages.clear();
  QTest::keyClick(window, Qt::Key_F1);
  QTest::keyClick(window, Qt::Key_F2);
  QCoreApplication::processEvents();
  EXPECT_EQ(LastCommand(messages), 0);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // The keys went to the window as keys, for the program to bring the strip up.
  int keyUps = 0;
  for (const Message& m : messages) keyUps += m.id == WM_KEYUP;
  EXPECT_EQ(keyUps, 2);

  host->SetBarVisible(true);
  EXPECT_TRUE(host->Strip()->isVisible());
  EXPECT_EQ(window->size(), QSize(480, 640));
  QTest::keyClick(window, Qt::Key_F1);
  EXPECT_TRUE(WaitFor([&] { return LastCommand(messages) == 32776; }));
}

TEST_F(QtMenuBarTest, TheMenuCarriesTheStatesAndOpensOnItsFirstEnabledItem) {
  ASSERT_TRUE(host->ShowBar(TestBar()));
  bool checkedShown = false, greyedShown = false;
  QTimer::singleShot(100, [&] {
    for (QAction* a : host->Menu()->findChildren<QAction*>()) {
      if (a->data().toInt() == 40105) checkedShown = a->isChecked();
      if (a->data().toInt() == 32772) greyedShown = !a->isEnabled();
    }
  });
  greyFirst = true;
  const int chosen = ChooseWithKeys({Qt::Key_Return});
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front().id, static_cast<std::uint32_t>(WM_INITMENUPOPUP));
  EXPECT_EQ(messages.front().wParam, 133u);
  EXPECT_TRUE(checkedShown);
  EXPECT_TRUE(greyedShown);
  EXPECT_EQ(chosen, 32775);  // the greyed first item is passed over

  greyFirst = false;
  const struct {
    std::vector<Qt::Key> keys;
    int command;
  } cases[] = {
      {{Qt::Key_Return}, 32772},
      {{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, 32772},
      {{Qt::Key_Down, Qt::Key_Return}, 32775},
      {{Qt::Key_Up, Qt::Key_Return}, 40032},  // up from the first wraps to the last
      {{Qt::Key_Escape}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseWithKeys(c.keys), c.command) << c.keys.size();
}

// A bar of several buttons: one row across the strip in place of the soft
// keys, each button whole inside the window with its whole caption; a
// command button posts its id and is greyed by its state, a pop-up button
// opens its own menu after WM_INITMENUPOPUP; F1 presses the first button and
// F2 the last. A bar of two soft keys shown next has its keys back.
// The program shows its first bar before its window: the strip stays out of
// sight until the window's first frame is on the screen, then comes up with
// its keys fitted; the window's first frame has no soft keys to wait for.
TEST(QtMenuBarHost, ABarShownBeforeTheWindowComesUpAfterTheFirstFrame) {
  QtPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(u"t", 480, 536, [](const Message&) { return std::intptr_t{0}; }));
  auto* host = static_cast<QtMenuBarHost*>(platform.MenuBars());
  QWidget* window = platform.MainWidget();
  platform.SetScreenSize(480, 640);
  ASSERT_TRUE(host->ShowBar(TestBar()));
  ASSERT_NE(host->Strip(), nullptr);
  EXPECT_FALSE(host->Strip()->isVisibleTo(window));
  EXPECT_TRUE(host->BarVisible());

  Surface frame(480, 536, 0x00FF00);
  platform.AttachBackBuffer(&frame);
  platform.ShowMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  ASSERT_TRUE(WaitFor([&] { return host->Strip()->isVisible(); }));
  EXPECT_EQ(host->Strip()->geometry(), QRect(0, 536, 480, 104));
  EXPECT_EQ(host->LeftButton()->height(), QFontMetrics(host->Strip()->font()).height() + 16);
  EXPECT_EQ(host->LeftButton()->text(), QStringLiteral("返回"));
  platform.AttachBackBuffer(nullptr);
  platform.DestroyMainWindow();
}

TEST(QtMenuBarHost, ABarOfSeveralButtonsSendsCommandsAndOpensEachMenu) {
  QtPlatform platform;
  std::vector<Message> messages;
  MenuBarHost* host = nullptr;
  ASSERT_TRUE(platform.CreateMainWindow(u"t", 240, 268, [&](const Message& m) {
    messages.push_back(m);
    if (m.id == WM_INITMENUPOPUP && host) host->SetItemState(40091, false, false);
    return std::intptr_t{0};
  }));
  host = platform.MenuBars();
  ASSERT_NE(host, nullptr);
  QWidget* window = platform.MainWidget();
  platform.SetScreenSize(240, 320);
  platform.ShowMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  MenuBarTemplate bar;
  bar.id = 135;
  bar.buttons = {
      MenuItemTemplate{40000, u"退出", {}}, MenuItemTemplate{0, u"显示内容", {MenuItemTemplate{32778, u"外文", {}}}},
      MenuItemTemplate{0, u"显示方式", {MenuItemTemplate{40104, u"正常", {}}}}, MenuItemTemplate{40072, u"下载", {}},
      MenuItemTemplate{0, u"功能", {MenuItemTemplate{40091, u"串号", {}}, MenuItemTemplate{40032, u"关于", {}}}}};
  ASSERT_TRUE(host->ShowBar(bar));
  auto* q = static_cast<QtMenuBarHost*>(host);
  ASSERT_EQ(q->ButtonCount(), 5);
  ASSERT_TRUE(WaitFor([&] { return q->Button(4)->isVisible(); }));
  EXPECT_FALSE(q->LeftButton()->isVisible());
  EXPECT_FALSE(q->RightButton()->isVisible());
  const QRect client(QPoint(0, 0), window->size());
  for (int i = 0; i < q->ButtonCount(); ++i) {
    QPushButton* b = q->Button(i);
    const QRect r(b->mapTo(window, QPoint(0, 0)), b->size());
    EXPECT_TRUE(client.contains(r)) << i;
    EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width()) << i << " cuts its caption";
    EXPECT_EQ(q->ButtonMenu(i) != nullptr, i == 1 || i == 2 || i == 4) << i;
  }
  EXPECT_EQ(q->Button(3)->text(), QStringLiteral("下载"));

  QTest::mouseClick(q->Button(3), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return LastCommand(messages) == 40072; }));
  host->SetButtonEnabled(40072, false);
  EXPECT_FALSE(q->Button(3)->isEnabled());
  EXPECT_TRUE(q->Button(0)->isEnabled());
  QTest::keyClick(window, Qt::Key_F1);
  ASSERT_TRUE(WaitFor([&] { return LastCommand(messages) == 40000; }));

  // F2: the last button's menu, with the states the program gave it.
  bool greyedShown = false;
  QTimer::singleShot(100, [&] {
    QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return;
    EXPECT_EQ(popup, q->ButtonMenu(4));
    for (QAction* a : popup->actions()) {
      if (a->data().toInt() == 40091) greyedShown = !a->isEnabled();
      if (a->data().toInt() == 40032) popup->setActiveAction(a);
    }
    QTest::keyClick(popup, Qt::Key_Return);
  });
  messages.clear();
  QTest::keyClick(window, Qt::Key_F2);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front().id, static_cast<std::uint32_t>(WM_INITMENUPOPUP));
  EXPECT_EQ(messages.front().wParam, 135u);
  ASSERT_TRUE(WaitFor([&] { return LastCommand(messages) == 40032; }));
  EXPECT_TRUE(greyedShown);

  ASSERT_TRUE(host->ShowBar(TestBar()));
  EXPECT_EQ(q->ButtonCount(), 0);
  EXPECT_TRUE(WaitFor([&] { return q->LeftButton()->isVisible() && q->RightButton()->isVisible(); }));
  platform.DestroyMainWindow();
}

// A menu taller than the rows above the soft keys of the 176x220 screen: it
// lies in those rows above its key and shows a run of its items between
// scroll arrows. Down goes through every item it can choose, each in sight
// when current, and wraps; Up from the first goes to the last; Enter chooses
// the item reached; a tap on an arrow and the wheel scroll it without
// choosing; a pop-up opens inside the window, scrolled as well.
TEST(QtMenuBarHost, AMenuTallerThanTheScreenScrollsInsideIt) {
  QtPlatform platform;
  std::vector<Message> messages;
  MenuBarHost* host = nullptr;
  ASSERT_TRUE(platform.CreateMainWindow(u"t", 176, 180, [&](const Message& m) {
    messages.push_back(m);
    if (m.id == WM_INITMENUPOPUP && host) host->SetItemState(103, false, false);
    return std::intptr_t{0};
  }));
  host = platform.MenuBars();
  auto* q = static_cast<QtMenuBarHost*>(host);
  QWidget* window = platform.MainWidget();
  platform.SetScreenSize(176, 220);
  platform.ShowMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  MenuBarTemplate bar;
  bar.id = 131;
  bar.left = {32771, u"退出"};
  bar.right = {40001, u"菜单"};
  std::vector<int> choosable;  // the ids Down goes through, in order
  for (int i = 0; i < 16; ++i) {
    const auto id = static_cast<std::uint16_t>(100 + i);
    if (i == 8) bar.menu.push_back(MenuItemTemplate{});
    if (i == 10) {
      MenuItemTemplate popup{0, u"显示方式", {}};
      for (int k = 0; k < 12; ++k)
        popup.items.push_back(
            MenuItemTemplate{static_cast<std::uint16_t>(200 + k), u"项目" + std::u16string(1, u'甲' + k), {}});
      bar.menu.push_back(popup);
      choosable.push_back(0);
    }
    bar.menu.push_back(MenuItemTemplate{id, u"菜单项" + std::u16string(1, u'一' + i), {}});
    if (id != 103) choosable.push_back(id);
  }
  ASSERT_TRUE(host->ShowBar(bar));
  ASSERT_TRUE(WaitFor([&] { return q->RightButton()->isVisible(); }));
  const QRect rows(window->mapToGlobal(QPoint(0, 0)), QSize(176, 220 - QtMenuBarHost::BandHeightOf(window)));
  const QRect key(q->RightButton()->mapToGlobal(QPoint(0, 0)), q->RightButton()->size());

  auto inSight = [](QMenu* menu, QAction* a) {
    return a && a->isVisible() && menu->rect().contains(menu->actionGeometry(a));
  };
  // F2, then act(menu) while the menu is up; the command posted (0 for none).
  auto open = [&](const std::function<void(QtSoftKeyMenu*)>& act) {
    QTimer::singleShot(50, [&] {
      auto* menu = dynamic_cast<QtSoftKeyMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      act(menu);
      if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
      if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
    });
    messages.clear();
    QTest::keyClick(window, Qt::Key_F2);
    WaitFor([&] { return LastCommand(messages) != 0; }, 300);
    return LastCommand(messages);
  };

  // In the rows above the key, right-aligned with it, a run of the items.
  open([&](QtSoftKeyMenu* menu) {
    EXPECT_TRUE(menu->Scrolled());
    EXPECT_TRUE(rows.contains(menu->geometry()));
    EXPECT_EQ(menu->geometry().bottom(), rows.bottom());
    EXPECT_EQ(menu->geometry().right(), key.right());
    EXPECT_FALSE(menu->actions().back()->isVisible());
    // Down through every item, each in sight when it is current, and round.
    ASSERT_TRUE(inSight(menu, menu->activeAction()));
    EXPECT_EQ(menu->activeAction()->data().toInt(), 100);
    for (std::size_t k = 1; k <= choosable.size(); ++k) {
      QTest::keyClick(menu, Qt::Key_Down);
      const int expected = choosable[k % choosable.size()];
      QAction* a = menu->activeAction();
      ASSERT_TRUE(inSight(menu, a)) << k;
      EXPECT_EQ(expected ? a->data().toInt() : 0, expected) << k;
      EXPECT_EQ(a->menu() != nullptr, expected == 0) << k;
      EXPECT_TRUE(rows.contains(menu->geometry())) << k;
    }
  });
  // Up from the first reaches the last; Enter chooses what Down reached.
  EXPECT_EQ(open([](QtSoftKeyMenu* menu) {
              QTest::keyClick(menu, Qt::Key_Up);
              QTest::keyClick(menu, Qt::Key_Return);
            }),
            115);
  EXPECT_EQ(open([](QtSoftKeyMenu* menu) {
              for (int k = 0; k < 12; ++k) QTest::keyClick(menu, Qt::Key_Down);
              QTest::keyClick(menu, Qt::Key_Return);
            }),
            112);  // 103 greyed passed over, the pop-up counted, on the way

  // A tap on the lower arrow and the wheel scroll without choosing.
  EXPECT_EQ(open([&](QtSoftKeyMenu* menu) {
              QAction* firstItem = menu->actions().front();
              QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(menu->width() / 2, menu->height() - 5));
              EXPECT_EQ(QApplication::activePopupWidget(), menu);
              EXPECT_FALSE(firstItem->isVisible());
              EXPECT_TRUE(rows.contains(menu->geometry()));
              // What went out of sight is no longer current.
              EXPECT_TRUE(menu->activeAction() == nullptr || menu->activeAction()->isVisible());
              for (int k = 0; k < 20 && !firstItem->isVisible(); ++k) {
                QWheelEvent up(QPointF(10, 10), menu->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(menu, &up);
              }
              EXPECT_TRUE(firstItem->isVisible());
              EXPECT_EQ(QApplication::activePopupWidget(), menu);
            }),
            0);

  // The pop-up: beside the menu if it fits, else over it, inside the rows,
  // its items reached with Down as well.
  open([&](QtSoftKeyMenu* menu) {
    while (menu->activeAction() && !menu->activeAction()->menu()) QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    QTest::keyClick(menu, Qt::Key_Right);
    auto* popup = dynamic_cast<QtSoftKeyMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup, menu);
    EXPECT_TRUE(popup->Scrolled());
    EXPECT_TRUE(rows.contains(popup->geometry()));
    for (int k = 1; k <= 12; ++k) {
      QTest::keyClick(popup, Qt::Key_Down);
      ASSERT_TRUE(inSight(popup, popup->activeAction())) << k;
      EXPECT_EQ(popup->activeAction()->data().toInt(), 200 + k % 12) << k;
      EXPECT_TRUE(rows.contains(popup->geometry())) << k;
    }
    QTest::keyClick(popup, Qt::Key_Left);
    EXPECT_EQ(QApplication::activePopupWidget(), menu);
  });
  platform.DestroyMainWindow();
}

}  // namespace
}  // namespace lrx
