#include "platform/qt/QtPlatform.h"

#include "platform/qt/QtPowerWatch.h"
#include "platform/qt/audio/QtAudio.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <signal.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/file.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QCloseEvent>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "platform/HandOver.h"
#include "platform/Resources.h"
#include "platform/XdgFileTypes.h"
#include "platform/qt/QtBlockedClose.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtHelpWindow.h"
#include "platform/qt/QtTranslations.h"
#include "platform/qt/QtMenuBarHost.h"

namespace lrx {

namespace {

// Close to the start of the process: static objects of this file are made
// before main runs.
const auto g_processStart = std::chrono::steady_clock::now();

QEvent::Type MessageEventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

class MessageEvent : public QEvent {
 public:
  explicit MessageEvent(const Message& m) : QEvent(MessageEventType()), message(m) {}
  Message message;
};

QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A picture of the program's own, with its transparency (the images section below).
QImage ReadPicture(std::span<const std::uint8_t> bytes);

bool EnvFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::string_view(v) != "0";
}

std::string WithSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string UserName() {
  if (const char* u = std::getenv("USER"); u && *u) return u;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
  return {};
}

// The key codes the views know; 0 for any other key.
std::uint32_t VirtualKeyOf(const QKeyEvent* e) {
  const int key = e->key();
  switch (key) {
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_F1: return VK_F1;
    case Qt::Key_F2: return VK_F2;
    case Qt::Key_F8:
    case Qt::Key_Asterisk: return VK_F8;
    default: break;
  }
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint32_t>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint32_t>('A' + (key - Qt::Key_A));
  return 0;
}

}  // namespace

// Receives the posted messages on the UI thread.
class QtMessageReceiver : public QObject {
 public:
  explicit QtMessageReceiver(QtPlatform* platform) : platform_(platform) {}
  bool event(QEvent* e) override {
    if (e->type() == MessageEventType()) {
      platform_->Deliver(static_cast<MessageEvent*>(e)->message);
      return true;
    }
    return QObject::event(e);
  }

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
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::ContextMenu) InstallQtTranslations();
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    QWidget* main = platform_->MainWidget();
    auto* widget = static_cast<QWidget*>(watched);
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

 private:
  QtPlatform* platform_;
};

// ---------------------------------------------------------------------------
// The main window: a fixed client area the size of the back buffer.

class QtMainWidget : public QWidget {
 public:
  QtMainWidget(QtPlatform* platform, int width, int height) : platform_(platform) {
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const Surface* b = platform_->backBuffer_;
    if (b && !b->Empty() && b->pixels.size() >= static_cast<std::size_t>(b->width) * b->height) {
      const QImage image(reinterpret_cast<const uchar*>(b->pixels.data()), b->width, b->height,
                         static_cast<qsizetype>(b->width) * 4, QImage::Format_RGB32);
      // The view area of the back buffer; the rest of the window (the soft
      // keys' band) is black where the soft keys do not cover it.
      const int w = std::min({b->width, platform_->viewWidth_, width()});
      const int h = std::min({b->height, platform_->viewHeight_, height()});
      painter.drawImage(QPoint(0, 0), image, QRect(0, 0, w, h));
      if (w < width() || h < height()) {
        painter.fillRect(w, 0, width() - w, height(), Qt::black);
        painter.fillRect(0, h, w, height() - h, Qt::black);
      }
      platform_->FirstFrameShown();
    } else {
      painter.fillRect(rect(), Qt::black);
    }
  }

  void keyPressEvent(QKeyEvent* e) override {
    if (!platform_->RouteKey(e)) QWidget::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    const std::uint32_t vk = VirtualKeyOf(e);
    if (vk == 0 || e->isAutoRepeat()) {
      QWidget::keyReleaseEvent(e);
      return;
    }
    platform_->Deliver(Message{WM_KEYUP, vk, 0});
  }

