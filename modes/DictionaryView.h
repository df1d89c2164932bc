#pragma once
// The dictionary view: the handler set of the dictionary mode and of the
// look-up overlay. It shows the alphabetical word list of the main
// dictionary, or the entry page of a word, which stacks the entries of up to
// three dictionaries (the learner's order in the dictionary settings), each
// under a tab with the dictionary's title. A word-voice library pronounces
// the headword.
#include <cstdint>

#include "engine/LineLayout.h"
#include "engine/WordIndex.h"
#include "media/Picture.h"
#include "modes/AppContext.h"
#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct CoursewareFile;
struct MenuItemState;

constexpr int kDictionarySlots = 3;
// The shared area of the state in its 32-bit layout: 300 units of 7 bytes. It holds
// the texts of the page (each with its NUL, two bytes a character) and the
// grid row records behind them; the rows that fit are what remains.
constexpr int kSharedAreaBytes = 2100;
constexpr int kGridRowBytes = 7;
constexpr int kMaxGridRows = kSharedAreaBytes / kGridRowBytes;
constexpr int kMaxGridRowsPerGrid = 255;
constexpr std::uint16_t kNoGridRow = 0xFFFF;
constexpr std::uint32_t kNoSectionLine = 0xFFFFFFFFu;
constexpr std::uint8_t kNoGridWord = 255;

// Section lines of a dictionary's block on the entry page.
enum DictionarySection : int {
  kBlockStart = 0,  // the dictionary's title tab
  kHeadword,
  kMeanings,
  kExplanationTab,  // 说明
  kExamplesTab,     // 例句
  kSynonymsTab,     // 同义词 (grid 1)
  kAntonymsTab,     // 反义词 (grid 2)
  kPlainGrid,       // a plain entry's words (grid 1)
  kBlockEnd,        // the line after the block
  kDictionarySectionCount
};

// One layout line of a word grid: the selected word (255 none), how many
// words the line holds and their lengths.
struct GridRow {
  std::uint8_t selected = kNoGridWord;
  std::uint8_t count = 0;
  std::uint8_t lengths[5] = {};
};
static_assert(sizeof(GridRow) == kGridRowBytes, "grid row record");

struct WordGrid {
  std::uint8_t columns = 0;       // 1 to 5
  std::uint16_t columnWidth = 0;  // layout width / columns
  std::uint8_t rowCount = 0;
  std::uint32_t firstLine = 0;  // layout line of row 0
  GridRow* rows = nullptr;
};

struct DictionarySlot {
  std::uint8_t gridMode = 0;       // AddText mode of its grid words: 3 character fill, 0 word wrap
  std::uint8_t headwordLines = 0;  // 1 to 9
  std::uint8_t headwordStarts[10] = {};
  std::uint32_t sections[kDictionarySectionCount] = {};
  std::uint32_t phoneticLine = kNoSectionLine;
  CoursewareFile* dictionary = nullptr;  // null: empty slot or not opened
  WordGrid grid1;                        // synonyms, or a plain entry's words
  WordGrid grid2;                        // antonyms
  WordLookup lookup;                     // entry null: the dictionary shows nothing
};

struct DictionaryViewState {
  std::uint16_t currentRow = 0;                // grid row record of the selected grid word
  std::uint16_t firstVisibleRow = kNoGridRow;  // set by the painter
  std::uint16_t lastVisibleRow = 0;
  std::uint16_t rowsUsed = 0;
  const char16_t* selectedGridWord = nullptr;  // set by the painter
  AudioRanges savedRanges;                     // the overlay's
  std::uint8_t listShown = 0;
  std::uint8_t keptLength = 0;
  LoadedPicture skin;
  ColorRef pen = 0xF7E2AD;    // the rule under the section tabs
  ColorRef brush = 0xFCDBB6;  // the header band
  bool skinLoaded = false;
  LineLayout ownLayout;          // the overlay's, created on first use
  LineLayout* layout = nullptr;  // in use: the own layout, or the main page in the dictionary mode
  GridRow* gridRows = nullptr;
  // The texts of the page: the kept text, the copy of the looked-up word and
  // the headwords found, each terminated.
  char16_t keptText[kMaxQueryChars + 1] = {};
  char16_t wordCopy[kMaxQueryChars + 1] = {};
  char16_t headwords[kDictionarySlots][kMaxQueryChars + 1] = {};
  GridRow rows[kMaxGridRows];
  DictionarySlot slots[kDictionarySlots];
  TextSegment chainA[3];
  TextSegment chainB[3];
  DictionarySlot* mainSlot = nullptr;
  WordCursor* cursor = nullptr;
  std::uint32_t topWord = 0;
  std::uint32_t selectedWord = 0;
  std::uint8_t savedDropFlag = 0;
  std::uint8_t savedRotation = 0;
  // The underlying mode's handlers that the look-up overlay puts aside (all
  // but AudioEvent); a Paint that is not null marks them as saved.
  ModeHandlers saved;
};

// --- the view's operations (the dictionary mode, the overlay, start-up) -----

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
// 1 when there is no state or the word list is shown; 0 when the entry page
// has just given way to the word list.
int SwitchToWordList(AppContext* app);

// 0 shown, 2 out of memory or the settings unreadable, 5 no dictionary could
// be opened, 100 the word was not found (view 0 only). view 0: the entry
// page or nothing; 1: the entry page, else the word list at the nearest word;
// 2: the word list. keep 1: the word becomes the kept text.
int ShowWordInDictionary(AppContext* app, const char16_t* word, int length, int view, int keep);
// 1 when at least one dictionary has an entry (the entry page is laid out).
int LookupWordInDictionaries(AppContext* app, const char16_t* word, int length, int keep);
// The look-up box's text changed (at most 98 characters); the last
// ShowWordInDictionary's result, 0 when a case variant was found.
int LookupTypedText(AppContext* app, const char16_t* text, int length);

DictionaryViewState* DictionaryState(AppContext* app);
// The dictionary of the slot that owns an entry-page line.
DictionarySlot* SlotOfLine(DictionaryViewState* state, std::uint32_t line);

namespace DictionaryView {
int Init(AppContext* app, int enter);
void Paint(AppContext* app);
int Key(AppContext* app, int key);
int Command(AppContext* app, int command);
int MenuState(AppContext* app, MenuItemState* pairs);
int Tap(AppContext* app, int x, int y, int penDown);
}  // namespace DictionaryView

// Commands of the dictionary view.
enum : int {
  CMD_PRONOUNCE = 32787,
  CMD_WORD_LIST = 32777,
};

}  // namespace lrx
