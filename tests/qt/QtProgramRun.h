#pragma once
// The real program on the real back-end (offscreen) over a library folder of
// its own: a fresh data folder whose "lrx.cfg" names the library's
// dictionary, the program started with a profile, coursewares opened from the
// library, and the program ended and its environment undone when the run
// goes. Tests fill the library before Start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "platform/qt/QtPlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/ShellState.h"

namespace lrx::qttest {

inline void SettleEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class QtProgramRun {
 public:
  QtProgramRun() : library(home.Path() + "Documents/Lexora/"), data(home.Path() + "config/lrx/") {
    std::filesystem::create_directories(library);
    std::filesystem::create_directories(data);
  }
  ~QtProgramRun() { Stop(); }
  QtProgramRun(const QtProgramRun&) = delete;
  QtProgramRun& operator=(const QtProgramRun&) = delete;

  // Writes "lrx.cfg" naming the library's dictionary (unless the test wrote
  // one) and starts the program; false when it does not start.
  bool Start(const Profile& profile, const std::string& dictionary = "dictionary.lrx") {
    if (!std::filesystem::exists(data + "lrx.cfg") &&
        !test::WriteFileBytes(data + "lrx.cfg", test::SettingsNamingDictionary(library + dictionary)))
      return false;
    setenv("XDG_CONFIG_HOME", (home.Path() + "config").c_str(), 1);
    setenv("LRX_DOCUMENTS_DIR", (home.Path() + "Documents").c_str(), 1);
    unsetenv("LRX_AUTO_ANSWER");
    // A program that ended before in this process asked the application to
    // quit, which leaves every later modal loop returning at once: the
    // application's own loop clears that.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    SetCurrentProfile(profile);
    platform = std::make_unique<QtPlatform>();
    std::string program = profile.program;
    char* argv[] = {program.data(), nullptr};
    if (StartProgram(profile, *platform, 1, argv) != 0) return false;
    window = platform->MainWidget();
    return window && QTest::qWaitForWindowExposed(window);
  }

  // The library of every view (fixtures/AllViewsLibrary.h), the program
  // started and its fables open; false when any of it fails.
  bool StartOnFables(const Profile& profile) {
    return test::WriteAllViewsLibrary(library) && Start(profile) && Open("fables.lrx");
  }

  // Opens a courseware of the library as a command line would, and draws it.
  bool Open(const std::string& name) {
    AppContext& app = App();
    if (OpenPathOrReport(&app, FromUtf8(library + name).c_str(), 0) != 1) return false;
    app.redrawMask = kRedrawAll;
    RenderToBackBuffer();
    platform->Invalidate();
    SettleEvents();
    return true;
  }

  // Closes the main window and waits for the program's end.
  void Stop() {
    if (!platform) return;
    if (window) window->close();
    QElapsedTimer t;
    t.start();
    while (Shell().started && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(Shell().started);
    SetPlatform(nullptr);
    platform.reset();
    SetCurrentProfile(PocketPcProfile());
    unsetenv("LRX_DOCUMENTS_DIR");
    unsetenv("XDG_CONFIG_HOME");
  }

  test::TempDir home;
  const std::string library;  // ends with '/'
  const std::string data;     // the data folder, with "lrx.cfg"
  std::unique_ptr<QtPlatform> platform;
  QWidget* window = nullptr;
};

}  // namespace lrx::qttest