  // The wheel over the page scrolls it as the scroll bar's arrows do.
  void wheelEvent(QWheelEvent* e) override;

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    platform_->Deliver(Message{WM_LBUTTONDOWN, 1, MakePointParam(p.x(), p.y())});
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    const QPoint p = e->position().toPoint();
    platform_->Deliver(Message{WM_LBUTTONUP, 0, MakePointParam(p.x(), p.y())});
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint p = e->position().toPoint();
    platform_->Deliver(Message{WM_MOUSEMOVE, 1, MakePointParam(p.x(), p.y())});
  }

  // The desktop's events for the window as a whole: activation (another
  // window came to the front, or this one came back), the keyboard focus, and
  // changes of the desktop's settings (theme, the screen's orientation).
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange) {
      platform_->Deliver(Message{WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0});
    } else if (e->type() == QEvent::ThemeChange) {
      platform_->Deliver(Message{WM_SETTINGCHANGE, 0, 0});
    }
    QWidget::changeEvent(e);
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    platform_->Deliver(Message{WM_SETFOCUS, 0, 0});
  }

  void closeEvent(QCloseEvent* e) override {
    // The program decides; the window goes when the handler destroys it.
    e->ignore();
    QTimer::singleShot(0, platform_->receiver_.get(), [p = platform_] { p->CloseRequested(); });
  }

 private:
  QtPlatform* platform_;
};

// A vertical QScrollBar whose wheel steps line by line: each notch is one
// line up or down, as the bar's arrows give, rather than a drag of the thumb.
class LineStepScrollBar : public QScrollBar {
 public:
  LineStepScrollBar(QWidget* parent, std::function<void(std::uint32_t)> step)
      : QScrollBar(Qt::Vertical, parent), step_(std::move(step)) {}

 protected:
  void wheelEvent(QWheelEvent* e) override {
    e->accept();
    if (!isEnabled()) return;
    pending_ += e->angleDelta().y();
    while (pending_ >= 120) {
      pending_ -= 120;
      step_(SB_LINEUP);
    }
    while (pending_ <= -120) {
      pending_ += 120;
      step_(SB_LINEDOWN);
    }
  }

 private:
  std::function<void(std::uint32_t)> step_;
  int pending_ = 0;
};

// The vertical scroll bar: its actions become WM_VSCROLL, sent at once as
// a control notifies its parent.
class QtScrollBar : public ScrollBarControl {
 public:
  QtScrollBar(QtPlatform* platform, QWidget* parent, int height) : platform_(platform) {
    bar_ = new LineStepScrollBar(parent, [this](std::uint32_t code) { Send(code, 0); });
    bar_->setObjectName(QStringLiteral("wyn_scrollbar"));
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->setGeometry(0, 0, 25, height);
    bar_->setRange(0, 0);
    bar_->hide();
    QObject::connect(bar_, &QAbstractSlider::actionTriggered, bar_, [this](int action) {
      std::uint32_t code;
      switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
        default: return;
      }
      Send(code, code == SB_THUMBTRACK ? bar_->sliderPosition() : 0);
    });
    QObject::connect(bar_, &QAbstractSlider::sliderReleased, bar_, [this] {
      Send(SB_THUMBPOSITION, bar_->sliderPosition());
      Send(SB_ENDSCROLL, 0);
    });
  }

  void SetVisible(bool visible) override {
    if (bar_) bar_->setVisible(visible);
  }
  void Move(int x, int y, int width, int height) override {
    if (bar_) bar_->setGeometry(x, y, width, height);
  }
  bool GetInfo(ScrollInfo& info) override {
    if (!bar_) return false;
    info.minimum = bar_->minimum();
    info.maximum = bar_->maximum();
    info.position = bar_->value();
    return true;
  }
  void SetInfo(const ScrollInfo& info) override {
    if (!bar_) return;
    bar_->setRange(info.minimum, std::max(info.minimum, info.maximum));
    bar_->setValue(info.position);
  }
  QScrollBar* Bar() const { return bar_; }

 private:
  void Send(std::uint32_t code, int position) {
    const std::uint32_t pos = static_cast<std::uint32_t>(std::clamp(position, 0, 0xFFFF));
    platform_->Deliver(Message{WM_VSCROLL, code | (pos << 16), 0});
  }

  QtPlatform* platform_;
  QPointer<QScrollBar> bar_;
};

void QtMainWidget::wheelEvent(QWheelEvent* e) {
  QScrollBar* bar = platform_->scrollBar_ ? platform_->scrollBar_->Bar() : nullptr;
  if (bar && bar->isVisible()) {
    QCoreApplication::sendEvent(bar, e);
    return;
  }
  QWidget::wheelEvent(e);
}

