#pragma once
// The dictionary view's operations that the mode framework and start-up call.
namespace lrx {

struct AppContext;

// 1 when at least one configured dictionary file exists.
int CheckDictionarySettings(AppContext* app);
// Frees the view's state; with all = 1 also the pronunciation library.
void FreeDictionaryState(AppContext* app, int all);
// Installs the dictionary handlers; enterMode 1 for the dictionary mode, 0
// for the look-up overlay. 1, or 0 when the state cannot be allocated.
int InstallDictionaryView(AppContext* app, int enterMode);
// 1 when the word has a pronunciation in the pronunciation library (its
// segment is kept as the pronunciation segment of the audio ranges), else 0.
int FindWordPronunciation(AppContext* app, const char16_t* word, int length);
// On the entry page: back to the word list, 1. On the word list: 0.
int SwitchToWordList(AppContext* app);

}  // namespace lrx
