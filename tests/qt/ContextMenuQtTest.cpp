// The texts Qt draws for the program are Chinese: the context menus of the
// scroll bar, the look-up box, a dialog's edit box and the help window, on
// the real back-end offscreen, opened as a right click opens them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <string>

#include "media/HelpTopic.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

bool HasHan(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  }
  return false;
}

// Right-clicks the widget and gives the texts of the menu that opens (the
// menu is closed again without a choice).
QStringList ContextMenuTexts(QWidget* widget) {
  QStringList texts;
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || seen) return;
    seen = true;
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator()) texts << a->text();
    }
    menu->close();
  });
  poll.start(10);
  const QPoint at(4, 4);
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QApplication::sendEvent(widget, &e);
  QElapsedTimer t;
  t.start();
  while (!seen && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return texts;
}

TEST(QtContextMenuTest, QtsOwnMenusAreChinese) {
  QtPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(u"墨岚移动言川", 480, 536, [](const Message&) { return std::intptr_t{0}; }));
  platform.ShowMainWindow();
  QWidget* main = platform.MainWidget();
  platform.ScrollBar()->SetInfo({0, 40, 3});
  platform.ScrollBar()->Move(455, 0, 25, 536);
  platform.ScrollBar()->SetVisible(true);
  ASSERT_TRUE(platform.LookupEdit()->Create(60, 50, 300, 30, kNoFont, 99));
  platform.LookupEdit()->SetText(u"apple");
  QLineEdit dialogEdit;  // a dialog's edit box (the search text)
  dialogEdit.setText(QStringLiteral("fox"));
  dialogEdit.show();
  ASSERT_TRUE(platform.ShowHelp(platform.InstalledDataFolder() + kHelpFileName, 0));
  QTextBrowser* help = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("wyn_help")) help = qobject_cast<QTextBrowser*>(w);
  }
  ASSERT_NE(help, nullptr);

  const struct {
    const char* what;
    QWidget* widget;
    int items;  // at least
  } cases[] = {
      {"scroll bar", main->findChild<QScrollBar*>(QStringLiteral("wyn_scrollbar")), 7},
      {"look-up box", main->findChild<QLineEdit*>(QStringLiteral("wyn_lookup")), 7},
      {"dialog edit box", &dialogEdit, 7},
      {"help window", help->viewport(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.widget, nullptr);
    const QStringList texts = ContextMenuTexts(c.widget);
    EXPECT_GE(texts.size(), c.items);
    for (const QString& text : texts) EXPECT_TRUE(HasHan(text)) << text.toStdString();
  }
  platform.DestroyMainWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the windows go now
}

}  // namespace
}  // namespace lrx
