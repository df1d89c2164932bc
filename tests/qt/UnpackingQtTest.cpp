// A package's unpacking in the real program on the real back-end
// (offscreen), with a package of a gigabyte of zeros that takes many seconds
// to write: its progress box comes up over the window and its bar moves on
// while the event loop goes on running (a timer of the test fires between the
// slices); half way, the main window's close button ends the program at once,
// and the box's "取消" (the button, the keypad's left soft key, Back) stops it
// while the program goes on. Either way the library is as it was and the
// package unchanged.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <set>
#include <string>

#include "engine/FileIO.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/PackageBuilder.h"
#include "modes/AppContext.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "platform/qt/QtDialogHost.h"
#include "shell/ShellState.h"
#include "shell/UnpackingDialog.h"
#include "tests/qt/QtProgramRun.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kGigabyte = 1u << 30;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(UnpackingQtTest, TheCloseButtonOrCancelStopsItHalfWayAndNothingIsLeft) {
  enum class How { kCloseWindow, kCancelButton, kLeftSoftKey, kBack };
  struct Case {
    const char* what;
    const Profile* profile;
    How how;
  } cases[] = {
      {"480x640, the main window closed", &PocketPcProfile(), How::kCloseWindow},
      {"480x640, 取消", &PocketPcProfile(), How::kCancelButton},
      {"176x220, the main window closed", &SmartphoneSmallProfile(), How::kCloseWindow},
      {"176x220, the soft key 取消", &SmartphoneSmallProfile(), How::kLeftSoftKey},
      {"320x240, Back", &SmartphoneProfile(), How::kBack},
  };
  for (const Case& c : cases) {
    qttest::QtProgramRun run;
    ASSERT_TRUE(run.Start(*c.profile)) << c.what;
    const std::string package = run.home.Path() + "huge.lrp";
    const test::Bytes courseware = DemoFablesCourseware().Build();
    ASSERT_TRUE(test::WriteSparsePackage(package, {{"huge.lrx", courseware}}, {{"huge.mp3", kGigabyte}}));
    const std::uintmax_t packageSize = fs::file_size(package);
    const std::set<std::string> before = Names(run.library);

    int first = -1, moved = -1;
    bool acted = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = dynamic_cast<QtDialogWindow*>(QApplication::activeModalWidget());
      if (acted || !box || !box->isVisible()) return;
      const int value = box->Progress(IDC_UNPACKING_PROGRESS);
      if (first < 0) {
        first = value;
        return;
      }
      if (value <= first) return;
      // The bar has moved on while this timer of the loop kept firing.
      moved = value;
      acted = true;
      switch (c.how) {
        case How::kCloseWindow: run.window->close(); break;
        case How::kCancelButton: {
          auto* cancel = qobject_cast<QPushButton*>(box->ControlWidget(IDCANCEL));
          ASSERT_NE(cancel, nullptr);
          EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
          cancel->click();
          break;
        }
        case How::kLeftSoftKey:
          ASSERT_NE(box->LeftSoftKey(), nullptr);
          EXPECT_EQ(box->LeftSoftKey()->text(), QStringLiteral("取消"));
          EXPECT_FALSE(box->RightSoftKey()->isVisible());
          QTest::keyClick(box, Qt::Key_F1);
          break;
        case How::kBack: QTest::keyClick(box, Qt::Key_Escape); break;
      }
    });
    poll.start();
    int result = -1;
    QTimer::singleShot(0, [&] { result = OpenPathOrReport(&App(), FromUtf8(package).c_str(), 0); });
    const bool closing = c.how == How::kCloseWindow;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && !(acted && (closing ? !Shell().started : result >= 0)))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    poll.stop();

    EXPECT_TRUE(acted) << c.what << ": the box's bar did not move on";
    EXPECT_GT(moved, 0) << c.what;
    EXPECT_LT(moved, kProgressScale) << c.what;
    if (closing) {
      EXPECT_FALSE(Shell().started) << c.what << ": the program did not end";
      run.window = nullptr;  // gone with the program
    } else {
      EXPECT_EQ(result, 1) << c.what;
      EXPECT_TRUE(Shell().started) << c.what;
      qttest::SettleEvents();
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what << ": a box is up";
    }
    EXPECT_EQ(Names(run.library), before) << c.what;
    EXPECT_EQ(fs::file_size(package), packageSize) << c.what;
    run.Stop();
  }
}

}  // namespace
}  // namespace lrx
