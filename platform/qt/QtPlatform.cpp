// The window: the main window's life, the message loop and its timers, the
// close box and the ending signals, the first frame, and the window's place
// on the screen. The widget itself is QtMainWidget.h.
#include "platform/qt/QtPlatform.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/Resources.h"
#include "platform/XdgFileTypes.h"
#include "platform/qt/QtBlockedClose.h"
#include "platform/qt/QtChildControls.h"
#include "platform/qt/QtHelpWindow.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtMainWidget.h"
#include "platform/qt/QtMenuBarHost.h"
#include "platform/qt/QtPowerWatch.h"
#include "platform/qt/QtText.h"

namespace lrx {

namespace {

// Close to the start of the process: static objects of this file are made
// before main runs.
const auto g_processStart = std::chrono::steady_clock::now();

bool EnvFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::string_view(v) != "0";
}

}  // namespace

QtPlatform::QtPlatform() : receiver_(std::make_unique<QtMessageReceiver>(this)) {
  // The program ends through its own exit path, never because a window closed.
  QApplication::setQuitOnLastWindowClosed(false);
  // Dialogs and message boxes are in Simplified Chinese. Left to the generic
  // fallback (which follows the locale, often "C"), their Han characters come
  // from Japanese or Traditional faces, and those lacking a simplified form
  // from yet another face, so one caption mixes two styles. The interface
  // font names the Simplified Chinese faces right after its own.
  QFont interfaceFont = QApplication::font();
  interfaceFont.setFamilies({interfaceFont.family(), QStringLiteral("Noto Sans CJK SC"),
                             QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("AR PL UMing CN")});
  QApplication::setFont(interfaceFont);
  // The display turned: the desktop's counterpart of the orientation setting.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QObject::connect(screen, &QScreen::orientationChanged, receiver_.get(), [this] {
      if (window_) Deliver(Message{WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0});
    });
  }
  QImageReader::setAllocationLimit(
      static_cast<int>((static_cast<std::int64_t>(kMaxImageSide) * kMaxImageSide * 4) / (1024 * 1024) + 1));
}

QtPlatform::~QtPlatform() {
  powerWatch_.reset();
  lookupEdit_.reset();
  blockedClose_.reset();
  StopWatchingEndSignals();
  keyRouter_.reset();
  // The socket goes before the lock, so that a start that gets the lock
  // finds nobody else listening.
  StopAcceptingForwardedStarts();
  if (instanceLockFd_ >= 0) ::close(instanceLockFd_);
  timers_.clear();
  menuBar_.reset();
  scrollBar_.reset();
  delete help_.data();
  delete window_.data();
}

std::intptr_t QtPlatform::Deliver(const Message& m) {
  if (!handler_) return 0;
  // Keep the handler alive while it runs; it may destroy the window.
  MessageHandler handler = handler_;
  return handler(m);
}

bool QtPlatform::RouteKey(QKeyEvent* e) {
  const std::uint32_t vk = VirtualKeyOf(e);
  if (vk == 0) return false;
  e->accept();
  // The soft keys press the bar's buttons.
  if (menuBar_ && !e->isAutoRepeat()) {
    if (vk == VK_F1 && menuBar_->PressLeft()) return true;
    if (vk == VK_F2 && menuBar_->PressRight()) return true;
  }
  Deliver(Message{WM_KEYDOWN, vk, e->isAutoRepeat() ? (1 << 30) : 0});
  return true;
}

bool QtPlatform::CreateMainWindow(std::u16string_view title, int width, int height, MessageHandler handler) {
  if (window_ || width <= 0 || height <= 0) return false;
  handler_ = std::move(handler);
  window_ = new QtMainWidget(this, width, height);
  window_->setObjectName(QStringLiteral("wyn_main"));
  SetMainWindowTitle(title);
  // The window's icon is set once the first frame is on the screen.
  firstFrameShown_ = false;
  shownByProgram_ = false;
  scrollBar_ = std::make_unique<QtScrollBar>(this, window_.data(), height);
  lookupEdit_ = std::make_unique<QtLookupEdit>(this);
  viewWidth_ = width;
  viewHeight_ = normalViewHeight_ = height;
  menuBar_ = std::make_unique<QtMenuBarHost>(this, window_.data());
  menuBar_->HoldStrip();
  blockedClose_ = std::make_unique<QtBlockedClose>(window_.data());
  if (!keyRouter_) {
    keyRouter_ = std::make_unique<QtKeyRouter>(this);
    QCoreApplication::instance()->installEventFilter(keyRouter_.get());
  }
  WatchEndSignals();
  return true;
}

