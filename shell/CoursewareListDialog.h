#pragma once
namespace lrx {
struct AppContext;
// Runs the courseware list of the kind (0: every learning kind). 0 when a
// courseware was opened, an open's error code, 6 ended without opening, 5
// nothing to list.
int RunCoursewareListDialog(AppContext* app, int kind);
}  // namespace lrx
