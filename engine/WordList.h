#pragma once
// The quick memorisation list: the words of one category of an open
// vocabulary courseware (all words, new, due for review, in the notes) as a
// scrolling list of rows over the reader's status bytes. Rows can be ticked
// as known in the new and due lists (they count as learnt or reviewed when
// the list changes category or closes), and words put into the notes or
// taken out. The list remembers, per category, the word at its top in the
// courseware's descriptor.
#include <cstdint>

#include "engine/LineLayout.h"

namespace lrx {

struct CoursewareFile;
struct VocabularyWord;

// Categories of a list: the status bit of its words, 0 for all words.
enum : std::uint8_t {
  kListAll = 0,
  kListNew = 0x10,
  kListNotes = 0x20,
  kListDue = 0x40,
  kListNone = 255,  // before the first build
};

// Row flags.
enum : std::uint8_t {
  kRowKnown = 0x01,            // ticked as known
  kRowShowExplanation = 0x02,  // the learner showed this row's explanation
  kRowShowWord = 0x04,         // the learner showed this row's word
};

struct WordListItem {
  std::uint8_t flags;  // bits 4-7: the word's status bits 4-7 when built (0x20 kept up to date)
  std::uint8_t width;  // the word's width + 5 in pixels once measured (0: not yet), at most 255
  std::uint16_t word;
};

struct WordList {
  std::uint8_t category = kListNone;
  std::uint16_t itemCount = 0;
  // Used only for its line-cursor scrolling: one layout line per row.
  LineLayout scroll;
  CoursewareFile* owner = nullptr;
  WordListItem* selected = nullptr;  // the row under the cursor, set while the list is drawn
  WordListItem* items = nullptr;     // one per word of the courseware at most

  // Null when memory runs out. glyphHeight, fillWidth and wrapWidth are those
  // of the small page font; {x, y, width, height} is the list box.
  static WordList* Create(CoursewareFile* reader, std::uint8_t category, int glyphHeight, int fillWidth, int wrapWidth,
                          int x, int y, int width, int height);
  static void Build(WordList* list, std::uint8_t category);
  static void ClearChecked(WordList* list);
  static void ToggleNote(WordList* list);
  // The row's item after filling the word; null for a row outside the list or
  // a word whose record cannot be loaded.
  static WordListItem* LoadItem(WordList* list, VocabularyWord* word, std::uint32_t row);
  // Remembers the top row's word, applies the ticks, makes the reader start a
  // new pass at its next SetMode, and frees the list.
  static void Destroy(WordList* list);

  // The row at the cursor, or null when the list has no rows.
  WordListItem* CursorItem();
  // The saved-position slot of a category (0 all, 1 new, 2 due, 3 notes).
  static int PositionSlot(std::uint8_t category);
};

}  // namespace lrx
