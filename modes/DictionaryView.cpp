// The dictionary view's state: opening the dictionaries and the
// pronunciation library, looking a word up in every dictionary, laying the
// entry page out, positioning the word list, the look-up of typed text with
// its case variant, the start-up check of the settings and freeing it all.
#include "modes/DictionaryView.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "media/AudioSource.h"
#include "media/BitmapFont.h"
#include "modes/ConfigFile.h"
#include "modes/Glue.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ShellOperations.h"

namespace lrx {

namespace {

// The case variant in LookupTypedText uses at most this many characters of the typed text.
constexpr std::uint32_t kVariantChars = 30;
constexpr int kLookupBar = 1;

const DictionaryGeometry& Geometry() { return CurrentProfile().dictionary; }

// True only for a non-empty reference whose path converts and names a regular file. Directories
// and missing files give false.
bool RefFileExists(const CoursewareRef& ref) {
  if (ref.kind == 0) return false;
  const std::string path = CoursewareRef::FilePath(&ref);
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool InOverlay(const DictionaryViewState* state) { return state->saved.Paint != nullptr; }

// Opens the configured dictionaries: 0, 2 (settings unreadable) or 5 (none opened).
int OpenDictionaries(AppContext* app, DictionaryViewState* state) {
  DictionarySettings* settings = LoadOrSaveDictionarySettings(app, nullptr, nullptr);
  if (!settings) return 2;
  app->dictionaryState = 1;
  state->mainSlot = nullptr;
  for (int i = 0; i < kDictionarySlots; ++i) {
    DictionarySlot& slot = state->slots[i];
    slot.lookup = WordLookup{};
    CoursewareRef* ref = settings->slots[i].kind != 0 ? &settings->slots[i] : nullptr;
    // An emptied slot lets its dictionary go.
    if (OpenWordIndexCourseware(&slot.dictionary, kDictionaryMode, ref)) {
      // The high bit of the dictionary's encoding chooses character fill rather than word wrap for
      // its grids.
      slot.gridMode = (slot.dictionary->encoding & 0x80) ? kCharFillA : kWordWrapA;
      if (!state->mainSlot) state->mainSlot = &slot;
    }
  }
  // The loaded settings go back through LoadOrSaveDictionarySettings, as after every other use in
  // this file.
  LoadOrSaveDictionarySettings(app, settings, nullptr);
  if (!state->mainSlot) return 5;
  if (!state->skinLoaded) {
    LoadPictureFromResource(&state->skin, Geometry().skinImage);
    state->skinLoaded = true;
  }
  app->dictionaryState = 2;
  return 0;
}

// Width of "唐" and "W" in the small page font, measured through the text renderer.
void MeasureFontCells(AppContext* app, LineLayout* layout, BitmapFont* font) {
  const int tang = font ? font->MeasureText(u"唐", 1, kMeasureSystem, nullptr) : 0;
  layout->fillWidth = static_cast<std::uint8_t>(std::clamp(tang, 1, 255));
  layout->wrapWidth =
      static_cast<std::uint8_t>(std::clamp(font ? font->MeasureText(u"W", 1, kMeasureSystem, nullptr) : 0, 1, 255));
  (void)app;
}

// The layout's width of "W": the selected bitmap sub-font's extra width when
// one is selected, else the width of "W" in the page font.
void SetWrapWidth(LineLayout* layout, BitmapFont* font) {
  int w = 0;
  if (font && font->selected) w = font->selected->extra;
  if (w <= 0 && font) w = font->MeasureText(u"W", 1, kMeasureSystem, nullptr);
  layout->wrapWidth = static_cast<std::uint8_t>(std::clamp(w, 1, 255));
}

// An existing layout is kept. An overlay lays out into its own buffer, created once; a full mode
// uses the app's main page. The pitch is the small font's height plus 2 and linesPerPage is how
// many pitches fit the page, at least 1: a height of 14 gives a pitch of 16, and a 200-pixel page
// gives 12 lines.
int ChooseLayout(AppContext* app, DictionaryViewState* state) {
  if (state->layout) return 0;
  LineLayout* layout;
  if (InOverlay(state)) {
    if (!state->ownLayout.lines && !state->ownLayout.Init(kOverlayLineBytes)) return 2;
    layout = &state->ownLayout;
  } else {
    layout = &app->mainPage;
  }
  const DictionaryGeometry& g = Geometry();
  const int lineHeight = std::clamp(PageFontMetrics(app, 0).height + 2, 1, 255);
  layout->linePitch = static_cast<std::uint8_t>(lineHeight);
  layout->lineGap = 2;
  BitmapFont* font = BeginPageText(app, kSmallPageFont);
  MeasureFontCells(app, layout, font);
  EndPageText(app, font);
  layout->left = static_cast<std::uint16_t>(g.page.x);
  layout->top = static_cast<std::uint16_t>(g.page.y);
  layout->width = static_cast<std::uint16_t>(g.page.width);
  layout->height = static_cast<std::uint16_t>(g.page.height);
  layout->linesPerPage = static_cast<std::uint8_t>(std::clamp(g.page.height / lineHeight, 1, 255));
  // The chains point into this state, which is why FreeDictionaryState detaches them from the main
  // page.
  layout->chainA = state->chainA;
  layout->chainB = state->chainB;
  state->layout = layout;
  return 0;
}

void ClearPronunciation(AppContext* app) { app->audioRanges.pronunciation = AudioSegment{}; }

// The bytes the page's texts take in the shared area as the 32-bit layout packs
// them (two bytes a character and a terminator each); the grid rows follow.
int SharedTextBytes(const DictionaryViewState* state, bool copiedWord) {
  // For example, a 5-character kept text takes 12 bytes, and each accepted entry adds the bytes
  // for its headword length (lookup.state) plus a terminator.
  int bytes = 2 * (state->keptLength + 1);
  if (copiedWord) bytes += 2 * static_cast<int>(std::char_traits<char16_t>::length(state->wordCopy) + 1);
  for (const DictionarySlot& slot : state->slots)
    if (slot.lookup.entry) bytes += 2 * (slot.lookup.state + 1);
  return bytes;
}

// next is the first free row in the state's rows; end is one past the last row that the shared
// area allows.
struct RowBudget {
  GridRow* next;
  GridRow* end;
};

// Keeps the headword's line starts and clears its lines.
void RecordHeadwordLines(DictionarySlot* slot, LineLayout* layout, int length) {
  const std::uint32_t i = slot->sections[kHeadword];
  layout->EndParagraph(false);
  const std::uint32_t lines = layout->lineCount - i;
  if (lines <= 1) {
    slot->headwordLines = 1;
    slot->headwordStarts[0] = 0;
    slot->headwordStarts[1] = static_cast<std::uint8_t>(length);
    layout->EndParagraph(true);  // a one-line headword takes two lines
    layout->lines[i] = 0;
    return;
  }
  std::uint32_t count = lines;
  if (lines > 9) {
    count = 9;
    layout->lineCount = i + 9;
  }
  slot->headwordLines = static_cast<std::uint8_t>(count);
  std::uint32_t sum = 0;
  slot->headwordStarts[0] = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    // The starts are running sums of each line's character count: lines of 8, 7 and 5 characters
    // give starts 0, 8, 15 and 20, each capped at 255.
    sum += layout->lines[i + k] & kLineCountMask;
    slot->headwordStarts[k + 1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(sum, 255));
    layout->lines[i + k] = 0;
  }
  layout->lines[i + count] = 0;
  layout->pixelsLeft = layout->width;
}

// Lays the n words out as the grid's rows; the words' text is the layout's
// current stream-A segment. Rows stop at the budget and at 255 per grid;
// the words beyond them are laid out all the same (the lines keep the
// stream's offsets) but get no row and are not shown.
void LayoutWordGrid(std::uint32_t n, const std::uint8_t* lengths, WordGrid* grid, LineLayout* layout, RowBudget* budget,
                    int mode) {
  *grid = WordGrid{};
  // The rows begin at the budget's next row even when none are added, so an empty grid has a rows
  // pointer but a rowCount of 0.
  grid->rows = budget->next;
  grid->firstLine = layout->lineCount;
  if (n == 0) return;
  int longest = 0;
  for (std::uint32_t i = 0; i < n; ++i) longest = std::max<int>(longest, lengths[i]);
  const int w = std::max<int>(1, layout->wrapWidth);
  // For example, width 240, a longest word of 5 and a wrapWidth of 8 give 240 / 48 = 5 columns of
  // 48 pixels. The count is then kept between 1 and 5.
  int columns = static_cast<std::uint8_t>(layout->width / ((longest + 1) * w));
  if (columns == 0) columns = 1;
  if (columns > 5) columns = 5;
  grid->columns = static_cast<std::uint8_t>(columns);
  grid->columnWidth = static_cast<std::uint16_t>(layout->width / columns);
  int rows = 0;
  auto addRow = [&](std::uint8_t count, const std::uint8_t* lens) {
    // Rows stop without notice when the budget or the per-grid limit runs out; the caller sees
    // only rowCount.
    if (budget->next >= budget->end || rows >= kMaxGridRowsPerGrid) return;
    GridRow* row = budget->next++;
    row->selected = kNoGridWord;
    row->count = count;
    std::memset(row->lengths, 0, sizeof row->lengths);
    std::memcpy(row->lengths, lens, count);
    ++rows;
  };
  // With several columns, each row's words become one paragraph of their summed characters. With
  // one column, each word is its own paragraph, and a word wrapped over several lines gets one row
  // per line holding that line's count.
  if (columns > 1) {
    for (std::uint32_t i = 0; i < n;) {
      const std::uint32_t g = std::min<std::uint32_t>(static_cast<std::uint32_t>(columns), n - i);
      std::uint32_t sum = 0;
      for (std::uint32_t k = 0; k < g; ++k) sum += lengths[i + k];
      addRow(static_cast<std::uint8_t>(g), lengths + i);
      layout->AddText(sum, mode, false);
      layout->EndParagraph(false);
      i += g;
    }
  } else {
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t before = layout->lineCount;
      layout->AddText(lengths[i], mode, false);
      layout->EndParagraph(false);
      const std::uint32_t taken = layout->lineCount - before;
      if (taken <= 1) {
        addRow(1, lengths + i);
      } else {
        for (std::uint32_t l = before; l < layout->lineCount; ++l) {
          const std::uint8_t count = layout->lines[l] & kLineCountMask;
          addRow(1, &count);
        }
      }
    }
  }
  grid->rowCount = static_cast<std::uint8_t>(rows);
}

// Lays out one entry: the title line, the headword, then either a plain entry's word grid or the
// sections in a fixed order (phonetic, meanings, explanations, examples, synonyms, antonyms). Each
// section's first line is recorded in sections so that painting, SlotOfLine and FindSectionIndex
// can find it. Every caption tab takes one empty line.
void LayoutDictionaryEntry(AppContext* app, DictionaryViewState* state, DictionarySlot* slot, RowBudget* budget,
                           BitmapFont* font) {
  LineLayout* layout = state->layout;
  app->bitmapFont.Select(slot->dictionary->scriptKind);
  SetWrapWidth(layout, font);
  // Everything is reset first, so the sections this entry lacks stay at kNoSectionLine.
  for (std::uint32_t& s : slot->sections) s = kNoSectionLine;
  slot->phoneticLine = kNoSectionLine;
  slot->grid1 = WordGrid{};
  slot->grid2 = WordGrid{};
  slot->sections[kBlockStart] = layout->lineCount;
  layout->EndParagraph(true);  // the title tab's line
  slot->sections[kHeadword] = layout->lineCount;
  const DictionaryEntry* e = slot->lookup.entry;
  const int length = slot->lookup.state;
  const char16_t* headword = slot->lookup.headword;

  if (e->plain) {
    layout->AddSegment(headword, nullptr, true);
    layout->AddText(static_cast<std::uint32_t>(length), kCharFillB, false);
    layout->currentB->consumed = 0;  // the next stream-B segment takes its place
    RecordHeadwordLines(slot, layout, length);
    slot->sections[kPlainGrid] = layout->lineCount;
    layout->AddSegment(e->Words(), slot, false);
    LayoutWordGrid(e->wordCount, e->WordLengths(), &slot->grid1, layout, budget, slot->gridMode);
    return;
  }

  layout->AddSegment(headword, nullptr, false);
  layout->AddText(static_cast<std::uint32_t>(length), kWordWrapA, false);
  layout->currentA->consumed = 0;
  RecordHeadwordLines(slot, layout, length);
  // Meanings and explanations are read in turn from the stream-B segment and examples from both
  // streams. In each example pair, the first text is word-wrapped from stream A and the second is
  // character-filled from stream B.
  layout->AddSegment(e->Text(e->meanings), slot, true);
  layout->AddSegment(e->Text(e->sentences), slot, false);
  using E = DictionaryEntry;
  const std::uint8_t* c = e->counts;
  if (c[E::kPhonetic]) {
    // The phonetic takes one empty line of its own; PaintDictionaryEntries draws it there.
    slot->phoneticLine = layout->lineCount;
    layout->EndParagraph(true);
  }
  if (c[E::kMeanings]) {
    slot->sections[kMeanings] = layout->lineCount;
    for (int i = 0; i < c[E::kMeanings]; ++i) {
      layout->AddText(e->At(e->meaningLengths)[i], kCharFillB, false);
      layout->EndParagraph(false);
    }
  }
  if (c[E::kExplanations]) {
    slot->sections[kExplanationTab] = layout->lineCount;
    layout->EndParagraph(true);
    for (int i = 0; i < c[E::kExplanations]; ++i) {
      layout->AddText(e->At(e->explanationLengths)[i], kCharFillB, false);
      layout->EndParagraph(false);
    }
  }
  if (c[E::kExamples]) {
    slot->sections[kExamplesTab] = layout->lineCount;
    layout->EndParagraph(true);
    const std::uint8_t* pairs = e->At(e->examplePairs);
    for (int i = 0; i < c[E::kExamples]; ++i) {
      layout->AddText(pairs[2 * i], kWordWrapA, false);
      layout->EndParagraph(false);
      layout->AddText(pairs[2 * i + 1], kCharFillB, false);
      layout->EndParagraph(false);
    }
  }
  if (c[E::kSynonyms]) {
    slot->sections[kSynonymsTab] = layout->lineCount;
    layout->EndParagraph(true);
    LayoutWordGrid(c[E::kSynonyms], e->At(e->synonymLengths), &slot->grid1, layout, budget, slot->gridMode);
  }
  if (c[E::kAntonyms]) {
    slot->sections[kAntonymsTab] = layout->lineCount;
    layout->EndParagraph(true);
    LayoutWordGrid(c[E::kAntonyms], e->At(e->antonymLengths), &slot->grid2, layout, budget, slot->gridMode);
  }
}

bool IsLatinLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

DictionaryViewState* DictionaryState(AppContext* app) { return app ? app->dictionaryViewState : nullptr; }

// Picks the last slot whose block starts at or before the line, so this depends on the slots'
// block starts growing with the slot index. Any earlier line belongs to slot 0.
DictionarySlot* SlotOfLine(DictionaryViewState* state, std::uint32_t line) {
  if (line >= state->slots[2].sections[kBlockStart]) return &state->slots[2];
  if (line >= state->slots[1].sections[kBlockStart]) return &state->slots[1];
  return &state->slots[0];
}

// The main dictionary looks up the word and the others look up the kept text when there is one.
// Slot 0 needs an exact hit, while the other slots accept any hit, and only the first accepted
// entry is pronounced. All accepted entries are then laid out one after another in slot order,
// with grid rows budgeted from the space the texts leave. The result is 1 when anything was laid
// out, else 0 with an empty layout.
int LookupWordInDictionaries(AppContext* app, const char16_t* word, int length, int keep) {
  DictionaryViewState* state = DictionaryState(app);
  if (!state || !word || length <= 0) return 0;
  length = std::min(length, kMaxQueryChars);
  if (!keep) {
    // The word may lie in a dictionary's buffer, which the look-ups overwrite.
    std::memmove(state->wordCopy, word, sizeof(char16_t) * static_cast<std::size_t>(length));
    state->wordCopy[length] = 0;
    word = state->wordCopy;
  }
  // The cursor's leaf is dropped before the look-ups.
  if (state->cursor) state->cursor->DropLeaf();
  bool pronounced = false;
  int accepted = 0;
  for (int i = 0; i < kDictionarySlots; ++i) {
    DictionarySlot& slot = state->slots[i];
    slot.lookup.entry = nullptr;
    if (!slot.dictionary) continue;
    slot.lookup.leaf = nullptr;
    const char16_t* query = word;
    int n = length;
    if (&slot != state->mainSlot && state->keptLength > 0) {
      query = state->keptText;
      n = state->keptLength;
    }
    WordLookup& l = slot.lookup;
    const bool found = WordIndex::FindWord(slot.dictionary, &l, query, n) == 1;
    const bool ok = found && (i == 0 ? l.state == kLookupExact : l.state != kLookupNone);
    if (!ok) {
      l.entry = nullptr;
      continue;
    }
    // ReadEntry copies the headword into headwords[i] and returns its length, which is passed to
    // PronounceWord.
    const int len = WordIndex::ReadEntry(slot.dictionary, &l, state->headwords[i]);
    if (!l.entry) continue;
    ++accepted;
    if (!pronounced) {
      PronounceWord(app, state->headwords[i], len, 0);
      pronounced = true;
    }
  }
  LineLayout* layout = state->layout;
  state->gridRows = state->rows;
  if (accepted == 0 || !layout) {
    state->rowsUsed = 0;
    if (layout) layout->lineCount = 0;
    return 0;
  }
  const int textBytes = SharedTextBytes(state, !keep);
  // The rows get what is left of the shared area after the texts: for example, 100 bytes left with
  // 20-byte rows allow 5 rows, and a negative rest allows none.
  const int capacity = std::max(0, (kSharedAreaBytes - textBytes) / kGridRowBytes);
  RowBudget budget{state->rows, state->rows + std::min(capacity, kMaxGridRows)};

  const DictionaryGeometry& g = Geometry();
  BitmapFont* font = BeginPageText(app, kSmallPageFont);
  // The entries are laid out at entryWidth, and the page width is put back after Finish.
  layout->width = static_cast<std::uint16_t>(g.entryWidth);
  layout->flags = kLayoutTwoStreams;
  state->currentRow = 0;
  SetWrapWidth(layout, font);
  layout->Reset(font);
  for (DictionarySlot& slot : state->slots) {
    if (slot.dictionary && slot.lookup.entry) {
      LayoutDictionaryEntry(app, state, &slot, &budget, font);
      layout->EndParagraph(true);
      // Each entry ends with an empty line. The block end is the line after it, which is also the
      // line where the next entry's title starts.
      slot.sections[kBlockEnd] = layout->lineCount;
    } else {
      for (std::uint32_t& s : slot.sections) s = kNoSectionLine;
      slot.phoneticLine = kNoSectionLine;
      slot.grid1 = WordGrid{};
      slot.grid2 = WordGrid{};
    }
  }
  layout->Finish();
  EndPageText(app, font);
  layout->width = static_cast<std::uint16_t>(g.page.width);
  state->rowsUsed = static_cast<std::uint16_t>(budget.next - state->rows);
  // The first row's first word is selected by default.
  if (state->rowsUsed > 0) state->rows[0].selected = 0;
  return 1;
}

// Views 0 and 1 look the word up first. If nothing is found, view 0 returns 100, while view 1 and
// view 2 show the list, placed at the word's prefix, at the main slot's last result or at word 0.
// The result is 0 on success, 2 when the state, the layout or the cursor is missing, or the 2 or 5
// from OpenDictionaries. keep copies the word into keptText first.
int ShowWordInDictionary(AppContext* app, const char16_t* word, int length, int view, int keep) {
  DictionaryViewState* state = DictionaryState(app);
  if (!state) return 2;
  // Bit 2 of redrawMask makes Paint redraw the speaker, whose state follows the cleared
  // pronunciation.
  app->redrawMask |= 2;
  ClearPronunciation(app);
  if (app->dictionaryState < 2) {
    const int opened = OpenDictionaries(app, state);
    if (opened != 0) return opened;
  }
  if (ChooseLayout(app, state) != 0) return 2;
  state->listShown = 0;
  if (length < 0) length = 0;
  length = std::min(length, kMaxQueryChars);
  if (keep) {
    if (word && length > 0) std::memmove(state->keptText, word, sizeof(char16_t) * static_cast<std::size_t>(length));
    else length = 0;
    state->keptText[length] = 0;
    state->keptLength = static_cast<std::uint8_t>(length);
    word = state->keptText;
  }
  if (view < 2 && word && length > 0) {
    if (LookupWordInDictionaries(app, word, length, keep)) {
      UpdateMenuBarButtons(app, kLookupBar);
      return 0;
    }
    if (view == 0) return 100;
  } else if (view == 0) {
    return 100;
  }
  // The word list.
  if (!state->cursor) {
    state->cursor = new (std::nothrow) WordCursor;
    if (!state->cursor) {
      UpdateMenuBarButtons(app, kLookupBar);
      return 2;
    }
  }
  state->listShown = 1;
  DictionarySlot* main = state->mainSlot;
  // The main slot's leaf is cleared before the cursor is placed.
  main->lookup.leaf = nullptr;
  UpdateMenuBarButtons(app, kLookupBar);
  WordCursor* cursor = state->cursor;
  bool placed = false;
  if (word && length > 0) placed = WordIndex::FindPrefix(main->dictionary, cursor, &main->lookup, word, length) == 1;
  if (!placed) placed = WordIndex::SetCursorFromResult(main->dictionary, cursor, &main->lookup) == 1;
  if (!placed) WordIndex::SeekWord(main->dictionary, cursor, 0);
  LineLayout* layout = state->layout;
  const std::uint32_t p = cursor->headword ? cursor->word : 0;
  // topWord moves only when the word is off the current page: with top 10 and a 12-line page, word
  // 15 stays in place, while word 30 makes top 30.
  if (p < state->topWord || p >= state->topWord + layout->linesPerPage) state->topWord = p;
  state->selectedWord = p;
  return 0;
}

// First shows the list at the typed text. When the main dictionary found neither an exact nor a
// prefix hit and the text is two or more Latin letters, it tries a variant with all letters small
// and the first letter's case flipped: "Apple" gives "apple" and "aPPLE" gives "Apple". A
// non-letter returns 0 and keeps the first result, and a failed variant shows the original text
// again.
int LookupTypedText(AppContext* app, const char16_t* text, int length) {
  int r = ShowWordInDictionary(app, text, length, 2, 1);
  DictionaryViewState* state = DictionaryState(app);
  if (r != 0 || length < 2 || !state || !state->mainSlot) return r;
  const std::uint8_t found = state->mainSlot->lookup.state;
  if (found == kLookupExact || found == kLookupPrefix) return r;
  // The case variant: small letters, the first letter's case toggled.
  char16_t variant[kVariantChars];
  const std::uint32_t n = std::min<std::uint32_t>(static_cast<std::uint32_t>(length), kVariantChars);
  for (std::uint32_t i = 0; i < n; ++i) {
    const char16_t c = text[i];
    if (!IsLatinLetter(c)) return 0;
    variant[i] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  }
  const char16_t first = text[0];
  variant[0] = (first >= u'A' && first <= u'Z') ? static_cast<char16_t>(first + 32) : static_cast<char16_t>(first - 32);
  r = ShowWordInDictionary(app, variant, static_cast<int>(n), 2, 1);
  const std::uint8_t variantFound = state->mainSlot ? state->mainSlot->lookup.state : 0;
  if (r == 0 && (variantFound == kLookupExact || variantFound == kLookupPrefix)) return 0;
  return ShowWordInDictionary(app, text, length, 2, 1);
}

// The pronunciation library is opened only on the first call after a reset
// (pronunciationLibraryTried), and it is closed again when its MP3 source cannot be opened. Only
// an exact hit counts. Its audio range goes into audioRanges.pronunciation, and the result is 1
// when that range has a non-zero end.
int FindWordPronunciation(AppContext* app, const char16_t* word, int length) {
  if (!app) return 0;
  ClearPronunciation(app);
  if (app->pronunciationLibraryTried == 0) {
    app->pronunciationLibraryTried = 1;
    DictionarySettings* settings = LoadOrSaveDictionarySettings(app, nullptr, nullptr);
    if (!settings) return 0;
    CoursewareRef& ref = settings->slots[kPronunciationSlot];
    if (OpenWordIndexCourseware(&app->pronunciationLibraryFile, kWordVoiceMode, ref.kind ? &ref : nullptr)) {
      app->pronunciationAudio = OpenMp3Source(app, &ref);
      if (!app->pronunciationAudio) OpenWordIndexCourseware(&app->pronunciationLibraryFile, kWordVoiceMode, nullptr);
    }
    LoadOrSaveDictionarySettings(app, settings, nullptr);
  }
  if (!word || length <= 0 || !CoursewareFile::IsOpen(app->pronunciationLibraryFile)) return 0;
  WordLookup l;
  if (WordIndex::FindWord(app->pronunciationLibraryFile, &l, word, std::min(length, kMaxQueryChars)) != 1) return 0;
  if (l.state != kLookupExact) return 0;
  AudioSegment& s = app->audioRanges.pronunciation;
  WordIndex::GetWordAudio(&l, &s.startMs, &s.endMs);
  return s.endMs != 0 ? 1 : 0;
}

// Returns 1 when any dictionary slot names an existing file. A missing pronunciation library is
// marked as tried, so FindWordPronunciation does not open it.
int CheckDictionarySettings(AppContext* app) {
  DictionarySettings* settings = LoadOrSaveDictionarySettings(app, nullptr, nullptr);
  if (!settings) return 0;
  int result = 0;
  for (int i = 0; i < kDictionarySlots; ++i)
    if (RefFileExists(settings->slots[i])) result = 1;
  if (!RefFileExists(settings->slots[kPronunciationSlot])) app->pronunciationLibraryTried = 1;
  LoadOrSaveDictionarySettings(app, settings, nullptr);
  return result;
}

// Frees the view's state. With all set, it also releases the pronunciation library and its audio
// and resets dictionaryState and the tried flag, so both are opened again on next use.
void FreeDictionaryState(AppContext* app, int all) {
  if (!app) return;
  if (DictionaryViewState* state = app->dictionaryViewState) {
    for (DictionarySlot& slot : state->slots) {
      CoursewareFile::Destroy(slot.dictionary);
      slot.dictionary = nullptr;
    }
    FreePicture(&state->skin);
    state->ownLayout.Init(0);
    delete state->cursor;
    // The main page keeps no pointer into the state once it is gone.
    if (app->mainPage.chainA == state->chainA) app->mainPage.chainA = nullptr;
    if (app->mainPage.chainB == state->chainB) app->mainPage.chainB = nullptr;
    delete state;
    app->dictionaryViewState = nullptr;
  }
  if (all) {
    app->dictionaryState = 0;
    CoursewareFile::Destroy(app->pronunciationLibraryFile);
    app->pronunciationLibraryFile = nullptr;
    if (app->pronunciationAudio) {
      // The player's source is cleared first when it is this source, so the player no longer
      // refers to the source being released.
      if (app->playerSource == app->pronunciationAudio) app->playerSource = nullptr;
      StopPlayerAndReleaseSource(app, app->pronunciationAudio);
      app->pronunciationAudio = nullptr;
    }
    app->pronunciationLibraryTried = 0;
  }
}

// Creates the state once. enterMode 0 installs the view as an overlay over the current mode,
// keeping its handlers in saved (see InOverlay). The result is 0 only when the state's memory ran
// out.
int InstallDictionaryView(AppContext* app, int enterMode) {
  ClearPronunciation(app);
  if (!app->dictionaryViewState) {
    app->dictionaryViewState = new (std::nothrow) DictionaryViewState;
    if (!app->dictionaryViewState) return 0;
  }
  DictionaryViewState* state = app->dictionaryViewState;
  ModeHandlers& h = app->handlers;
  if (!enterMode) {
    // Eight handlers are put aside; the mode's AudioEvent stays in force.
    state->saved = h;
    state->saved.AudioEvent = nullptr;
  }
  h.Init = DictionaryView::Init;
  h.Paint = DictionaryView::Paint;
  h.Key = DictionaryView::Key;
  // Courseware changes are ignored while the view is shown.
  h.CoursewareChanged = [](AppContext*, int) {};
  h.Command = DictionaryView::Command;
  h.MenuState = DictionaryView::MenuState;
  h.Tap = DictionaryView::Tap;
  return 1;
}

// Returns 1 without doing anything when there is no state or the list already shows, and 0 after
// switching to the list.
int SwitchToWordList(AppContext* app) {
  DictionaryViewState* state = DictionaryState(app);
  if (!state || state->listShown) return 1;
  DictionaryView::Command(app, CMD_WORD_LIST);
  return 0;
}

}  // namespace lrx
