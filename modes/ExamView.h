#pragma once
namespace lrx {
struct AppContext;
// Installs the exam handlers (9 toolbar buttons, courseware audio, scroll bar).
AppContext* InstallExamView(AppContext* app);
}  // namespace lrx
