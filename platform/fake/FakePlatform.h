#pragma once
// The deterministic platform for tests: a message queue the test drains by
// hand, a virtual clock, scripted message-box answers, folders the test names.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/fake/FakeAudio.h"
#include "platform/fake/FakeChildControls.h"
#include "platform/fake/FakeDialogHost.h"
#include "platform/fake/FakeFontEngine.h"
#include "platform/fake/FakeMenuBarHost.h"
#include "platform/fake/FakePowerWatch.h"

namespace lrx {

class FakePlatform : public Platform {
 public:
  struct ShownBox {
    std::u16string text;
    std::u16string caption;
    std::uint32_t type;
  };

  FakePlatform();
  ~FakePlatform() override;

  // WindowHost
  bool CreateMainWindow(std::u16string_view title, int width, int height, MessageHandler handler) override;
  void ShowMainWindow() override { windowShown = true; }
  bool MainWindowVisible() override { return windowShown; }
  void DestroyMainWindow() override;
  void AttachBackBuffer(const Surface* buffer) override { backBuffer = buffer; }
  void Invalidate() override { ++invalidations; }
  void PostMessage(const Message& m) override;
  int RunMessageLoop() override;
  void Quit(int code) override;
  void FocusMainWindow() override {
    lookupEdit.focused = false;
    ++mainWindowFocused;
  }
  void SetMainWindowTitle(std::u16string_view t) override { windowTitle = t; }
  std::u16string MainWindowTitle() const override { return windowTitle; }
  void StartTimer(std::uint32_t id, std::uint32_t intervalMs) override;
  void StopTimer(std::uint32_t id) override;
  void SetScreenSize(int width, int height) override { screenSize = Size{width, height}; }
  void SetViewArea(int width, int height) override { viewArea = Size{width, height}; }

  // ChildControls
  ScrollBarControl* ScrollBar() override { return windowCreated ? &scrollBar : nullptr; }
  LookupEditControl* LookupEdit() override { return windowCreated ? &lookupEdit : nullptr; }

  // InstanceChannel: a program "already running" holds the start and takes
  // the text when runningInstance is set; instanceLock says what the start
  // lock answers otherwise (0: held by a program that never takes the text).
  StartClaim ClaimStart(std::u16string_view text) override {
    if (instanceLock < 0) return StartClaim::kNoLock;
    if (ForwardToRunningInstance(text)) return StartClaim::kHandedOver;
    return instanceLock == 0 ? StartClaim::kNotTaken : StartClaim::kFirst;
  }
  bool ForwardToRunningInstance(std::u16string_view text) override {
    if (!runningInstance) return false;
    forwardedTexts.emplace_back(text);
    return true;
  }
  void AcceptForwardedStarts() override { acceptsForwardedStarts = true; }

  // Folders
  std::string DataFolder() override;
  std::string DocumentsFolder() override { return documentsFolder; }
  std::vector<std::string> StorageCards() override { return storageCards; }
  std::string InstalledDataFolder() override { return installedDataFolder; }