// ---------------------------------------------------------------------------
// The look-up box: a QLineEdit over the page. Its keys go through the
// program's window procedure, which lets the line edit handle them and passes
// them on to the main window; the soft keys stay with the main window.

class QtLookupLine;

class QtLookupEdit : public LookupEditControl {
 public:
  explicit QtLookupEdit(QtPlatform* platform) : platform_(platform) {}
  ~QtLookupEdit() override { Destroy(); }

  bool Create(int x, int y, int width, int height, FontHandle font, int limit) override;
  void Destroy() override;
  bool Exists() const override { return line_ != nullptr; }
  void SetProc(LookupEditProc proc) override { proc_ = proc; }
  std::intptr_t DefaultProc(const Message& m) override;
  void SetText(std::u16string_view text) override;
  std::u16string Text() const override;
  int SelectionStart() const override;
  void Focus() override;

  // A key typed into the box.
  bool KeyPressed(QKeyEvent* e);
  void TextChanged() {
    platform_->Deliver(Message{WM_COMMAND, static_cast<std::uintptr_t>(0x300u << 16), 0});
  }
  QLineEdit* Line() const;

 private:
  QtPlatform* platform_;
  QPointer<QtLookupLine> line_;
  LookupEditProc proc_ = nullptr;
  QKeyEvent* current_ = nullptr;
};

class QtLookupLine : public QLineEdit {
 public:
  QtLookupLine(QtLookupEdit* owner, QWidget* parent) : QLineEdit(parent), owner_(owner) {
    setObjectName(QStringLiteral("wyn_lookup"));
  }
  void BaseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (!owner_->KeyPressed(e)) {
      QLineEdit::keyPressEvent(e);
      return;
    }
    // Handled here and passed on as a message: the parent must not see it again.
    e->accept();
  }

 private:
  QtLookupEdit* owner_;
};

QLineEdit* QtLookupEdit::Line() const { return line_.data(); }

bool QtLookupEdit::Create(int x, int y, int width, int height, FontHandle font, int limit) {
  Destroy();
  QWidget* window = platform_->MainWidget();
  if (!window) return false;
  line_ = new QtLookupLine(this, window);
  line_->setFont(platform_->QtFonts().FontOf(font));
  // As high as the font it shows needs (a larger page font than the layout's
  // box was drawn for would be cut), centred on the layout's box and kept
  // inside the window.
  const int needed = std::max(height, line_->sizeHint().height());
  const int top = std::clamp(y - (needed - height) / 2, 0, std::max(0, window->height() - needed));
  line_->setGeometry(x, top, width, needed);
  if (limit > 0) line_->setMaxLength(limit);
  QObject::connect(line_.data(), &QLineEdit::textChanged, line_.data(), [this] { TextChanged(); });
  line_->show();
  return true;
}

void QtLookupEdit::Destroy() {
  if (!line_) return;
  QtLookupLine* line = line_.data();
  line_.clear();
  line->disconnect();
  line->hide();
  line->deleteLater();
}

std::intptr_t QtLookupEdit::DefaultProc(const Message& m) {
  if (!line_ || m.id != WM_KEYDOWN) return 0;
  // Back stands for the backspace key whatever key carried it.
  if (m.wParam == VK_BACK) {
    line_->backspace();
  } else if (current_) {
    line_->BaseKeyPress(current_);
  }
  return 0;
}

bool QtLookupEdit::KeyPressed(QKeyEvent* e) {
  const std::uint32_t vk = VirtualKeyOf(e);
  // Other keys are the line edit's alone; the soft keys belong to the window.
  if (vk == 0 || vk == VK_F1 || vk == VK_F2) {
    if (vk != 0) e->ignore();
    return vk != 0;
  }
  current_ = e;
  const Message m{WM_KEYDOWN, vk, e->isAutoRepeat() ? (1 << 30) : 0};
  if (proc_) {
    proc_(this, m);
  } else {
    DefaultProc(m);
  }
  current_ = nullptr;
  return true;
}

void QtLookupEdit::SetText(std::u16string_view text) {
  if (line_) line_->setText(ToQString(text));
}

std::u16string QtLookupEdit::Text() const {
  if (!line_) return {};
  const QString t = line_->text();
  return std::u16string(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size()));
}

