#pragma once
// The services the program takes from the system it runs on: the main window
// and its message queue, the tick timer, message boxes, fonts, image
// decoding, folders, the clock and the browser. One object per run, chosen by
// the program's main (the Qt back-end) or by a test (the fake back-end).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileTypes.h"
#include "platform/FontEngine.h"
#include "platform/Messages.h"
#include "platform/Surface.h"

namespace lrx {

class AudioDevices;  // platform/Audio.h
class DialogHost;    // platform/DialogHost.h
class MenuBarHost;   // platform/MenuBarHost.h
class PowerWatch;    // platform/PowerWatch.h

// Message box types and answers.
enum : std::uint32_t {
  MB_OK = 0x0,
  MB_YESNO = 0x4,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Handles every message of the main window; the result is the message's result.
using MessageHandler = std::function<std::intptr_t(const Message&)>;

// Scroll codes in the low word of WM_VSCROLL's wParam; SB_THUMBPOSITION and
// SB_THUMBTRACK carry the thumb position in the high word.
enum : std::uint32_t {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

struct ScrollInfo {
  int minimum = 0;
  int maximum = 0;
  int position = 0;
};

// The vertical scroll bar, a child control of the main window. Created hidden
// with the main window; what the learner does with it arrives as WM_VSCROLL.
class ScrollBarControl {
 public:
  virtual ~ScrollBarControl() = default;
  virtual void SetVisible(bool visible) = 0;
  // Position and size in client coordinates of the main window.
  virtual void Move(int x, int y, int width, int height) = 0;
  // False when the control cannot be read.
  virtual bool GetInfo(ScrollInfo& info) = 0;
  virtual void SetInfo(const ScrollInfo& info) = 0;
};

class LookupEditControl;

// The window procedure of the look-up box: every WM_KEYDOWN typed into the
// box reaches it first; it runs the box's own handling through
// LookupEditControl::DefaultProc and answers the message's result.
using LookupEditProc = std::intptr_t (*)(LookupEditControl* edit, const Message& m);

// The one-line edit box of the word look-up, a child of the main window over
// its page. Changes of its text, the program's own as well as the learner's,
// are sent to the main window at once as WM_COMMAND with EN_CHANGE (0x300)
// in the high word of wParam.
class LookupEditControl {
 public:
  virtual ~LookupEditControl() = default;
  // Creates the box in client coordinates with the font and a text limit
  // (0: none), replacing a box that exists; false when it cannot be made.
  virtual bool Create(int x, int y, int width, int height, FontHandle font, int limit) = 0;
  virtual void Destroy() = 0;
  virtual bool Exists() const = 0;
  // The window procedure that sees the box's keys (null: the box's own only).
  virtual void SetProc(LookupEditProc proc) = 0;
  // The box's own handling of a key message (moves the caret, edits the text).
  virtual std::intptr_t DefaultProc(const Message& m) = 0;
  virtual void SetText(std::u16string_view text) = 0;
  virtual std::u16string Text() const = 0;
  // Start of the selection, which is the caret when nothing is selected.
  virtual int SelectionStart() const = 0;
  virtual void Focus() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- main window -------------------------------------------------------
  // Creates the main window with a client area of the given size (the view
  // area; see SetScreenSize); messages go to the handler from then on.
  virtual bool CreateMainWindow(std::u16string_view title, int width, int height,
                                MessageHandler handler) = 0;
  // Shows the main window (a minimised one is restored), brings it to the
  // front and gives it the keyboard focus.
  virtual void ShowMainWindow() = 0;
  // False while the main window is hidden or minimised.
  virtual bool MainWindowVisible() { return true; }
  virtual void DestroyMainWindow() = 0;
  // The back buffer whose pixels the window shows; null for none.
  virtual void AttachBackBuffer(const Surface* buffer) = 0;
  // Asks for the window to be shown again from the back buffer.
  virtual void Invalidate() = 0;
  // Posts a message to the main window; safe from any thread.
  virtual void PostMessage(const Message& m) = 0;
  // Runs the message loop until Quit; returns the exit code.
  virtual int RunMessageLoop() = 0;
  virtual void Quit(int code) = 0;
  // The main window's vertical scroll bar; null before the window exists.
  virtual ScrollBarControl* ScrollBar() { return nullptr; }
  // The main window's look-up box; null before the window exists.
  virtual LookupEditControl* LookupEdit() { return nullptr; }
  // Gives the keyboard focus to the main window itself.
  virtual void FocusMainWindow() {}
  // The main window's caption, shown as it stands (no character of it is a
  // placeholder or markup).
  virtual void SetMainWindowTitle(std::u16string_view) {}
  virtual std::u16string MainWindowTitle() const { return {}; }