  // SystemServices
  int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t type) override;
  FontEngine& Fonts() override { return fonts; }
  bool DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) override;
  std::uint64_t FileTimeNow() override { return fileTime + static_cast<std::uint64_t>(clockMs) * 10000; }
  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(clockMs); }
  bool OpenUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  bool ShowHelp(const std::string& file, std::uint32_t topic) override {
    shownHelp.push_back({file, topic});
    return true;
  }
  std::u16string DeviceSerialNumber() override { return serialNumber; }
  std::vector<std::uint8_t> DeviceUniqueId(std::span<const std::uint8_t> appData) override {
    deviceIdAppData.assign(appData.begin(), appData.end());
    return deviceUniqueId;
  }
  void RegisterFileTypes(const FileTypeRegistration& r) override { fileTypeRegistrations.push_back(r); }
  AudioDevices* Audio() override { return &audio; }
  DialogHost* Dialogs() override { return &dialogs; }
  MenuBarHost* MenuBars() override { return windowCreated ? &menuBar : nullptr; }
  PowerWatch* Power() override { return &power; }

  // --- test controls ---------------------------------------------------
  // Delivers queued messages (and those they post) until the queue is empty
  // or the loop was quit; returns how many were delivered.
  int DispatchAll();
  // Sends a message straight to the window, as the window system does for input.
  std::intptr_t Send(const Message& m);
  // Moves the virtual clock on, firing timers (WM_TIMER) as they fall due.
  void Advance(std::uint32_t ms);
  void KeyDown(std::uint32_t vk) {
    Send({WM_KEYDOWN, vk, 0});
    DispatchAll();
  }
  void Tap(int x, int y);  // pen down and up at one point
  std::vector<ShownBox> TakeBoxes();
  // The learner opens the right soft key's menu (WM_INITMENUPOPUP).
  void OpenMenu();
  // The learner opens the menu and chooses the item (WM_COMMAND with its id),
  // or presses the button of a bar of several that sends it; false when the
  // shown bar has no such item or it is greyed.
  bool ChooseMenuItem(std::uint16_t id);
  // The learner presses the left soft key (the first button of a bar of
  // several); false when no bar is shown or the key is greyed.
  bool PressLeftSoftKey();
  // The learner presses button `index` of a bar of several buttons: a command
  // button sends its command, a pop-up button opens its menu
  // (WM_INITMENUPOPUP); false when there is no such button or it is greyed.
  bool PressBarButton(std::size_t index);

  FakeFontEngine fonts;
  FakeDialogHost dialogs;  // scripted dialogs (platform/fake/FakeDialogHost.h)
  FakeScrollBar scrollBar;
  FakeLookupEdit lookupEdit{this};
  FakeMenuBarHost menuBar;
  FakeAudioDevices audio;
  FakePowerWatch power{this};
  const Surface* backBuffer = nullptr;
  bool windowCreated = false;
  Size viewArea;    // the part of the back buffer shown (CreateMainWindow, SetViewArea)
  Size screenSize;  // the window's size (SetScreenSize); the soft keys are menuBar.visible
  std::u16string windowTitle;
  bool windowShown = false;
  int invalidations = 0;
  int mainWindowFocused = 0;  // times the main window was given the focus
  bool quit = false;
  int exitCode = 0;
  std::string dataFolder;       // empty: a fresh temporary folder
  std::string documentsFolder;  // ending in '/'
  std::vector<std::string> storageCards;
  std::uint64_t fileTime = 133000000000000000ull;  // a fixed UTC date
  std::uint64_t clockMs = 0;
  std::deque<int> boxAnswers;  // answers for MB_YESNO boxes; IDYES when empty
  // Called with each box's text while the box is up (before it is answered).
  std::function<void(std::u16string_view)> whileBoxIsUp;
  std::vector<ShownBox> boxes;
  std::vector<std::string> openedUrls;
  struct HelpShown {
    std::string file;
    std::uint32_t topic;
    bool operator==(const HelpShown&) const = default;
  };
  std::vector<HelpShown> shownHelp;  // the help window's file and topic, each time it was asked for
  std::string installedDataFolder;   // ending in '/'; empty: none
  std::u16string serialNumber;       // empty: the device has none
  std::vector<std::uint8_t> deviceUniqueId;
  std::vector<std::uint8_t> deviceIdAppData;  // the application data of the last request
  std::vector<FileTypeRegistration> fileTypeRegistrations;
  bool runningInstance = false;
  std::vector<std::u16string> forwardedTexts;
  bool acceptsForwardedStarts = false;
  int instanceLock = 1;  // the start lock: 1 taken, 0 held by another program, -1 cannot be made
  std::map<std::uint32_t, std::pair<std::uint32_t, std::uint64_t>> timers;  // id -> interval, next due

 private:
  MessageHandler handler_;
  std::mutex mutex_;
  std::deque<Message> queue_;
  std::string tempRoot_;
};

}  // namespace lrx
