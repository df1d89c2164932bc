#pragma once
namespace lrx {
struct AppContext;
// Installs the reading handlers; sentenceMode 1 for the sentences mode.
void InstallReadingView(AppContext* app, int sentenceMode);
}  // namespace lrx
