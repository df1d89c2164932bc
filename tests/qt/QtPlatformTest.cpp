// The real back-end, offscreen: the window shows the back buffer, input and
// posted messages arrive as the main window's messages, message boxes,
// images, folders and the scroll bar behave as the program expects.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class TempDir {
 public:
  TempDir() {
    std::string t = (fs::temp_directory_path() / "lrx-qt-XXXXXX").string();
    path = mkdtemp(t.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
  std::string path;
};

class QtPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform.CreateMainWindow(u"墨岚移动言川", 480, 536, [this](const Message& m) {
      // Activation and focus come and go with the window system's timing;
      // they are kept apart from the input the tests look at.
      if (IsWindowEvent(m)) {
        windowEvents.push_back(m);
        return std::intptr_t{0};
      }
      messages.push_back(m);
      threads.push_back(std::this_thread::get_id());
      return std::intptr_t{handlerResult};
    }));
    widget = platform.MainWidget();
    ASSERT_NE(widget, nullptr);
  }
  static bool IsWindowEvent(const Message& m) {
    return m.id == WM_ACTIVATE || m.id == WM_SETFOCUS || m.id == WM_SETTINGCHANGE;
  }
  bool HasWindowEvent(std::uint32_t id, std::uintptr_t wParam) const {
    return std::any_of(windowEvents.begin(), windowEvents.end(),
                       [&](const Message& m) { return m.id == id && m.wParam == wParam; });
  }
  void ShowWithBuffer() {
    platform.AttachBackBuffer(&buffer);
    platform.ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    messages.clear();
  }

  QtPlatform platform;
  QWidget* widget = nullptr;
  Surface buffer{480, 536, 0xFFFFFF};
  std::vector<Message> messages;
  std::vector<Message> windowEvents;
  std::vector<std::thread::id> threads;
  std::intptr_t handlerResult = 0;
};

TEST_F(QtPlatformTest, TheWindowShowsTheBackBuffer) {
  for (int y = 0; y < buffer.height; ++y)
    for (int x = 0; x < buffer.width; ++x)
      buffer.Set(x, y, x < 240 ? MakeColorRef(255, 0, 0) : MakeColorRef(0, 0, 255));
  buffer.Set(10, 500, MakeColorRef(0, 255, 0));
  ShowWithBuffer();
  EXPECT_EQ(widget->size(), QSize(480, 536));
  EXPECT_EQ(widget->windowTitle(), QString::fromUtf16(u"墨岚移动言川"));
  const QImage shot = widget->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(480, 536));
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(400, 300), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(10, 500), QColor(0, 255, 0));

  // A change in the buffer shows after Invalidate.
  buffer.Set(400, 300, MakeColorRef(0, 0, 0));
  platform.Invalidate();
  EXPECT_EQ(widget->grab().toImage().pixelColor(400, 300), QColor(0, 0, 0));
}

// A caption is shown as it stands: "[*]", Qt's place of the modified mark,
// included.
TEST_F(QtPlatformTest, TheCaptionIsShownAsItStands) {
  ShowWithBuffer();
  for (std::u16string caption : {u"素樟》A[*]B》[*][*]", u"玄榕》[*]", u"墨岚移动言川"}) {
    platform.SetMainWindowTitle(caption);
    EXPECT_EQ(platform.MainWindowTitle(), caption);
    ASSERT_NE(widget->windowHandle(), nullptr);
    EXPECT_EQ(widget->windowHandle()->title(), QString::fromUtf16(caption.c_str()));
  }
}

TEST_F(QtPlatformTest, KeysBecomeKeyDownMessages) {
  ShowWithBuffer();
  struct Case {
    Qt::Key key;
    std::uintptr_t vk;
  };
  const Case cases[] = {
      {Qt::Key_Up, VK_UP},
      {Qt::Key_Down, VK_DOWN},
      {Qt::Key_Left, VK_LEFT},
      {Qt::Key_Right, VK_RIGHT},
      {Qt::Key_Return, VK_RETURN},
      {Qt::Key_Enter, VK_RETURN},
      {Qt::Key_Escape, VK_ESCAPE},
      {Qt::Key_0, '0'},
      {Qt::Key_7, '7'},
      {Qt::Key_9, '9'},
      {Qt::Key_F1, VK_F1},
      {Qt::Key_F2, VK_F2},
      {Qt::Key_F8, VK_F8},
      {Qt::Key_Asterisk, VK_F8},
      {Qt::Key_W, 'W'},
  };
  for (const Case& c : cases) {
    messages.clear();
    QTest::keyClick(widget, c.key);
    // The press, then the release (the full-screen display's soft keys answer it).
    ASSERT_EQ(messages.size(), 2u) << c.key;
    EXPECT_EQ(messages[0].id, WM_KEYDOWN);
    EXPECT_EQ(messages[0].wParam, c.vk) << c.key;
    EXPECT_EQ(messages[1].id, WM_KEYUP);
    EXPECT_EQ(messages[1].wParam, c.vk) << c.key;
  }
  messages.clear();
  QTest::keyClick(widget, Qt::Key_Shift);
  EXPECT_TRUE(messages.empty());
}