  // --- timers ------------------------------------------------------------
  // WM_TIMER with wParam = id every intervalMs milliseconds until stopped.
  virtual void StartTimer(std::uint32_t id, std::uint32_t intervalMs) = 0;
  virtual void StopTimer(std::uint32_t id) = 0;

  // --- message boxes -----------------------------------------------------
  // Modal; returns IDOK, IDYES or IDNO.
  virtual int MessageBox(std::u16string_view text, std::u16string_view caption,
                         std::uint32_t type) = 0;

  // --- fonts and images --------------------------------------------------
  virtual FontEngine& Fonts() = 0;
  // Decodes PNG, GIF or JPEG bytes; false (and an empty surface) when the
  // data cannot be decoded or is larger than the cap.
  virtual bool DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) = 0;

  // --- folders and storage -----------------------------------------------
  // The data folder ("lrx.cfg", "lrx_rec.wav"), ending in '/', created when
  // missing; empty when it cannot be created.
  virtual std::string DataFolder() = 0;
  // The documents folder ("main memory"), ending in '/'.
  virtual std::string DocumentsFolder() = 0;
  // Mounted removable volumes ("storage cards"), sorted by name, each ending in '/'.
  virtual std::vector<std::string> StorageCards() = 0;

  // --- clock ---------------------------------------------------------------
  // UTC time in 100-ns units since 1601-01-01.
  virtual std::uint64_t FileTimeNow() = 0;
  // Milliseconds since some fixed point; wraps.
  virtual std::uint32_t TickCount() = 0;

  // --- the browser and the help window --------------------------------------
  virtual bool OpenUrl(const std::string& url) = 0;
  // Shows the help file (an absolute path to an HTML file) in the program's
  // help window, at the anchor named by the topic's number; the window comes
  // to the front. False when it cannot be shown.
  virtual bool ShowHelp(const std::string& file, std::uint32_t topic) { return false; }

  // --- the program's own files and the device ----------------------------------
  // The folder of the files installed with the program (the help file),
  // ending in '/'; empty when it cannot be found.
  virtual std::string InstalledDataFolder() { return {}; }
  // The device's serial number; empty when the device has none.
  virtual std::u16string DeviceSerialNumber() { return {}; }
  // An id of this device that is specific to the application data given, so
  // that different programs get unrelated ids; empty when there is none.
  virtual std::vector<std::uint8_t> DeviceUniqueId(std::span<const std::uint8_t> appData) { return {}; }
  // Makes the desktop open the program's files with this program. Failures
  // are not reported.
  virtual void RegisterFileTypes(const FileTypeRegistration&) {}

  // --- one program per data folder -----------------------------------------
  // Hands the text to the program already running on this data folder, which
  // gets it as WM_COPYDATA tagged COPYDATA_TAG_OPEN_PATH and comes to the
  // front; true when one took it (this start then ends).
  virtual bool ForwardToRunningInstance(std::u16string_view) { return false; }
  // From now on this program answers later starts.
  virtual void AcceptForwardedStarts() {}
  // The per-user lock that keeps the programs of the dialog start to one
  // instance, held until the process ends: 1 taken, 0 held by a running
  // program, -1 when it cannot be made.
  virtual int TakeInstanceLock() { return 1; }

  // --- the window's area and the full-screen display --------------------------
  // The main window covers a screen of this size: the view area (the client
  // size the window was created with) at its top, the soft keys in the band
  // below it. The window keeps this size from then on.
  virtual void SetScreenSize(int width, int height) {}
  // Shows the top left width x height of the back buffer (the full-screen
  // display: the whole screen). The window keeps its size; the soft keys,
  // while the menu-bar host shows them, lie over the band at its bottom.
  virtual void SetViewArea(int width, int height) {}

  // --- services built by their own modules; null when the back-end has none.
  virtual AudioDevices* Audio() { return nullptr; }
  virtual DialogHost* Dialogs() { return nullptr; }
  virtual MenuBarHost* MenuBars() { return nullptr; }
  virtual PowerWatch* Power() { return nullptr; }
};

// The platform of this run. Set once by main or by a test fixture.
Platform& Sys();
void SetPlatform(Platform* platform);
bool HasPlatform();

}  // namespace lrx