int QtLookupEdit::SelectionStart() const {
  if (!line_) return 0;
  return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
}

void QtLookupEdit::Focus() {
  if (line_) line_->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------

// The power watch as the program starts and stops it: a start made while the
// window's first frame is not yet on the screen is carried out once it is
// (the window shown and drawn first, as the start orders it), so that the
// watch's connections to the buses do not delay that frame.
class QtPlatform::PowerAfterFirstFrame : public PowerWatch {
 public:
  explicit PowerAfterFirstFrame(QtPlatform* platform) : platform_(platform) {}
  bool Start(const Message& onSleepOrLock) override {
    if (platform_->window_ && !platform_->firstFrameShown_) {
      pending_ = onSleepOrLock;
      return true;
    }
    return Watch()->Start(onSleepOrLock);
  }
  void Stop() override {
    pending_.reset();
    if (watch_) watch_->Stop();
  }
  void StartPending() {
    if (!pending_) return;
    const Message m = *pending_;
    pending_.reset();
    Watch()->Start(m);
  }

 private:
  QtPowerWatch* Watch() {
    if (!watch_) watch_ = std::make_unique<QtPowerWatch>([p = platform_](const Message& m) { p->PostMessage(m); });
    return watch_.get();
  }
  QtPlatform* platform_;
  std::optional<Message> pending_;
  std::unique_ptr<QtPowerWatch> watch_;
};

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
  QImageReader::setAllocationLimit(static_cast<int>(
      (static_cast<std::int64_t>(kMaxImageSide) * kMaxImageSide * 4) / (1024 * 1024) + 1));
}