bool QtPlatform::MainWindowVisible() { return window_ && window_->isVisible() && !window_->isMinimized(); }

void QtPlatform::ShowMainWindow() {
  if (!window_) return;
  shownByProgram_ = true;
  if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
  window_->setFocus();
  // A window without a frame of the program's shows its strip at once.
  if (!backBuffer_ && menuBar_) menuBar_->ReleaseStrip();
}

void QtPlatform::ShowMainWindowNow() {
  ShowMainWindow();
  if (!window_ || afterFirstFrame_) return;
  // The first frame is painted once the window is mapped, after the window
  // manager has placed it; what follows the frame then runs from the event
  // loop (FirstFrameShown). A display that never paints gives up after a
  // while: the box then comes up all the same.
  constexpr int kFirstFrameWaitMs = 5000;
  QEventLoop loop;
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (afterFirstFrame_ || !window_ || waited.elapsed() >= kFirstFrameWaitMs) loop.quit();
  });
  poll.start(5);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtPlatform::DestroyMainWindow() {
  if (!window_) return;
  QtMainWidget* w = window_.data();
  window_.clear();
  // A window that goes before its first frame still leaves the file types
  // registered, as every start does.
  RegisterPendingFileTypes();
  StopWatchingEndSignals();
  // Later starts wait for the lock to come free instead of handing their
  // coursewares to a program that is ending.
  StopAcceptingForwardedStarts();
  Deliver(Message{WM_DESTROY, 0, 0});
  handler_ = nullptr;
  timers_.clear();
  lookupEdit_.reset();
  blockedClose_.reset();
  scrollBar_.reset();
  menuBar_.reset();
  backBuffer_ = nullptr;
  if (help_) {
    help_->hide();
    help_->deleteLater();
    help_.clear();
  }
  // The window goes with the next turn of the event loop; until then no dialog
  // or box may take it for the program's main window and be made its child.
  w->setObjectName(QString());
  w->hide();
  w->deleteLater();
}

void QtPlatform::AttachBackBuffer(const Surface* buffer) {
  backBuffer_ = buffer;
  Invalidate();
}

void QtPlatform::Invalidate() {
  if (window_) window_->update();
}

void QtPlatform::PostMessage(const Message& m) { QCoreApplication::postEvent(receiver_.get(), new MessageEvent(m)); }

void QtPlatform::PostMessageAfterFirstFrame(const Message& m) {
  if (afterFirstFrame_) PostMessage(m);
  else postedAfterFirstFrame_.push_back(m);
}

namespace {

QtPlatform* g_loopPlatform = nullptr;  // the platform whose message loop runs
bool g_displayLost = false;

// When the connection to the display breaks (the X server went away), Qt ends
// the process with exit() from inside its event processing, and the window's
// clean-up would never run. This exit handler runs it there, with boxes and
// dialogs answered at once, so the learner's records are written as when the
// window is closed; then the process ends as after any shut-down.
void ShutDownWithoutTheDisplay() {
  QtPlatform* platform = g_loopPlatform;
  if (!platform) return;  // the loop had ended: the shut-down already ran
  g_loopPlatform = nullptr;
  g_displayLost = true;
  // Under a box, dialog or menu the program's code waits in the middle of
  // its work and the modes cannot be taken down under it; what was written
  // before stays as it is.
  if (QThread::currentThread()->loopLevel() <= 1) platform->DestroyMainWindow();
  EndProcess(1);
}

}  // namespace

