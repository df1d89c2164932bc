#pragma once
namespace lrx {
struct AppContext;
// Installs the vocabulary handlers (6 toolbar buttons).
void InstallVocabularyView(AppContext* app);
}  // namespace lrx
