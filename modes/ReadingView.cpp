// The reading and sentence view: the current chapter of the text courseware
// on the main page with the reading line, word look-up, chapters, bookmarks,
// search, settings and the normal or full-screen display. In the sentences
// mode the sentence under the reading line plays its recorded audio.
#include "modes/ReadingView.h"

#include <algorithm>

#include "engine/CoursewareFile.h"
#include "engine/TextCourseware.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ReadingLists.h"
#include "modes/ShellOperations.h"

namespace lrx {
namespace {

constexpr ColorRef kChapterNameColour = 0xFF0000;  // blue
// A repaintFirstLine value that matches no first visible line, so Paint draws the whole page.
constexpr std::uint32_t kNoLine = 0xFFFFFFFFu;
constexpr int kTextAdded = 79;        // "书签添加成功!"
constexpr int kTextAddFailed = 80;    // "书签添加失败!最多100个书签!"
constexpr int kTextNoBookmarks = 21;  // "没有书签！"
// The title shows at most this many characters of the chapter name.
constexpr int kChapterNameChars = 14;

// Settings bytes of the reading and sentence modes.
enum : int {
  // Byte indexes into modeSettings.bytes; a zero kSaved byte makes ApplyReadingColours write the
  // defaults.
  kSaved = 0,
  kSpacing = 2,
  kDefaultsMark = 3,
  kLargeFont = 4,
  kForeignColour = 6,
  kBackground = 7,
  kReadingLine = 8,
  kChineseColour = 9,
  kContent = 10,
  kDisplay = 11,
};

const ReadingLayout& Geometry() { return CurrentProfile().reading; }

// Falls back to the back buffer size unless the drawing area has both a positive width and height.
Size DrawingArea(const AppContext* app) {
  if (app->drawingArea.width > 0 && app->drawingArea.height > 0) return app->drawingArea;
  return Size{CurrentProfile().backBufferWidth, CurrentProfile().backBufferHeight};
}

CoursewareFile* Reader(AppContext* app) { return app->coursewareFile; }

bool WordSelected(const ReadingViewState& state) { return state.selectedWord.line != kNoWordLine; }

// All spans are cleared, then the line is set to kNoWordLine, which WordSelected reads as no word.
void ClearSelectedWord(ReadingViewState& state) {
  state.selectedWord = WordSpans{};
  state.selectedWord.line = kNoWordLine;
}

// The colour goes to the canvas only when one is bound, and is kept in the draw state either way.
void SetTextColour(AppContext* app, ColorRef colour) {
  BitmapFont& font = app->bitmapFont;
  if (font.draw.dc) font.draw.dc->SetTextColor(colour);
  font.draw.colour = colour;
}

// Rows of the page remembered before a key or a tap, for the partial repaint.
void RememberRows(AppContext* app, ReadingViewState& state) {
  // Paint compares repaintFirstLine with the first visible line after the move: if the page did
  // not scroll, only the remembered row and the new one are redrawn. A long text keeps kNoLine and
  // is redrawn whole.
  state.repaintFirstLine = kNoLine;
  if (TextCourseware::CurrentIsLongText(Reader(app))) return;
  const LineLayout& page = app->mainPage;
  state.repaintFirstLine = page.firstVisible;
  std::uint32_t row = page.cursorLine;
  if (WordSelected(state) && state.selectedWord.line >= page.firstVisible &&
      state.selectedWord.line < page.firstVisible + page.visibleLines) {
    row = state.selectedWord.line - page.firstVisible;
  }
  state.previousCursorRow = static_cast<std::uint8_t>(row);
}

// Fills a rectangle of the page, turned with it.
void FillPageRect(AppContext* app, Canvas* canvas, int x, int y, int width, int height) {
  Point origin{x, y};
  Size size{width, height};
  // RotateRect turns the page position and size into screen coordinates for a turned display.
  app->bitmapFont.RotateRect(&origin, &size);
  canvas->FillRect(Rect{origin.x, origin.y, origin.x + size.width, origin.y + size.height}, app->pageBrush);
}

void RepaintReadingLine(AppContext* app, LineLayout* layout, int row, ReadingViewState& state, const WordSpans* word) {
  Canvas* canvas = app->paintCanvas;
  LineInfo info;
  // A row past the text has no line and is left untouched.
  if (!canvas || !layout->GetLine(info, layout->firstVisible + static_cast<std::uint32_t>(row))) return;
  const int y = layout->top + row * layout->linePitch;
  // The band is one pixel taller when the gap between lines is under 3.
  FillPageRect(app, canvas, layout->left, y, layout->width, layout->linePitch + (layout->lineGap < 3 ? 1 : 0));
  if (info.count == 0 || !info.text) return;
  const int x = LineTextLeft(*layout, info);
  // Lines of the second stream take the second colour, the others the first.
  SetTextColour(app, state.colours[info.streamB ? 1 : 0]);
  app->bitmapFont.DrawText(x, y, layout->width, layout->linePitch, info.text, info.count, 0, info.bitmapFont);
  if (word) DrawSelectedWordInLine(app, layout, info, word, x, y);
}

void DrawReadingLine(AppContext* app, const LineLayout& layout, const ReadingViewState& state) {
  if (!(layout.flags & kLayoutLineCursor)) return;
  // The line runs at the bottom of the cursor row, half the line gap up: top 20, pitch 18, cursor
  // row 2 and gap 2 give 20 + 54 - 1 = 73.
  const int y = layout.top + layout.linePitch * (layout.cursorLine + 1) - layout.lineGap / 2;
  app->bitmapFont.DrawHorizontalLine(y, layout.left, layout.left + layout.width, state.readingLinePen);
}

// Screens without the two displays have one: the page never moves and the
// normal and full-screen commands do nothing.
bool HasDisplayModes() { return Geometry().displayModes; }

// The display the page is shown in: the settings byte, the turned displays
// only where the profile turns the page (elsewhere they are kept in the settings and
// shown as the normal display).
std::uint8_t ShownDisplay(const AppContext* app) {
  // A display byte above the last turned display, or a turned one on a profile without rotation,
  // is shown as normal.
  if (!HasDisplayModes()) return kDisplayNormal;
  const std::uint8_t d = app->modeSettings.bytes[kDisplay];
  if (d > kDisplayTurnedRight) return kDisplayNormal;
  if (d >= kDisplayTurnedLeft && !CurrentProfile().rotation) return kDisplayNormal;
  return d;
}

// Relies on the turned displays coming after the normal and full-screen ones.
bool Turned(std::uint8_t display) { return display >= kDisplayTurnedLeft; }

// The renderer's turn for the display: 1 clockwise, 2 counterclockwise, 0 none.
void ApplyRotation(AppContext* app, std::uint8_t display) {
  BitmapFont& font = app->bitmapFont;
  // Displays that are not turned pass 0; the turned ones pass their value less one.
  font.rotation = BitmapFont::InitDrawOps(&font.draw, Turned(display) ? display - 1 : 0);
}

void DeleteTurnedFont(ReadingViewState& state) {
  if (state.rotatedFont != kNoFont) DeleteRotatedFont(state.rotatedFont);
  state.rotatedFont = kNoFont;
}

int MoveOnPage(AppContext* app, ReadingViewState& state, int key) {
  // With a word selected the keys move the selection; otherwise keys 0 to 3 move by line or page
  // and any other key moves nothing.
  if (WordSelected(state)) return MoveWordSelection(app, &app->mainPage, &state.selectedWord, key);
  // Without a word: up and down move the reading line, left and right turn a page.
  static const int kMoves[4] = {kMoveUp, kMoveDown, kMovePageUp, kMovePageDown};
  return key >= 0 && key < 4 ? app->mainPage.MoveCursor(kMoves[key]) : 0;
}

// Moves on the page by the key; in a long text whose window ends there, the
// window moves on and the move is made again.
int MoveOrLoadWindow(AppContext* app, ReadingViewState& state, int key) {
  // A move that worked needs only the page redrawn. A failed one loads another window only in a
  // long text, with no word selected, for keys 0 to 3, and only while there is text that way.
  int result = MoveOnPage(app, state, key);
  if (result) {
    app->redrawMask |= 4;
    return result;
  }
  CoursewareFile* cw = Reader(app);
  const TextWindow* window = TextCourseware::Window(cw);
  if (WordSelected(state) || !window || key > 3) return 0;
  // Keys 0 and 2 go back, and only if the window does not start at character 0; keys 1 and 3 go
  // on, and only if it does not reach the end.
  const bool backwards = key == 0 || key == 2;
  const bool more = backwards ? window->firstChar != 0 : !window->reachesEnd;
  if (!more) return 0;
  BitmapFont* font = BeginPageText(app, ReadingPageFont(app));
  if (font) font->dropTrailingControl = 1;
  TextCourseware::ReloadWindow(cw, &app->mainPage, font, backwards ? 1 : 0);
  EndPageText(app, font);
  app->redrawMask |= 4;
  // The lines changed, so the partial repaint is turned off before the move is tried again; 2 is
  // returned even if it fails again, as the window moved.
  state.repaintFirstLine = kNoLine;
  result = MoveOnPage(app, state, key);
  return result ? result : 2;
}

// Returns 2 when a selected word was cleared, else 1. A paused player plays the audio of the
// sentence under the reading line when its end is not 0; a playing one stops.
int PlayOrStop(AppContext* app, ReadingViewState& state) {
  if (app->playbackState == kPlaybackNone) return 1;
  if (app->playbackState == kPlaybackPaused) {
    TextCourseware::GetSentenceAudio(Reader(app), &app->mainPage, &app->audioRanges.current);
    if (app->audioRanges.current.endMs != 0) PlaySegment(app, &app->audioRanges.current, 1);
  } else {
    SetPlayback(app, 0);
  }
  if (WordSelected(state)) {
    ClearSelectedWord(state);
    app->redrawMask |= 4;
    return 2;
  }
  return 1;
}

}  // namespace

// The mode's shared state block, read as the reading view's state.
ReadingViewState& ReadingState(AppContext* app) { return app->modeState.As<ReadingViewState>(); }

int FullPageTopMargin(int pageHeight, int lineHeight) {
  if (lineHeight <= 0) return 1;
  const int rest = pageHeight % lineHeight;
  return rest > 4 ? rest / 2 : 1;
}

int ReadingPageFont(const AppContext* app) { return app->modeSettings.bytes[kLargeFont] ? 1 : 0; }

// Every handler is set, and sentenceMode decides whether the mode uses audio. The list types are
// registered again each time the view is installed.
void InstallReadingView(AppContext* app, int sentenceMode) {
  ModeHandlers& h = app->handlers;
  h.Init = ReadingView::Init;
  h.Paint = ReadingView::Paint;
  h.Key = ReadingView::Key;
  h.Tick = IgnoreViewEvent;
  h.AudioEvent = IgnoreViewEvent;
  h.CoursewareChanged = ReadingView::CoursewareChanged;
  h.Command = ReadingView::Command;
  h.MenuState = ReadingView::MenuState;
  h.Tap = ReadingView::Tap;
  app->wantsScrollBar = CurrentProfile().scrollBarWidth > 0 ? 1 : 0;  // else the page shows its arrows
  app->modeUsesAudio = static_cast<std::uint8_t>(sentenceMode ? 1 : 0);
  app->speed = 0;
  ReadingViewState& state = ReadingState(app);
  state.sentenceMode = static_cast<std::uint8_t>(sentenceMode ? 1 : 0);
  state.repaintFirstLine = kNoLine;
  ClearSelectedWord(state);
  RegisterReadingListSources();
}

// Settings never saved take the defaults; every out-of-range byte is then set back, the colours
// are looked up in the palette and the page is laid out again.
void ApplyReadingColours(AppContext* app, ReadingViewState* state, int relayout) {
  std::uint8_t* b = app->modeSettings.bytes;
  if (b[kSaved] == 0) {
    b[kDefaultsMark] = 10;
    b[kLargeFont] = 1;
    b[kForeignColour] = 1;
    b[kBackground] = 0;
    b[kReadingLine] = 5;
    b[kChineseColour] = 4;
    b[kContent] = 2;
    b[kDisplay] = 0;
  }
  // The font byte is 0 or 1 and the spacing 0 to 5; a larger spacing falls back to 0.
  if (b[kLargeFont] > 1) b[kLargeFont] = 1;
  if (b[kSpacing] > 5) b[kSpacing] = 0;
  // Colour bytes index the palette: out-of-range values take their defaults.
  if (b[kForeignColour] > 6) b[kForeignColour] = 1;
  if (b[kBackground] > 6) b[kBackground] = 0;
  if (b[kReadingLine] > 6) b[kReadingLine] = 5;
  if (b[kChineseColour] > 6) b[kChineseColour] = 4;
  // The low four bits are the view mode, 0 to 2; above 2 it becomes 2 and the high four bits are
  // kept.
  if ((b[kContent] & 0x0F) > 2) b[kContent] = static_cast<std::uint8_t>((b[kContent] & 0xF0) | 2);
  if (b[kDisplay] > 3) b[kDisplay] = 0;
  // Text and background never share a colour: with both 0 the background becomes 1, with both 3 it
  // becomes 0.
  if (b[kBackground] == b[kForeignColour]) b[kBackground] = b[kForeignColour] == 0 ? 1 : 0;
  app->pageBrush = app->palette[b[kBackground]];
  app->pageBrushSet = true;
  state->readingLinePen = app->palette[b[kReadingLine]];
  state->colours[0] = app->palette[b[kForeignColour]];
  state->colours[1] = app->palette[b[kChineseColour]];
  // Init compares this copy on leaving to see whether the display was changed.
  state->displayCopy = b[kDisplay];
  ApplyReadingLayout(app, relayout);
}

void ApplyReadingLayout(AppContext* app, int relayout) {
  const std::uint8_t* b = app->modeSettings.bytes;
  LineLayout& page = app->mainPage;
  ReadingViewState& state = ReadingState(app);
  // Line count, first visible line and cursor are taken before the metrics change, to be put back
  // when no relayout is asked.
  const std::uint32_t lines = page.lineCount;
  const std::uint32_t first = page.firstVisible;
  const std::uint32_t cursor = page.cursorLine;
  const std::uint8_t display = ShownDisplay(app);
  if (HasDisplayModes()) app->displayModeCopy = display;
  // Full screen for every display but the normal one (profiles with the toggle).
  SetFullScreen(display != kDisplayNormal);

  const ReadingLayout& g = Geometry();
  const Size area = DrawingArea(app);
  const int fontIndex = ReadingPageFont(app);
  const int fontHeight = std::max(1, PageFontMetrics(app, fontIndex).height);
  if (CurrentProfile().rotation) {
    // The turned font is made again for the display.
    DeleteTurnedFont(state);
    // Arrow key maps of the turned displays, read by Key: turned clockwise, key 0 becomes 2 and
    // key 2 becomes 1.
    static constexpr std::uint8_t kClockwiseKeys[4] = {2, 3, 1, 0};
    static constexpr std::uint8_t kCounterclockwiseKeys[4] = {3, 2, 0, 1};
    if (Turned(display)) {
      const bool clockwise = display == kDisplayTurnedLeft;
      state.rotatedFont = CreateRotatedFont(fontHeight, clockwise ? 1 : 0);
      state.rotatedClockwise = clockwise ? 1 : 0;
      std::copy_n(clockwise ? kClockwiseKeys : kCounterclockwiseKeys, 4, state.keyMap);
    }
  }
  if (display == kDisplayFullScreen) {
    page.left = static_cast<std::uint16_t>(g.page.x);
    // The full-screen page is centred in height by FullPageTopMargin.
    page.top = static_cast<std::uint16_t>(FullPageTopMargin(area.height, fontHeight));
    page.width = static_cast<std::uint16_t>(std::max(1, area.width - g.fullScreenMargin));
    page.height = static_cast<std::uint16_t>(area.height);
    if (app->wantsScrollBar) PlaceScrollBar(app, 0, area.height);
  } else if (Turned(display)) {
    // The page lies across the screen: as long as the screen is high, as
    // high as it is wide.
    page.left = static_cast<std::uint16_t>(g.page.x);
    // Width and height swap for a turned page.
    page.top = static_cast<std::uint16_t>(FullPageTopMargin(area.width, fontHeight));
    page.width = static_cast<std::uint16_t>(std::max(1, area.height - g.fullScreenMargin));
    page.height = static_cast<std::uint16_t>(area.width);
  } else {
    page.left = static_cast<std::uint16_t>(g.page.x);
    page.top = static_cast<std::uint16_t>(g.page.y);
    page.width = static_cast<std::uint16_t>(g.page.width);
    page.height = static_cast<std::uint16_t>(g.page.height);
    if (app->wantsScrollBar) PlaceScrollBar(app, g.scrollTop, g.scrollHeight);
  }
  ApplyRotation(app, display);
  // Set before measuring so that a long text's line ends measure as nothing.
  app->bitmapFont.dropTrailingControl = TextCourseware::CurrentIsLongText(Reader(app)) ? 1 : 0;

  BitmapFont* font = BeginPageText(app, fontIndex);
  // The font height plus the spacing byte, kept in 1 to 255 as it is stored in one byte: 16 plus 2
  // gives 18.
  const int pitch = std::clamp(fontHeight + b[kSpacing], 1, 255);
  page.linePitch = static_cast<std::uint8_t>(pitch);
  page.lineGap = b[kSpacing];
  // Widths of one CJK character and of "W"; with no font each becomes 1, never 0.
  page.fillWidth =
      static_cast<std::uint8_t>(std::clamp(font ? font->MeasureText(u"唐", 1, kMeasureSystem, nullptr) : 0, 1, 255));
  page.wrapWidth =
      static_cast<std::uint8_t>(std::clamp(font ? font->MeasureText(u"W", 1, kMeasureBitmap, nullptr) : 0, 1, 255));
  // A page 240 high with pitch 18 holds 13 lines.
  page.linesPerPage = static_cast<std::uint8_t>(std::clamp(page.height / pitch, 1, 255));

  // With no lines yet, only the metrics are set.
  if (lines == 0) {
    EndPageText(app, font);
    return;
  }
  ClearSelectedWord(state);
  // The engine breaks the lines anew for the new width and font.
  if (relayout) {
    TextCourseware::Relayout(Reader(app), &page, font);
    EndPageText(app, font);
    return;
  }
  EndPageText(app, font);
  // Same line breaks: keep the first visible line and the reading line's row.
  page.lineCount = lines;
  LineInfo info;
  if (page.GetLine(info, first)) page.SetTop(info, first + cursor);
}

// The saved mark keeps the defaults from being written again; a changed font makes the lines break
// anew; the settings are then saved and the whole page redrawn.
void ReapplyReadingSettings(AppContext* app, int fontChanged) {
  app->modeSettings.bytes[kSaved] = 1;
  ApplyReadingColours(app, &ReadingState(app), fontChanged);
  LoadOrSaveModeSettings(app, 0);
  app->redrawMask = kRedrawAll;
}

// Returns the engine's result, which callers treat as nonzero when the chapter opened. The font is
// set up for the chapter's kind before opening, and the selection and partial repaint are cleared
// as the lines change.
int OpenReadingChapter(AppContext* app, int chapter) {
  CoursewareFile* cw = Reader(app);
  ReadingViewState& state = ReadingState(app);
  BitmapFont* font = BeginPageText(app, ReadingPageFont(app));
  if (font) {
    // A long text's lines end with the carriage return of their paragraph,
    // which is measured and drawn as nothing.
    font->dropTrailingControl = TextCourseware::IsLongTextChapter(cw, chapter) ? 1 : 0;
    app->mainPage.wrapWidth =
        static_cast<std::uint8_t>(std::clamp(font->MeasureText(u"W", 1, kMeasureBitmap, nullptr), 1, 255));
  }
  ClearSelectedWord(state);
  state.repaintFirstLine = kNoLine;
  const int result = TextCourseware::OpenChapter(cw, chapter, &app->mainPage, font);
  EndPageText(app, font);
  app->redrawMask = kRedrawAll;
  UpdateTitle(app);
  return result;
}

void ReportUnreadableChapter(AppContext* app, int chapter) {
  char16_t name[64];
  // At most 64 characters are read; a negative length counts as none.
  const int n = TextCourseware::ReadChapterName(Reader(app), name, 64, chapter);
  std::u16string shown(name, static_cast<std::size_t>(std::max(n, 0)));
  if (shown.find(u'\0') != std::u16string::npos || shown.empty()) {
    // No name to show: the chapter's place in the chapter list.
    shown.clear();
    // Digits are put in front one by one from the last: chapter 11 shows as "12".
    for (int k = chapter + 1; k > 0; k /= 10) shown.insert(shown.begin(), static_cast<char16_t>(u'0' + k % 10));
  }
  ReportFailure(shown);
}

// Succeeds when the chapter opens, or when it is the one already shown, whose failed reopening
// leaves the page as it was.
int ChooseReadingChapter(AppContext* app, int chapter) {
  const int shown = TextCourseware::CurrentChapter(Reader(app));
  if (OpenReadingChapter(app, chapter) || chapter == shown) return 1;
  ReportUnreadableChapter(app, chapter);
  return 0;
}

namespace ReadingView {

// On entering, the settings are applied, the content flags come from the settings and the page
// starts with no lines until a chapter opens. On leaving, content and display are saved only with
// saveOnLeave set and either changed; the turned font, full screen, rotation, skin and contents
// tree are then let go.
int Init(AppContext* app, int enter) {
  ReadingViewState& state = ReadingState(app);
  std::uint8_t* b = app->modeSettings.bytes;
  if (enter) {
    ApplyReadingColours(app, &state, 0);
    app->mainPage.flags = b[kContent];
    app->mainPage.lineCount = 0;
    LoadPictureFromResource(&app->skin, Geometry().skinImage);
    return 0;
  }
  if (state.saveOnLeave && (app->mainPage.flags != b[kContent] || b[kDisplay] != state.displayCopy)) {
    b[kSaved] = 1;
    b[kContent] = app->mainPage.flags;
    LoadOrSaveModeSettings(app, 0);
  }
  if (CurrentProfile().rotation) DeleteTurnedFont(state);
  // Leaving the page leaves full screen.
  if (ShownDisplay(app) != kDisplayNormal) SetFullScreen(false);
  ApplyRotation(app, kDisplayNormal);
  FreePicture(&app->skin);
  FreeReadingListTree();
  return 0;
}

// On closing, a long text gives the page back the pair chapters' view mode with the reading line
// bit, so the flags saved on leaving are those. On opening, the sentences mode sets the page flags
// to 2 and saves nothing on leaving.
void CoursewareChanged(AppContext* app, int opened) {
  CoursewareFile* cw = Reader(app);
  ReadingViewState& state = ReadingState(app);
  LineLayout& page = app->mainPage;
  if (!opened) {
    // A long-text chapter lays itself out in a layout of its own: the page
    // keeps the view mode of the pair chapters for the settings.
    if (TextCourseware::CurrentIsLongText(cw)) {
      page.flags = static_cast<std::uint8_t>(TextCourseware::ViewMode(cw, &page) | kLayoutLineCursor);
    }
    TextCourseware::Close(cw, &page);
    FreeReadingListTree();
    ClearSelectedWord(state);
    return;
  }
  const int chapter = TextCourseware::Open(cw);
  ApplyRotation(app, ShownDisplay(app));
  if (state.sentenceMode) {
    page.flags = 2;
    state.saveOnLeave = 0;
  } else {
    state.saveOnLeave = 1;
  }
  int shown = OpenReadingChapter(app, chapter);
  if (!shown) {
    // The saved chapter cannot be read: the first chapter that can is
    // opened instead and the learner is told. The damaged chapter's record
    // is never written (it was never opened).
    const int count = TextCourseware::ChapterCount(cw);
    // Each other chapter is tried in order until one opens.
    for (int other = 0; other < count && !shown; ++other)
      if (other != chapter) shown = OpenReadingChapter(app, other);
    if (shown) ReportUnreadableChapter(app, chapter);
  }
  if (!shown) {
    // The state block or the chapter table is not in the file, or no
    // chapter's text is: the reader refuses the courseware and the opening
    // fails.
    state.saveOnLeave = 0;
    app->coursewareRefused = 1;
  }
}

// The partial repaint needs the page not wholly invalidated and the first visible line unchanged
// since RememberRows.
void Paint(AppContext* app) {
  Canvas* canvas = app->paintCanvas;
  if (!canvas) return;
  app->bitmapFont.draw.dc = canvas;  // the text renderer draws into the back buffer
  ReadingViewState& state = ReadingState(app);
  LineLayout& page = app->mainPage;
  CoursewareFile* cw = Reader(app);
  const bool longText = TextCourseware::CurrentIsLongText(cw);
  app->bitmapFont.dropTrailingControl = longText ? 1 : 0;
  const int fontIndex = ReadingPageFont(app);
  WordSpans* word = WordSelected(state) ? &state.selectedWord : nullptr;

  // Partial repaint: the page did not scroll, only the reading line or the
  // selected word moved.
  if (app->redrawMask != kRedrawAll && state.repaintFirstLine == page.firstVisible) {
    // Used up here, so the next paint needs a fresh RememberRows.
    state.repaintFirstLine = kNoLine;
    int row = page.cursorLine;
    if (word && word->line >= page.firstVisible) row = static_cast<int>(word->line - page.firstVisible);
    // The old row is cleared without a word, then the new row drawn with the word and the reading
    // line; with no word and no row change the whole page is drawn.
    if (word || row != state.previousCursorRow) {
      SelectPageFont(app, fontIndex);
      if (Turned(ShownDisplay(app)) && state.rotatedFont != kNoFont) canvas->SelectFont(state.rotatedFont);
      if (row != state.previousCursorRow) RepaintReadingLine(app, &page, state.previousCursorRow, state, nullptr);
      RepaintReadingLine(app, &page, row, state, word);
      DrawReadingLine(app, page, state);
      app->redrawMask = 0;
      return;
    }
  }
  state.repaintFirstLine = kNoLine;
  const ReadingLayout& g = Geometry();
  const Size area = DrawingArea(app);
  const std::uint8_t display = ShownDisplay(app);
  // The whole drawing area is cleared when the display byte is nonzero, else only the background
  // rectangle.
  if (!g.titleBar) {
    // No title bar: the window caption names the chapter.
    canvas->FillRect(app->modeSettings.bytes[kDisplay] != 0 ? Rect{0, 0, area.width, area.height} : g.background,
                     app->pageBrush);
  } else if (display == kDisplayNormal) {
    // The title skin parts and chapter name are drawn only when bit 1 of the redraw mask is set.
    if (app->redrawMask & 1) {
      DrawPicturePart(canvas, g.rightPartX, 0, g.rightPartWidth, g.titleHeight, &app->skin, g.rightPartSkinX,
                      g.titleSkinY);
      DrawPicturePart(canvas, 0, 0, g.leftPartWidth, g.titleHeight, &app->skin,
                      state.sentenceMode ? g.leftSkinXSentences : g.leftSkinXReading, g.titleSkinY);
      const char16_t* name = nullptr;
      const int length = std::min(TextCourseware::CurrentChapterName(cw, &name), kChapterNameChars);
      if (length > 0) {
        SelectHeaderFont(app);
        SetTextColour(app, kChapterNameColour);
        app->bitmapFont.DrawText(g.nameBox.left, g.nameBox.top, g.nameBox.Width(), g.nameBox.Height(), name, length,
                                 DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0);
      }
    }
    canvas->FillRect(g.background, app->pageBrush);
  } else {
    canvas->FillRect(Rect{0, 0, area.width, area.height}, app->pageBrush);
  }
  SelectPageFont(app, fontIndex);
  // A turned display draws with its turned font when one was made.
  if (Turned(display) && state.rotatedFont != kNoFont) canvas->SelectFont(state.rotatedFont);
  PaintTextPage(app, &page, word, &state.readingLinePen, state.colours);
  app->redrawMask = 0;
}

int Key(AppContext* app, int key) {
  ReadingViewState& state = ReadingState(app);
  // The arrow keys turn with the page; Enter stays.
  if (key >= 0 && key < 4 && Turned(ShownDisplay(app))) key = state.keyMap[key];
  // In the sentences mode, key 4 with no word selected plays or stops instead of moving.
  if (state.sentenceMode && key == 4 && !WordSelected(state)) {
    Command(app, CMD_PLAY_STOP);
    return 0;
  }
  // Rows are remembered before the move for Paint's partial repaint.
  RememberRows(app, state);
  return MoveOrLoadWindow(app, state, key);
}

int Tap(AppContext* app, int x, int y, int penDown) {
  if (!penDown) return 0;
  ReadingViewState& state = ReadingState(app);
  RememberRows(app, state);
  if (!app->wantsScrollBar) {
    // The page's arrows answer first: up as left, down as right.
    const int arrow = HitTestTextScroll(app, &app->mainPage, x, y);
    // Arrow 1 acts as key 2 (page up), the other as key 3.
    if (arrow != 0) return MoveOrLoadWindow(app, state, arrow == 1 ? 2 : 3);
  }
  // With a word selected, the tap goes to the word selection; a tap that selects a line returns 2;
  // elsewhere the sentences mode plays or stops.
  if (WordSelected(state)) return TapWord(app, &app->mainPage, x, y, ReadingPageFont(app), &state.selectedWord);
  if (app->mainPage.SelectAtY(y)) return 2;
  if (state.sentenceMode) PlayOrStop(app, state);
  return 1;
}

// Returns 0 when the command does nothing or only shows a message, 1 when nothing changed and 2
// when the page changed. Every command turns the partial repaint off.
int Command(AppContext* app, int command) {
  ReadingViewState& state = ReadingState(app);
  CoursewareFile* cw = Reader(app);
  std::uint8_t* b = app->modeSettings.bytes;
  state.repaintFirstLine = kNoLine;
  switch (command) {
    case CMD_DISPLAY_NORMAL:
    case CMD_DISPLAY_FULL_SCREEN:
    case CMD_DISPLAY_TURNED_LEFT:
    case CMD_DISPLAY_TURNED_RIGHT: {
      if (!HasDisplayModes()) return 0;
      std::uint8_t display = kDisplayNormal;
      if (command == CMD_DISPLAY_FULL_SCREEN) display = kDisplayFullScreen;
      if (command == CMD_DISPLAY_TURNED_LEFT) display = kDisplayTurnedLeft;
      if (command == CMD_DISPLAY_TURNED_RIGHT) display = kDisplayTurnedRight;
      if (Turned(display) && !CurrentProfile().rotation) return 0;
      if (b[kDisplay] == display) return 1;
      // The lines break anew when the page turns or turns back.
      const bool relayout = Turned(ShownDisplay(app)) != Turned(display);
      b[kDisplay] = display;
      ApplyReadingLayout(app, relayout ? 1 : 0);
      app->redrawMask = kRedrawAll;
      return 2;
    }
    case CMD_CONTENT_FOREIGN:
    case CMD_CONTENT_CHINESE:
    case CMD_CONTENT_BOTH: {
      BitmapFont* font = BeginPageText(app, ReadingPageFont(app));
      // The view mode is the command's distance from CMD_CONTENT_FOREIGN.
      const int changed = TextCourseware::SetViewMode(cw, &app->mainPage, font, command - CMD_CONTENT_FOREIGN);
      EndPageText(app, font);
      ClearSelectedWord(state);
      app->redrawMask |= 4;
      return changed ? 2 : 1;
    }
    case CMD_CHAPTERS: RunChapterListDialog(app); return 2;
    case CMD_SEARCH: RunSearchDialog(app); return 2;
    case CMD_ADD_BOOKMARK: {
      // The result only picks the message; the page is not redrawn.
      const int added = TextCourseware::AddBookmark(cw, &app->mainPage);
      ShowMessageBox(InterfaceText(added ? kTextAdded : kTextAddFailed), 0);
      return 0;
    }
    case CMD_BOOKMARKS:
      if (TextCourseware::BookmarkCount(cw) > 0) {
        RunBookmarkListDialog(app);
        return 2;
      }
      ShowMessageBox(InterfaceText(kTextNoBookmarks), 1);
      return 0;
    case CMD_READING_SETTINGS: RunReadingSettingsDialog(app); return 2;
    case CMD_LOOKUP_TOGGLE:
      // Playback stops and the highlight width resets; the reading line's words become the
      // selection, or the selection is cleared.
      SetPlayback(app, 0);
      app->highlightedWordWidth = 0;
      if (!WordSelected(state)) {
        app->mainPage.GetCursorLineWords(state.selectedWord);
      } else {
        ClearSelectedWord(state);
      }
      app->redrawMask |= 4;
      return 2;
    case CMD_PLAY_STOP: return PlayOrStop(app, state);
    default: return 0;
  }
}

// out must hold up to ten entries: four content and search items, bookmarks, chapters and up to
// four displays. A choice gets 3 when current and 4 otherwise; other items get 2 when there is
// something to act on and 1 when not.
int MenuState(AppContext* app, MenuItemState* out) {
  CoursewareFile* cw = Reader(app);
  int n = 0;
  auto put = [&](int command, int itemState) {
    out[n].command = static_cast<std::uint16_t>(command);
    out[n].state = static_cast<std::uint16_t>(itemState);
    ++n;
  };
  if (!TextCourseware::CurrentIsLongText(cw)) {
    // The low four bits of the page flags are the view mode.
    const int mode = app->mainPage.flags & 0x0F;
    for (int id = CMD_CONTENT_FOREIGN; id <= CMD_CONTENT_BOTH; ++id) put(id, id - CMD_CONTENT_FOREIGN == mode ? 3 : 4);
    put(CMD_SEARCH, 2);
  } else {
    put(CMD_SEARCH, 1);
    for (int id = CMD_CONTENT_FOREIGN; id <= CMD_CONTENT_BOTH; ++id) put(id, 1);
  }
  // The settings byte is marked, not the display shown.
  const std::uint8_t display = app->modeSettings.bytes[kDisplay];
  put(CMD_BOOKMARKS, TextCourseware::BookmarkCount(cw) > 0 ? 2 : 1);
  put(CMD_CHAPTERS, TextCourseware::ChapterCount(cw) >= 2 ? 2 : 1);
  if (HasDisplayModes()) {
    put(CMD_DISPLAY_NORMAL, display == 0 ? 3 : 4);
    put(CMD_DISPLAY_FULL_SCREEN, display == 1 ? 3 : 4);
    if (CurrentProfile().rotation) {
      put(CMD_DISPLAY_TURNED_LEFT, display == kDisplayTurnedLeft ? 3 : 4);
      put(CMD_DISPLAY_TURNED_RIGHT, display == kDisplayTurnedRight ? 3 : 4);
    }
  }
  return n;
}

}  // namespace ReadingView
}  // namespace lrx