bool DisplayLost() { return g_displayLost; }

int QtPlatform::RunMessageLoop() {
  if (quitRequested_) return quitCode_;
  static const bool registered = std::atexit(ShutDownWithoutTheDisplay) == 0;
  (void)registered;
  inMessageLoop_ = true;
  g_loopPlatform = this;
  const int code = QApplication::exec();
  g_loopPlatform = nullptr;
  inMessageLoop_ = false;
  return code;
}

void QtPlatform::Quit(int code) {
  quitRequested_ = true;
  quitCode_ = code;
  // Only the program's own loop is ended. Outside it (before it runs, or a
  // test driving the program) Qt's quit would stay set, and every box, dialog
  // and menu opened after it would end at once; RunMessageLoop sees the
  // request itself.
  if (inMessageLoop_) QCoreApplication::exit(code);
}

ScrollBarControl* QtPlatform::ScrollBar() { return window_ ? scrollBar_.get() : nullptr; }

MenuBarHost* QtPlatform::MenuBars() { return window_ ? menuBar_.get() : nullptr; }

bool QtPlatform::IsLookupBox(const QWidget* widget) const {
  return lookupEdit_ && widget && widget == lookupEdit_->Line();
}

LookupEditControl* QtPlatform::LookupEdit() { return window_ ? lookupEdit_.get() : nullptr; }

void QtPlatform::FocusMainWindow() {
  if (window_) window_->setFocus(Qt::OtherFocusReason);
}

namespace {

// Qt reads "[*]" in a window title as the place of the modified mark and
// shows "[*][*]" as "[*]": every "[*]" of a caption is doubled so that it is
// shown as it stands.
QString LiteralWindowTitle(std::u16string_view title) {
  QString text = ToQString(title);
  text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return text;
}

}  // namespace

void QtPlatform::SetMainWindowTitle(std::u16string_view title) {
  title_ = std::u16string(title);
  if (window_) window_->setWindowTitle(LiteralWindowTitle(title));
}

std::u16string QtPlatform::MainWindowTitle() const { return title_; }

void QtPlatform::SetScreenSize(int width, int height) {
  if (!window_ || width < window_->width() || height <= normalViewHeight_) return;
  window_->setFixedSize(width, height);
  if (menuBar_) menuBar_->SetBand(normalViewHeight_, height - normalViewHeight_);
  window_->update();
}

void QtPlatform::SetViewArea(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  viewWidth_ = width;
  viewHeight_ = height;
  window_->update();
}

void QtPlatform::CloseRequested(std::uint32_t message) {
  if (!window_) return;
  // A box, dialog or menu over the window runs an event loop of its own, and
  // the program's code that opened it waits under it: they are closed first
  // (as Escape would), and the close is carried out from the program's own
  // loop once everything over the window has returned.
  const int ownLevel = inMessageLoop_ ? 1 : 0;
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
  }
  if (QThread::currentThread()->loopLevel() > ownLevel || QApplication::activeModalWidget() ||
      QApplication::activePopupWidget()) {
    QTimer::singleShot(10, receiver_.get(), [this, message] { CloseRequested(message); });
    return;
  }
  if (Deliver(Message{message, 0, 0}) == 0) DestroyMainWindow();
}

// --- ending signals -------------------------------------------------------------

namespace {

// Written by the signal handler, read by the UI thread.
int g_endSignalPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_endSignalPipe[1], &byte, 1);
  errno = saved;
}

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

}  // namespace

void QtPlatform::WatchEndSignals() {
  if (endSignalNotifier_ || g_endSignalPipe[0] >= 0) return;
  if (::pipe2(g_endSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_endSignalPipe[0] = g_endSignalPipe[1] = -1;
    return;
  }
  endSignalNotifier_ = std::make_unique<QSocketNotifier>(g_endSignalPipe[0], QSocketNotifier::Read);
  QObject::connect(endSignalNotifier_.get(), &QSocketNotifier::activated, receiver_.get(), [this] {
    char buffer[16];
    while (::read(g_endSignalPipe[0], buffer, sizeof buffer) > 0) {
    }
    // An outside request to end the program: the same orderly end as the
    // window's close box, as WM_EXIT_APP.
    CloseRequested(WM_EXIT_APP);
  });
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kEndSignals) ::sigaction(signal, &action, nullptr);
}

