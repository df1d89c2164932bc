#pragma once
// The reading and sentence view: the handler set of the reading mode (2) and
// the sentences mode (5) over the open text courseware.
#include <cstdint>

#include "engine/LineLayout.h"
#include "modes/Commands.h"
#include "platform/FontEngine.h"
#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct MenuItemState;

// The mode's private state inside the application context.
struct ReadingViewState {
  std::uint8_t saveOnLeave;   // opened in reading mode: content and display saved on leaving
  std::uint8_t sentenceMode;  // 0 reading, 1 sentences
  std::uint8_t displayCopy;   // settings byte 11 when the settings were last applied
  std::uint8_t searchLength;  // 0..38
  std::uint8_t previousCursorRow;
  std::uint32_t repaintFirstLine;  // first visible line when the last key or tap began; -1 none
  char16_t searchText[40];
  ColorRef colours[2];  // foreign text (stream A), Chinese text (stream B)
  ColorRef readingLinePen;
  WordSpans selectedWord;  // line kNoWordLine: no word selected
  // Turned displays (screens whose page turns): the page font turned with
  // the page (kNoFont when none), which way it turns, and the arrow keys
  // mapped with the page (indexed by up 0, down 1, left 2, right 3).
  FontHandle rotatedFont;
  std::uint8_t rotatedClockwise;
  std::uint8_t keyMap[4];
};

ReadingViewState& ReadingState(AppContext* app);

// Installs the reading handlers; sentenceMode 1 for the sentences mode.
void InstallReadingView(AppContext* app, int sentenceMode);

// Defaults and range rules of the settings, brush, pen and colours, then the page geometry.
void ApplyReadingColours(AppContext* app, ReadingViewState* state, int relayout);
void ApplyReadingLayout(AppContext* app, int relayout);
// After the reading settings dialog: applies, saves and repaints.
void ReapplyReadingSettings(AppContext* app, int fontChanged);
// Opens a chapter of the text courseware on the page; the reader's result.
// A chapter the reader refuses leaves the page as it was.
int OpenReadingChapter(AppContext* app, int chapter);
// Shows "<chapter name>\n\n操作失败！" for a chapter that cannot be read (its
// number in the chapter list when its name cannot be read either).
void ReportUnreadableChapter(AppContext* app, int chapter);
// The learner chose a chapter: opens it unless it is the one shown; one that
// cannot be read is reported and the page stays as it was (0).
int ChooseReadingChapter(AppContext* app, int chapter);
// The display settings (byte 11): normal, full screen, turned clockwise or
// counterclockwise.
enum : std::uint8_t {
  kDisplayNormal = 0,
  kDisplayFullScreen = 1,
  kDisplayTurnedLeft = 2,
  kDisplayTurnedRight = 3,
};
// The top margin of a page without a title bar: half of what is left below
// the last whole line when that is above 4 pixels, else 1.
int FullPageTopMargin(int pageHeight, int lineHeight);
// The page font the settings choose: 1 large, 0 small.
int ReadingPageFont(const AppContext* app);

namespace ReadingView {
int Init(AppContext* app, int enter);
void Paint(AppContext* app);
int Key(AppContext* app, int key);
void CoursewareChanged(AppContext* app, int opened);
int Command(AppContext* app, int command);
int MenuState(AppContext* app, MenuItemState* pairs);
int Tap(AppContext* app, int x, int y, int penDown);
}  // namespace ReadingView

// Commands of the reading view.
enum : int {
  CMD_DISPLAY_NORMAL = 40104,
  CMD_DISPLAY_FULL_SCREEN = 40105,
  CMD_DISPLAY_TURNED_LEFT = kCommandDisplayTurnedLeft,
  CMD_DISPLAY_TURNED_RIGHT = kCommandDisplayTurnedRight,
  CMD_CONTENT_FOREIGN = 32778,
  CMD_CONTENT_CHINESE = 32779,
  CMD_CONTENT_BOTH = 32780,
  CMD_CHAPTERS = 32775,
  CMD_SEARCH = 32790,
  CMD_ADD_BOOKMARK = 32791,
  CMD_BOOKMARKS = 32792,
  CMD_READING_SETTINGS = 32793,
  CMD_LOOKUP_TOGGLE = 32789,
  CMD_PLAY_STOP = 40004,
};

}  // namespace lrx
