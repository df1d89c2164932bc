// The program's help window on the real back-end, offscreen: made when help
// is first asked for, it shows the installed help file scrolled to the
// topic's anchor, follows the page's own links and no other, closes with
// Escape, and goes with the main window.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <cstdlib>
#include <functional>
#include <string>

#include "media/HelpTopic.h"
#include "modes/Profile.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

QTextBrowser* HelpWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("wyn_help")) return qobject_cast<QTextBrowser*>(w);
  }
  return nullptr;
}

void Settle() {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The block that holds the anchor; invalid when the page has none.
QTextBlock AnchorBlock(const QTextDocument* document, const QString& name) {
  for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorNames().contains(name)) return b;
    }
  }
  return {};
}

// The topic's heading stands at the top of the view (or, near the page's
// end, the view is scrolled as far as it goes with the heading in it).
::testing::AssertionResult ShowsTopic(QTextBrowser* help, int topic, const QString& heading) {
  const QTextBlock block = AnchorBlock(help->document(), QString::number(topic));
  if (!block.isValid()) return ::testing::AssertionFailure() << "no anchor " << topic;
  if (!block.text().contains(heading)) {
    return ::testing::AssertionFailure() << "anchor " << topic << " is at \"" << block.text().toStdString() << "\"";
  }
  const int top = static_cast<int>(help->document()->documentLayout()->blockBoundingRect(block).top());
  const QScrollBar* bar = help->verticalScrollBar();
  const int at = bar->value();
  const bool atTop = std::abs(top - at) <= 2;
  const bool atEnd = at == bar->maximum() && top >= at && top < at + help->viewport()->height();
  if (atTop || atEnd) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "topic " << topic << " at y " << top << ", view at " << at << " of "
                                       << bar->maximum();
}

const char* const kHeadings[] = {"主界面", "听力口语", "阅读", "词典", "背单词", "句子", "试卷"};

// Opens the help window at the topic over a main window of each profile's
// size and runs the check on it.
void ForEachProfilesHelpWindow(int topic, const std::function<void(const Profile&, QTextBrowser*)>& check) {
  for (const Profile* p : AllProfiles()) {
    SCOPED_TRACE(std::string(p->program) + " " + p->name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QtPlatform platform;
    ASSERT_TRUE(platform.CreateMainWindow(u"墨岚移动言川", p->viewWidth, p->viewHeight,
                                          [](const Message&) { return std::intptr_t{0}; }));
    platform.SetScreenSize(p->screenWidth, p->screenHeight);
    platform.ShowMainWindow();
    ASSERT_TRUE(platform.ShowHelp(platform.InstalledDataFolder() + kHelpFileName, topic));
    Settle();
    QTextBrowser* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    check(*p, help);
    platform.DestroyMainWindow();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST(QtHelpWindowTest, EachTopicOpensAtItsAnchor) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // windows of earlier tests
  QtPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(u"墨岚移动言川", 480, 536, [](const Message&) { return std::intptr_t{0}; }));
  platform.ShowMainWindow();
  const std::string file = platform.InstalledDataFolder() + kHelpFileName;
  EXPECT_EQ(HelpWindow(), nullptr);  // nothing is made before help is asked for

  // Backwards, forwards and the same topic again: each lands on its heading.
  for (int topic : {6, 5, 4, 3, 2, 1, 0, 2, 2, 6}) {
    SCOPED_TRACE(topic);
    ASSERT_TRUE(platform.ShowHelp(file, static_cast<std::uint32_t>(topic)));
    Settle();
    QTextBrowser* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QString::fromUtf8("墨岚移动言川 帮助"));
    EXPECT_TRUE(ShowsTopic(help, topic, QString::fromUtf8(kHeadings[topic])));
  }
  QTextBrowser* help = HelpWindow();
  ASSERT_NE(help, nullptr);
  // One window, kept.
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) windows += w->objectName() == QLatin1String("wyn_help");
  EXPECT_EQ(windows, 1);

  // The page's list of topics leads to them; other links go nowhere.
  emit help->anchorClicked(QUrl(QStringLiteral("#1")));
  Settle();
  EXPECT_TRUE(ShowsTopic(help, 1, QString::fromUtf8(kHeadings[1])));
  QUrl sameFile = QUrl::fromLocalFile(QString::fromStdString(file));
  sameFile.setFragment(QStringLiteral("4"));
  emit help->anchorClicked(sameFile);
  Settle();
  EXPECT_TRUE(ShowsTopic(help, 4, QString::fromUtf8(kHeadings[4])));
  const QUrl shownSource = help->source();
  emit help->anchorClicked(QUrl(QStringLiteral("https://example.com/#2")));
  emit help->anchorClicked(QUrl::fromLocalFile(QStringLiteral("/etc/hostname")));
  Settle();
  EXPECT_EQ(help->source(), shownSource);
  EXPECT_TRUE(ShowsTopic(help, 4, QString::fromUtf8(kHeadings[4])));

  // Escape closes it; help brings the same window back.
  QTest::keyClick(help, Qt::Key_Escape);
  Settle();
  EXPECT_FALSE(help->isVisible());
  ASSERT_TRUE(platform.ShowHelp(file, 3));
  Settle();
  EXPECT_EQ(HelpWindow(), help);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(ShowsTopic(help, 3, QString::fromUtf8(kHeadings[3])));

  // A file that gives no page shows nothing.
  EXPECT_FALSE(platform.ShowHelp(platform.InstalledDataFolder() + "missing.htm", 0));

  // It goes with the main window.
  QPointer<QTextBrowser> gone = help;
  platform.DestroyMainWindow();
  Settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  EXPECT_FALSE(platform.ShowHelp(file, 0));  // no main window, no help window
}

