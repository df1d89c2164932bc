#pragma once
// The main window on Qt: the widget that shows the back buffer and turns the
// learner's input and the desktop's events into the window's messages, the
// receiver of the messages posted to it, and the router of the keys typed
// into its children.
#include <QEvent>
#include <QObject>
#include <QWidget>

#include "platform/Messages.h"

class QCloseEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QWheelEvent;

namespace lrx {

class QtPlatform;

// A message posted to the main window, as an event of the UI thread.
class MessageEvent : public QEvent {
 public:
  explicit MessageEvent(const Message& m) : QEvent(EventType()), message(m) {}
  static QEvent::Type EventType();
  Message message;
};

// Receives the posted messages on the UI thread.
class QtMessageReceiver : public QObject {
 public:
  explicit QtMessageReceiver(QtPlatform* platform) : platform_(platform) {}
  bool event(QEvent* e) override;

 private:
  QtPlatform* platform_;
};

// Keys pressed while a child of the main window (the scroll bar, a soft key)
// has the focus go to the main window's routing all the same; keys of boxes,
// dialogs and menus, which are windows of their own, are left to them.
// It sees every event of the application first, so it also loads Qt's
// Chinese texts just before the first context menu is made (the only texts
// Qt draws for the program), which keeps them out of the start.
class QtKeyRouter : public QObject {
 public:
  explicit QtKeyRouter(QtPlatform* platform) : platform_(platform) {}
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QtPlatform* platform_;
};

// The main window: a fixed client area the size of the back buffer.
class QtMainWidget : public QWidget {
 public:
  QtMainWidget(QtPlatform* platform, int width, int height);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  // The wheel over the page scrolls it as the scroll bar's arrows do.
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  // The desktop's events for the window as a whole: activation (another
  // window came to the front, or this one came back), the keyboard focus, and
  // changes of the desktop's settings (theme, the screen's orientation).
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QtPlatform* platform_;
};

}  // namespace lrx
