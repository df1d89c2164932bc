#pragma once
// Opening coursewares: by reference, by path, with the move to the library.
namespace lrx {

struct AppContext;
struct CoursewareRef;

// 0 opened; 1 cannot be opened or read; 2 out of memory; -1..-4 header codes.
// With anyKind 0 the courseware must be of the current mode's kind.
int OpenCourseware(AppContext* app, CoursewareRef* ref, int anyKind);
// 1 handled, 0 failed (reported). length 0: the path is NUL-terminated.
int OpenPathOrReport(AppContext* app, const char16_t* path, int length);

}  // namespace lrx
