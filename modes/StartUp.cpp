// Start-up and shut-down of the learning state.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "engine/CoursewareFile.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/DictionaryView.h"
#include "modes/FailedSaves.h"
#include "modes/Glue.h"
#include "modes/HomeView.h"
#include "modes/InterfaceTexts.h"
#include "modes/LookupOverlay.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/SerialNumber.h"
#include "modes/ShellOperations.h"

namespace lrx {

namespace {

constexpr int kTextConfigOpenFailed = 28;  // "打开配置文件失败！"
constexpr int kTextOutOfMemory = 29;       // "内存不足！"

constexpr ColorRef kPalette[7] = {0xFFFFFF, 0x000000, 0x808080, 0xFF0000, 0x0000FF, 0x00FF00, 0x008080};

// Opens "lrx.cfg" for reading and writing, creating it when missing. Other
// programs may read it but not write it while we hold it: a write lock
// stands for the share-read mode.
FileHandle OpenConfigFile(const char* folder) {
  std::string path(folder);
  path += kConfigFileName;
  // Only a regular file, opened without waiting (a FIFO would hold the start).
  const int fd = OpenRegularFile(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0) return kInvalidFile;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_SETLK, &lock) != 0) {
    ::close(fd);
    return kInvalidFile;
  }
  return fd;
}

int ShutDown(AppContext* app) {
  if (app->lookupOverlayState == 2) CloseLookupOverlay(app, 1);
  SetPlayback(app, 0);
  StopPlayerAndReleaseSource(app, app->coursewareAudio);
  app->coursewareAudio = nullptr;
  app->playerSource = nullptr;
  app->playbackState = kPlaybackNone;
  ShowModeChrome(app, 0);
  // The mode is 0 before the leave, so a leave-time save writes nothing.
  app->learningMode = kModeHome;
  if (app->handlers.Init) app->handlers.Init(app, 0);
  if (app->configFile != kInvalidFile) {
    ::close(app->configFile);
    app->configFile = kInvalidFile;
  }
  FreeDictionaryState(app, 1);
  CoursewareFile::Destroy(app->coursewareFile);
  app->coursewareFile = nullptr;
  app->mainPage.Init(0);
  FreePicture(&app->scrollArrows);
  FreePicture(&app->skin);
  FreePicture(&app->volumeImage);
  StopTickTimer();
  StopWatchingFailedSaves(app);
  return 0;
}

}  // namespace

int StartUpApp(AppContext* app, const char* folder, const char* commandLine, int backBufferWidth,
               int backBufferHeight) {
  if (folder == nullptr) return ShutDown(app);
  const auto startedAt = std::chrono::system_clock::now();

  app->configFile = OpenConfigFile(folder);
  if (app->configFile == kInvalidFile) {
    ShowWarningBox(InterfaceText(kTextConfigOpenFailed));
    return -1;
  }
  WatchFailedSaves(app, folder);
  // This program keeps the library: what its earlier runs' cut moves left
  // there goes.
  RemoveCutMoveLeftovers(startedAt);

  app->coursewareFile = CoursewareFile::Allocate(kMainCoursewareRecordSize);
  if (app->coursewareFile == nullptr || app->mainPage.Init(kMainPageLineBytes) == 0) {
    ShowWarningBox(InterfaceText(kTextOutOfMemory));
    return -2;
  }

  // A new or damaged file is written fresh (first run); a short one is
  // extended, so that every record offset lies inside it.
  const bool firstRun = CheckOrInitialiseConfigFile(app->configFile) == 1;

  GetDeviceSerialNumber(app);
  LoadPictureFromResource(&app->scrollArrows, CurrentProfile().scrollArrowImage);

  for (int i = 0; i < 7; ++i) app->palette[i] = kPalette[i];
  app->whiteBrush = kPalette[0];
  app->highlightBrush = kPalette[3];

  app->drawingArea = Size{backBufferWidth, backBufferHeight};
  app->bitmapFont.Init(app, backBufferWidth, backBufferHeight);
  app->bitmapFont.phoneticPx = CurrentProfile().phoneticPx;

  app->selectedHomeItem = 5;
  app->selectedPageFont = 255;

  if (!CheckDictionarySettings(app)) app->dictionaryState = 1;

  HomeView::Install(app);
  app->learningMode = kModeHome;
  app->openCourseware.kind = 0;
  app->redrawMask = kRedrawAll;

  ShowModeChrome(app, 1);
  app->handlers.Init(app, 1);

  if (firstRun) {
    // The first start asks for the dictionaries; a path given with it is not
    // opened (the learner opens it again once the settings are made).
    RunDictionarySettingsDialog(app);
  } else if (commandLine != nullptr && commandLine[0] != 0) {
    // A courseware of the library opens at once, so that the first frame
    // shows it; a box it raises (a refusal, the question whether to review)
    // brings the window up first, as every box of the start does. What asks
    // before anything opens waits for the message loop: a package (unpacked
    // under its progress box, the start not waiting for it), a courseware
    // outside the library (whether to move it there), any other path (a
    // refusal), so that the paths handed over meanwhile open after it.
    const std::string path(commandLine);
    if (OpensWithoutAsking(app, path)) {
      OpenPathOrReport(app, path);
    } else {
      OpenPathOnceStarted(path);
    }
  }
  ReportFailedSaves(app);
  return 0;
}

}  // namespace lrx