QtPlatform::~QtPlatform() {
  if (instanceLockFd_ >= 0) ::close(instanceLockFd_);
  powerWatch_.reset();
  lookupEdit_.reset();
  blockedClose_.reset();
  StopWatchingEndSignals();
  keyRouter_.reset();
  StopAcceptingForwardedStarts();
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

bool QtPlatform::CreateMainWindow(std::u16string_view title, int width, int height,
                                  MessageHandler handler) {
  if (window_ || width <= 0 || height <= 0) return false;
  handler_ = std::move(handler);
  window_ = new QtMainWidget(this, width, height);
  window_->setObjectName(QStringLiteral("wyn_main"));
  SetMainWindowTitle(title);
  // The window's icon is set once the first frame is on the screen.
  firstFrameShown_ = false;
  scrollBar_ = std::make_unique<QtScrollBar>(this, window_.data(), height);
  lookupEdit_ = std::make_unique<QtLookupEdit>(this);
  viewWidth_ = width;
  viewHeight_ = normalViewHeight_ = height;
  menuBar_ = std::make_unique<QtMenuBarHost>(this, window_.data());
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
  if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->activateWindow();
  window_->setFocus();
}

void QtPlatform::DestroyMainWindow() {
  if (!window_) return;
  QtMainWidget* w = window_.data();
  window_.clear();
  // A window that goes before its first frame still leaves the file types
  // registered, as every start does.
  RegisterPendingFileTypes();
  StopWatchingEndSignals();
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

void QtPlatform::PostMessage(const Message& m) {
  QCoreApplication::postEvent(receiver_.get(), new MessageEvent(m));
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

int QtPlatform::TakeInstanceLock() {
  if (instanceLockFd_ >= 0) return 1;
  const std::string folder = DataFolder();
  if (folder.empty()) return -1;
  const int fd = ::open((folder + "lrx.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  // Held until this process ends, however it ends: a lock left by a program
  // that did not end cleanly is no lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? 0 : -1;
  }
  instanceLockFd_ = fd;
  return 1;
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
    // What the first frame does not need comes after it.
    SetWindowIcon();
    RegisterPendingFileTypes();
    if (powerWatch_) powerWatch_->StartPending();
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

void QtPlatform::RegisterPendingFileTypes() {
  if (!pendingFileTypes_) return;
  const FileTypeRegistration registration = std::move(*pendingFileTypes_);
  pendingFileTypes_.reset();
  RegisterFileTypes(registration);
}

namespace {

void PostToMainWindow(const Message& m) {
  if (HasPlatform()) Sys().PostMessage(m);
}

// The sound module's devices: loaded the first time sound is wanted, from
// beside the program (the build) or from the private folder
// lib/<multiarch>/lrx beside the program's folder (installed). Null (no
// sound) when the module cannot be loaded.
const QtAudioModule* g_audio = nullptr;

AudioDevices* LoadAudioModule() {
  static bool tried = false;
  if (tried) return g_audio ? g_audio->devices : nullptr;
  tried = true;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return nullptr;
  std::string file = (exe.parent_path() / kQtAudioModuleFile).string();
  if (!std::filesystem::exists(file, ec)) {
    file = (exe.parent_path() / ".." / LRX_PRIVATE_LIBDIR / kQtAudioModuleFile).string();
  }
  void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "lrx: no sound: %s\n", ::dlerror());
    return nullptr;
  }
  auto entry = reinterpret_cast<QtAudioModuleEntry>(::dlsym(module, kQtAudioModuleEntry));
  if (!entry) {
    std::fprintf(stderr, "lrx: no sound: %s has no entry\n", file.c_str());
    return nullptr;
  }
  g_audio = entry(&PostToMainWindow);
  return g_audio ? g_audio->devices : nullptr;
}

}  // namespace

AudioDevices* QtPlatform::Audio() { return LoadAudioModule(); }

QWidget* QtPlatform::MainWidget() const { return window_.data(); }

// --- timers ----------------------------------------------------------------

void QtPlatform::StartTimer(std::uint32_t id, std::uint32_t intervalMs) {
  if (!window_) return;
  auto& timer = timers_[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    QObject::connect(timer.get(), &QTimer::timeout, receiver_.get(),
                     [this, id] { Deliver(Message{WM_TIMER, id, 0}); });
  }
  // Like the window system this program was written for: at least 10 ms,
  // and starting a running timer again restarts it with the new interval.
  timer->start(static_cast<int>(std::clamp<std::uint32_t>(intervalMs, 10, 0x7FFFFFFF)));
}

void QtPlatform::StopTimer(std::uint32_t id) { timers_.erase(id); }

// --- message boxes ----------------------------------------------------------

int QtPlatform::MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t type) {
  const bool yesNo = (type & 0xF) == MB_YESNO;
  // Without a display nobody can answer: 否 or 确定, as Escape gives.
  if (DisplayLost()) return yesNo ? IDNO : IDOK;
  // Unattended runs (automated tests of the whole program) answer at once.
  if (const char* answer = std::getenv("LRX_AUTO_ANSWER"); answer && *answer) {
    std::fprintf(stderr, "lrx: message box: %s\n", ToQString(text).toUtf8().constData());
    if (!yesNo) return IDOK;
    return std::string_view(answer) == "no" ? IDNO : IDYES;
  }
  return RunQtMessageBox(text, caption, type);  // platform/qt/QtDialogHost.h
}

// --- images -------------------------------------------------------------------

std::size_t PngBytesToDecode(std::span<const std::uint8_t> png) {
  constexpr std::size_t kSignature = 8, kChunkFrame = 12;  // length, type, CRC
  std::size_t at = kSignature;
  while (png.size() >= at && png.size() - at >= kChunkFrame) {
    const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                               (std::size_t{png[at + 2]} << 8) | png[at + 3];
    if (length > png.size() - at - kChunkFrame) return at;
    if (std::equal(png.begin() + at + 4, png.begin() + at + 8, "IEND")) break;
    at += kChunkFrame + length;
  }
  return png.size();
}

namespace {

// The picture formats the program reads, told by their first bytes: PNG (the
// program's own pictures, and most coursewares'), JPEG and GIF (pictures in
// coursewares). Other bytes are no picture: no other image plugin of Qt is
// ever asked to read them, and a PNG, read by Qt's own reader, loads none.
const char* PictureFormat(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr std::uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
  auto startsWith = [&](const auto& signature) {
    return bytes.size() >= std::size(signature) && std::equal(std::begin(signature), std::end(signature), bytes.begin());
  };
  if (startsWith(kPng)) return "png";
  if (startsWith(kJpeg)) return "jpeg";
  if (bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0 && (bytes[4] == '7' || bytes[4] == '9') &&
      bytes[5] == 'a')
    return "gif";
  return nullptr;
}

// A reader of the picture in the buffer, for its own format only; false when
// the bytes are none of the program's formats.
bool OpenPictureReader(std::span<const std::uint8_t> bytes, QBuffer& buffer, QImageReader& reader) {
  const char* format = PictureFormat(bytes);
  if (!format || !buffer.open(QIODevice::ReadOnly)) return false;
  reader.setDevice(&buffer);
  reader.setFormat(format);
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  return true;
}

QByteArray BytesOf(std::span<const std::uint8_t> bytes) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A picture of the program's own (the window's icon), with its transparency.
QImage ReadPicture(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return {};
  QByteArray data = BytesOf(bytes);
  QBuffer buffer(&data);
  QImageReader reader;
  if (!OpenPictureReader(bytes, buffer, reader)) return {};
  return reader.read();
}

// A decoded picture in any other format: made 0xFFRRGGBB and copied into
// the surface row by row.
bool CopyIntoSurface(QImage image, Surface& out) {
  if (image.width() > QtPlatform::kMaxImageSide || image.height() > QtPlatform::kMaxImageSide) return false;
  image = image.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return false;
  Surface s;
  s.width = image.width();
  s.height = image.height();
  s.pixels.reserve(static_cast<std::size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    s.pixels.insert(s.pixels.end(), row, row + s.width);
  }
  out = std::move(s);
  return true;
}

}  // namespace

bool QtPlatform::DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) {
  out = Surface();
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  // A PNG chunk that claims more bytes than follow it ends the picture there.
  if (const char* format = PictureFormat(bytes); format != nullptr && std::strcmp(format, "png") == 0)
    bytes = bytes.first(PngBytesToDecode(bytes));
  QByteArray data = BytesOf(bytes);
  QBuffer buffer(&data);
  QImageReader reader;
  if (!OpenPictureReader(bytes, buffer, reader)) return false;
  // The header's size decides before any pixel is decoded.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || size.width() > kMaxImageSide || size.height() > kMaxImageSide)
    return false;
  Surface s;
  s.width = size.width();
  s.height = size.height();
  const auto pixelCount = static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
  if (reader.imageFormat() == QImage::Format_RGB32) {
    // An opaque picture is decoded straight into the surface, whose pixels
    // have that format: no second copy of it is ever made.
    s.pixels.resize(pixelCount);
    QImage image(reinterpret_cast<uchar*>(s.pixels.data()), s.width, s.height, s.width * 4, QImage::Format_RGB32);
    if (!reader.read(&image) || image.isNull()) return false;
    if (image.constBits() == reinterpret_cast<const uchar*>(s.pixels.data())) {
      out = std::move(s);
      return true;
    }
    // The reader made an image of its own after all (another size or format):
    // taken as any other picture below.
    s.pixels = {};
    return CopyIntoSurface(std::move(image), out);
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) return false;
  return CopyIntoSurface(std::move(image), out);
}

