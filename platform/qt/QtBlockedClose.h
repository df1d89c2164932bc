#pragma once
// The window manager's close request for a window that a modal dialog or box
// blocks. Qt drops such a request before the window sees it (a blocked window
// takes no input), so the close button of the main window would do nothing
// while a dialog is up. This filter watches the X connection for the request
// (WM_DELETE_WINDOW in a WM_PROTOCOLS message) addressed to the window while it
// is blocked and closes the window from the event loop, as the request would
// have; the window's own close handling then cancels what is over it.
// Nothing happens on a display that is not X11.
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace lrx {

class QtBlockedClose : public QAbstractNativeEventFilter {
 public:
  // Installs itself on the application for the window; removed when destroyed.
  explicit QtBlockedClose(QWidget* window);
  ~QtBlockedClose() override;
  QtBlockedClose(const QtBlockedClose&) = delete;
  QtBlockedClose& operator=(const QtBlockedClose&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> window_;
  std::uint32_t protocolsAtom_ = 0;
  std::uint32_t deleteAtom_ = 0;
};

}  // namespace lrx
