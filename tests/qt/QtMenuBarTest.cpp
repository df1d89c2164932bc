// The soft-key strip of the real back-end, offscreen: the window grows by the
// strip, the left key posts its command, F2 opens the menu after
// WM_INITMENUPOPUP has applied the states, and the chosen item is posted as
// WM_COMMAND.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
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
  bar.menu = {MenuItemTemplate{32772, u"选课件", {}}, MenuItemTemplate{},
              MenuItemTemplate{0, u"显示方式", {MenuItemTemplate{40104, u"正常", {}}, MenuItemTemplate{40105, u"全屏", {}}}}};
  return bar;
}

bool HasCommand(const std::vector<Message>& messages, int id) {
  for (const Message& m : messages)
    if (m.id == WM_COMMAND && static_cast<int>(m.wParam) == id) return true;
  return false;
}

TEST(QtMenuBarHost, SoftKeysPostTheirCommandsAndTheMenuCarriesTheStates) {
  QtPlatform platform;
  std::vector<Message> messages;
  MenuBarHost* host = nullptr;
  ASSERT_TRUE(platform.CreateMainWindow(u"t", 480, 536, [&](const Message& m) {
    messages.push_back(m);
    // The program's answer to WM_INITMENUPOPUP: "全屏" checked, "选课件" greyed.
    if (m.id == WM_INITMENUPOPUP && host) {
      host->SetItemState(40105, true, true);
      host->SetItemState(40104, true, false);
      host->SetItemState(32772, false, false);
    }
    return std::intptr_t{0};
  }));
  host = platform.MenuBars();
  ASSERT_NE(host, nullptr);
  QWidget* window = platform.MainWidget();
  platform.ShowMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(window->size(), QSize(480, 536));  // no strip until a bar is shown
  ASSERT_TRUE(host->ShowBar(TestBar()));
  EXPECT_EQ(window->size(), QSize(480, 536 + QtMenuBarHost::kStripHeight));
  auto* q = static_cast<QtMenuBarHost*>(host);
  EXPECT_EQ(q->LeftButton()->text(), QStringLiteral("返回"));

  QTest::keyClick(window, Qt::Key_F1);
  ASSERT_TRUE(WaitFor([&] { return HasCommand(messages, 32776); }));

  // The menu: check what it shows, then choose "全屏" with the keyboard.
  bool checkedShown = false, greyedShown = false;
  QTimer::singleShot(100, [&] {
    QMenu* menu = q->Menu();
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->findChildren<QAction*>()) {
      if (a->data().toInt() == 40105) checkedShown = a->isChecked();
      if (a->data().toInt() == 32772) greyedShown = !a->isEnabled();
    }
    QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (popup) popup->close();
  });
  messages.clear();
  QTest::keyClick(window, Qt::Key_F2);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front().id, static_cast<std::uint32_t>(WM_INITMENUPOPUP));
  EXPECT_EQ(messages.front().wParam, 133u);
  EXPECT_TRUE(checkedShown);
  EXPECT_TRUE(greyedShown);

  // Choosing an item posts its id.
  QTimer::singleShot(100, [&] {
    QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return;
    for (QAction* a : popup->actions())
      if (a->text() == QStringLiteral("选课件")) a->setEnabled(true), popup->setActiveAction(a);
    QTest::keyClick(popup, Qt::Key_Return);
  });
  messages.clear();
  q->PressRight();
  ASSERT_TRUE(WaitFor([&] { return HasCommand(messages, 32772); }));
  platform.DestroyMainWindow();
}

// A bar of several buttons: one row across the strip in place of the soft
// keys, each button whole inside the window with its whole caption; a
// command button posts its id and is greyed by its state, a pop-up button
// opens its own menu after WM_INITMENUPOPUP; F1 presses the first button and
// F2 the last. A bar of two soft keys shown next has its keys back.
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
  platform.ShowMainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  MenuBarTemplate bar;
  bar.id = 135;
  bar.buttons = {MenuItemTemplate{40000, u"退出", {}}, MenuItemTemplate{0, u"显示内容", {MenuItemTemplate{32778, u"外文", {}}}},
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
  ASSERT_TRUE(WaitFor([&] { return HasCommand(messages, 40072); }));
  host->SetButtonEnabled(40072, false);
  EXPECT_FALSE(q->Button(3)->isEnabled());
  EXPECT_TRUE(q->Button(0)->isEnabled());
  QTest::keyClick(window, Qt::Key_F1);
  ASSERT_TRUE(WaitFor([&] { return HasCommand(messages, 40000); }));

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
  ASSERT_TRUE(WaitFor([&] { return HasCommand(messages, 40032); }));
  EXPECT_TRUE(greyedShown);

  ASSERT_TRUE(host->ShowBar(TestBar()));
  EXPECT_EQ(q->ButtonCount(), 0);
  EXPECT_TRUE(WaitFor([&] { return q->LeftButton()->isVisible() && q->RightButton()->isVisible(); }));
  platform.DestroyMainWindow();
}

}  // namespace
}  // namespace lrx