// The look-up box over the page: text changes reach the window as EN_CHANGE;
// keys pass through the window procedure the program gives it, which decides
// what the window gets; the soft keys stay with the window.
std::vector<std::uintptr_t> g_boxKeys;
std::intptr_t ForwardingProc(LookupEditControl* edit, const Message& m) {
  const std::intptr_t r = edit->DefaultProc(m);
  g_boxKeys.push_back(m.wParam);
  return r;
}

TEST_F(QtPlatformTest, TheLookupBoxEditsAndPassesItsKeysOn) {
  ShowWithBuffer();
  LookupEditControl* edit = platform.LookupEdit();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->Create(58, 54, 368, 28, kNoFont, 20));
  edit->SetProc(&ForwardingProc);
  edit->Focus();
  auto* line = widget->findChild<QLineEdit*>(QStringLiteral("wyn_lookup"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->geometry(), QRect(58, 54, 368, 28));
  auto changes = [&] {
    return std::count_if(messages.begin(), messages.end(),
                         [](const Message& m) { return m.id == WM_COMMAND && (m.wParam >> 16) == 0x300; });
  };
  g_boxKeys.clear();
  QTest::keyClicks(line, QStringLiteral("appl"));
  EXPECT_EQ(edit->Text(), u"appl");
  EXPECT_EQ(changes(), 4);
  EXPECT_EQ(g_boxKeys, (std::vector<std::uintptr_t>{'A', 'P', 'P', 'L'}));
  messages.clear();
  g_boxKeys.clear();
  QTest::keyClick(line, Qt::Key_Left);
  EXPECT_EQ(edit->SelectionStart(), 3);
  QTest::keyClick(line, Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), u"apl");
  QTest::keyClick(line, Qt::Key_Return);
  QTest::keyClick(line, Qt::Key_Down);
  EXPECT_EQ(g_boxKeys, (std::vector<std::uintptr_t>{VK_LEFT, VK_BACK, VK_RETURN, VK_DOWN}));
  // The box takes none of them a second time through the window.
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const Message& m) { return m.id == WM_KEYDOWN; }), 0);
  // The text set by the program is cut to the limit and reported too.
  messages.clear();
  edit->SetText(u"abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(edit->Text().size(), 20u);
  EXPECT_EQ(changes(), 1);
  edit->Destroy();
  EXPECT_FALSE(edit->Exists());
}

TEST_F(QtPlatformTest, TheLeftButtonIsThePen) {
  ShowWithBuffer();
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(120, 340));
  QMouseEvent move(QEvent::MouseMove, QPointF(130, 345), widget->mapToGlobal(QPointF(130, 345)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(131, 346));
  QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].id, WM_LBUTTONDOWN);
  EXPECT_EQ(messages[0].lParam, MakePointParam(120, 340));
  EXPECT_EQ(messages[1].id, WM_MOUSEMOVE);
  EXPECT_EQ(messages[1].lParam, MakePointParam(130, 345));
  EXPECT_EQ(messages[2].id, WM_LBUTTONUP);
  EXPECT_EQ(messages[2].lParam, MakePointParam(131, 346));
}

TEST_F(QtPlatformTest, MessagesPostedFromAnotherThreadArriveOnTheUiThread) {
  std::thread poster([this] {
    for (std::uintptr_t i = 0; i < 100; ++i)
      platform.PostMessage(Message{WM_AUDIO_NOTIFY, 4, static_cast<std::intptr_t>(i)});
  });
  poster.join();
  ASSERT_TRUE(WaitFor([this] { return messages.size() == 100; }));
  for (std::size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].id, WM_AUDIO_NOTIFY);
    EXPECT_EQ(messages[i].lParam, static_cast<std::intptr_t>(i));  // in order
    EXPECT_EQ(threads[i], std::this_thread::get_id());
  }
}

TEST_F(QtPlatformTest, TimersSendTheirIdUntilStopped) {
  platform.StartTimer(100, 10);
  ASSERT_TRUE(WaitFor([this] { return messages.size() >= 2; }));
  EXPECT_EQ(messages[0].id, WM_TIMER);
  EXPECT_EQ(messages[0].wParam, 100u);
  platform.StopTimer(100);
  QCoreApplication::processEvents();
  const std::size_t n = messages.size();
  QTest::qWait(60);
  EXPECT_EQ(messages.size(), n);
}

TEST_F(QtPlatformTest, TheCloseBoxAsksTheProgramAndThenDestroysTheWindow) {
  ShowWithBuffer();
  handlerResult = 0;
  widget->close();
  ASSERT_TRUE(WaitFor([this] { return platform.MainWidget() == nullptr; }));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].id, WM_CLOSE);
  EXPECT_EQ(messages[1].id, WM_DESTROY);
}

