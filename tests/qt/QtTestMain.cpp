// The Qt back-end's tests run offscreen in one QApplication.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/prctl.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/qt/QtFontEngine.h"
#include "platform/qt/QtPlatform.h"
#include "shell/ProgramShell.h"

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();

namespace {

// Two threads of Qt's own run only Qt's code: Qt D-Bus's connection thread
// (every QDBusConnection of the process, the power watch's too, is served
// there) and the global thread pool's (Qt Gui converts large images in
// stripes on it). They hand data to and from the calling threads under Qt's
// own locks (futexes), which ThreadSanitizer cannot see, mostly in functions
// without symbols that no suppression could name. Their memory accesses are
// left out, so every report is about a thread that runs our code: the UI
// thread, the power watch's and the sound devices' threads.
void LeaveQtsOwnThreadsUnchecked() {
  // The pool keeps one thread, for good, and that thread is told first.
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  QSemaphore told;
  pool->start([&told] {
    __tsan_ignore_thread_begin();
    told.release();
  });
  told.acquire();
  // Qt D-Bus starts its thread with the first connection: one to a bus of
  // this run's own, whose interface object lives on that thread.
  QTemporaryDir dir;
  QProcess daemon;
  daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  daemon.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                QStringLiteral("--address=unix:dir=") + dir.path()});
  if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000)) {
    std::fprintf(stderr, "test_qt: no dbus-daemon; Qt D-Bus's thread stays checked\n");
    return;
  }
  const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
  const QString name = QStringLiteral("lrx-tsan-probe");
  {
    QDBusConnection probe = QDBusConnection::connectToBus(address, name);
    if (QDBusConnectionInterface* peer = probe.interface()) {
      QMetaObject::invokeMethod(
          peer, [] { __tsan_ignore_thread_begin(); }, Qt::BlockingQueuedConnection);
    } else {
      std::fprintf(stderr, "test_qt: no probe connection; Qt D-Bus's thread stays checked\n");
    }
  }
  QDBusConnection::disconnectFromBus(name);
  daemon.terminate();
  daemon.waitForFinished(3000);
}

}  // namespace
#endif

int main(int argc, char** argv) {
  // Listing the tests happens without the test environment: stay offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LRX_SOURCE_DIR", LRX_TEST_SOURCE_DIR, 0);
  setenv("LRX_BINARY_DIR", LRX_TEST_BINARY_DIR, 0);
  // The programs the tests start register their file types with the desktop:
  // in a data folder of the run's own, never the user's.
  std::string data = (std::filesystem::temp_directory_path() / "lrx-qt-data-XXXXXX").string();
  if (mkdtemp(data.data())) setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  lrx::InstallProgramShell();
  int result;
  {
    QApplication app(argc, argv);
    lrx::QtFontEngine::InstallSongSubstitutions();
#if defined(__SANITIZE_THREAD__)
    LeaveQtsOwnThreadsUnchecked();
#endif
    result = RUN_ALL_TESTS();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  // Ends as the programs end, past the teardown of Qt Multimedia's
  // PulseAudio engine among the static objects, which disconnects from the
  // server without its main loop's lock while the loop's thread runs and now
  // and then aborted this process after every test had passed ("Assertion
  // 'm->io_events_please_scan == 0' failed"). The leak check still runs.
  lrx::EndProcess(result);
}
