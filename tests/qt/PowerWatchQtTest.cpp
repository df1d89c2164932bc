// The power watch against a private D-Bus bus that the test starts: the
// bus stands in for both the system bus (logind) and the session bus (the
// screen saver). Signals from the services' owners post the pause message
// from the watch's own thread; the same signals from anyone else do not;
// without a bus the watch does not start. And in the whole program, a
// PrepareForSleep signal pauses a listening lesson that plays on the sound
// server, as another window coming to the front does.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QImage>
#include <QMediaDevices>
#include <QProcess>
#include <QWidget>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/Profile.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPowerWatch.h"
#include "platform/qt/audio/QtAudio.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/ShellState.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Sets an environment variable for the scope, then puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A dbus-daemon of the test's own, with the session bus's configuration,
// listening in a temporary folder.
class PrivateBus {
 public:
  PrivateBus() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // The bus ends with the test, also with one that is aborted.
    daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                          QStringLiteral("--address=unix:dir=") + QString::fromStdString(dir_.Path())});
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (!daemon_.canReadLine() && t.elapsed() < 5000) daemon_.waitForReadyRead(100);
    address = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.terminate();
    if (!daemon_.waitForFinished(3000)) daemon_.kill();
    daemon_.waitForFinished(1000);
  }
  // A connection of its own to the bus, owning the service name when given.
  QDBusConnection Peer(const QString& name, const QString& service = QString()) {
    QDBusConnection c = QDBusConnection::connectToBus(address, name);
    peers_.push_back(name);
    if (!service.isEmpty()) c.registerService(service);
    return c;
  }
  void Emit(const QString& peer, const char* path, const char* interface, const char* name, bool value) {
    QDBusMessage m = QDBusMessage::createSignal(QString::fromLatin1(path), QString::fromLatin1(interface),
                                                QString::fromLatin1(name));
    m << value;
    QDBusConnection(peer).send(m);
  }
  void DisconnectPeers() {
    for (const QString& p : peers_) QDBusConnection::disconnectFromBus(p);
    peers_.clear();
  }

  QString address;

 private:
  test::TempDir dir_;
  QProcess daemon_;
  std::vector<QString> peers_;
};

// The real platform with the sound devices linked in (the programs load them
// as a module from beside themselves).
class SoundQtPlatform : public QtPlatform {
 public:
  AudioDevices* Audio() override { return QtAudio(); }
};

constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindInterface = "org.freedesktop.login1.Manager";

struct Posted {
  std::mutex mutex;
  std::vector<std::pair<Message, std::thread::id>> messages;
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return messages.size();
  }
};