void QtPlatform::StopWatchingEndSignals() {
  if (!endSignalNotifier_) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndSignals) ::sigaction(signal, &action, nullptr);
  endSignalNotifier_.reset();
  ::close(g_endSignalPipe[0]);
  ::close(g_endSignalPipe[1]);
  g_endSignalPipe[0] = g_endSignalPipe[1] = -1;
}

void QtPlatform::FirstFrameShown() {
  if (firstFrameShown_) return;
  firstFrameShown_ = true;
  // Called while the frame is painted: what follows runs from the event
  // loop once the window system has sent the frame to the display.
  QTimer::singleShot(0, receiver_.get(), [this] {
    const bool exit = EnvFlag("LRX_EXIT_AFTER_FIRST_FRAME");
    if (exit || EnvFlag("LRX_REPORT_FIRST_FRAME")) ReportFrameOnScreen();
    // What the first frame does not need comes after it: the soft keys first.
    if (menuBar_) menuBar_->ReleaseStrip();
    SetWindowIcon();
    RegisterPendingFileTypes();
    if (powerWatch_) powerWatch_->StartPending();
    afterFirstFrame_ = true;
    for (const Message& m : postedAfterFirstFrame_) PostMessage(m);
    postedAfterFirstFrame_.clear();
    if (exit) CloseRequested();
  });
}

void QtPlatform::ReportFrameOnScreen() {
  // A round trip to the display server behind the frame: when it returns,
  // the server has taken the frame and it is on the screen.
  QGuiApplication::sync();
  const auto now = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - g_processStart).count();
  const long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  // The monotonic clock's time, for a measurement from outside the process.
  std::fprintf(stderr, "lrx: first frame shown %.1f ms after start, on screen at %lld ns\n", ms, ns);
  std::fflush(stderr);
}

void QtPlatform::SetWindowIcon() {
  if (!window_) return;
  // The program's icon at the sizes title bars, task bars and window
  // switchers draw. The larger ones (128 and 256) are in the desktop's icon
  // theme with the file types, for launchers; a window carries each of its
  // icons three times over on its way to the display (about 1 MB for those two).
  static constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64};
  QIcon icon;
  for (int size : kWindowIconSizes) {
    QImage image = ReadPicture(FindResource(kXdgIconResourceType, size));
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(std::move(image)));
  }
  if (!icon.isNull()) window_->setWindowIcon(icon);
}

QWidget* QtPlatform::MainWidget() const { return window_.data(); }

// --- timers ----------------------------------------------------------------

void QtPlatform::StartTimer(std::uint32_t id, std::uint32_t intervalMs) {
  if (!window_) return;
  auto& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, receiver_.get(), [this, id] { Deliver(Message{WM_TIMER, id, 0}); });
  }
  // Like the window system this program was written for: at least 10 ms,
  // and starting a running timer again restarts it with the new interval.
  timer->start(static_cast<int>(std::clamp<std::uint32_t>(intervalMs, 10, 0x7FFFFFFF)));
}

void QtPlatform::StopTimer(std::uint32_t id) { timers_.erase(id); }

void QtPlatform::DeliverForwardedStart(const std::u16string& text) {
  if (!window_) return;
  // A window the start has not shown yet comes up when the start shows it.
  if (shownByProgram_) BringToFront();
  if (text.empty()) return;
  CopyData data{COPYDATA_TAG_OPEN_PATH, text.c_str(), text.size()};
  Deliver(Message{WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&data)});
}

void QtPlatform::BringToFront() {
  if (!window_) return;
  // A minimised window is restored first; an open box or dialog stays on top.
  if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window_) {
    modal->raise();
    modal->activateWindow();
  }
}

QObject* QtPlatform::Receiver() const { return receiver_.get(); }

}  // namespace lrx