// A window on its way out (deleted with the next turn of the event loop) is
// no longer the program's main window: a box opened before that turn, in a
// loop of its own, must not become its child and go with it.
TEST_F(QtPlatformTest, AWindowOnItsWayOutOwnsNoDialog) {
  ShowWithBuffer();
  ASSERT_EQ(ProgramMainWindow(), widget);
  platform.DestroyMainWindow();
  EXPECT_EQ(ProgramMainWindow(), nullptr);
}

// The desktop's events for the window as a whole: the window coming to the
// front or another one taking its place, the keyboard focus, and a change of
// the desktop's settings.
TEST_F(QtPlatformTest, ActivationFocusAndSettingsBecomeWindowMessages) {
  ShowWithBuffer();
  ASSERT_TRUE(WaitFor([&] { return widget->isActiveWindow(); }));
  EXPECT_TRUE(HasWindowEvent(WM_ACTIVATE, WA_ACTIVE));

  QWidget other;
  other.setWindowTitle(QStringLiteral("other"));
  other.resize(100, 100);
  other.show();
  windowEvents.clear();
  other.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return HasWindowEvent(WM_ACTIVATE, WA_INACTIVE); }));
  EXPECT_FALSE(HasWindowEvent(WM_ACTIVATE, WA_ACTIVE));

  windowEvents.clear();
  widget->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return HasWindowEvent(WM_ACTIVATE, WA_ACTIVE); }));
  other.hide();

  // The window gets the focus (a click on the page does it too).
  widget->clearFocus();
  windowEvents.clear();
  widget->setFocus(Qt::MouseFocusReason);
  EXPECT_TRUE(WaitFor([&] { return HasWindowEvent(WM_SETFOCUS, 0); }));

  windowEvents.clear();
  QEvent theme(QEvent::ThemeChange);
  QApplication::sendEvent(widget, &theme);
  EXPECT_TRUE(HasWindowEvent(WM_SETTINGCHANGE, 0));
  EXPECT_TRUE(messages.empty());
}

TEST_F(QtPlatformTest, InterfaceTextTakesEveryHanCharacterFromOneFace) {
  // Captions and message boxes: characters that Japanese and Traditional
  // faces share with Simplified Chinese, and ones only the simplified faces
  // have, must not come from two different faces.
  QTextLayout layout(QString::fromUtf16(u"日常英语听说无法打开音频设备没有可用课件"), QApplication::font());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QStringList families;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    if (!families.contains(run.rawFont().familyName())) families << run.rawFont().familyName();
  }
  EXPECT_EQ(families.size(), 1) << families.join(QStringLiteral(", ")).toStdString();
}

TEST(QtInstanceTest, ALaterStartHandsItsPathToTheRunningProgram) {
  TempDir config;
  ScopedEnv env("XDG_CONFIG_HOME", config.path);
  QtPlatform running;
  std::vector<std::pair<std::uint32_t, std::u16string>> received;
  ASSERT_TRUE(running.CreateMainWindow(u"墨岚移动言川", 480, 536, [&](const Message& m) {
    if (m.id == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const CopyData*>(m.lParam);
      received.emplace_back(data->tag, std::u16string(data->text, data->length));
    }
    return std::intptr_t{0};
  }));

  // Nobody answers yet: the start goes on by itself.
  EXPECT_FALSE(running.ForwardToRunningInstance(u"/home/a/English.lrx"));

  // A file left by a program that did not end is taken over.
  const std::string socketPath = running.DataFolder() + "lrx.instance";
  ::close(::open(socketPath.c_str(), O_CREAT | O_WRONLY, 0600));
  running.AcceptForwardedStarts();

  // A later start (the same calls, from another thread, as another process
  // would make them) hands its path over and hears that it was taken.
  const std::u16string path = u"/home/a/课件 1.lrx";
  for (const std::u16string& text : {path, std::u16string()}) {
    std::atomic<bool> taken{false};
    std::thread later([&] { taken = running.ForwardToRunningInstance(text); });
    WaitFor([&] { return taken.load(); }, 5000);
    later.join();
    ASSERT_TRUE(taken);
  }
  // The empty text only brings the window to the front.
  WaitFor([&] { return !received.empty(); }, 1000);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].first, COPYDATA_TAG_OPEN_PATH);
  EXPECT_EQ(received[0].second, path);

  // Only this user may connect, and the socket goes with the program.
  struct stat st {};
  ASSERT_EQ(::stat(socketPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);
  running.DestroyMainWindow();
}

