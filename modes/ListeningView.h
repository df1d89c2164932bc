#pragma once
namespace lrx {
struct AppContext;
// Installs the listening and speaking handlers (9 toolbar buttons, courseware audio).
void InstallListeningView(AppContext* app);
}  // namespace lrx
