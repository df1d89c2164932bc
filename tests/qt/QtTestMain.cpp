// The Qt back-end's tests run offscreen in one QApplication.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/qt/QtFontEngine.h"

int main(int argc, char** argv) {
  // Listing the tests happens without the test environment: stay offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LRX_SOURCE_DIR", LRX_TEST_SOURCE_DIR, 0);
  setenv("LRX_BINARY_DIR", LRX_TEST_BINARY_DIR, 0);
  // The programs the tests start register their file types with the desktop:
  // in a data folder of the run's own, never the user's.
  std::string data = (std::filesystem::temp_directory_path() / "lrx-qt-data-XXXXXX").string();
  if (mkdtemp(data.data())) setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  int result;
  {
    QApplication app(argc, argv);
    lrx::QtFontEngine::InstallSongSubstitutions();
    result = RUN_ALL_TESTS();
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return result;
}
