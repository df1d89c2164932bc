// The dictionary view's handlers: painting the word list and the entry page,
// and keys, taps, commands and menu states.
#include <algorithm>
#include <cstring>

#include "engine/CoursewareFile.h"
#include "media/BitmapFont.h"
#include "modes/DictionaryView.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ShellOperations.h"

namespace lrx {

namespace {

// The colours below feed SetTextColour and DrawPhonetic.
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kMagenta = 0xFF00FF;
constexpr int kTextExplanationTab = 8;  // "说明：", then the other tabs' captions (9 to 11)
// These are the InterfaceText indexes of the two messages that Command shows.
constexpr int kTextNoPronunciation = 87;
constexpr int kTextWordNotFound = 88;

// Every position, size and skin rectangle used in this file comes from the current profile.
const DictionaryGeometry& Geometry() { return CurrentProfile().dictionary; }

// Sets the colour both on the canvas bound to the font (while painting) and in the font's own draw
// state, so later text drawn either way uses it.
void SetTextColour(AppContext* app, ColorRef colour) {
  BitmapFont& font = app->bitmapFont;
  if (font.draw.dc) font.draw.dc->SetTextColor(colour);
  font.draw.colour = colour;
}

// Pronunciation is offered only when a word's audio range was found (endMs non-zero, set by
// FindWordPronunciation) and the library's audio source is open.
bool PronunciationReady(const AppContext* app) {
  return app->audioRanges.pronunciation.endMs != 0 && app->pronunciationAudio != nullptr;
}

// Falls back to 1 without a layout, so the divisions by the pitch (as in Tap) never divide by
// zero.
int LineHeight(const DictionaryViewState* state) { return state->layout ? state->layout->linePitch : 1; }

// Word count of the main dictionary's index. It is 0 when no main dictionary is open, which makes
// the list empty.
std::uint32_t MainWordCount(DictionaryViewState* state) {
  if (!state->mainSlot || !state->mainSlot->dictionary) return 0;
  const WordIndex* index = WordIndex::Of(state->mainSlot->dictionary);
  return index ? index->wordCount : 0;
}

// Which grid a line of the slot belongs to (null: none), by its section.
WordGrid* GridOfSection(DictionarySlot* slot, int section) {
  // Synonyms and a plain entry's word list both use grid1, antonyms use grid2, and every other
  // section has no grid.
  if (section == kSynonymsTab || section == kPlainGrid) return &slot->grid1;
  if (section == kAntonymsTab) return &slot->grid2;
  return nullptr;
}

GridRow* RowOfLine(WordGrid* grid, std::uint32_t line) {
  // A grid's rows are stored one after another from firstLine, so a line maps to rows[line -
  // firstLine]. Lines past rowCount (words beyond the row budget) get null and are not drawn as
  // words.
  if (!grid || !grid->rows || line < grid->firstLine || line >= grid->firstLine + grid->rowCount) return nullptr;
  return grid->rows + (line - grid->firstLine);
}

// Draws a section tab. A middle piece is repeated to cover the caption's width plus 10 pixels, the
// right cap goes after it and the left cap over its start. A one-pixel line is drawn under it up
// to 10 pixels short of the layout's right edge, and the caption is centred in the tab in black.
void DrawSectionTab(AppContext* app, DictionaryViewState* state, int x, int y, const char16_t* caption, int n) {
  Canvas* dc = app->paintCanvas;
  if (!dc) return;
  const DictionaryGeometry& g = Geometry();
  const int h = std::min(LineHeight(state), g.tabHeightMax);
  std::uint8_t mode = 1;
  const int w = BitmapFont::MeasureText(caption, n, &app->bitmapFont, &mode);
  const int body = w + 10;
  const int piece = g.tabMiddle.width;
  int drawn = 0;
  int rest = body;
  if (body > piece) {
    // Whole pieces are the ceiling of (body - piece) / piece, which leaves a rest of 1 to piece
    // pixels. For example, body 45 with piece 20 gives 2 pieces and a 5-pixel rest, and body 40
    // gives 1 piece and a 20-pixel rest.
    const int whole = (body - piece - 1) / piece + 1;
    for (int i = 0; i < whole; ++i) {
      DrawPicturePart(dc, x + drawn, y, piece, h, &state->skin, g.tabMiddle.x, g.tabMiddle.y);
      drawn += piece;
    }
    rest = body - drawn;
  }
  if (rest > 0) DrawPicturePart(dc, x + drawn, y, rest, h, &state->skin, g.tabMiddle.x, g.tabMiddle.y);
  const int rightX = x + body;
  DrawPicturePart(dc, rightX, y, g.tabRight.width, h, &state->skin, g.tabRight.x, g.tabRight.y);
  // The left cap is drawn last, so it covers the start of the first middle piece.
  DrawPicturePart(dc, x, y, g.tabLeft.width, h, &state->skin, g.tabLeft.x, g.tabLeft.y);
  const LineLayout* layout = state->layout;
  const int lineEnd = (layout ? layout->width : g.page.width) - 10;
  // The max keeps the underline from running leftward when the tab starts past lineEnd.
  dc->FillRect(Rect{x, y + h - 1, std::max(x, lineEnd), y + h}, state->pen);
  SetTextColour(app, kBlack);
  DrawSystemText(dc, caption, n, x, y, rightX - x, h, DT_CENTER | DT_VCENTER | DT_SINGLELINE, &app->bitmapFont.draw);
}

void DrawTitleTab(AppContext* app, DictionaryViewState* state, DictionarySlot* slot, int y) {
  const CoursewareFile* file = slot->dictionary;
  if (!file) return;
  // The dictionary's title is shown in the tab, cut to 40 characters.
  DrawSectionTab(app, state, Geometry().tabX, y, file->title, std::min<int>(file->titleLength, 40));
}

void DrawBullet(AppContext* app, DictionaryViewState* state, int y) {
  const DictionaryGeometry& g = Geometry();
  DrawPicturePart(app->paintCanvas, g.tabX, y, g.bullet.width, g.bullet.height, &state->skin, g.bullet.x, g.bullet.y);
}

// Walks the visible lines from the layout's firstVisible, taking at most visibleLines of them and
// stopping at the page bottom. A line with text is drawn as running text or as a row of grid
// words. An empty line that starts a section gets that section's title tab, headword or caption
// tab. It also records the first and last grid rows painted and the selected word's text, which
// Paint and EntryKey rely on.
void PaintDictionaryEntries(AppContext* app, DictionaryViewState* state, int firstY) {
  LineLayout* layout = state->layout;
  const DictionaryGeometry& g = Geometry();
  LineInfo info;
  if (!layout || layout->lineCount == 0 || !layout->GetLine(info, layout->firstVisible)) return;
  DictionarySlot* slot = SlotOfLine(state, info.line);
  // The painting starts with the slot of the first visible line. It switches to the next slot only
  // at a block-end line.
  if (slot->dictionary) app->bitmapFont.Select(slot->dictionary->scriptKind);
  const int pitch = LineHeight(state);
  const int bottom = g.page.y + g.page.height;
  BitmapFont& font = app->bitmapFont;
  const int bulletSize = g.bullet.width;
  for (int y = firstY, k = 0; k < layout->visibleLines && y < bottom; ++k, y += pitch) {
    if (k > 0 && !layout->NextLine(info)) break;
    const std::uint32_t line = info.line;
    const int section = FindSectionIndex(slot->sections, kDictionarySectionCount, line);
    if (info.count > 0 && info.text) {
      SetTextColour(app, kBlack);
      // This depends on the section order: every section up to the examples holds running text. An
      // example's second stream-B part is drawn in red.
      if (section <= kExamplesTab) {
        if (section == kExamplesTab && info.streamB) SetTextColour(app, kRed);
        font.DrawText(g.textLeft, y, g.textWidth, pitch, info.text, info.count, 0, info.bitmapFont);
      } else if (WordGrid* grid = GridOfSection(slot, section)) {
        GridRow* row = RowOfLine(grid, line);
        if (row) {
          // The index counts from the state's shared rows array, which is the same numbering
          // currentRow and RowVisible use.
          const auto index = static_cast<std::uint16_t>(row - state->rows);
          state->lastVisibleRow = index;
          // kNoGridRow means that no row has been painted yet in this pass.
          if (state->firstVisibleRow == kNoGridRow || index < state->firstVisibleRow) state->firstVisibleRow = index;
          const char16_t* text = info.text;
          int x = g.textLeft;
          for (int i = 0; i < row->count; ++i) {
            const int len = row->lengths[i];
            if (i == row->selected) {
              DrawHighlightedWord(app, layout, x, y, text, len, info.bitmapFont ? 2 : 1);
              SetTextColour(app, kBlack);
              // Keeps where the selected word's characters lie, so that key 4 in EntryKey can look
              // it up. Paint resets this to null before each pass.
              state->selectedGridWord = text;
            } else {
              font.DrawText(x, y, g.textWidth, pitch, text, len, 0, info.bitmapFont);
            }
            // A row's words lie one after another in the line's text. Each word starts after the
            // previous one's length and is drawn one columnWidth further right.
            text += len;
            x += grid->columnWidth;
          }
        }
      }
    } else if (line == slot->sections[section] || (section == kBlockEnd && line == slot->sections[kBlockEnd])) {
      switch (section) {
        case kBlockStart: DrawTitleTab(app, state, slot, y); break;
        case kBlockEnd:
          // The block-end line has the same number as the next entry's start line, so SlotOfLine
          // can return the next slot. Painting then goes on with that slot and its script's font.
          slot = SlotOfLine(state, line);
          if (slot->dictionary) font.Select(slot->dictionary->scriptKind);
          DrawTitleTab(app, state, slot, y);
          break;
        case kHeadword:
          // A one-line headword is drawn over two line pitches, centred vertically, with the
          // bullet centred beside it.
          if (slot->headwordLines == 1 && slot->lookup.headword) {
            DrawBullet(app, state, y + (2 * pitch - bulletSize) / 2);
            SetTextColour(app, kBlue);
            // The large font when the headword fits by the estimate of one
            // character's width ("唐" for a plain entry, else "W").
            const bool plain = slot->lookup.entry && slot->lookup.entry->plain;
            Canvas* dc = app->paintCanvas;
            const FontHandle previous = dc->SelectFont(app->largePageFont);
            const int c = std::max(1, dc->MeasureText(plain ? u"唐" : u"W"));
            dc->SelectFont(previous);
            const int len = slot->headwordStarts[1];
            // For example, a textWidth of 200 and a character width of 16 allow 12 characters in
            // the large font, so a 13-character headword stays in the small font.
            const bool useLarge = len <= g.textWidth / c;
            if (useLarge) SelectPageFont(app, kLargePageFont);
            const int h = PageFontMetrics(app, 1).height;
            font.DrawText(g.textLeft, y + (2 * pitch - h) / 2, g.textWidth, 2 * pitch, slot->lookup.headword, len, 0,
                          1);
            // The small page font is put back, so the lines that follow keep the page's size.
            if (useLarge) SelectPageFont(app, kSmallPageFont);
          }
          break;
        case kExplanationTab:
        case kExamplesTab:
        case kSynonymsTab:
        case kAntonymsTab: {
          // "说明：", "例句：" (3 characters), "同义词：", "反义词：" (4).
          const int tab = section - kExplanationTab;
          // The tab offset picks the caption: InterfaceText 8 to 11 follow the explanation,
          // examples, synonyms and antonyms tabs, which must be consecutive sections.
          DrawSectionTab(app, state, g.textLeft, y, InterfaceText(kTextExplanationTab + tab), tab < 2 ? 3 : 4);
          break;
        }
        default: break;
      }
    }
    // Headword lines can also hold the phonetic line, drawn in magenta at the height of the
    // selected page font. A headword of two or more lines is drawn one piece per line, with the
    // bullet on the first.
    if (section == kHeadword) {
      const DictionaryEntry* e = slot->lookup.entry;
      if (line == slot->phoneticLine && e && !e->plain && e->counts[DictionaryEntry::kPhonetic]) {
        font.DrawPhonetic(app->paintCanvas, kMagenta, g.textLeft, y, g.textWidth, pitch,
                          PageFontMetrics(app, app->selectedPageFont == 1 ? 1 : 0).height, 0, e->At(e->phonetic),
                          e->counts[DictionaryEntry::kPhonetic]);
      } else if (slot->headwordLines >= 2 && slot->lookup.headword) {
        const std::uint32_t d = line - slot->sections[kHeadword];
        if (d < slot->headwordLines) {
          SetTextColour(app, kBlue);
          if (d == 0) DrawBullet(app, state, y + (pitch - bulletSize) / 2);
          const int from = slot->headwordStarts[d];
          const int to = slot->headwordStarts[d + 1];
          if (to > from)
            font.DrawText(g.textLeft, y, g.textWidth, pitch, slot->lookup.headword + from, to - from, 0, 1);
        }
      }
    }
  }
}

// The scroll arrows of the word list: its lines are the main dictionary's words.
int ListArrowAt(DictionaryViewState* state, int x, int y) {
  // Returns 1 for the up arrow, 2 for the down arrow and 0 for no arrow, inside the arrow-wide
  // column just right of the layout. Each arrow counts only when words lie in its direction, which
  // matches what Paint draws.
  const LineLayout* layout = state->layout;
  const int arrow = CurrentProfile().scrollArrowSize;
  const int column = layout->left + layout->width;
  if (x < column || x > column + arrow - 1 || y < layout->top) return 0;
  if (state->topWord > 0 && y < layout->top + arrow) return 1;
  const int bottom = layout->top + layout->height;
  if (state->topWord + layout->linesPerPage < MainWordCount(state) && y >= bottom - arrow && y <= bottom - 1) return 2;
  return 0;
}

// A shown entry (or list) always repaints the whole view.
int ShowEntryOf(AppContext* app, const char16_t* word, int length, int view, int keep) {
  const int r = ShowWordInDictionary(app, word, length, view, keep);
  app->redrawMask = kRedrawAll;
  return r;
}

// Keys 0 to 3 map to up, down, page up and page down on the layout's cursor. Any other key does
// nothing and returns 0.
int MoveLayout(DictionaryViewState* state, int key) {
  static const int kMoves[5] = {kMoveUp, kMoveDown, kMovePageUp, kMovePageDown, -1};
  if (!state->layout || key < 0 || key > 3) return 0;
  return state->layout->MoveCursor(kMoves[key]);
}

bool RowVisible(const DictionaryViewState* state, int row) {
  return state->firstVisibleRow != kNoGridRow && row >= state->firstVisibleRow && row <= state->lastVisibleRow;
}

void Deselect(DictionaryViewState* state) {
  // A currentRow at or past rowsUsed (for example after a new look-up left fewer rows) is not
  // touched.
  if (state->currentRow < state->rowsUsed) state->rows[state->currentRow].selected = kNoGridWord;
}

// Makes the row current with the word selected; 2 when the row is visible,
// else the layout scrolls (its result).
int SelectRow(DictionaryViewState* state, int row, int word, int key) {
  // A row out of sight is not selected; the layout scrolls with the same key instead, and its
  // result is returned.
  if (!RowVisible(state, row)) return MoveLayout(state, key);
  Deselect(state);
  state->currentRow = static_cast<std::uint16_t>(row);
  GridRow& r = state->rows[row];
  // The word is clamped into the row: asking for column 3 in a 2-word row selects word 1, and -1
  // selects word 0.
  r.selected = static_cast<std::uint8_t>(std::clamp(word, 0, std::max(0, r.count - 1)));
  return 2;
}

// Keys 0 and 1 move the selection by one word and scroll top by one when the selection leaves the
// page. Keys 2 and 3 move both top and the selection by a page: with p 10, top 15 and sel 17, key
// 2 gives top 5 and sel 7. Key 4 opens the selected word. The result is 2 when something changed
// and 0 otherwise.
int ListKey(AppContext* app, DictionaryViewState* state, int key) {
  const std::uint32_t w = MainWordCount(state);
  const std::uint32_t p = state->layout ? state->layout->linesPerPage : 1;
  std::uint32_t& top = state->topWord;
  std::uint32_t& sel = state->selectedWord;
  switch (key) {
    case 0:
      if (sel == 0) return 0;
      --sel;
      if (sel < top) --top;
      return 2;
    case 1:
      if (sel + 1 >= w) return 0;
      ++sel;
      // sel - top reaching p means the selection has passed the page's last line.
      if (sel - top >= p) ++top;
      return 2;
    case 2:
      if (top == 0) return 0;
      top = top >= p ? top - p : 0;
      sel = sel >= p ? sel - p : 0;
      return 2;
    case 3:
      if (top + p >= w) return 0;
      top += p;
      // Paging down never puts the selection past the last word: with w 30, top 15 and sel 25, key
      // 3 gives top 25 and sel 29.
      sel = std::min(sel + p, w - 1);
      return 2;
    case 4: {
      DictionarySlot* main = state->mainSlot;
      if (!main || !state->cursor || WordIndex::SeekWord(main->dictionary, state->cursor, sel) != 1) return 0;
      // The cursor is seeked to the selected index to get its headword. The result is 2 only when
      // ShowWordInDictionary reports 0, that is, when an entry was found.
      return ShowEntryOf(app, state->cursor->headword, state->cursor->HeadwordLength(), 0, 0) == 0 ? 2 : 0;
    }
    default: return 0;
  }
}

// Up and down move between grid rows and keep the column. Left and right move between words and
// wrap into the neighbouring rows. Key 4 looks up the selected word. When no grid row is visible,
// or at the first or last row, the keys scroll the layout instead.
int EntryKey(AppContext* app, DictionaryViewState* state, int key) {
  const int rows = state->rowsUsed;
  if (rows == 0 || state->firstVisibleRow == kNoGridRow) return MoveLayout(state, key);
  const int current = state->currentRow;
  if (!RowVisible(state, current)) {
    // When the current row is out of sight, up or left takes the last visible row and down or
    // right takes the first visible row.
    if (key == 0 || key == 2) return SelectRow(state, state->lastVisibleRow, 0, key);
    if (key == 1 || key == 3) return SelectRow(state, state->firstVisibleRow, 0, key);
    return 0;
  }
  GridRow& row = state->rows[current];
  // A row with no selected word counts as column 0.
  const int column = row.selected == kNoGridWord ? 0 : row.selected;
  switch (key) {
    case 0:
      if (current == 0) return MoveLayout(state, key);
      return SelectRow(state, current - 1, column, key);
    case 1:
      if (current + 1 >= rows) return MoveLayout(state, key);
      return SelectRow(state, current + 1, column, key);
    case 2:
      if (column > 0) {
        row.selected = static_cast<std::uint8_t>(column - 1);
        return 2;
      }
      if (current == 0) return MoveLayout(state, key);
      // Left from a row's first word goes to the previous row's last word; SelectRow clamps this
      // to 0 when that row has no words.
      return SelectRow(state, current - 1, state->rows[current - 1].count - 1, key);
    case 3:
      if (column + 1 < row.count) {
        row.selected = static_cast<std::uint8_t>(column + 1);
        return 2;
      }
      if (current + 1 >= rows) return MoveLayout(state, key);
      return SelectRow(state, current + 1, 0, key);
    case 4:
      if (!state->selectedGridWord || row.selected == kNoGridWord) return 0;
      // View 1 with keep makes the grid word the kept text. The other dictionaries then look up
      // that kept text as well (LookupWordInDictionaries).
      ShowEntryOf(app, state->selectedGridWord, row.lengths[row.selected], 1, 1);
      return 2;
    default: return 0;
  }
}

}  // namespace

namespace DictionaryView {

// On entering, the layout choice is cleared. An overlay (with saved handlers) stops there;
// otherwise the word list is shown with no word. On leaving, an overlay gets its put-aside
// handlers back and closes the look-up edit, while a full mode detaches the main page from the
// dictionary's texts.
int Init(AppContext* app, int enter) {
  DictionaryViewState* state = DictionaryState(app);
  if (enter) {
    if (state) state->layout = nullptr;
    if (state && state->saved.Paint) return 0;
    // View 2 with no word shows the list, placed by the main slot's last result or at word 0.
    return ShowWordInDictionary(app, nullptr, 0, 2, 1);
  }
  if (state && state->saved.Paint) {
    // The mode's AudioEvent was never put aside.
    const auto audioEvent = app->handlers.AudioEvent;
    app->handlers = state->saved;
    app->handlers.AudioEvent = audioEvent;
    // Clearing saved ends the overlay, since InOverlay tests saved.Paint.
    state->saved = ModeHandlers{};
    state->layout = nullptr;
    OpenLookupEdit(app, nullptr, 0);
  } else if (state && state->layout == &app->mainPage) {
    // The main page goes to the next mode without the dictionary's texts.
    app->mainPage.chainA = nullptr;
    app->mainPage.chainB = nullptr;
    app->mainPage.lineCount = 0;
    app->mainPage.flags = 0;
    state->layout = nullptr;
  }
  return 0;
}

// Bit 1 of redrawMask draws the top strip, kRedrawAll draws the band and icon, and bit 2 draws the
// speaker, or blank band when no pronunciation is ready. The page area is cleared on every call.
// Then either the word list or the entry page is drawn, followed by the scroll arrows.
void Paint(AppContext* app) {
  Canvas* dc = app->paintCanvas;
  if (!dc) return;
  app->bitmapFont.draw.dc = dc;
  DictionaryViewState* state = DictionaryState(app);
  const DictionaryGeometry& g = Geometry();
  const Size area = app->drawingArea;
  const LoadedPicture* skin = state ? &state->skin : nullptr;
  // Without a state, the band falls back to a fixed colour and no skin parts are drawn.
  const ColorRef band = state ? state->brush : 0xFCDBB6;
  if ((app->redrawMask & 1) && skin && g.topStrip.width > 0)
    DrawPicturePart(dc, 0, 0, g.topStrip.width, g.topStrip.height, skin, g.topStrip.x, g.topStrip.y);
  if (app->redrawMask == kRedrawAll) {
    dc->FillRect(g.band, band);
    if (skin) DrawPicturePart(dc, g.iconAt.x, g.iconAt.y, g.icon.width, g.icon.height, skin, g.icon.x, g.icon.y);
  }
  if (app->redrawMask & 2) {
    if (PronunciationReady(app) && skin) {
      DrawPicturePart(dc, g.speakerAt.x, g.speakerAt.y, g.speaker.width, g.speaker.height, skin, g.speaker.x,
                      g.speaker.y);
    } else {
      dc->FillRect(Rect{g.speakerAt.x, g.speakerAt.y, g.speakerAt.x + g.speaker.width,
                        g.speakerAt.y + g.speaker.height},
                   band);
    }
  }
  dc->FillRect(Rect{0, g.page.y, area.width, area.height}, app->whiteBrush);
  if (!state || !state->layout) return;
  SelectPageFont(app, kSmallPageFont);
  LineLayout* layout = state->layout;
  const int pitch = LineHeight(state);
  bool listUp = false, listDown = false;
  if (state->listShown) {
    const std::uint32_t w = MainWordCount(state);
    // The lines that are shown: with w 30, topWord 25 and linesPerPage 10, only 5 lines are shown.
    const std::uint32_t lines =
        w > state->topWord ? std::min<std::uint32_t>(w - state->topWord, layout->linesPerPage) : 0;
    // The layout's visible window follows the list, so the layout's own state matches what is on
    // screen.
    layout->firstVisible = state->topWord;
    layout->visibleLines = static_cast<std::uint8_t>(lines);
    DictionarySlot* main = state->mainSlot;
    if (main && main->dictionary) app->bitmapFont.Select(main->dictionary->scriptKind);
    SetTextColour(app, kBlack);
    int y = g.firstLineY;
    for (std::uint32_t i = 0; i < lines; ++i, y += pitch) {
      // Each word is found by seeking the cursor to its index, and the list stops at the first
      // seek that fails.
      if (!state->cursor || WordIndex::SeekWord(main->dictionary, state->cursor, state->topWord + i) != 1) break;
      const bool selected = state->topWord + i == state->selectedWord;
      SetTextColour(app, selected ? kBlue : kBlack);
      app->bitmapFont.DrawText(g.listX, y, layout->width, pitch, state->cursor->headword,
                               state->cursor->HeadwordLength(), 0, 1);
    }
    // The list's lines are the main dictionary's words, not the layout's
    // lines (the entry page laid out last): its arrows say whether words lie
    // above and below, as their taps do (ListArrowAt).
    listUp = state->topWord > 0;
    listDown = state->topWord + lines < w;
  } else {
    // These are reset before the entries are painted, because PaintDictionaryEntries and Tap read
    // them as this pass's results.
    app->highlightedWordWidth = 0;
    state->firstVisibleRow = kNoGridRow;
    state->lastVisibleRow = 0;
    state->selectedGridWord = nullptr;
    PaintDictionaryEntries(app, state, g.firstLineY);
    if (state->firstVisibleRow != kNoGridRow && !state->selectedGridWord) {
      // The current row scrolled out of sight: the first visible row takes over.
      Deselect(state);
      state->currentRow = state->firstVisibleRow;
      state->rows[state->currentRow].selected = 0;
      // The page is cleared and painted again, so the newly selected word is drawn with its
      // highlight.
      dc->FillRect(Rect{0, g.page.y, area.width, area.height}, app->whiteBrush);
      state->firstVisibleRow = kNoGridRow;
      state->lastVisibleRow = 0;
      PaintDictionaryEntries(app, state, g.firstLineY);
    }
  }
  if (state->listShown) {
    DrawScrollArrows(app, layout, listUp, listDown);
  } else {
    // The entry page's arrows come from the layout's own scroll position.
    DrawScrollArrows(app, layout);
  }
}

int Key(AppContext* app, int key) {
  DictionaryViewState* state = DictionaryState(app);
  if (!state || !state->layout) return 0;
  // The list and the entry page read the same key codes differently (ListKey and EntryKey).
  return state->listShown ? ListKey(app, state, key) : EntryKey(app, state, key);
}

int Command(AppContext* app, int command) {
  DictionaryViewState* state = DictionaryState(app);
  // Pronounce plays the current word when ready and otherwise shows the no-pronunciation message;
  // it returns 0 either way.
  if (command == CMD_PRONOUNCE) {
    if (PronunciationReady(app)) {
      PronounceWord(app, nullptr, 0, 1);
    } else {
      ShowMessageBox(InterfaceText(kTextNoPronunciation), 0);
    }
    return 0;
  }
  if (command == CMD_WORD_LIST) {
    if (!state) return 0;
    // Shows the list placed at the kept text (view 2) and returns 2.
    ShowEntryOf(app, state->keptText, state->keptLength, 2, 0);
    return 2;
  }
  // The profile's command number for this message is compared at run time, so it cannot be a case
  // label.
  if (command == Geometry().whyCommand) {
    ShowMessageBox(InterfaceText(kTextWordNotFound), 0);
    return 0;
  }
  return 0;
}

int MenuState(AppContext* app, MenuItemState* pairs) {
  DictionaryViewState* state = DictionaryState(app);
  // Both items get state 1 while the list shows (or without a state) and state 2 on the entry
  // page.
  const std::uint16_t s = (!state || state->listShown) ? 1 : 2;
  pairs[0] = MenuItemState{static_cast<std::uint16_t>(CMD_PRONOUNCE), s};
  pairs[1] = MenuItemState{static_cast<std::uint16_t>(CMD_WORD_LIST), s};
  // Returns how many pairs were filled.
  return 2;
}

// Taps with the pen up are ignored and return 1. The arrows act as keys 2 and 3. In the header
// band, a tap right of speakerTapX pronounces the word when possible, and a tap elsewhere there
// switches the entry page to the list. In the list, a tap opens the word at its line; on the entry
// page, a tap on a grid word selects it and looks it up.
int Tap(AppContext* app, int x, int y, int penDown) {
  if (!penDown) return 1;
  DictionaryViewState* state = DictionaryState(app);
  if (!state || !state->layout) return 1;
  LineLayout* layout = state->layout;
  const DictionaryGeometry& g = Geometry();
  const int arrow = state->listShown ? ListArrowAt(state, x, y) : HitTestTextScroll(app, layout, x, y);
  if (arrow == 1) return Key(app, 2);
  if (arrow == 2) return Key(app, 3);
  if (y >= g.headerTop && y <= g.headerBottom) {
    if (PronunciationReady(app) && x > g.speakerTapX) {
      Command(app, CMD_PRONOUNCE);
      return 1;
    }
    if (!state->listShown) return Command(app, CMD_WORD_LIST);
    return 1;
  }
  if (state->listShown) {
    if (y < g.page.y) return 1;
    // The tapped word comes from the line under the pen: with page.y 40, pitch 16 and y 75, it is
    // topWord + 2.
    const std::uint32_t word = state->topWord + static_cast<std::uint32_t>((y - g.page.y) / LineHeight(state));
    if (word >= MainWordCount(state)) return 1;
    state->selectedWord = word;
    return Key(app, 4);
  }
  // Paint clears highlightedWordWidth before drawing the entries, so grid taps count only after a
  // pass that left it non-zero.
  if (app->highlightedWordWidth == 0) return 1;
  const int line = layout->LineAtY(y);
  if (line < 0) return 1;
  DictionarySlot* slot = SlotOfLine(state, static_cast<std::uint32_t>(line));
  const int section = FindSectionIndex(slot->sections, kDictionarySectionCount, static_cast<std::uint32_t>(line));
  WordGrid* grid = GridOfSection(slot, section);
  GridRow* row = RowOfLine(grid, static_cast<std::uint32_t>(line));
  if (!row || grid->columnWidth == 0) return 1;
  // The old selection is cleared only when its row is on screen; a row out of sight keeps its
  // selection.
  if (RowVisible(state, state->currentRow)) Deselect(state);
  state->currentRow = static_cast<std::uint16_t>(row - state->rows);
  // The column comes from x: with textLeft 10, columnWidth 60 and x 135 it is 2, then clamped to
  // the row's words.
  const int column = std::clamp((x - g.textLeft) / static_cast<int>(grid->columnWidth), 0, std::max(0, row->count - 1));
  row->selected = static_cast<std::uint8_t>(column);
  LineInfo info;
  if (!layout->GetLine(info, static_cast<std::uint32_t>(line)) || !info.text) return 1;
  // The word's text starts after the characters of the words to its left in the same line
  // (SumBytes over row->lengths).
  state->selectedGridWord = info.text + SumBytes(row->lengths, static_cast<std::uint16_t>(column), 1);
  return Key(app, 4);
}

}  // namespace DictionaryView

}  // namespace lrx
