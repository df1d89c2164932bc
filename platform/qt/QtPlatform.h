#pragma once
// The real platform: the main window is a Qt widget that shows the back
// buffer; input, timers and posted messages become the main window's
// messages; message boxes, fonts, images, folders and the browser go through
// Qt and the desktop.
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Platform.h"
#include "platform/qt/QtFontEngine.h"

class QKeyEvent;
class QSocketNotifier;
class QObject;
class QTimer;
class QWidget;

namespace lrx {

class QtMainWidget;
class QtMessageReceiver;
class QtKeyRouter;
class QtForwardedStart;
class QtScrollBar;
class QtMenuBarHost;
class QtLookupEdit;
class QtBlockedClose;
class QtHelpWindow;
class QtPowerAfterFirstFrame;

class QtPlatform : public Platform {
 public:
  // Largest image width and height DecodeImage accepts.
  static constexpr int kMaxImageSide = 4096;

  QtPlatform();
  ~QtPlatform() override;

  // --- the window (QtPlatform.cpp; the widget in QtMainWidget.h) -----------
  bool CreateMainWindow(std::u16string_view title, int width, int height, MessageHandler handler) override;
  void ShowMainWindow() override;
  void ShowMainWindowNow() override;
  bool MainWindowVisible() override;
  void DestroyMainWindow() override;
  void AttachBackBuffer(const Surface* buffer) override;
  void Invalidate() override;
  void PostMessage(const Message& m) override;
  void PostMessageAfterFirstFrame(const Message& m) override;
  int RunMessageLoop() override;
  void Quit(int code) override;
  void FocusMainWindow() override;
  void SetMainWindowTitle(std::u16string_view title) override;
  std::u16string MainWindowTitle() const override;
  void StartTimer(std::uint32_t id, std::uint32_t intervalMs) override;
  void StopTimer(std::uint32_t id) override;
  // The window covers the screen; the soft keys take the band below the
  // view area the window was created with.
  void SetScreenSize(int width, int height) override;
  void SetViewArea(int width, int height) override;

  // --- child controls (QtChildControls.h) -----------------------------------
  ScrollBarControl* ScrollBar() override;
  LookupEditControl* LookupEdit() override;

  // --- the instance channel (QtInstanceChannel.cpp) --------------------------
  // The lock file "lrx.lock" and a local socket "lrx.instance" in the data
  // folder, open to this user only; each side checks that the other runs as
  // the same user.
  StartClaim ClaimStart(std::u16string_view text) override;
  bool ForwardToRunningInstance(std::u16string_view text) override;
  void AcceptForwardedStarts() override;

  // --- folders (QtFolders.cpp) -------------------------------------------------
  std::string DataFolder() override;
  std::string DocumentsFolder() override;
  std::vector<std::string> StorageCards() override;
  // "share/lrx/" beside the program's folder (the installed layout, and the
  // build's).
  std::string InstalledDataFolder() override;

