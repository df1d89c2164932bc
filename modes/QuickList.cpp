// The quick memorisation list of the vocabulary view: the words of one
// category as a scrolling list with the word, marks and explanation of each
// row; hiding and showing halves of rows, notes, known ticks; its commands,
// keys, taps, menu states and drawing.
#include <algorithm>
#include <cstdint>

#include "engine/CoursewareFile.h"
#include "engine/VocabularyCourseware.h"
#include "engine/WordList.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/VocabularyView.h"
#include "modes/VocabularyViewInternal.h"

namespace lrx {

namespace {

using namespace vocabulary;

// Display choices (mode settings byte 0).
constexpr std::uint8_t kShowWordOnly = 1;
constexpr std::uint8_t kShowExplanationOnly = 2;
constexpr std::uint8_t kShowBoth = 3;

// Returns a reference so the commands can write the display choice straight into mode settings
// byte 0, where it stays after the list closes.
std::uint8_t& Display(AppContext* app) { return app->modeSettings.bytes[0]; }
bool DisplayHasWord(AppContext* app) { return Display(app) == kShowWordOnly || Display(app) == kShowBoth; }
bool DisplayHasExplanation(AppContext* app) {
  return Display(app) == kShowExplanationOnly || Display(app) == kShowBoth;
}

// Known ticks (the E mark and the known button) exist only in the new and due lists; the toggle
// command, the tap test and the painter all check this.
bool TicksKnown(const WordList* list) { return list->category == kListNew || list->category == kListDue; }

// Draws a skin cell at its own y, so only the x differs between the positions a button takes.
void DrawCell(AppContext* app, const SkinCell& c, int x) { DrawSkinCell(app, c, x, c.y); }

// Enter on the selected row: shows or hides the half of the row that the
// display choice hides (the word when only explanations are shown, else the
// explanation).
int ToggleRowHalf(AppContext* app) {
  WordList* list = VocabularyView::State(app).quickList;
  if (!list || list->itemCount == 0 || !list->selected) return 1;
  // XOR flips just this row's flag. With explanations only it reveals or hides the word; with
  // words only or both it flips the explanation flag.
  list->selected->flags ^= Display(app) == kShowExplanationOnly ? kRowShowWord : kRowShowExplanation;
  return 2;
}

// Puts back the vocabulary view's own tap, key and menu-state handlers that OpenQuickList replaced
// with the quick ones.
void RestoreForcedHandlers(AppContext* app) {
  ModeHandlers& h = app->handlers;
  h.Tap = VocabularyView::Tap;
  h.Key = VocabularyView::Key;
  h.MenuState = VocabularyView::MenuState;
  app->lookupItemState = app->dictionaryState == 1 ? 1 : 2;
}

}  // namespace

// Reopening the open category returns 1 and changes nothing. Another category rebuilds the same
// list in place, keeping the quick handlers. A new list is sized from the small page font and the
// vocabulary page geometry. If creation fails, it returns 1 with the handlers untouched, so the
// word card stays in charge.
int VocabularyView::OpenQuickList(AppContext* app, std::uint8_t category) {
  VocabularyViewState& s = State(app);
  if (s.quickList) {
    if (s.quickList->category == category) return 1;
    WordList::Build(s.quickList, category);
    app->redrawMask |= kVocabularyRedrawHeader;
    return 2;
  }
  SetPlayback(app, 0);
  ForgetPronunciation(app);
  const VocabularyGeometry& g = Geometry();
  const FontMetrics& small = PageFontMetrics(app, 0);
  WordList* list = WordList::Create(app->coursewareFile, category, small.height, small.maxWidth, small.averageWidth,
                                    g.pageLeft, g.pageTop, g.pageWidth, g.pageHeight);
  if (!list) return 1;
  s.quickList = list;
  ModeHandlers& h = app->handlers;
  h.Tap = QuickTap;
  h.Key = QuickKey;
  h.MenuState = QuickMenuState;
  app->lookupItemState = 1;
  app->redrawMask |= kVocabularyRedrawHeader;
  return 2;
}

// The category is read before Destroy frees the list. With restartPass, a closed due list resumes
// the due filter, and every other category resumes the new-word filter.
void VocabularyView::CloseQuickList(AppContext* app, int restartPass) {
  VocabularyViewState& s = State(app);
  if (!s.quickList) return;
  const std::uint8_t category = s.quickList->category;
  WordList::Destroy(s.quickList);
  s.quickList = nullptr;
  RestoreForcedHandlers(app);
  app->redrawMask |= kVocabularyRedrawHeader;
  if (!restartPass) return;
  SetFilter(app, category == kListDue ? kFilterDue : kFilterNew);
  // The pass fetched its first word; the following one is shown. A pass
  // that could not start has no word to follow.
  if (s.word.record) NextWord(app);
}

int VocabularyView::QuickCommand(AppContext* app, int id) {
  VocabularyViewState& s = State(app);
  WordList* list = s.quickList;
  // Add note and remove note share case 1 because ToggleNote flips whichever state the row is in.
  // Internal ids 1 and 2 are also what QuickTap sends for the note and known buttons.
  if (id == kCmdAddNote || id == RemoveNoteCommand()) id = 1;
  switch (id) {
    case kVocabularySpeaker: PronounceWord(app, nullptr, 0, 1); return 1;
    case 1:
      if (!list->selected) return 1;
      WordList::ToggleNote(list);
      // Only the notes list redraws its header here, since toggling a note there changes that
      // list's own membership.
      if (list->category == kListNotes) app->redrawMask |= kVocabularyRedrawHeader;
      return 2;
    case 2:
      if (!list->selected || !TicksKnown(list)) return 1;
      list->selected->flags ^= kRowKnown;
      return 2;
    case kQuickListBack: CloseQuickList(app, 1); return 2;
    case kCmdShowExplanation: Display(app) = kShowExplanationOnly; return 2;
    case kCmdQuickAll: return OpenQuickList(app, kListAll);
    case kCmdQuickNew: return OpenQuickList(app, kListNew);
    case kCmdQuickDue: return OpenQuickList(app, kListDue);
    case kCmdQuickNotes: return OpenQuickList(app, kListNotes);
    default:
      if (id == ShowWordCommand()) {
        Display(app) = kShowWordOnly;
        return 2;
      }
      if (id == ShowAllCommand()) {
        Display(app) = kShowBoth;
        return 2;
      }
      return 1;  // the filters, clearing the records and the look-up wait until the list is closed
  }
}

int VocabularyView::QuickKey(AppContext* app, int key) {
  WordList* list = State(app).quickList;
  if (!list) return 1;
  if (key == kKeyEnter) return ToggleRowHalf(app);
  // Key codes 0 to 3 index this table; Enter is handled above, and any other key returns 1
  // unhandled.
  static constexpr int kMoves[4] = {kMoveUp, kMoveDown, kMovePageUp, kMovePageDown};
  if (key < 0 || key > 3) return 1;
  return list->scroll.MoveCursor(kMoves[key]) ? 2 : 1;
}

int VocabularyView::QuickTap(AppContext* app, int x, int y, int penDown) {
  if (!penDown) return 0;
  WordList* list = State(app).quickList;
  if (!list) return 0;
  const VocabularyGeometry& g = Geometry();
  // The button strip is tested before the list. The speaker comes first, and the known and note
  // buttons only with a selected row. The back button sits at back.x when a row is selected and at
  // backXWithoutRow otherwise, matching where PaintQuickList drew it.
  if (y >= g.listButtonTop && y < g.listButtonBottom) {
    if (PronunciationAtHand(app) && g.tapSpeaker.Contains(x, y)) return Command(app, kVocabularySpeaker);
    int backX = g.backXWithoutRow;
    if (list->selected) {
      if (TicksKnown(list) && g.tapKnown.Contains(x, y)) return Command(app, 2);
      if (g.tapNote.Contains(x, y)) return Command(app, 1);
      backX = g.back.x;
    }
    if (x >= backX && x < backX + g.tapBackWidth) return Command(app, kQuickListBack);
    return 0;
  }
  // Scroll-arrow hits reuse the key path: result 1 becomes key 2 (page up) and result 2 becomes
  // key 3 (page down).
  switch (HitTestTextScroll(app, &list->scroll, x, y)) {
    case 1: return QuickKey(app, 2);
    case 2: return QuickKey(app, 3);
    default: break;
  }
  const int row = list->scroll.LineAtY(y);
  if (row < 0) return 0;
  // cursorLine counts from the first visible row. For example, tapping row 12 while firstVisible
  // is 10 gives cursor 2.
  const std::uint32_t cursor = static_cast<std::uint32_t>(row) - list->scroll.firstVisible;
  // A first tap only moves the cursor. A tap on the row already under the cursor acts as Enter and
  // toggles its hidden half.
  if (cursor != list->scroll.cursorLine) {
    list->scroll.cursorLine = static_cast<std::uint8_t>(cursor);
    return 2;
  }
  return QuickKey(app, kKeyEnter);
}

// Writes exactly 15 pairs, so the caller's buffer must hold at least that many. Category items
// give 1 when their count is zero, 3 for the open list and 4 for the others. Display items give 1
// for the current choice and 2 for the rest.
int VocabularyView::QuickMenuState(AppContext* app, MenuItemState* pairs) {
  const WordList* list = State(app).quickList;
  if (!list) return 0;
  const VocabularyCourseware* v = VocabularyCourseware::Of(app->coursewareFile);
  const std::uint16_t newCount = v ? v->newCount : 0;
  const std::uint16_t dueCount = v ? v->dueCount : 0;
  const std::uint16_t notesCount = v ? v->notesCount : 0;
  const bool row = list->selected != nullptr;
  const bool inNotes = row && (list->selected->flags & kStatusNotes);
  auto category = [&](std::uint16_t count, std::uint8_t c) -> std::uint16_t {
    return count == 0 ? 1 : list->category == c ? 3 : 4;
  };
  auto display = [&](std::uint8_t choice) -> std::uint16_t { return Display(app) == choice ? 1 : 2; };
  const MenuItemState table[15] = {
      {kCmdStudy, 1},
      {kCmdReview, 1},
      {kCmdNotesPass, 1},
      {kCmdAddNote, static_cast<std::uint16_t>(row && !inNotes ? 2 : 1)},
      {static_cast<std::uint16_t>(RemoveNoteCommand()), static_cast<std::uint16_t>(inNotes ? 2 : 1)},
      {kCmdVocabularyLookup, 1},
      {kCmdQuickAll, static_cast<std::uint16_t>(list->category == kListAll ? 3 : 4)},
      {kCmdQuickNew, category(newCount, kListNew)},
      {kCmdQuickDue, category(dueCount, kListDue)},
      {kCmdQuickNotes, category(notesCount, kListNotes)},
      {kCmdShowExplanation, display(kShowExplanationOnly)},
      {static_cast<std::uint16_t>(ShowWordCommand()), display(kShowWordOnly)},
      {static_cast<std::uint16_t>(ShowAllCommand()), display(kShowBoth)},
      {kCmdVocabularyBack, 2},  // back to the word card
      {kCmdClearRecords, 1},
  };
  std::copy(std::begin(table), std::end(table), pairs);
  return 15;
}

// Expects an open quick list. selected is cleared and then set again only when the cursor row is
// drawn, so the buttons and later commands follow exactly what is on screen.
void VocabularyView::PaintQuickList(AppContext* app, bool all) {
  VocabularyViewState& s = State(app);
  WordList* list = s.quickList;
  const VocabularyGeometry& g = Geometry();
  Canvas* dc = app->paintCanvas;
  SetPlayback(app, 0);
  if (!all) dc->FillRect(g.listClear, app->whiteBrush);
  list->selected = nullptr;
  LineLayout& scroll = list->scroll;
  // An empty list shows a message by category: no due words, no notes, or study done for the other
  // lists. Only the back button is drawn, at its no-row position.
  if (list->itemCount == 0) {
    DrawCentredMessage(app, g.listMessage,
                       list->category == kListDue     ? kTextNoDueWords
                       : list->category == kListNotes ? kTextNoNotes
                                                      : kTextStudyDone);
    DrawCell(app, g.back, g.backXWithoutRow);
    return;
  }
  BitmapFont& font = app->bitmapFont;
  const std::uint32_t first = scroll.firstVisible;
  const std::uint32_t cursorRow = first + scroll.cursorLine;
  const bool marksR = list->category != kListDue;
  const bool marksE = TicksKnown(list);
  ForgetPronunciation(app);
  // This counts the rows left from first, capped at one page. For example, 23 items, first 20 and
  // 8 lines per page give 3; if first passes the count, the result is 0.
  scroll.visibleLines = static_cast<std::uint8_t>(
      std::min<std::uint32_t>(list->itemCount - std::min<std::uint32_t>(first, list->itemCount), scroll.linesPerPage));
  const int pitch = scroll.linePitch;
  const int wWidth = PageFontMetrics(app, 0).averageWidth;
  const int cjkWidth = PageFontMetrics(app, 0).maxWidth;
  int y = g.pageTop;
  SetColour(app, kBlack);
  for (std::uint32_t row = first; row < first + scroll.visibleLines; ++row, y += pitch) {
    WordListItem* item = WordList::LoadItem(list, &s.word, row);
    if (!item) break;
    const bool cursor = row == cursorRow;
    const ColorRef ink = cursor ? kBlue : kBlack;
    if (cursor) {
      list->selected = item;
      SetColour(app, kBlue);
      PronounceWord(app, s.word.word, s.word.WordLength(), 0);
    }
    int x = g.listHiddenWordX;
    if (DisplayHasWord(app) || (item->flags & kRowShowWord)) {
      // The word's measured width is cached in the row after the first draw. Five pixels are added
      // for the gap before the marks, and the total is capped at 255 to fit the byte; a width of
      // 120 is stored as 125.
      if (item->width == 0) {
        item->width = static_cast<std::uint8_t>(std::min(255, font.MeasureRuns(s.word.word, s.word.WordLength()) + 5));
      }
      font.DrawText(g.listWordX, y, g.listWordWidth, pitch, s.word.word, s.word.WordLength(), 0, 1);
      x = item->width + g.listWordX;
    }
    if (x < g.listRowEnd) {
      char16_t marks[6];
      int n = 0;
      marks[n++] = u'[';
      if (item->flags & kStatusNotes) marks[n++] = u'N';
      if (marksR && (item->flags & kStatusDue)) marks[n++] = u'R';
      if (marksE && (item->flags & kRowKnown)) marks[n++] = u'E';
      marks[n++] = u']';
      // n of 2 means only the brackets, so nothing is drawn and just the 5-pixel gap is kept.
      // Otherwise "[NE]" with an average width of 6 advances x by 4*6+5 = 29.
      if (n == 2) {
        x += 5;
      } else {
        SetColour(app, kRed);
        DrawSystemText(dc, marks, n, x, y, g.listWordWidth, pitch, 0, &font.draw);
        SetColour(app, ink);
        x += n * wWidth + 5;
      }
      const int space = g.listExplanationEnd - x;
      // The explanation is drawn only when more than one CJK glyph's width remains, and MeasureFit
      // cuts it to what fits in that space.
      if ((DisplayHasExplanation(app) || (item->flags & kRowShowExplanation)) && space > cjkWidth) {
        const int fit = MeasureFit(&font, cjkWidth, s.word.explanation, s.word.ExplanationLength(), space, nullptr);
        font.DrawText(x, y, space, pitch, s.word.explanation, fit, 0, 1);
      }
    }
    // Restores black so that rows after the cursor row are drawn in the normal ink.
    if (cursor) SetColour(app, kBlack);
  }
  // The rows' words were loaded into the view's word: it is no question now.
  s.word.record = nullptr;
  // The buttons are drawn after the rows because the loop is what sets selected and the
  // pronunciation they depend on.
  if (PronunciationAtHand(app)) DrawCell(app, g.speaker, g.speaker.x);
  if (list->selected) {
    if (marksE) DrawCell(app, g.known, g.known.x);
    DrawCell(app, (list->selected->flags & kStatusNotes) ? g.noteRemove : g.noteAdd, g.noteAdd.x);
  }
  DrawScrollArrows(app, &scroll);
  DrawCell(app, g.back, list->selected ? g.back.x : g.backXWithoutRow);
}

}  // namespace lrx
