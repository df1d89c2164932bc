#pragma once
// The geometry of the views on one screen: where each view draws its parts
// and which cells of its skin picture it cuts them from. A profile
// (modes/Profile.h) holds one layout per view; the views read theirs from
// the current profile and hard-code no screen size. Rectangles are
// half-open {left, top, right, bottom}; a Box is {x, y, width, height}.
#include <cstdint>

#include "platform/Types.h"

namespace lrx {

struct Box {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// --- home ------------------------------------------------------------------

// One row of the home item table: the mode it enters, the origin of its hit
// box, where its large tile is drawn and where its small icon sits.
struct HomeItem {
  std::uint16_t mode;
  std::uint16_t hitX, hitY;
  std::uint16_t tileX, tileY;
  std::uint16_t iconX, iconY;
};

constexpr int kHomeItemCount = 6;

struct HomeLayout {
  int skinImage = 0;
  HomeItem items[kHomeItemCount] = {};
  Size hitBox;
  Size background;  // the background part, at (0, 0) of the skin
  Size tile;
  Size icon;
  Point tileSource[kHomeItemCount];  // tile parts in the skin
  Point iconSource[kHomeItemCount];  // highlighted icons in the skin
  Size label;
  Point labelSource[kHomeItemCount];
  Point labelAt;             // where the label of the selected item goes
  bool nextOnRight = false;  // keypad screens: right selects the next item, left the previous
};

// --- reading and sentences ---------------------------------------------------

struct ReadingLayout {
  int skinImage = 0;
  // The normal and full-screen displays (full screen: the page over the
  // whole surface, `fullScreenMargin` narrower than it). Without them the
  // page never moves and the two display commands do nothing.
  bool displayModes = false;
  // Screens with a title bar: the skin's strip with the chapter name over
  // the page of the normal display (without one the window caption names
  // the chapter).
  bool titleBar = false;
  int titleHeight = 0;
  int rightPartX = 0, rightPartWidth = 0, rightPartSkinX = 0;
  int leftPartWidth = 0, leftSkinXSentences = 0, leftSkinXReading = 0;
  int titleSkinY = 0;  // the row of the skin the title parts are cut from
  Rect nameBox;
  Box page;                             // the text page of the normal display
  Rect background;                      // filled on a full repaint of the normal display
  int fullScreenMargin = 0;             // full screen: page width = surface width - this
  int scrollTop = 0, scrollHeight = 0;  // the scroll bar, normal display (full screen: the whole height)
};

// --- listening -----------------------------------------------------------------

struct ListeningLayout {
  int skinImage = 0;
  ColorRef framePen = 0;
  // Header bit: the skin's header strip with the courseware title (screens
  // whose window caption does not name the courseware), then white: all of
  // `area` on a full repaint, else `bottomBand`.
  bool headerStrip = false;
  Size headerSize;  // the strip, from the skin's (0, 0) to the screen's (0, 0)
  Rect titleBox;
  Rect area;
  Rect bottomBand;
  // Toolbar: button i at toolbar + (i x button width, 0), cut from
  // (i x button width, enabledCellY or disabledCellY); `toolbarFill` is
  // whitened before the buttons unless everything is redrawn.
  Point toolbar;
  Size button;
  int enabledCellY = 0, disabledCellY = 0;
  Point playPausedCell, translationOnlyCell, loopSetCell;
  Rect toolbarFill;
  Rect toolbarRow;  // taps: the row, with the buttons' x range
  // Recording bar.
  Rect recordFrame;
  Rect recordText;
  Point recordPlayAt, recordPlayCell, recordStoppedCell;
  Point recordLeaveAt, recordLeaveCell;
  Point recordAgainAt, recordAgainCell;
  int recordTapLeft = 0, recordTapRight = 0;  // taps on the bar's buttons: [left, right)
  // Text area.
  Rect textFrame;
  Rect explanationFrame, explanationInside;
  Rect pictureFrameOuter, pictureFrameInner;
  Rect pictureArea;  // the picture is centred in it, or cut to it
  Rect pictureTextFill;
  Rect sentencesInside, sentenceFrame, translationFrame;
  Box sentenceBox, translationBox, explanationBox, pictureTextBox;
  // Progress bar: marks and thumb at x = unit x span / (N - 1) + 1.
  int markY = 0, markSpan = 0;
  Point markACell, markBCell;
  Size mark;
  Rect progressStrip;
  int thumbY = 0, thumbSpan = 0;
  Point thumbCell;
  Size thumb;
  Rect progressTap;  // taps choose the unit (x - left) x (N - 1) / thumbSpan
  // Status panel and the time in it.
  Point statusAt, statusCell;
  Size status;
  Box timeBox;
};

HomeLayout PocketPcHomeLayout();
HomeLayout SmartphoneHomeLayout();
ReadingLayout PocketPcReadingLayout();
ReadingLayout PocketPcSmallReadingLayout();  // 240x268
ReadingLayout SmartphoneReadingLayout();
ReadingLayout TurningReadingLayout();  // 176x220: title strip and full screen (the profile turns the page)
ListeningLayout PocketPcListeningLayout();
ListeningLayout SmartphoneListeningLayout();

}  // namespace lrx
