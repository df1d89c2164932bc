#include "modes/FailedSaves.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/FileIO.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/OpenCourseware.h"

namespace lrx {
namespace {

struct Watch {
  AppContext* app = nullptr;
  std::u16string configPath;
  std::vector<std::u16string> pending;  // noted, to be told
  std::vector<std::u16string> told;     // told in this run
};
Watch g_watch;

// The path of the file a descriptor is open on, as the system names it.
std::u16string PathOfDescriptor(FileHandle h) {
  const std::string link = "/proc/self/fd/" + std::to_string(h);
  std::string path(4096, '\0');
  const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
  if (n <= 0) return {};
  path.resize(static_cast<std::size_t>(n));
  return ArgumentToUtf16(path);  // bytes that are not UTF-8 are shown as U+FFFD
}

void NoteFailure(FileHandle h, void* user) {
  auto* app = static_cast<AppContext*>(user);
  if (!app || app != g_watch.app) return;
  std::u16string path;
  if (h == app->configFile) {
    path = g_watch.configPath;
  } else if (app->coursewareFile && h == app->coursewareFile->handle && app->openCourseware.pathLength != 0) {
    const CoursewareRef& ref = app->openCourseware;
    path.assign(ref.path, std::min<std::size_t>(ref.pathLength, kCoursewareRefMaxPath));
  } else {
    path = PathOfDescriptor(h);
  }
  if (path.find(u'/') == std::u16string::npos) path = u"/" + path;  // the message names what follows the last '/'
  auto has = [&path](const std::vector<std::u16string>& v) { return std::find(v.begin(), v.end(), path) != v.end(); };
  if (!has(g_watch.told) && !has(g_watch.pending)) g_watch.pending.push_back(path);
}

}  // namespace

void WatchFailedSaves(AppContext* app, const std::string& dataFolder) {
  g_watch = Watch{};
  g_watch.app = app;
  g_watch.configPath = ArgumentToUtf16(dataFolder + kConfigFileName);
  SetRecordWriteFailureHandler(NoteFailure, app);
}

void ReportFailedSaves(AppContext* app) {
  if (!app || app != g_watch.app || app->modalFlag != 0) return;
  while (!g_watch.pending.empty()) {
    // Taken off first: the box runs messages that may ask again.
    const std::u16string path = g_watch.pending.front();
    g_watch.pending.erase(g_watch.pending.begin());
    g_watch.told.push_back(path);
    ReportFailedOpening(path);
  }
}

void StopWatchingFailedSaves(AppContext* app) {
  if (!app || app != g_watch.app) return;
  ReportFailedSaves(app);
  SetRecordWriteFailureHandler(nullptr, nullptr);
  g_watch = Watch{};
}

}  // namespace lrx