// Starts made while the first one is still starting (before it takes later
// starts) wait for it and hand their texts over; a start that waits for a
// program that ends without taking its text gets the lock after all. The
// starts are the same calls, from other threads, as other processes make.
TEST(QtInstanceTest, OneStartTakesTheLockAndTheOthersWaitForIt) {
  TempDir config;
  ScopedEnv env("XDG_CONFIG_HOME", config.path);
  auto first = std::make_unique<QtPlatform>();
  ASSERT_EQ(first->ClaimStart(u"/home/a/first.lrx"), StartClaim::kFirst);
  std::vector<std::u16string> received;
  ASSERT_TRUE(first->CreateMainWindow(u"墨岚移动言川", 480, 536, [&](const Message& m) {
    if (m.id == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const CopyData*>(m.lParam);
      received.emplace_back(data->text, data->length);
    }
    return std::intptr_t{0};
  }));

  const std::vector<std::u16string> texts = {u"/home/a/1.lrx", u"/home/a/2.lrx", u"/home/a/3.lrx"};
  std::vector<std::unique_ptr<QtPlatform>> later;
  std::vector<std::atomic<int>> claims(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    later.push_back(std::make_unique<QtPlatform>());
    claims[i] = -1;
  }
  std::vector<std::thread> starts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    starts.emplace_back([&, i] { claims[i] = static_cast<int>(later[i]->ClaimStart(texts[i])); });
  // None goes on by itself while the first program starts.
  QTest::qWait(500);
  for (const auto& c : claims) EXPECT_EQ(c.load(), -1);
  first->AcceptForwardedStarts();
  const auto allDone = [&] {
    return std::all_of(claims.begin(), claims.end(), [](const std::atomic<int>& c) { return c.load() != -1; });
  };
  EXPECT_TRUE(WaitFor(allDone, 10000));
  for (std::thread& t : starts) t.join();
  for (const auto& c : claims) EXPECT_EQ(c.load(), static_cast<int>(StartClaim::kHandedOver));
  WaitFor([&] { return received.size() == texts.size(); }, 2000);
  std::sort(received.begin(), received.end());
  EXPECT_EQ(received, texts);

  // A program that is ending (its window gone) takes nothing: a start waits
  // for its lock and then runs the program.
  first->DestroyMainWindow();
  std::atomic<int> claim{-1};
  std::thread waiting([&] { claim = static_cast<int>(later[0]->ClaimStart(u"/home/a/4.lrx")); });
  QTest::qWait(300);
  EXPECT_EQ(claim.load(), -1);
  first.reset();  // the process ends: its lock goes
  EXPECT_TRUE(WaitFor([&] { return claim.load() != -1; }, 5000));
  waiting.join();
  EXPECT_EQ(claim.load(), static_cast<int>(StartClaim::kFirst));
  EXPECT_EQ(received.size(), texts.size());

  // So does a start queued on a program that ends before it takes starts
  // (one whose own start failed).
  claim = -1;
  std::thread queued([&] { claim = static_cast<int>(later[1]->ClaimStart(u"/home/a/5.lrx")); });
  QTest::qWait(300);
  EXPECT_EQ(claim.load(), -1);
  later[0].reset();
  EXPECT_TRUE(WaitFor([&] { return claim.load() != -1; }, 5000));
  queued.join();
  EXPECT_EQ(claim.load(), static_cast<int>(StartClaim::kFirst));
}

// Sends raw bytes as a later start would and says whether an answer came.
bool SendRaw(const std::string& socketPath, const QByteArray& bytes) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bool answered = false;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
      ::send(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size()) {
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    answered = ::poll(&p, 1, 1500) == 1 && ::read(fd, &c, 1) == 1;
  }
  ::close(fd);
  return answered;
}

QByteArray RawFrame(std::uint32_t tag, std::uint32_t count, const QByteArray& data) {
  QByteArray out;
  for (std::uint32_t v : {tag, count})
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out + data;
}

// The text is taken off the socket and answered inside the socket's signal,
// and handed to the program from the event loop: a message box that the
// program shows for it runs its own event loop while the sender goes away.
TEST(QtInstanceTest, AHandOverAnsweredWithABoxLeavesTheProgramRunning) {
  TempDir config;
  ScopedEnv env("XDG_CONFIG_HOME", config.path);
  unsetenv("LRX_AUTO_ANSWER");
  QtPlatform running;
  std::vector<std::u16string> received;
  int boxes = 0;
  int others = 0;  // messages a sender could choose
  ASSERT_TRUE(running.CreateMainWindow(u"墨岚移动言川", 480, 536, [&](const Message& m) {
    if (m.id == WM_EXIT_APP || m.id == WM_USER + 1) ++others;
    if (m.id == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const CopyData*>(m.lParam);
      received.emplace_back(data->text, data->length);
      // As opening a missing file does: a box, closed a little later.
      QTimer::singleShot(300, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
      });
      running.MessageBox(u"missing.lrx\n\n操作失败！", u"墨岚移动言川", MB_ICONEXCLAMATION);
      ++boxes;
    }
    return std::intptr_t{0};
  }));
  running.ShowMainWindow();
  running.AcceptForwardedStarts();
  const std::string socketPath = running.DataFolder() + "lrx.instance";

  for (int round = 0; round < 2; ++round) {
    std::atomic<bool> done{false}, taken{false};
    std::thread later([&] {
      taken = running.ForwardToRunningInstance(u"/nowhere/missing.lrx");
      done = true;
    });
    ASSERT_TRUE(WaitFor([&] { return done.load() && boxes == round + 1; }, 5000)) << round;
    later.join();
    EXPECT_TRUE(taken);
  }
  EXPECT_EQ(received, (std::vector<std::u16string>{u"/nowhere/missing.lrx", u"/nowhere/missing.lrx"}));

  // Frames that break the rules get no answer and open nothing.
  const QByteArray ab("a\0b\0\0\0", 6);
  const QByteArray bad[] = {
      RawFrame(0x12345678, 6, ab),                       // not the tag
      RawFrame(WM_EXIT_APP, 0, QByteArray()),            // the window's own requests cannot be sent
      RawFrame(WM_USER + 1, 0, QByteArray()),            // (to end it, to switch mode)
      RawFrame(COPYDATA_TAG_OPEN_PATH, 4, ab),           // no terminator within the count
      RawFrame(COPYDATA_TAG_OPEN_PATH, 5, ab),           // odd count
      RawFrame(COPYDATA_TAG_OPEN_PATH, 0x7FFFFFFE, ab),  // past the limit
      QByteArray("/home/a/English.lrx"),                 // no frame at all
  };
  for (const QByteArray& frame : bad) {
    std::atomic<bool> done{false}, answered{true};
    std::thread later([&] {
      answered = SendRaw(socketPath, frame);
      done = true;
    });
    ASSERT_TRUE(WaitFor([&] { return done.load(); }, 5000));
    later.join();
    EXPECT_FALSE(answered) << frame.toHex().toStdString();
  }
  QTest::qWait(50);
  EXPECT_EQ(received.size(), 2u);
  EXPECT_EQ(others, 0);
  EXPECT_NE(running.MainWidget(), nullptr);
  running.DestroyMainWindow();
}