// --- one program per data folder ----------------------------------------------------

namespace {

constexpr int kForwardWaitMs = 2000;

std::string InstanceSocketPath(const std::string& dataFolder) {
  return dataFolder.empty() ? std::string() : dataFolder + "lrx.instance";
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when the process at the other end of the connected local socket runs
// as the same user as this one.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
  return peer.uid == ::getuid();
}

// Waits until the descriptor is ready for the events or the time is up.
bool WaitReady(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, ms);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & events);
  }
}

}  // namespace

// One connection of a later start: its bytes until a whole frame is there.
class QtForwardedStart : public QObject {
 public:
  QtForwardedStart(QtPlatform* platform, int fd) : platform_(platform), fd_(fd) {
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    // A sender that never finishes its frame is let go.
    QTimer::singleShot(kForwardWaitMs * 2, this, [this] { Finish(); });
  }
  ~QtForwardedStart() override { ::close(fd_); }

 private:
  void Read() {
    if (done_) return;
    char chunk[1024];
    for (;;) {
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (n <= 0) {  // gone before its frame was whole
        Finish();
        return;
      }
      bytes_.insert(bytes_.end(), chunk, chunk + n);
      if (bytes_.size() > kHandOverHeaderBytes + kHandOverMaxBytes) break;
    }
    std::u16string text;
    std::size_t used = 0;
    switch (ParseHandOver(bytes_, &text, &used)) {
      case HandOverParse::kIncomplete:
        return;
      case HandOverParse::kBad:
        Finish();
        return;
      case HandOverParse::kDone:
        break;
    }
    // The text is answered here and delivered from the event loop: opening
    // it may show a box, whose event loop runs while this connection goes.
    [[maybe_unused]] const ssize_t answered = ::write(fd_, "1", 1);
    Finish();
    QMetaObject::invokeMethod(
        platform_->receiver_.get(), [p = platform_, text = std::move(text)] { p->DeliverForwardedStart(text); },
        Qt::QueuedConnection);
  }
  void Finish() {
    done_ = true;
    notifier_->setEnabled(false);
    deleteLater();
  }

