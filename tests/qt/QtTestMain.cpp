// The Qt back-end's tests run offscreen in one QApplication.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/QtFontEngine.h"

int main(int argc, char** argv) {
  // Listing the tests happens without the test environment: stay offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LRX_SOURCE_DIR", LRX_TEST_SOURCE_DIR, 0);
  setenv("LRX_BINARY_DIR", LRX_TEST_BINARY_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  lrx::QtFontEngine::InstallSongSubstitutions();
  return RUN_ALL_TESTS();
}