// Keys go to the main window's routing whichever child has the focus, and
// the wheel over the page scrolls as the scroll bar does.
TEST_F(QtPlatformTest, KeysReachTheRoutingWhicheverChildHasTheFocus) {
  ShowWithBuffer();
  auto* bar = widget->findChild<QScrollBar*>(QStringLiteral("wyn_scrollbar"));
  ASSERT_NE(bar, nullptr);
  platform.ScrollBar()->SetVisible(true);
  platform.ScrollBar()->SetInfo(ScrollInfo{0, 20, 5});
  auto* button = new QPushButton(QStringLiteral("b"), widget);
  button->show();
  for (QWidget* child : {static_cast<QWidget*>(bar), static_cast<QWidget*>(button)}) {
    child->setFocusPolicy(Qt::StrongFocus);
    child->setFocus();
    messages.clear();
    QTest::keyClick(child, Qt::Key_Down);
    ASSERT_EQ(messages.size(), 2u) << child->metaObject()->className();
    EXPECT_EQ(messages[0].id, WM_KEYDOWN);
    EXPECT_EQ(messages[1].id, WM_KEYUP);
    EXPECT_EQ(messages[0].wParam, VK_DOWN);
  }
  EXPECT_EQ(bar->value(), 5);  // the bar did not take the key itself

  messages.clear();
  QWheelEvent wheel(QPointF(200, 200), widget->mapToGlobal(QPointF(200, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
  QWheelEvent up(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(bar, &up);
  // One line per notch, as the arrows give.
  ASSERT_EQ(messages.size(), 3u);
  for (const Message& m : messages) EXPECT_EQ(m.id, WM_VSCROLL);
  EXPECT_EQ(messages[0].wParam, SB_LINEDOWN);
  EXPECT_EQ(messages[1].wParam, SB_LINEUP);
  EXPECT_EQ(messages[2].wParam, SB_LINEUP);
}

// SIGTERM, SIGHUP and SIGINT end the program as the close box does, as an
// outside request to end it (WM_EXIT_APP); a box that is up is answered first
// and returns to its caller before the window goes.
TEST_F(QtPlatformTest, EndingSignalsCloseTheWindowInOrder) {
  unsetenv("LRX_AUTO_ANSWER");
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    if (!platform.MainWidget()) {
      ASSERT_TRUE(platform.CreateMainWindow(u"墨岚移动言川", 480, 536, [this](const Message& m) {
        if (!IsWindowEvent(m)) messages.push_back(m);
        return std::intptr_t{0};
      }));
      widget = platform.MainWidget();
    }
    ShowWithBuffer();
    int answer = 0;
    QTimer::singleShot(0, [&] {
      answer = platform.MessageBox(u"删除此课件？", u"墨岚移动言川", MB_YESNO | MB_ICONQUESTION);
      messages.push_back(Message{WM_USER + 99, 0, 0});  // the box's caller goes on
    });
    QTimer::singleShot(200, [signal] { ::raise(signal); });
    ASSERT_TRUE(WaitFor([this] { return platform.MainWidget() == nullptr; }, 5000)) << signal;
    EXPECT_EQ(answer, IDNO) << signal;
    ASSERT_EQ(messages.size(), 3u) << signal;
    EXPECT_EQ(messages[0].id, WM_USER + 99u);
    EXPECT_EQ(messages[1].id, WM_EXIT_APP);
    EXPECT_EQ(messages[2].id, WM_DESTROY);
  }
}

TEST_F(QtPlatformTest, TheScrollBarReportsItsActions) {
  ScrollBarControl* bar = platform.ScrollBar();
  ASSERT_NE(bar, nullptr);
  auto* qbar = widget->findChild<QScrollBar*>(QStringLiteral("wyn_scrollbar"));
  ASSERT_NE(qbar, nullptr);
  EXPECT_FALSE(qbar->isVisibleTo(widget));  // hidden until a view wants it
  bar->Move(455, 60, 25, 400);
  bar->SetVisible(true);
  EXPECT_EQ(qbar->geometry(), QRect(455, 60, 25, 400));
  bar->SetInfo(ScrollInfo{0, 50, 10});
  ScrollInfo info;
  ASSERT_TRUE(bar->GetInfo(info));
  EXPECT_EQ(info.maximum, 50);
  EXPECT_EQ(info.position, 10);
  EXPECT_TRUE(messages.empty());  // setting the bar reports nothing

  struct Case {
    QAbstractSlider::SliderAction action;
    std::uint32_t code;
  };
  const Case cases[] = {
      {QAbstractSlider::SliderSingleStepSub, SB_LINEUP}, {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
      {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},   {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
      {QAbstractSlider::SliderToMinimum, SB_TOP},        {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
  };
  for (const Case& c : cases) {
    messages.clear();
    qbar->triggerAction(c.action);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, WM_VSCROLL);
    EXPECT_EQ(messages[0].wParam & 0xFFFF, c.code);
  }
  // Dragging the thumb: tracking while it moves, the position when let go.
  messages.clear();
  qbar->setSliderDown(true);
  qbar->setSliderPosition(37);
  qbar->setSliderDown(false);
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0].wParam, SB_THUMBTRACK | (37u << 16));
  EXPECT_EQ(messages[messages.size() - 2].wParam, SB_THUMBPOSITION | (37u << 16));
  EXPECT_EQ(messages.back().wParam, SB_ENDSCROLL);
}

// --- message boxes --------------------------------------------------------------

TEST_F(QtPlatformTest, MessageBoxesUseTheProgramsButtonsAndCaption) {
  ShowWithBuffer();
  QString caption, text;
  QStringList buttons;
  QTimer::singleShot(50, [&] {
    auto* box = qobject_cast<QtMessageBoxWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->Text();
    for (QPushButton* b : box->Buttons()) buttons << b->text();
    for (QPushButton* b : box->Buttons())
      if (b->text() == QString::fromUtf16(u"否")) b->click();
  });
  EXPECT_EQ(platform.MessageBox(u"删除此课件？", u"墨岚移动言川", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(caption, QString::fromUtf16(u"墨岚移动言川"));
  EXPECT_EQ(text, QString::fromUtf16(u"删除此课件？"));
  EXPECT_TRUE(buttons.contains(QString::fromUtf16(u"是")));
  EXPECT_TRUE(buttons.contains(QString::fromUtf16(u"否")));

  // Escape (and the close button) answers 否 in a question, 确定 otherwise.
  QTimer::singleShot(50, [] {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(platform.MessageBox(u"删除此课件？", u"墨岚移动言川", MB_YESNO | MB_ICONQUESTION), IDNO);

  int width = 0, captionWidth = 0;
  QTimer::singleShot(50, [&] {
    auto* box = qobject_cast<QtMessageBoxWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    width = box->width();
    QFont bold = box->font();
    bold.setBold(true);
    captionWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
    ASSERT_EQ(box->Buttons().size(), 1u);
    EXPECT_EQ(box->Buttons()[0]->text(), QString::fromUtf16(u"确定"));
    QTest::keyClick(box, Qt::Key_Return);
  });
  EXPECT_EQ(platform.MessageBox(u"好", u"墨岚移动言川", MB_ICONINFORMATION), IDOK);
  // A short text still leaves the caption room beside a title bar's icon
  // and its buttons.
  EXPECT_GE(width, captionWidth + 100);
}

TEST_F(QtPlatformTest, AutomaticAnswersForUnattendedRuns) {
  {
    ScopedEnv env("LRX_AUTO_ANSWER", "no");
    EXPECT_EQ(platform.MessageBox(u"q", u"c", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(platform.MessageBox(u"i", u"c", MB_ICONINFORMATION), IDOK);
  }
  ScopedEnv env("LRX_AUTO_ANSWER", "yes");
  EXPECT_EQ(platform.MessageBox(u"q", u"c", MB_YESNO | MB_ICONQUESTION), IDYES);
}

// --- fonts ------------------------------------------------------------------------------

TEST(QtFontEngineTest, TheSongFaceIsACjkFaceThatDrawsHanGlyphs) {
  QtFontEngine fonts;
  const FontHandle f = fonts.CreateFont(u"宋体", 24, false);
  ASSERT_NE(f, kNoFont);
  const QString family = QFontInfo(fonts.FontOf(f)).family();
  EXPECT_TRUE(family.contains(QStringLiteral("CJK")) || family.contains(QStringLiteral("UMing")))
      << family.toStdString();
  const int w = fonts.MeasureText(f, u"唐");
  EXPECT_GE(w, 20);
  EXPECT_LE(w, 28);
  EXPECT_EQ(fonts.MeasureText(f, u"唐唐"), 2 * w);

  Surface s(64, 32, 0xFFFFFF);
  fonts.DrawText(s, Rect{0, 0, 64, 32}, f, 2, 2, u"墨岚", 0);
  int inked = 0;
  for (std::uint32_t p : s.pixels) inked += (p & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_GT(inked, 40);
  // Drawn with the cell's top at y: nothing above it.
  for (int x = 0; x < 64; ++x) EXPECT_EQ(s.Get(x, 0), 0xFFFFFFu);

  // Clipping is honoured.
  Surface clipped(64, 32, 0xFFFFFF);
  fonts.DrawText(clipped, Rect{40, 0, 64, 32}, f, 2, 2, u"墨", 0);
  for (std::uint32_t p : clipped.pixels) EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
  fonts.DeleteFont(f);
  EXPECT_EQ(fonts.LiveFonts(), 0);
}

// --- images -------------------------------------------------------------------------------

std::vector<std::uint8_t> Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TEST(QtDecodeImageTest, DecodesAndRefuses) {
  QtPlatform platform;
  QImage small(3, 2, QImage::Format_RGB32);
  small.fill(QColor(10, 20, 30));
  small.setPixelColor(2, 1, QColor(200, 100, 50));
  // The same picture with an alpha channel (an RGBA PNG), and as a GIF (Qt
  // writes none): 3x2, the colour of (2, 1) on the rest.
  const QImage withAlpha = small.convertToFormat(QImage::Format_ARGB32);
  static const std::uint8_t kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf0,
                                      0x00, 0x00, 0x0a, 0x14, 0x1e, 0xc8, 0x64, 0x32, 0x21, 0xf9, 0x04,
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03,
                                      0x00, 0x02, 0x00, 0x00, 0x02, 0x03, 0x84, 0x1d, 0x05, 0x00, 0x3b};
  Surface out;
  // The program's formats: PNG (decoded straight into the surface, or made
  // opaque and copied when it has an alpha channel), JPEG and GIF.
  struct Decoded {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool exact;
  } decoded[] = {
      {"PNG", Encode(small, "PNG"), true},
      {"PNG with alpha", Encode(withAlpha, "PNG"), true},
      {"GIF", std::vector<std::uint8_t>(std::begin(kGif), std::end(kGif)), true},
      {"JPEG", Encode(small, "JPG"), false},
  };
  for (const Decoded& d : decoded) {
    SCOPED_TRACE(d.what);
    ASSERT_FALSE(d.bytes.empty());
    ASSERT_TRUE(platform.DecodeImage(d.bytes, out));
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    ASSERT_EQ(out.pixels.size(), 6u);
    for (std::uint32_t p : out.pixels) EXPECT_EQ(p >> 24, 0xFFu);  // opaque, as the surface keeps its pixels
    if (!d.exact) continue;
    EXPECT_EQ(out.Get(0, 0), MakeColorRef(10, 20, 30));
    EXPECT_EQ(out.Get(2, 1), MakeColorRef(200, 100, 50));
  }
  // Any other format is no picture: no other image reader is asked.
  for (const char* format : {"BMP", "PPM", "XPM", "ICO"}) {
    SCOPED_TRACE(format);
    const auto bytes = Encode(small, format);
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(platform.DecodeImage(Encode(small, "PNG"), out));
    EXPECT_FALSE(platform.DecodeImage(bytes, out));
    EXPECT_TRUE(out.Empty());
  }
  // A PNG's signature in front of a JPEG: read as a PNG, which it is not.
  auto disguised = Encode(small, "JPG");
  const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  disguised.insert(disguised.begin(), std::begin(png), std::end(png));
  EXPECT_FALSE(platform.DecodeImage(disguised, out));

  const auto oversize = Encode(QImage(4097, 1, QImage::Format_RGB32), "PNG");
  EXPECT_FALSE(platform.DecodeImage(oversize, out));
  EXPECT_TRUE(out.Empty());
  EXPECT_TRUE(out.pixels.empty());

  std::vector<std::uint8_t> garbage(64);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 5);
  ASSERT_TRUE(platform.DecodeImage(Encode(small, "PNG"), out));
  EXPECT_FALSE(platform.DecodeImage(garbage, out));
  EXPECT_TRUE(out.Empty());

  // A PNG whose header claims a huge size is refused before any decoding.
  auto huge = Encode(small, "PNG");
  huge[16] = 0x00;
  huge[17] = 0x01;
  huge[18] = 0x00;
  huge[19] = 0x00;  // width 65536
  EXPECT_FALSE(platform.DecodeImage(huge, out));
  EXPECT_FALSE(platform.DecodeImage({}, out));
  // A PNG cut after its header (read by the PNG reader alone).
  auto cut = Encode(small, "PNG");
  cut.resize(33);
  EXPECT_FALSE(platform.DecodeImage(cut, out));
  EXPECT_TRUE(out.Empty());
}

// A chunk that claims more bytes than the picture holds (here a text chunk of
// about 1.5 GB in a picture of a hundred bytes) made the PNG library allocate
// and clear that much: the picture is read as if cut where that chunk begins.
TEST(QtDecodeImageTest, ChunkLongerThanThePictureIsReadAsCutThere) {
  QtPlatform platform;
  QImage small(3, 2, QImage::Format_RGB32);
  small.fill(QColor(10, 20, 30));
  const auto whole = Encode(small, "PNG");
  ASSERT_GT(whole.size(), 20u);
  const std::size_t end = whole.size() - 12;  // where the end chunk begins
  auto withChunk = [&](std::uint32_t length, std::size_t at) {
    auto bytes = whole;
    const std::uint8_t chunk[] = {std::uint8_t(length >> 24),
                                  std::uint8_t(length >> 16),
                                  std::uint8_t(length >> 8),
                                  std::uint8_t(length),
                                  't',
                                  'E',
                                  'X',
                                  't',
                                  'd',
                                  'a',
                                  't',
                                  'e',
                                  0,
                                  0,
                                  0,
                                  0};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::begin(chunk), std::end(chunk));
    return bytes;
  };
  auto cutAt = [](std::vector<std::uint8_t> bytes, std::size_t n) {
    bytes.resize(n);
    return bytes;
  };
  auto trailing = whole;
  trailing.insert(trailing.end(), {0xFF, 0xFF, 0xFF, 0xFF, 'x'});
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t expected;
  } cases[] = {
      {"whole", whole, whole.size()},
      {"bytes after the end chunk", trailing, trailing.size()},
      {"text chunk that fits", withChunk(4, end), whole.size() + 16},
      {"text chunk of 1.5 GB", withChunk(0x5B000025, end), end},
      {"text chunk of 4 GB", withChunk(0xFFFFFFFF, end), end},
      {"text chunk of 1.5 GB after the header", withChunk(0x5B000025, 33), 33},
      {"cut inside the header chunk", cutAt(whole, 20), 8},
      {"signature alone", cutAt(whole, 8), 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PngBytesToDecode(c.bytes), c.expected) << c.name;
    // Decoded exactly as the bytes it keeps.
    Surface out, kept;
    const bool decoded = platform.DecodeImage(c.bytes, out);
    EXPECT_EQ(decoded, platform.DecodeImage(cutAt(c.bytes, c.expected), kept)) << c.name;
    EXPECT_EQ(out.pixels, kept.pixels) << c.name;
  }
}

// --- folders and clock -------------------------------------------------------------------------

TEST(QtFoldersTest, DataFolderIsCreatedPrivateUnderTheConfigHome) {
  QtPlatform platform;
  TempDir tmp;
  {
    ScopedEnv env("XDG_CONFIG_HOME", tmp.path + "/conf");
    EXPECT_EQ(platform.DataFolder(), tmp.path + "/conf/lrx/");
    struct stat st {};
    ASSERT_EQ(stat((tmp.path + "/conf/lrx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(platform.DataFolder(), tmp.path + "/conf/lrx/");  // again: the same folder
  }
  {
    // A file where the folder should be: no data folder.
    std::ofstream(tmp.path + "/file") << "x";
    ScopedEnv env("XDG_CONFIG_HOME", tmp.path + "/file");
    EXPECT_EQ(platform.DataFolder(), "");
  }
  {
    ScopedEnv env("XDG_CONFIG_HOME", "");
    ScopedEnv home("HOME", tmp.path + "/home");
    EXPECT_EQ(platform.DataFolder(), tmp.path + "/home/.config/lrx/");
  }
}

TEST(QtFoldersTest, DocumentsAndStorageCardsFromTheEnvironment) {
  QtPlatform platform;
  TempDir tmp;
  fs::create_directories(tmp.path + "/b");
  fs::create_directories(tmp.path + "/a");
  std::ofstream(tmp.path + "/plain") << "x";
  {
    ScopedEnv docs("LRX_DOCUMENTS_DIR", tmp.path + "/docs");
    EXPECT_EQ(platform.DocumentsFolder(), tmp.path + "/docs/");
  }
  ScopedEnv cards("LRX_STORAGE_CARDS",
                  tmp.path + "/b:" + tmp.path + "/missing:" + tmp.path + "/plain::" + tmp.path + "/a/");
  EXPECT_EQ(platform.StorageCards(), (std::vector<std::string>{tmp.path + "/b/", tmp.path + "/a/"}));
}

TEST(QtClockTest, FileTimeCountsFrom1601) {
  QtPlatform platform;
  const std::uint64_t t = platform.FileTimeNow();
  // Between 2020-01-01 and 2100-01-01.
  EXPECT_GT(t, 132223104000000000ull);
  EXPECT_LT(t, 157469184000000000ull);
  const std::uint32_t a = platform.TickCount();
  QTest::qWait(20);
  EXPECT_GE(platform.TickCount() - a, 15u);
}

}  // namespace
}  // namespace lrx
