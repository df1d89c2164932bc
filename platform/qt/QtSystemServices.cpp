// The system services: message boxes, the clock, the browser and the help
// window, the desktop's file types, the power watch, the dialogs and the
// sound module. Images are QtImages.cpp.
#include <dlfcn.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/XdgFileTypes.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtHelpWindow.h"
#include "platform/qt/QtMainWidget.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtPowerWatch.h"
#include "platform/qt/QtText.h"
#include "platform/qt/audio/QtAudio.h"

namespace lrx {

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

// --- clock and browser ------------------------------------------------------------------

std::uint64_t QtPlatform::FileTimeNow() {
  // 100-ns units; 11644473600 s lie between 1601-01-01 and 1970-01-01.
  const auto since1970 =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return static_cast<std::uint64_t>(since1970 / 100) + 116444736000000000ull;
}

std::uint32_t QtPlatform::TickCount() {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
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

// --- file types, power ----------------------------------------------------------

void QtPlatform::RegisterFileTypes(const FileTypeRegistration& registration) {
  // Written (and, on a first start, the desktop's caches updated) once the
  // first frame is on the screen.
  if (window_ && !firstFrameShown_) {
    pendingFileTypes_ = registration;
    return;
  }
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  if (program.empty() || program.front() != '/') return;
  InstallXdgFileTypes(registration, program, XdgDataHome(), XdgConfigHome(), XdgDataDirs(), RunCommand);
}

void QtPlatform::RegisterPendingFileTypes() {
  if (!pendingFileTypes_) return;
  const FileTypeRegistration registration = std::move(*pendingFileTypes_);
  pendingFileTypes_.reset();
  RegisterFileTypes(registration);
}

PowerWatch* QtPlatform::Power() {
  if (!powerWatch_) {
    powerWatch_ = std::make_unique<QtPowerAfterFirstFrame>([this] { return window_ && !firstFrameShown_; },
                                                           [this](const Message& m) { PostMessage(m); });
  }
  return powerWatch_.get();
}

DialogHost* QtPlatform::Dialogs() {
  static QtDialogHost host;
  return &host;
}

// --- the sound module and the process's end -------------------------------------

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
