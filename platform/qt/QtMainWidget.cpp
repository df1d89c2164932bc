/*
 * The widget paints the platform's back buffer and turns mouse, key, focus, activation and close
 * events into Messages delivered to the platform. The receiver delivers posted MessageEvents on
 * the UI thread, and the filter sends key presses from the main window's children through the same
 * routing. All three read the platform's state directly.
 */
#include "platform/qt/QtMainWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/QtChildControls.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtTranslations.h"

namespace lrx {

QEvent::Type MessageEvent::EventType() {
  // Registered once, on the first call, so every MessageEvent of the run has the same type.
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool QtMessageReceiver::event(QEvent* e) {
  if (e->type() == MessageEvent::EventType()) {
    platform_->Deliver(static_cast<MessageEvent*>(e)->message);
    return true;
  }
  return QObject::event(e);
}

bool QtKeyRouter::eventFilter(QObject* watched, QEvent* e) {
  // Checked before the key test, so a context menu event on any watched object triggers it.
  if (e->type() == QEvent::ContextMenu) InstallQtTranslations();
  if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  QWidget* main = platform_->MainWidget();
  auto* widget = static_cast<QWidget*>(watched);
  // Only children inside the main window pass: the main widget's own keys come through
  // keyPressEvent, and other windows (boxes, menus) keep theirs.
  if (!main || widget == main || widget->window() != main) return false;
  auto* key = static_cast<QKeyEvent*>(e);
  // The look-up box types its own keys and passes them on itself; only the
  // soft keys go to the window from there.
  if (platform_->IsLookupBox(widget)) {
    const std::uint32_t vk = VirtualKeyOf(key);
    return (vk == VK_F1 || vk == VK_F2) && platform_->RouteKey(key);
  }
  return platform_->RouteKey(key);
}

QtMainWidget::QtMainWidget(QtPlatform* platform, int width, int height) : platform_(platform) {
  setFixedSize(width, height);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
}

void QtMainWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const Surface* b = platform_->backBuffer_;
  // A buffer with fewer pixels than width times height is not drawn; the window is filled black
  // instead.
  if (b && !b->Empty() && b->pixels.size() >= static_cast<std::size_t>(b->width) * b->height) {
    const QImage image(reinterpret_cast<const uchar*>(b->pixels.data()), b->width, b->height,
                       static_cast<qsizetype>(b->width) * 4, QImage::Format_RGB32);
    // The view area of the back buffer; the rest of the window (the soft
    // keys' band) is black where the soft keys do not cover it.
    const int w = std::min({b->width, platform_->viewWidth_, width()});
    const int h = std::min({b->height, platform_->viewHeight_, height()});
    painter.drawImage(QPoint(0, 0), image, QRect(0, 0, w, h));
    // A 240x320 view in a 240x360 window leaves a 240x40 band below, which the second rectangle
    // fills; the first covers any strip to the right.
    if (w < width() || h < height()) {
      painter.fillRect(w, 0, width() - w, height(), Qt::black);
      painter.fillRect(0, h, w, height() - h, Qt::black);
    }
    // Only a drawn buffer counts as a first frame; painting black does not.
    platform_->FirstFrameShown();
  } else {
    painter.fillRect(rect(), Qt::black);
  }
}

void QtMainWidget::keyPressEvent(QKeyEvent* e) {
  if (!platform_->RouteKey(e)) QWidget::keyPressEvent(e);
}

void QtMainWidget::keyReleaseEvent(QKeyEvent* e) {
  const std::uint32_t vk = VirtualKeyOf(e);
  // Auto-repeated releases and unknown keys give no WM_KEYUP, so a held key sends one key-up.
  if (vk == 0 || e->isAutoRepeat()) {
    QWidget::keyReleaseEvent(e);
    return;
  }
  platform_->Deliver(Message{WM_KEYUP, vk, 0});
}

void QtMainWidget::wheelEvent(QWheelEvent* e) {
  QScrollBar* bar = platform_->scrollBar_ ? platform_->scrollBar_->Bar() : nullptr;
  // With the scroll bar hidden, the wheel goes to QWidget's own handling.
  if (bar && bar->isVisible()) {
    QCoreApplication::sendEvent(bar, e);
    return;
  }
  QWidget::wheelEvent(e);
}

void QtMainWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  // The wParam 1 marks the left button as held; the release sends 0.
  platform_->Deliver(Message{WM_LBUTTONDOWN, 1, MakePointParam(p.x(), p.y())});
}

void QtMainWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  platform_->Deliver(Message{WM_LBUTTONUP, 0, MakePointParam(p.x(), p.y())});
}

void QtMainWidget::mouseMoveEvent(QMouseEvent* e) {
  // Moves without the left button are dropped, so only drags reach the views.
  if (!(e->buttons() & Qt::LeftButton)) return;
  const QPoint p = e->position().toPoint();
  platform_->Deliver(Message{WM_MOUSEMOVE, 1, MakePointParam(p.x(), p.y())});
}

void QtMainWidget::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange) {
    platform_->Deliver(Message{WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0});
  } else if (e->type() == QEvent::ThemeChange) {
    platform_->Deliver(Message{WM_SETTINGCHANGE, 0, 0});
  }
  QWidget::changeEvent(e);
}

void QtMainWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  platform_->Deliver(Message{WM_SETFOCUS, 0, 0});
}

void QtMainWidget::closeEvent(QCloseEvent* e) {
  // The program decides; the window goes when the handler destroys it.
  e->ignore();
  // Posted to the receiver with a zero timer, so CloseRequested runs after closeEvent returns
  // rather than inside it.
  QTimer::singleShot(0, platform_->receiver_.get(), [p = platform_] { p->CloseRequested(); });
}

}  // namespace lrx