  // --- system services (QtSystemServices.cpp; images in QtImages.cpp) ---------
  int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t type) override;
  FontEngine& Fonts() override { return fonts_; }
  bool DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) override;
  std::uint64_t FileTimeNow() override;
  std::uint32_t TickCount() override;
  bool OpenUrl(const std::string& url) override;
  // The help window (platform/qt/QtHelpWindow.h), made when first asked for.
  bool ShowHelp(const std::string& file, std::uint32_t topic) override;
  // A desktop computer has no serial number and no device id:
  // DeviceSerialNumber and DeviceUniqueId give the interface's empty answers.
  // The freedesktop registration under $XDG_DATA_HOME, the default
  // application in $XDG_CONFIG_HOME/mimeapps.list (platform/XdgFileTypes.h).
  void RegisterFileTypes(const FileTypeRegistration& registration) override;
  // platform/qt/QtPowerWatch.h, started once the window's first frame is on
  // the screen.
  PowerWatch* Power() override;
  AudioDevices* Audio() override;
  DialogHost* Dialogs() override;    // platform/qt/QtDialogHost.h
  MenuBarHost* MenuBars() override;  // platform/qt/QtMenuBarHost.h

  // The main window's widget (null before CreateMainWindow and after
  // DestroyMainWindow).
  QWidget* MainWidget() const;
  QtFontEngine& QtFonts() { return fonts_; }

 private:
  friend class QtMainWidget;
  friend class QtMessageReceiver;
  friend class QtKeyRouter;
  friend class QtForwardedStart;
  friend class QtScrollBar;
  friend class QtMenuBarHost;
  friend class QtLookupEdit;

  // The object the window's deferred work runs on (the posted messages' receiver).
  QObject* Receiver() const;
  // Hands a message to the main window's handler; 0 when there is none.
  std::intptr_t Deliver(const Message& m);
  // A key the views know becomes WM_KEYDOWN (F1 and F2 press the soft keys);
  // false for any other key.
  bool RouteKey(QKeyEvent* e);
  // Whether the widget is the look-up box, which takes its keys itself.
  bool IsLookupBox(const QWidget* widget) const;
  // The window's close box (WM_CLOSE) or an ending signal (WM_EXIT_APP):
  // once nothing is open over the window, the message goes to the handler,
  // and when the handler leaves it unhandled, the window is destroyed.
  void CloseRequested(std::uint32_t message = WM_CLOSE);
  // The first frame of the window is painted; once it is on the screen,
  // the window gets its icon and pending file types are registered.
  void FirstFrameShown();
  // With LRX_EXIT_AFTER_FIRST_FRAME or LRX_REPORT_FIRST_FRAME: the line on
  // standard error that says when the first frame reached the screen.
  void ReportFrameOnScreen();
  void SetWindowIcon();
  void RegisterPendingFileTypes();
  // SIGTERM, SIGHUP and SIGINT end the program as the close box does: the
  // handler only writes to a pipe, which the UI thread watches.
  void WatchEndSignals();
  void StopWatchingEndSignals();
  // The per-user start lock, held until the process ends: 1 taken, 0 held
  // by a running program, -1 when it cannot be made.
  int TakeInstanceLock();
  // Binds the instance socket; later starts queue on it until
  // AcceptForwardedStarts.
  void ListenForLaterStarts();
  void StopAcceptingForwardedStarts();
  // From the event loop: the window comes to the front and gets the text.
  void DeliverForwardedStart(const std::u16string& text);
  // Restores a minimised main window, raises and activates it (and the box
  // or dialog open over it).
  void BringToFront();

  MessageHandler handler_;
  QPointer<QtMainWidget> window_;
  QPointer<QtHelpWindow> help_;  // a window of the main window's
  std::u16string title_;         // the caption as the program set it
  int instanceLockFd_ = -1;
  std::unique_ptr<QtMessageReceiver> receiver_;
  std::unique_ptr<QtKeyRouter> keyRouter_;
  std::unique_ptr<QtScrollBar> scrollBar_;
  std::unique_ptr<QtMenuBarHost> menuBar_;
  std::unique_ptr<QtLookupEdit> lookupEdit_;
  std::unique_ptr<QtBlockedClose> blockedClose_;  // the close button under a dialog
  std::unique_ptr<QSocketNotifier> instanceNotifier_;
  int instanceFd_ = -1;
  std::string instancePath_;
  std::unique_ptr<QSocketNotifier> endSignalNotifier_;
  std::unique_ptr<QtPowerAfterFirstFrame> powerWatch_;
  std::map<std::uint32_t, std::unique_ptr<QTimer>> timers_;
  QtFontEngine fonts_;
  const Surface* backBuffer_ = nullptr;
  int viewWidth_ = 0;  // the part of the back buffer shown (SetViewArea)
  int viewHeight_ = 0;
  int normalViewHeight_ = 0;  // the view area the window was created with
  bool quitRequested_ = false;
  int quitCode_ = 0;
  bool firstFrameShown_ = false;
  bool afterFirstFrame_ = false;                // what comes after the first frame has run
  bool shownByProgram_ = false;                 // ShowMainWindow has run for this window
  std::vector<Message> postedAfterFirstFrame_;  // until then
  std::optional<FileTypeRegistration> pendingFileTypes_;
  bool inMessageLoop_ = false;
};

// Ends the process once the program has shut down, the application object
// gone: by then the learner's records are written and every sound device has
// been stopped and released by its own thread. The sound library's teardown at
// process exit is skipped: Qt Multimedia's PulseAudio engine disconnects from
// the server without holding its main loop's lock while that loop's thread
// still runs, which can end the process in an assertion of the library.
[[noreturn]] void EndProcess(int code);

// True once the connection to the display has broken and the program is
// shutting down without it: message boxes and dialogs are answered at once
// (as Escape would) rather than shown.
bool DisplayLost();

}  // namespace lrx