  QtPlatform* platform_;
  int fd_;
  QSocketNotifier* notifier_ = nullptr;
  std::vector<std::uint8_t> bytes_;
  bool done_ = false;
};

bool QtPlatform::ForwardToRunningInstance(std::u16string_view text) {
  sockaddr_un address;
  if (!SocketAddress(InstanceSocketPath(DataFolder()), &address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool taken = false;
  // Only a program of this user may be handed anything.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && PeerIsThisUser(fd)) {
    std::vector<std::uint8_t> frame = EncodeHandOver(text);
    if (frame.empty()) frame = EncodeHandOver(std::u16string_view());  // too long: only come to the front
    std::size_t sent = 0;
    while (sent < frame.size()) {
      if (!WaitReady(fd, POLLOUT, kForwardWaitMs)) break;
      const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    // The answer says that the running program took the text.
    char answer = 0;
    taken = sent == frame.size() && WaitReady(fd, POLLIN, kForwardWaitMs) && ::read(fd, &answer, 1) == 1;
  }
  ::close(fd);
  return taken;
}

void QtPlatform::AcceptForwardedStarts() {
  if (instanceNotifier_) return;
  const std::string path = InstanceSocketPath(DataFolder());
  sockaddr_un address;
  if (!SocketAddress(path, &address)) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  const auto* a = reinterpret_cast<const sockaddr*>(&address);
  if (::bind(fd, a, sizeof address) != 0) {
    // Nobody answered on it (ForwardToRunningInstance ran first), so it is
    // left from a program that did not end cleanly.
    if (errno != EADDRINUSE || ::unlink(path.c_str()) != 0 || ::bind(fd, a, sizeof address) != 0) {
      ::close(fd);
      return;
    }
  }
  // Open to this user only (the data folder is private too).
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
    ::unlink(path.c_str());
    ::close(fd);
    return;
  }
  instanceFd_ = fd;
  instancePath_ = path;
  instanceNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(instanceNotifier_.get(), &QSocketNotifier::activated, receiver_.get(), [this] {
    for (;;) {
      const int connection = ::accept4(instanceFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (connection < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (!PeerIsThisUser(connection)) {
        ::close(connection);
        continue;
      }
      new QtForwardedStart(this, connection);  // deletes itself
    }
  });
}

void QtPlatform::StopAcceptingForwardedStarts() {
  if (!instanceNotifier_) return;
  instanceNotifier_.reset();
  ::close(instanceFd_);
  instanceFd_ = -1;
  ::unlink(instancePath_.c_str());
  instancePath_.clear();
}

void QtPlatform::DeliverForwardedStart(const std::u16string& text) {
  if (!window_) return;
  BringToFront();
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

// --- folders ----------------------------------------------------------------------

std::string QtPlatform::DataFolder() {
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') {
    base = x;
  } else {
    const char* home = std::getenv("HOME");
    std::string h = (home && home[0] == '/') ? std::string(home) : QDir::homePath().toStdString();
    if (h.empty()) return {};
    base = h + "/.config";
  }
  const std::string folder = WithSlash(base) + "lrx";
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) {
    std::filesystem::create_directories(base, ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  }
  if (!IsDirectory(folder) || ::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) return {};
  return folder + "/";
}

std::string QtPlatform::DocumentsFolder() {
  if (const char* d = std::getenv("LRX_DOCUMENTS_DIR"); d && *d) return WithSlash(d);
  return WithSlash(
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
}

std::vector<std::string> QtPlatform::StorageCards() {
  std::vector<std::string> cards;
  if (const char* list = std::getenv("LRX_STORAGE_CARDS")) {
    std::string_view rest(list);
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string entry(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      if (IsDirectory(entry)) cards.push_back(WithSlash(entry));
    }
    return cards;
  }
  const std::string user = UserName();
  if (user.empty() || user.find('/') != std::string::npos || user == "." || user == "..") return cards;
  std::vector<std::filesystem::path> found;
  for (const std::string& root : {"/media/" + user, "/run/media/" + user}) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->is_directory(ec)) found.push_back(it->path());
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.filename() != b.filename()) return a.filename() < b.filename();
    return a < b;
  });
  for (const auto& p : found) cards.push_back(WithSlash(p.string()));
  return cards;
}

