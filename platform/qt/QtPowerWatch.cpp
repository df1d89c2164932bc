#include "platform/qt/QtPowerWatch.h"

#include <QDBusConnection>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace lrx {

namespace {

struct SignalSource {
  const char* service;
  const char* path;
  const char* interface;
  const char* name;
  bool sleep;  // PrepareForSleep, else ActiveChanged
};

constexpr SignalSource kSleepSignal{"org.freedesktop.login1", "/org/freedesktop/login1",
                                    "org.freedesktop.login1.Manager", "PrepareForSleep", true};
// The screen saver's service, at the paths the desktops use.
constexpr SignalSource kLockSignals[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged",
     false},
    {"org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", false},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", false},
};

const char* SlotOf(const SignalSource& s) { return s.sleep ? SLOT(PrepareForSleep(bool)) : SLOT(ActiveChanged(bool)); }

// The service name is given, so a signal counts only from its owner.
bool Connect(QDBusConnection& bus, const SignalSource& s, QObject* receiver) {
  return bus.connect(QString::fromLatin1(s.service), QString::fromLatin1(s.path), QString::fromLatin1(s.interface),
                     QString::fromLatin1(s.name), receiver, SlotOf(s));
}

void Disconnect(QDBusConnection& bus, const SignalSource& s, QObject* receiver) {
  bus.disconnect(QString::fromLatin1(s.service), QString::fromLatin1(s.path), QString::fromLatin1(s.interface),
                 QString::fromLatin1(s.name), receiver, SlotOf(s));
}

// The buses' addresses, read at each start: the system bus's standard
// socket unless DBUS_SYSTEM_BUS_ADDRESS names another; the session bus only
// where the session names it (DBUS_SESSION_BUS_ADDRESS, or the bus socket in
// XDG_RUNTIME_DIR). Left to itself the D-Bus library would read them once per
// process, and would launch a session bus of its own for the X display.
QString SystemBusAddress() {
  if (const char* a = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); a && *a) return QString::fromLocal8Bit(a);
  return QStringLiteral("unix:path=/run/dbus/system_bus_socket");
}

QString SessionBusAddress() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return QString::fromLocal8Bit(a);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", ec))
    return QStringLiteral("unix:path=") + QString::fromLocal8Bit(runtime) + QStringLiteral("/bus");
  return {};
}

QString ConnectionName(const char* bus) {
  static std::atomic<int> serial{0};
  return QStringLiteral("lrx-power-%1-%2").arg(QLatin1String(bus)).arg(++serial);
}

}  // namespace

void QtPowerSignals::PrepareForSleep(bool start) {
  if (start) onSleepOrLock_();
}

void QtPowerSignals::ActiveChanged(bool active) {
  if (active) onSleepOrLock_();
}

QtPowerWatch::QtPowerWatch(std::function<void(const Message&)> post) : post_(std::move(post)) {}

QtPowerWatch::~QtPowerWatch() { Stop(); }

bool QtPowerWatch::Start(const Message& onSleepOrLock) {
  if (thread_) return true;
  signals_ = std::make_unique<QtPowerSignals>([post = post_, m = onSleepOrLock] { post(m); });

  bool watching = false;
  systemName_ = ConnectionName("system");
  QDBusConnection system = QDBusConnection::connectToBus(SystemBusAddress(), systemName_);
  if (system.isConnected() && Connect(system, kSleepSignal, signals_.get())) watching = true;
  if (const QString address = SessionBusAddress(); !address.isEmpty()) {
    sessionName_ = ConnectionName("session");
    QDBusConnection session = QDBusConnection::connectToBus(address, sessionName_);
    if (session.isConnected()) {
      for (const SignalSource& s : kLockSignals) watching = Connect(session, s, signals_.get()) || watching;
    }
  }
  if (!watching) {
    // No bus: the program runs without power notifications.
    QDBusConnection::disconnectFromBus(systemName_);
    if (!sessionName_.isEmpty()) QDBusConnection::disconnectFromBus(sessionName_);
    systemName_.clear();
    sessionName_.clear();
    signals_.reset();
    return false;
  }

  // The signals are delivered to the receiver's thread.
  thread_ = std::make_unique<QThread>();
  thread_->setObjectName(QStringLiteral("lrx-power"));
  signals_->moveToThread(thread_.get());
  thread_->start();
  return true;
}

void QtPowerWatch::Stop() {
  if (!thread_) return;
  QDBusConnection system(systemName_);
  Disconnect(system, kSleepSignal, signals_.get());
  QDBusConnection::disconnectFromBus(systemName_);
  if (!sessionName_.isEmpty()) {
    QDBusConnection session(sessionName_);
    for (const SignalSource& s : kLockSignals) Disconnect(session, s, signals_.get());
    QDBusConnection::disconnectFromBus(sessionName_);
  }
  // The thread never waits for the UI thread, so waiting for it cannot hang.
  thread_->quit();
  thread_->wait();
  thread_.reset();
  signals_.reset();
  systemName_.clear();
  sessionName_.clear();
}

bool QtPowerAfterFirstFrame::Start(const Message& onSleepOrLock) {
  if (frameAwaited_()) {
    pending_ = onSleepOrLock;
    return true;
  }
  return Watch()->Start(onSleepOrLock);
}

void QtPowerAfterFirstFrame::Stop() {
  pending_.reset();
  if (watch_) watch_->Stop();
}

void QtPowerAfterFirstFrame::StartPending() {
  if (!pending_) return;
  const Message m = *pending_;
  pending_.reset();
  Watch()->Start(m);
}

QtPowerWatch* QtPowerAfterFirstFrame::Watch() {
  if (!watch_) watch_ = std::make_unique<QtPowerWatch>(post_);
  return watch_.get();
}

}  // namespace lrx