// The window has the size of the program's screen, as the main window does:
// a help page as large as the handheld's screen, not a desktop page beside a
// small one.
TEST(QtHelpWindowTest, OpensAsLargeAsTheProfilesScreen) {
  ForEachProfilesHelpWindow(2, [](const Profile& p, QTextBrowser* help) {
    EXPECT_EQ(help->size(), QSize(p.screenWidth, p.screenHeight));
    EXPECT_TRUE(ShowsTopic(help, 2, QString::fromUtf8(kHeadings[2])));
  });
}

// The page's text takes the window's width on every screen, with a margin
// that is the same share of a small window as of a large one: the page's own
// margins are measured in the font's size and would leave a 240-pixel window
// a narrow column in the middle.
TEST(QtHelpWindowTest, TextTakesTheWindowsWidth) {
  ForEachProfilesHelpWindow(0, [](const Profile&, QTextBrowser* help) {
    const QTextDocument* page = help->document();
    const int view = help->viewport()->width();
    // The paragraphs of running text (not in a table or a list) that wrap:
    // where their lines start and how wide the widest is.
    qreal left = view, widest = 0;
    int paragraphs = 0;
    for (QTextBlock b = page->begin(); b.isValid(); b = b.next()) {
      const QTextLayout* layout = b.layout();
      if (!layout || layout->lineCount() < 2 || b.textList() || QTextCursor(b).currentTable()) continue;
      ++paragraphs;
      const QRectF box = page->documentLayout()->blockBoundingRect(b);
      for (int i = 0; i < layout->lineCount(); ++i) {
        left = std::min(left, box.x() + layout->lineAt(i).x());
        widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
      }
    }
    ASSERT_GT(paragraphs, 10);
    EXPECT_GE(widest, 0.75 * view) << "text " << widest << " px of " << view;
    EXPECT_GE(left, help->width() / 24) << "text from x " << left;
    EXPECT_LE(left, help->width() / 8) << "text from x " << left;
  });
}

}  // namespace
}  // namespace lrx
