#include "platform/qt/QtHelpWindow.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>

namespace lrx {

namespace {

// The size when there is no main window to take it from.
constexpr int kWidth = 480;
constexpr int kHeight = 640;
// What a window manager adds around a window, for placing it.
constexpr int kTitleBar = 40;
constexpr int kFrame = 8;
constexpr int kGap = 8;
// The page's side margin is this share of the window's width: 40 pixels on a
// 480-pixel screen, 20 on a 240-pixel one.
constexpr int kMarginShare = 12;

}  // namespace

QtHelpWindow::QtHelpWindow(QWidget* mainWindow) : QTextBrowser(mainWindow) {
  setWindowFlags(Qt::Window);
  setObjectName(QStringLiteral("wyn_help"));
  // The page's own links are followed here; nothing is handed to the desktop.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
  FitToScreen();
}

void QtHelpWindow::FitToScreen() {
  // The handheld's screen: the main window's size, which is the profile's
  // screen; never more than the desktop has room for.
  const QWidget* main = parentWidget();
  QSize size = main && !main->size().isEmpty() ? main->size() : QSize(kWidth, kHeight);
  if (const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    size = size.boundedTo(QSize(std::max(100, area.width() - 2 * kFrame), std::max(100, area.height() - kTitleBar)));
  }
  resize(size);
}

bool QtHelpWindow::ShowTopic(const std::string& file, std::uint32_t topic) {
  const QString path = QString::fromStdString(file);
  if (!QFileInfo(path).isFile()) return false;
  const QUrl url = QUrl::fromLocalFile(path);
  if (source().adjusted(QUrl::RemoveFragment) != url || document()->isEmpty()) {
    setSource(url);
    if (document()->isEmpty()) return false;
    SetPageMargins();
    const QString title = documentTitle();
    if (!title.isEmpty()) setWindowTitle(title);
  }
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  if (!placed_) {
    // The main window has its screen's size by now.
    FitToScreen();
    PlaceBesideMainWindow();
  }
  show();
  raise();
  activateWindow();
  scrollToAnchor(QString::number(topic));
  return true;
}

void QtHelpWindow::SetPageMargins() {
  QTextFrame* root = document()->rootFrame();
  QTextFrameFormat format = root->frameFormat();
  const qreal margin = width() / kMarginShare;
  if (format.leftMargin() == margin && format.rightMargin() == margin) return;
  format.setLeftMargin(margin);
  format.setRightMargin(margin);
  root->setFrameFormat(format);
}

void QtHelpWindow::resizeEvent(QResizeEvent* e) {
  QTextBrowser::resizeEvent(e);
  SetPageMargins();
}

void QtHelpWindow::PlaceBesideMainWindow() {
  placed_ = true;
  const QWidget* main = parentWidget();
  const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
  if (!main || !screen) return;
  const QRect area = screen->availableGeometry();
  const QRect beside = main->frameGeometry();
  // Right of the main window, else left of it; where neither side has
  // room, at the screen's edge on the side with more, so that it covers as
  // little of the main window as it can. Room is left for the title bar.
  const int right = beside.right() + 1 + kGap;
  const int left = beside.left() - kGap - width() - kFrame;
  int x;
  if (right + width() + kFrame <= area.right() + 1) {
    x = right;
  } else if (left >= area.left()) {
    x = left;
  } else if (area.right() - beside.right() >= beside.left() - area.left()) {
    x = std::max(area.left(), area.right() + 1 - width() - kFrame);
  } else {
    x = area.left();
  }
  const int y = std::clamp(beside.top(), area.top(), std::max(area.top(), area.bottom() - height() - kTitleBar));
  move(x, y);
}

void QtHelpWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QTextBrowser::keyPressEvent(e);
}

void QtHelpWindow::FollowLink(const QUrl& link) {
  if (!link.hasFragment()) return;
  const bool samePage = link.adjusted(QUrl::RemoveFragment).isEmpty() ||
                        link.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment);
  if (samePage) scrollToAnchor(link.fragment());
}

}  // namespace lrx
