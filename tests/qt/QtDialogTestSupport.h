#pragma once
// Support for tests of the real dialogs: a QApplication, the fake platform
// with the Qt dialog host, and a way to act on the dialog once it is up.
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"
#include "platform/qt/QtDialogHost.h"

namespace lrx::qttest {

// Creates the application once; it is destroyed when the tests end.
inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  struct Owner : ::testing::Environment {
    void TearDown() override { delete app; }
    QApplication* app = nullptr;
  };
  auto* owner = new Owner;
  owner->app = new QApplication(argc, argv);
  ::testing::AddGlobalTestEnvironment(owner);
}

// The folder of the pictures the tests save, artifacts/<name> in the build
// folder (LRX_BINARY_DIR), made when missing.
inline std::filesystem::path ArtifactsFolder(const std::string& name) {
  const char* dir = std::getenv("LRX_BINARY_DIR");
  std::filesystem::path folder = std::filesystem::path(dir ? dir : ".") / "artifacts" / name;
  std::filesystem::create_directories(folder);
  return folder;
}

class QtDialogPlatform : public FakePlatform {
 public:
  DialogHost* Dialogs() override { return &host; }
  QtDialogHost host;
};

// Runs action on the dialog in front as soon as it is shown (polled from the
// event loop); a dialog that stays up after the action is closed after a
// while so that a failing test cannot hang.
inline QPointer<QTimer> WhenShown(std::function<void(QtDialogWindow*)> action, int* shownCount = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action, shownCount] {
    auto* w = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    if (shownCount) ++*shownCount;
    action(w);
    QPointer<QtDialogWindow> still(w);
    QTimer::singleShot(3000, [still] {
      if (still && still->isVisible()) still->done(-2);
    });
  });
  timer->start();
  return timer;
}

inline void PressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// A click with the mouse at a point of a widget, as the window system
// delivers it.
inline void ClickAt(QWidget* w, QPoint p) {
  auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// A double click with the mouse on the row of a list, as the window system
// delivers it.
inline void DoubleClickRow(QListWidget* list, int row) {
  QPoint p = list->visualItemRect(list->item(row)).center();
  QWidget* vp = list->viewport();
  auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
}

}  // namespace lrx::qttest
