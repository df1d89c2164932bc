/*
 * Stands in for the platform in tests: posted messages wait in a queue until a test dispatches
 * them, and time moves only through Advance. Taps, soft keys and menu choices are sent as the
 * messages the shell would get, each followed by dispatching whatever they queued. Message boxes
 * are recorded and answered from boxAnswers.
 */
#include "platform/fake/FakePlatform.h"

#include "platform/fake/FakeImageDecoder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lrx {

FakePlatform::FakePlatform() {}

FakePlatform::~FakePlatform() {
  if (!tempRoot_.empty()) {
    std::error_code ec;
    // Errors are ignored so destruction does not throw.
    std::filesystem::remove_all(tempRoot_, ec);
  }
}

bool FakePlatform::CreateMainWindow(std::u16string_view title, int width, int height, MessageHandler handler) {
  handler_ = std::move(handler);
  windowTitle = title;
  windowCreated = true;
  viewArea = Size{width, height};
  return true;
}

void FakePlatform::DestroyMainWindow() {
  if (!windowCreated) return;
  windowCreated = false;
  // WM_DESTROY is sent only while the window exists, so at most once per window.
  if (handler_) handler_(Message{WM_DESTROY, 0, 0});
}

void FakePlatform::PostMessage(const Message& m) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(m);
}

int FakePlatform::RunMessageLoop() {
  while (!quit) {
    // The loop ends when Quit was called or a pass finds the queue empty, so it never waits for
    // messages.
    if (DispatchAll() == 0) break;
  }
  return exitCode;
}

void FakePlatform::Quit(int code) {
  quit = true;
  exitCode = code;
}

void FakePlatform::StartTimer(std::uint32_t id, std::uint32_t intervalMs) {
  // A zero interval becomes 1 ms so that Advance always moves forward.
  if (intervalMs == 0) intervalMs = 1;
  timers[id] = {intervalMs, clockMs + intervalMs};
}

void FakePlatform::StopTimer(std::uint32_t id) { timers.erase(id); }

int FakePlatform::MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t type) {
  boxes.push_back({std::u16string(text), std::u16string(caption), type});
  if (whileBoxIsUp) whileBoxIsUp(text);
  // The low four bits hold the button set; only yes/no boxes take answers from boxAnswers,
  // returning IDYES once it is empty.
  if ((type & 0xF) == MB_YESNO) {
    if (boxAnswers.empty()) return IDYES;
    int a = boxAnswers.front();
    boxAnswers.pop_front();
    return a;
  }
  return IDOK;
}

bool FakePlatform::DecodeImage(std::span<const std::uint8_t> bytes, Surface& out) { return DecodePng(bytes, out); }

std::string FakePlatform::DataFolder() {
  if (dataFolder.empty()) {
    if (tempRoot_.empty()) {
      std::string tmpl = (std::filesystem::temp_directory_path() / "lrx-fake-XXXXXX").string();
      // The folder is made once under the system temp directory and removed by the destructor; an
      // empty string means it could not be made.
      if (char* p = mkdtemp(tmpl.data())) tempRoot_ = p;
    }
    if (tempRoot_.empty()) return {};
    dataFolder = tempRoot_ + "/";
  }
  std::error_code ec;
  // Created on each call, so a folder removed during a test comes back.
  std::filesystem::create_directories(dataFolder, ec);
  return dataFolder;
}

int FakePlatform::DispatchAll() {
  int n = 0;
  while (!quit) {
    Message m;
    {
      // The lock is held only while taking a message, so handlers may post more, and those are
      // dispatched in the same pass.
      std::lock_guard<std::mutex> lock(mutex_);
      if (queue_.empty()) break;
      m = queue_.front();
      queue_.pop_front();
    }
    if (handler_) handler_(m);
    ++n;
  }
  return n;
}

std::intptr_t FakePlatform::Send(const Message& m) { return handler_ ? handler_(m) : 0; }

void FakePlatform::Advance(std::uint32_t ms) {
  const std::uint64_t end = clockMs + ms;
  for (;;) {
    // Next timer due within the span.
    std::uint32_t id = 0;
    // Picks the earliest timer due within the span, ties going to the lowest id; a 100 ms timer
    // started at 0 fires at 100 and 200 under Advance(250), which leaves the clock at 250.
    std::uint64_t due = end + 1;
    for (auto& [tid, t] : timers) {
      if (t.second < due) {
        due = t.second;
        id = tid;
      }
    }
    if (due > end) break;
    clockMs = due;
    timers[id].second = due + timers[id].first;
    Send(Message{WM_TIMER, id, 0});
    DispatchAll();
  }
  clockMs = end;
  DispatchAll();
}

void FakePlatform::Tap(int x, int y) {
  Send({WM_LBUTTONDOWN, 1, MakePointParam(x, y)});
  Send({WM_LBUTTONUP, 0, MakePointParam(x, y)});
  DispatchAll();
}

std::vector<FakePlatform::ShownBox> FakePlatform::TakeBoxes() {
  std::vector<ShownBox> out;
  out.swap(boxes);
  return out;
}

void FakePlatform::OpenMenu() {
  if (!menuBar.shown) return;
  Send({WM_INITMENUPOPUP, static_cast<std::uintptr_t>(menuBar.barId), 0});
  DispatchAll();
}

bool FakePlatform::ChooseMenuItem(std::uint16_t id) {
  // A bar of several buttons may carry the command as a button of its own.
  const std::vector<MenuItemTemplate>& buttons = menuBar.bar.buttons;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].id == id && !buttons[i].IsPopup()) return PressBarButton(i);
  }
  if (!menuBar.shown || !menuBar.visible || !menuBar.HasItem(id)) return false;
  // The menu is opened first so that the program can update item states before the enabled check.
  OpenMenu();
  if (!menuBar.StateOf(id).enabled) return false;
  Send({WM_COMMAND, id, 0});
  DispatchAll();
  return true;
}

bool FakePlatform::PressLeftSoftKey() {
  if (menuBar.bar.HasButtons()) return PressBarButton(0);
  if (!menuBar.shown || !menuBar.visible) return false;
  if (!menuBar.ButtonEnabled(menuBar.bar.left.command)) return false;
  Send({WM_COMMAND, menuBar.bar.left.command, 0});
  DispatchAll();
  return true;
}

bool FakePlatform::PressBarButton(std::size_t index) {
  const std::vector<MenuItemTemplate>& buttons = menuBar.bar.buttons;
  if (!menuBar.shown || !menuBar.visible || index >= buttons.size()) return false;
  const MenuItemTemplate& button = buttons[index];
  if (button.IsPopup()) {
    OpenMenu();
    return true;
  }
  if (!menuBar.ButtonEnabled(button.id)) return false;
  Send({WM_COMMAND, button.id, 0});
  DispatchAll();
  return true;
}

}  // namespace lrx
