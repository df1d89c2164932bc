/*
 * Catches the X11 close request that Qt drops for a window under a modal dialog and closes that
 * window later from the event loop; the constructor resolves both atoms once and installs the
 * filter only when both resolved.
 */
#include "platform/qt/QtBlockedClose.h"

#include <xcb/xcb.h>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <cstring>

namespace lrx {
namespace {

std::uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  // No reply gives 0, which keeps the filter from being installed.
  if (!reply) return 0;
  const std::uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}

}  // namespace

QtBlockedClose::QtBlockedClose(QWidget* window) : window_(window) {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  protocolsAtom_ = InternAtom(x11->connection(), "WM_PROTOCOLS");
  deleteAtom_ = InternAtom(x11->connection(), "WM_DELETE_WINDOW");
  if (protocolsAtom_ && deleteAtom_) QCoreApplication::instance()->installNativeEventFilter(this);
}

QtBlockedClose::~QtBlockedClose() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool QtBlockedClose::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !message || !window_) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The high bit marks an event sent by another client, as the window manager sends this one.
  if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto* m = static_cast<const xcb_client_message_event_t*>(message);
  if (m->format != 32 || m->type != protocolsAtom_ || m->data.data32[0] != deleteAtom_) return false;
  if (m->window != window_->internalWinId()) return false;
  // Not blocked: Qt hands the request to the window itself.
  QWidget* modal = QApplication::activeModalWidget();
  // With no modal widget, or the window itself modal, the request is left to Qt.
  if (!modal || modal == window_) return false;
  // QWidget::close sends the window its close event directly, blocked or not.
  QTimer::singleShot(0, window_.data(), [w = window_] {
    if (w) w->close();
  });
  // Consumed: the deferred close stands in for the request.
  return true;
}

}  // namespace lrx
