/*
 * Builds a bare AppContext running the home view, with a config file and a courseware record
 * buffer, for tests that need no window; StopHomeApp undoes it.
 */
#include "tests/support/HomeApp.h"

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "modes/ConfigFile.h"
#include "modes/HomeView.h"

namespace lrx::test {

std::unique_ptr<AppContext> StartHomeApp(const std::string& configPath) {
  auto app = std::make_unique<AppContext>();
  app->configFile = OpenOrCreateFileForWriting(configPath);
  // On a failed check the file is closed and null returned, so no half-built context escapes.
  if (CheckOrInitialiseConfigFile(app->configFile) != 1) {
    CloseFile(app->configFile);
    return nullptr;
  }
  app->coursewareFile = CoursewareFile::Allocate(kMainCoursewareRecordSize);
  HomeView::Install(app.get());
  return app;
}

void StopHomeApp(AppContext& app) {
  if (app.handlers.Init) app.handlers.Init(&app, 0);  // the view lets its pictures go
  CoursewareFile::Destroy(app.coursewareFile);
  app.coursewareFile = nullptr;
  CloseFile(app.configFile);
}

}  // namespace lrx::test
