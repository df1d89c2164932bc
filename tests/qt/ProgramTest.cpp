// The whole program on the real back-end, offscreen: start-up shows the home
// view, a key redraws the window, the close box shuts everything down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modes/AppContext.h"
#include "modes/Profile.h"
#include "platform/qt/QtPlatform.h"
#include "shell/Program.h"
#include "shell/ShellState.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

TEST(QtProgramTest, StartsDrawsRespondsToKeysAndShutsDown) {
  std::string dir = (fs::temp_directory_path() / "lrx-prog-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  fs::create_directories(dir + "/lrx");
  {
    // Not a first start: a settings file that was set up before.
    std::vector<char> cfg(2521, 0);
    cfg[0] = 'T';
    std::ofstream(dir + "/lrx/lrx.cfg", std::ios::binary).write(cfg.data(), cfg.size());
  }
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  setenv("LRX_AUTO_ANSWER", "no", 1);

  SetCurrentProfile(PocketPcProfile());
  {
    QtPlatform platform;
    char name[] = "lrxppc";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(StartProgram(PocketPcProfile(), platform, 1, argv), 0);
    QWidget* window = platform.MainWidget();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The screen: the back buffer, and the soft-key strip below it.
    EXPECT_EQ(window->size(), QSize(480, 640));

    const QImage first = window->grab().toImage();
    // The window shows exactly the back buffer.
    const Surface& back = Shell().backBuffer;
    for (int y = 0; y < back.height; y += 37)
      for (int x = 0; x < back.width; x += 41)
        ASSERT_EQ(first.pixel(x, y) & 0xFFFFFF, back.pixels[y * back.width + x] & 0xFFFFFF) << x << "," << y;

    const int selected = App().selectedHomeItem;
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_NE(App().selectedHomeItem, selected);
    const QImage second = window->grab().toImage();
    EXPECT_NE(first, second);

    window->close();
    QElapsedTimer t;
    t.start();
    while (Shell().started && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(Shell().started);
    EXPECT_EQ(platform.MainWidget(), nullptr);
    SetPlatform(nullptr);
  }
  // The end leaves Qt as it was: a dialog opened afterwards runs until it is
  // answered (a quit left pending would end every later event loop at once).
  QDialog after;
  QTimer::singleShot(200, &after, &QDialog::accept);
  EXPECT_EQ(after.exec(), QDialog::Accepted);
  unsetenv("LRX_AUTO_ANSWER");
  unsetenv("XDG_CONFIG_HOME");
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace lrx
