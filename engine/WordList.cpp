/*
 * Builds and keeps the quick memorisation list over a vocabulary courseware's per-word status
 * bytes. Create sizes the row array to the courseware's word count, sets up the scroll layout and
 * calls Build, which fills one row per word of the chosen category. ClearChecked turns ticked rows
 * into learnt or reviewed words by changing their status bytes and counters. Build runs it before
 * the rows of a previous category are replaced, and Destroy runs it before the list is freed. The
 * top row's word is read back from, and written to, a per-category slot of the reader's
 * descriptor.
 */
#include "engine/WordList.h"

#include <algorithm>
#include <new>

#include "engine/VocabularyCourseware.h"

namespace lrx {

namespace {

// Status bits copied into a row's flags; the low four bits stay free for the row flags such as
// kRowKnown.
constexpr std::uint8_t kRowStatusBits = 0xF0;

VocabularyCourseware* Reader(const WordList* list) { return VocabularyCourseware::Of(list->owner); }

// With no vocabulary reader the count is 0, so Build makes an empty list and never reads status
// bytes.
std::uint32_t WordCountOf(const WordList* list) {
  VocabularyCourseware* v = Reader(list);
  return v ? v->WordCount() : 0;
}

}  // namespace

// Every other category, kListAll and kListNone among them, shares slot 0.
int WordList::PositionSlot(std::uint8_t category) {
  switch (category) {
    case kListNew: return 1;
    case kListDue: return 2;
    case kListNotes: return 3;
    default: return 0;
  }
}

WordList* WordList::Create(CoursewareFile* reader, std::uint8_t category, int glyphHeight, int fillWidth, int wrapWidth,
                           int x, int y, int width, int height) {
  VocabularyCourseware* v = VocabularyCourseware::Of(reader);
  if (!v) return nullptr;
  const std::uint32_t n = v->WordCount();
  auto* list = new (std::nothrow) WordList;
  if (!list) return nullptr;
  // At least one element, so that an empty courseware still gets an array; the trailing () zeroes
  // every row.
  list->items = new (std::nothrow) WordListItem[std::max<std::uint32_t>(n, 1)]();
  // The scroll state gets a zeroed line byte per row (and one for the open
  // line), so that moving its cursor reads empty lines, not stray memory.
  if (!list->items || !list->scroll.Init(std::max<std::uint32_t>(n + 1, 2))) {
    // The same teardown as Destroy: rows freed, scroll state reset with Init(0), list deleted.
    delete[] list->items;
    list->scroll.Init(0);
    delete list;
    return nullptr;
  }
  LineLayout& s = list->scroll;
  s.lineGap = 1;
  // Kept at 1 or more so the division for linesPerPage cannot be by zero. Example: glyphHeight 18
  // gives pitch 19, and a height of 480 gives 480 / 19 = 25 lines per page.
  s.linePitch = static_cast<std::uint8_t>(std::clamp(glyphHeight + 1, 1, 255));
  s.fillWidth = static_cast<std::uint8_t>(std::clamp(fillWidth, 0, 255));
  s.wrapWidth = static_cast<std::uint8_t>(std::clamp(wrapWidth, 0, 255));
  s.left = static_cast<std::uint16_t>(x);
  s.top = static_cast<std::uint16_t>(y);
  s.width = static_cast<std::uint16_t>(width);
  s.height = static_cast<std::uint16_t>(height);
  s.linesPerPage = static_cast<std::uint8_t>(std::clamp(height / s.linePitch, 0, 255));
  s.flags = kLayoutLineCursor;
  // kListNone differs from every real category, so Build's unchanged-category return cannot skip
  // the first build. ClearChecked also does nothing here.
  list->category = kListNone;
  list->owner = reader;
  Build(list, category);
  return list;
}

// Switching to the category already shown does nothing; otherwise the old category's ticks are
// applied before its rows are overwritten.
void WordList::Build(WordList* list, std::uint8_t category) {
  if (!list || category == list->category) return;
  ClearChecked(list);
  list->category = category;
  VocabularyCourseware* v = Reader(list);
  const std::uint32_t n = WordCountOf(list);
  const std::uint8_t* status = v ? v->Status(list->owner) : nullptr;
  std::uint32_t count = 0;
  std::uint32_t first = 0;
  bool firstFound = false;
  // For a category list this is a word number, and the top row becomes the first row whose word is
  // at or after it.
  const std::uint16_t saved = v ? v->ListPosition(PositionSlot(category)) : 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    // A word belongs to a category list when its status has that bit; a status of 0x30 puts it in
    // both the new (0x10) and notes (0x20) lists.
    if (category != kListAll && !(status[i] & category)) continue;
    // Example: saved word 40 and new words 12, 35, 41 and 60 give rows 0 to 3, with first = 2
    // (word 41).
    if (category != kListAll && !firstFound && i >= saved) {
      first = count;
      firstFound = true;
    }
    // Row flags start with no tick and nothing shown, and the width stays 0 until the row is
    // measured.
    list->items[count++] =
        WordListItem{static_cast<std::uint8_t>(status[i] & kRowStatusBits), 0, static_cast<std::uint16_t>(i)};
  }
  if (category == kListAll) first = saved;  // the saved position is a row index here
  // A saved position past the rows (a damaged or foreign descriptor) opens at the top.
  if (first >= count) first = 0;
  LineLayout& s = list->scroll;
  list->itemCount = static_cast<std::uint16_t>(count);
  list->selected = nullptr;
  s.lineCount = count;
  s.firstVisible = first;
  s.cursorLine = 0;
  s.visibleLines = static_cast<std::uint8_t>(std::min<std::uint32_t>(count - first, s.linesPerPage));
}

