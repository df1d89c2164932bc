#pragma once
namespace lrx {
struct AppContext;
// Installs the vocabulary handlers (6 toolbar buttons).
void InstallVocabularyView(AppContext* app);
// How a line of the vocabulary page is drawn: 2 centred in the large page
// font (the word), 1 centred in the small one (the explanation), 0 left-aligned.
// 0 outside the vocabulary mode.
int IsHiddenWordLine(AppContext* app, int pageLine);
}  // namespace lrx