// --- clock and browser ------------------------------------------------------------------

std::uint64_t QtPlatform::FileTimeNow() {
  // 100-ns units; 11644473600 s lie between 1601-01-01 and 1970-01-01.
  const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  return static_cast<std::uint64_t>(since1970 / 100) + 116444736000000000ull;
}

std::uint32_t QtPlatform::TickCount() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  return static_cast<std::uint32_t>(ms);
}

bool QtPlatform::OpenUrl(const std::string& url) {
  // Handed to the desktop as a URL, never through a shell.
  const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (!u.isValid() || u.scheme().isEmpty()) return false;
  return QDesktopServices::openUrl(u);
}

bool QtPlatform::ShowHelp(const std::string& file, std::uint32_t topic) {
  if (!window_ || file.empty()) return false;
  if (!help_) help_ = new QtHelpWindow(window_.data());
  return help_->ShowTopic(file, topic);
}

// --- the program's files, the device, file types, power ----------------------------

std::string QtPlatform::InstalledDataFolder() {
  const std::filesystem::path folder =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "lrx";
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::canonical(folder, ec);
  if (ec || !std::filesystem::is_directory(canonical, ec)) return {};
  return WithSlash(canonical.string());
}

std::vector<std::uint8_t> QtPlatform::AppSpecificDeviceId(std::string_view text,
                                                          std::span<const std::uint8_t> appData) {
  // 32 hexadecimal digits, then at most a line end.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  if (text.size() != 32 || appData.empty()) return {};
  QByteArray id;
  for (std::size_t i = 0; i < 32; i += 2) {
    int v = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      const char c = text[k];
      int d;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else {
        return {};
      }
      v = v * 16 + d;
    }
    id.append(static_cast<char>(v));
  }
  if (id.count('\0') == id.size()) return {};  // an id of zeros identifies nothing
  const QByteArray key(reinterpret_cast<const char*>(appData.data()), static_cast<qsizetype>(appData.size()));
  const QByteArray mac = QMessageAuthenticationCode::hash(id, key, QCryptographicHash::Sha256);
  return std::vector<std::uint8_t>(mac.begin(), mac.begin() + 16);
}

std::vector<std::uint8_t> QtPlatform::DeviceUniqueId(std::span<const std::uint8_t> appData) {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::string text(64, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::vector<std::uint8_t> id = AppSpecificDeviceId(text, appData);
    if (!id.empty()) return id;
  }
  return {};
}

void QtPlatform::RegisterFileTypes(const FileTypeRegistration& registration) {
  // Written (and, on a first start, the desktop's caches updated) once the
  // first frame is on the screen.
  if (window_ && !firstFrameShown_) {
    pendingFileTypes_ = registration;
    return;
  }
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  if (program.empty() || program.front() != '/') return;
  InstallXdgFileTypes(registration, program, XdgDataHome(), XdgDataDirs(), RunCommand);
}

PowerWatch* QtPlatform::Power() {
  if (!powerWatch_) powerWatch_ = std::make_unique<PowerAfterFirstFrame>(this);
  return powerWatch_.get();
}

DialogHost* QtPlatform::Dialogs() {
  static QtDialogHost host;
  return &host;
}

void EndProcess(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  // Normally every device was closed at shut-down; any left open is stopped
  // and released by its own worker now.
  if (g_audio) g_audio->closeAllDevices();
#if defined(__SANITIZE_ADDRESS__)
  // The leak check normally runs at exit, which is skipped.
  __lsan_do_leak_check();
#endif
  std::_Exit(code);
}

}  // namespace lrx