// Applies only to the new and due lists. Each ticked row's word keeps only its notes bit, so it
// leaves the new and due lists, and the matching counter drops by the number of ticks. The rows
// keep their ticks, which is why it runs only right before the rows are rebuilt or freed.
void WordList::ClearChecked(WordList* list) {
  if (!list || (list->category != kListNew && list->category != kListDue)) return;
  VocabularyCourseware* v = Reader(list);
  if (!v) return;
  std::uint8_t* status = v->Status(list->owner);
  const std::uint32_t n = v->WordCount();
  std::uint32_t ticked = 0;
  for (std::uint32_t r = 0; r < list->itemCount; ++r) {
    const WordListItem& item = list->items[r];
    // Rows whose word number lies outside the status bytes are passed over.
    if (!(item.flags & kRowKnown) || item.word >= n) continue;
    status[item.word] &= kStatusNotes;
    ++ticked;
  }
  std::uint16_t& count = list->category == kListNew ? v->newCount : v->dueCount;
  // Floored at 0. Example: newCount 5 with 7 ticks gives 0.
  count = static_cast<std::uint16_t>(count > ticked ? count - ticked : 0);
}

// Flips the notes bit in both the selected row's flags and the word's status byte, keeping
// notesCount in step; removal never takes the count below 0.
void WordList::ToggleNote(WordList* list) {
  if (!list || !list->selected) return;
  VocabularyCourseware* v = Reader(list);
  if (!v || list->selected->word >= v->WordCount()) return;
  std::uint8_t& s = v->Status(list->owner)[list->selected->word];
  if (s & kStatusNotes) {
    if (v->notesCount > 0) --v->notesCount;
    list->selected->flags &= static_cast<std::uint8_t>(~kStatusNotes);
    s &= static_cast<std::uint8_t>(~kStatusNotes);
  } else {
    list->selected->flags |= kStatusNotes;
    s |= kStatusNotes;
    ++v->notesCount;
  }
}

WordListItem* WordList::LoadItem(WordList* list, VocabularyWord* word, std::uint32_t row) {
  if (!list || row >= list->itemCount) return nullptr;
  WordListItem* item = &list->items[row];
  if (!VocabularyCourseware::LoadWord(list->owner, word, item->word)) return nullptr;
  return item;
}

WordListItem* WordList::CursorItem() {
  // The cursor line is relative to the first visible row.
  const std::uint32_t row = scroll.firstVisible + scroll.cursorLine;
  return row < itemCount ? &items[row] : nullptr;
}

void WordList::Destroy(WordList* list) {
  if (!list) return;
  if (VocabularyCourseware* v = Reader(list)) {
    // In the all-words list, row r holds word r, so the word number saved here is also the row
    // index that Build reads back for kListAll. An empty list saves 0.
    const std::uint32_t first = list->scroll.firstVisible;
    const std::uint16_t position = first < list->itemCount ? list->items[first].word : 0;
    v->SetListPosition(PositionSlot(list->category), position);
    ClearChecked(list);
    v->filter = kFilterNone;
  }
  delete[] list->items;
  list->scroll.Init(0);
  delete list;
}

}  // namespace lrx