TEST(QtPowerWatch, ServiceSignalsPostThePauseFromTheWatchThreadOthersDoNot) {
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon did not start";
  const std::string address = bus.address.toStdString();
  ScopedEnv system("DBUS_SYSTEM_BUS_ADDRESS", address.c_str());
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", address.c_str());

  Posted posted;
  QtPowerWatch watch([&](const Message& m) {
    std::lock_guard<std::mutex> lock(posted.mutex);
    posted.messages.emplace_back(m, std::this_thread::get_id());
  });
  const Message pause{WM_COMMAND, kCommandPauseAudio, 0};
  ASSERT_TRUE(watch.Start(pause));
  EXPECT_TRUE(watch.Running());

  bus.Peer(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"));
  bus.Peer(QStringLiteral("saver"), QStringLiteral("org.freedesktop.ScreenSaver"));
  bus.Peer(QStringLiteral("gnome"), QStringLiteral("org.gnome.ScreenSaver"));
  bus.Peer(QStringLiteral("intruder"));
  // Let the watch learn who owns the names.
  QCoreApplication::processEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  struct Case {
    const char* peer;
    const char* path;
    const char* interface;
    const char* name;
    bool value;
    std::size_t posts;
  } cases[] = {
      {"logind", kLogindPath, kLogindInterface, "PrepareForSleep", true, 1},
      {"logind", kLogindPath, kLogindInterface, "PrepareForSleep", false, 0},
      {"saver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", true, 1},
      {"saver", "/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", true, 1},
      {"saver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", false, 0},
      {"gnome", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged", true, 1},
      // The same signals from a connection that owns neither service.
      {"intruder", kLogindPath, kLogindInterface, "PrepareForSleep", true, 0},
      {"intruder", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.peer) + " " + c.name + (c.value ? " true" : " false"));
    const std::size_t before = posted.Count();
    bus.Emit(QString::fromLatin1(c.peer), c.path, c.interface, c.name, c.value);
    // A pause from logind after it: once that one has come, the case's own
    // signal has been handled too.
    bus.Emit(QStringLiteral("logind"), kLogindPath, kLogindInterface, "PrepareForSleep", true);
    ASSERT_TRUE(WaitFor([&] { return posted.Count() >= before + c.posts + 1; }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(posted.Count(), before + c.posts + 1);
  }
  {
    std::lock_guard<std::mutex> lock(posted.mutex);
    for (const auto& [m, thread] : posted.messages) {
      EXPECT_EQ(m.id, pause.id);
      EXPECT_EQ(m.wParam, pause.wParam);
      EXPECT_NE(thread, std::this_thread::get_id());
    }
  }

  watch.Stop();
  EXPECT_FALSE(watch.Running());
  const std::size_t stopped = posted.Count();
  bus.Emit(QStringLiteral("logind"), kLogindPath, kLogindInterface, "PrepareForSleep", true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  QCoreApplication::processEvents();
  EXPECT_EQ(posted.Count(), stopped);
  bus.DisconnectPeers();
}

TEST(QtPowerWatch, WithoutABusItDoesNotStart) {
  test::TempDir dir;
  const std::string nowhere = "unix:path=" + dir.Path() + "no-bus";
  ScopedEnv system("DBUS_SYSTEM_BUS_ADDRESS", nowhere.c_str());
  ScopedEnv runtime("XDG_RUNTIME_DIR", dir.Path().c_str());
  // No session bus named, and one said to be disabled.
  for (const char* sessionAddress : {static_cast<const char*>(nullptr), "disabled:"}) {
    SCOPED_TRACE(sessionAddress ? sessionAddress : "(none)");
    ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", sessionAddress);
    int posts = 0;
    QtPowerWatch watch([&](const Message&) { ++posts; });
    EXPECT_FALSE(watch.Start(Message{WM_COMMAND, kCommandPauseAudio, 0}));
    EXPECT_FALSE(watch.Running());
    watch.Stop();
    EXPECT_EQ(posts, 0);
  }
}

// A fresh home for the whole program with the demo listening lesson in its
// library and "lrx.cfg" of an earlier start, and the environment that points
// the program at it. `lesson` is empty when the demo was not built.
class LessonHome {
 public:
  LessonHome() {
    const char* binary = std::getenv("LRX_BINARY_DIR");
    const std::string demo = std::string(binary ? binary : "") + "/demo-library/listening-demo";
    if (!fs::exists(demo + ".lrx") || !fs::exists(demo + ".mp3")) return;
    const std::string library = home_.Path() + "Documents/Lexora/";
    fs::create_directories(library);
    fs::create_directories(home_.Path() + "config/lrx");
    fs::copy_file(demo + ".lrx", library + "lesson.lrx");
    fs::copy_file(demo + ".mp3", library + "lesson.mp3");
    std::vector<char> cfg(2521, 0);
    cfg[0] = 'T';  // not a first start
    std::ofstream(home_.Path() + "config/lrx/lrx.cfg", std::ios::binary).write(cfg.data(), cfg.size());
    lesson = library + "lesson.lrx";
  }

  // Starts the program with the lesson on its command line; it opens in the
  // listening mode and plays.
  bool Start(QtPlatform& platform) {
    SetCurrentProfile(PocketPcProfile());
    char name[] = "lrxppc";
    char* argv[] = {name, lesson.data(), nullptr};
    return StartProgram(PocketPcProfile(), platform, 2, argv) == 0 && App().learningMode == kModeListening;
  }

  std::string lesson;

 private:
  test::TempDir home_;
  ScopedEnv config_{"XDG_CONFIG_HOME", (home_.Path() + "config").c_str()};
  ScopedEnv data_{"XDG_DATA_HOME", (home_.Path() + "data").c_str()};
  ScopedEnv documents_{"LRX_DOCUMENTS_DIR", (home_.Path() + "Documents").c_str()};
  ScopedEnv answer_{"LRX_AUTO_ANSWER", "no"};
};

bool PlaysAWhile(const AppContext& app) {
  return WaitFor([&] { return app.playbackState == kPlaybackPlaying && app.audioRanges.lastPositionMs > 300; }, 8000);
}

// The whole program on the real back-end: a listening lesson plays on the
// sound server, and logind announces that the machine is about to sleep.
TEST(QtPowerWatch, PrepareForSleepPausesTheLessonThatPlays) {
  LessonHome lesson;
  if (lesson.lesson.empty()) GTEST_SKIP() << "no demo listening courseware";
  if (QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "no sound server";
  PrivateBus bus;
  if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon did not start";
  const std::string address = bus.address.toStdString();
  ScopedEnv system("DBUS_SYSTEM_BUS_ADDRESS", address.c_str());
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", "disabled:");  // no session bus

  SoundQtPlatform platform;
  ASSERT_TRUE(lesson.Start(platform));
  AppContext& app = App();
  // The lesson plays: the player reports its progress.
  EXPECT_TRUE(PlaysAWhile(app)) << int(app.playbackState) << " " << app.audioRanges.lastPositionMs;

  bus.Peer(QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  bus.Emit(QStringLiteral("logind"), kLogindPath, kLogindInterface, "PrepareForSleep", true);
  EXPECT_TRUE(WaitFor([&] { return app.playbackState == kPlaybackPaused; }, 5000));
  const std::uint32_t at = app.audioRanges.lastPositionMs;
  WaitFor([] { return false; }, 800);
  EXPECT_EQ(app.playbackState, kPlaybackPaused);
  EXPECT_LE(app.audioRanges.lastPositionMs, at + 100);

  platform.MainWidget()->close();
  EXPECT_TRUE(WaitFor([] { return !Shell().started; }, 5000));
  SetPlatform(nullptr);
  bus.DisconnectPeers();
}

// The whole program again: another window coming to the front pauses the
// lesson that plays (as the power watch's command does); when the program's
// window comes back, its whole view is drawn again and shows the pause.
TEST(QtPowerWatch, AnotherWindowInFrontPausesTheLessonAndTheReturnRedrawsIt) {
  LessonHome lesson;
  if (lesson.lesson.empty()) GTEST_SKIP() << "no demo listening courseware";
  if (QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "no sound server";
  ScopedEnv system("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  ScopedEnv session("DBUS_SESSION_BUS_ADDRESS", "disabled:");  // no session bus

  SoundQtPlatform platform;
  ASSERT_TRUE(lesson.Start(platform));
  AppContext& app = App();
  QWidget* window = platform.MainWidget();
  ASSERT_TRUE(WaitFor([&] { return window->isActiveWindow(); }, 3000));
  EXPECT_TRUE(PlaysAWhile(app)) << int(app.playbackState) << " " << app.audioRanges.lastPositionMs;

  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  EXPECT_TRUE(WaitFor([&] { return app.playbackState == kPlaybackPaused; }, 5000));
  const std::uint32_t at = app.audioRanges.lastPositionMs;
  WaitFor([] { return false; }, 800);
  EXPECT_EQ(app.playbackState, kPlaybackPaused);
  EXPECT_LE(app.audioRanges.lastPositionMs, at + 100);

  // Whatever the back buffer holds is drawn over on the return.
  Surface& back = Shell().backBuffer;
  std::fill(back.pixels.begin(), back.pixels.end(), 0x123456u);
  window->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return window->isActiveWindow(); }, 3000));
  EXPECT_TRUE(WaitFor([&] { return std::count(back.pixels.begin(), back.pixels.end(), 0x123456u) == 0; }, 3000));
  EXPECT_EQ(app.playbackState, kPlaybackPaused);
  const QImage shown = window->grab().toImage();
  for (int y = 0; y < back.height; y += 31)
    for (int x = 0; x < back.width; x += 37)
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, back.pixels[y * back.width + x] & 0xFFFFFF) << x << "," << y;

  window->close();
  EXPECT_TRUE(WaitFor([] { return !Shell().started; }, 5000));
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace lrx
