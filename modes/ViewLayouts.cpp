// The view layouts of the two screens: the Pocket PC's 480x536 drawing area
// and the Smartphone's 320x186 window area (of a 320x240 back buffer).
#include "modes/ViewLayouts.h"

#include "modes/AppContext.h"

namespace lrx {

// Six home items on the 480x536 skin; each table row gives the mode, the top-left of its 100x100
// hit box, and where its tile and its icon are drawn. For example, listening is hit from (306,
// 76), its tile is drawn at (53, 115) and its icon at (403, 81).
HomeLayout PocketPcHomeLayout() {
  HomeLayout l;
  l.skinImage = 151;
  const HomeItem items[kHomeItemCount] = {
      {kModeListening, 306, 76, 53, 115, 403, 81},    {kModeReading, 288, 178, 40, 110, 389, 189},
      {kModeVocabulary, 261, 265, 38, 109, 372, 286}, {kModeSentences, 203, 343, 37, 112, 298, 355},
      {kModeExam, 104, 363, 48, 112, 142, 431},       {kModeDictionary, 4, 375, 54, 144, 59, 443},
  };
  for (int r = 0; r < kHomeItemCount; ++r) {
    l.items[r] = items[r];
    // Tiles are cut in two rows of three below the 536-row background part: item 4 comes from
    // (196, 732), the second cell of the row that starts at 536 + 196.
    l.tileSource[r] = Point{(r % 3) * 196, r < 3 ? 536 : 732};
    // Highlighted icons form a two-column grid right of the background, 65 pixels apart: item 5
    // comes from (480 + 65, 276 + 2 x 65) = (545, 406).
    l.iconSource[r] = Point{480 + (r % 2) * 65, 276 + (r / 2) * 65};
    // Labels are stacked at x 480 in 46-row cells, so item 3's label is at (480, 138).
    l.labelSource[r] = Point{480, r * 46};
  }
  l.hitBox = Size{100, 100};
  l.background = Size{480, 536};
  l.tile = Size{196, 196};
  l.icon = Size{65, 65};
  l.label = Size{145, 46};
  l.labelAt = Point{298, 433};
  l.nextOnRight = false;
  return l;
}

HomeLayout SmartphoneHomeLayout() {
  HomeLayout l;
  l.skinImage = 147;
  const HomeItem items[kHomeItemCount] = {
      {kModeListening, 9, 50, 52, 77, 46, 60},     {kModeReading, 56, 25, 49, 79, 90, 36},
      {kModeVocabulary, 106, 32, 52, 78, 146, 50}, {kModeSentences, 149, 56, 52, 77, 184, 75},
      {kModeExam, 178, 93, 56, 80, 215, 118},      {kModeDictionary, 179, 146, 51, 80, 216, 158},
  };
  for (int r = 0; r < kHomeItemCount; ++r) {
    l.items[r] = items[r];
    // Tile rows start at 186 and 186 + 96 = 282, so item 4 comes from (96, 282).
    l.tileSource[r] = Point{96 * (r % 3), r < 3 ? 186 : 282};
    // Labels and icons share skin row 378, below the second tile row. Labels run from x 0 in
    // 27-pixel steps and end at 6 x 27 = 162, where icons begin in 16-pixel steps. So item 5's
    // icon is at (242, 378) and its label at (135, 378).
    l.iconSource[r] = Point{162 + 16 * r, 378};
    l.labelSource[r] = Point{27 * r, 378};
  }
  l.hitBox = Size{42, 34};
  l.background = Size{320, 186};
  l.tile = Size{96, 96};
  l.icon = Size{16, 15};
  l.label = Size{27, 92};
  l.labelAt = Point{249, 59};
  l.nextOnRight = true;
  return l;
}

// The 47-row title strip splits into a 150-pixel left part and a 330-pixel right part, filling the
// 480 width. The left part is cut from skin x 0 for sentences and x 480 for reading.
ReadingLayout PocketPcReadingLayout() {
  ReadingLayout l;
  l.skinImage = 150;
  l.displayModes = true;
  l.titleBar = true;
  l.titleHeight = 47;
  l.rightPartX = 150;
  l.rightPartWidth = 330;
  l.rightPartSkinX = 150;
  l.leftPartWidth = 150;
  l.leftSkinXSentences = 0;
  l.leftSkinXReading = 480;
  l.nameBox = Rect{167, 20, 466, 43};
  // The page starts two rows below the title and runs to the bottom (49 + 487 = 536). Its width
  // 428 is 480 minus fullScreenMargin 52, the same rule the full-screen page follows. The scroll
  // bar likewise covers 47 + 489 = 536.
  l.page = Box{3, 49, 428, 487};
  l.background = Rect{0, 47, 480, 536};
  l.fullScreenMargin = 52;
  l.scrollTop = 47;
  l.scrollHeight = 489;
  return l;
}

ReadingLayout PocketPcSmallReadingLayout() {
  // Keeps the skin, display modes, title bar and sentences skin x of the full-size layout and
  // rescales the rest. Across, 78 + 162 = 240; the page width is 215 = 240 - 25; the scroll bar
  // spans 43 + 225 = 268.
  ReadingLayout l = PocketPcReadingLayout();
  l.titleHeight = 43;
  l.rightPartX = 78;
  l.rightPartWidth = 162;
  l.rightPartSkinX = 75;
  l.leftPartWidth = 78;
  l.leftSkinXReading = 242;
  l.nameBox = Rect{91, 20, 230, 39};
  l.page = Box{3, 45, 215, 223};
  l.background = Rect{0, 43, 240, 268};
  l.fullScreenMargin = 25;
  l.scrollTop = 43;
  l.scrollHeight = 225;
  return l;
}

// No display modes, so the page keeps its place and the scroll bar fields stay 0. The page leaves
// 3 pixels at the left, 320 - 308 = 12 at the right and 2 rows at the top.
ReadingLayout SmartphoneReadingLayout() {
  ReadingLayout l;
  l.skinImage = 146;
  l.titleBar = false;  // the window caption names the courseware and the chapter
  l.page = Box{3, 2, 305, 184};
  l.background = Rect{0, 0, 320, 186};
  return l;
}

// The 176x220 layout has a 32-row strip of a 50-pixel left part and a 126-pixel right part (50 +
// 126 = 176). Its page width 164 is 176 minus fullScreenMargin 12.
ReadingLayout TurningReadingLayout() {
  ReadingLayout l;
  l.skinImage = 150;
  l.displayModes = true;
  l.titleBar = true;
  l.titleHeight = 32;
  l.titleSkinY = 47;  // the 176-wide parts, below the 480-wide ones
  l.leftPartWidth = 50;
  l.leftSkinXSentences = 0;
  l.leftSkinXReading = 176;
  l.rightPartX = 50;
  l.rightPartWidth = 126;
  l.rightPartSkinX = 50;
  l.nameBox = Rect{56, 13, 170, 30};  // below the strip's 章节 label
  // The scroll arrows' 12-pixel column right of the page, as on the other
  // screens: the lines never run under the arrows.
  l.page = Box{0, 32, 164, 148};
  l.background = Rect{0, 32, 176, 180};
  l.fullScreenMargin = 12;
  return l;
}

// A 47-row header strip, a text area down to the bottom band at 496, and a 40-row band holding the
// status panel from x 0 and the toolbar from x 142.
ListeningLayout PocketPcListeningLayout() {
  ListeningLayout l;
  l.skinImage = 152;
  l.framePen = 0xB88E5B;
  l.headerStrip = true;
  l.headerSize = Size{480, 47};
  l.titleBox = Rect{166, 20, 466, 43};
  l.area = Rect{0, 47, 480, 536};
  l.bottomBand = Rect{0, 496, 480, 536};
  l.toolbar = Point{142, 499};
  l.button = Size{36, 37};
  // Disabled button cells lie one button height below the enabled ones: 47 + 37 = 84.
  l.enabledCellY = 47;
  l.disabledCellY = 84;
  l.playPausedCell = Point{324, 47};
  l.translationOnlyCell = Point{360, 47};
  l.loopSetCell = Point{396, 47};
  l.toolbarFill = Rect{130, 499, 480, 536};
  // The tap row spans 466 - 142 = 324 pixels, nine 36-pixel buttons; button 2, for one, is drawn
  // at 142 + 72 = 214.
  l.toolbarRow = Rect{142, 499, 466, 536};
  l.recordFrame = Rect{139, 499, 372, 536};
  l.recordText = Rect{142, 502, 370, 533};
  // The recording bar's three buttons follow its text frame 36 pixels apart, at x 372, 408 and
  // 444.
  l.recordPlayAt = Point{372, 499};
  l.recordPlayCell = Point{36, 47};
  l.recordStoppedCell = Point{324, 47};
  l.recordLeaveAt = Point{408, 499};
  l.recordLeaveCell = Point{432, 47};
  l.recordAgainAt = Point{444, 499};
  l.recordAgainCell = Point{288, 47};
  l.recordTapLeft = 372;
  l.recordTapRight = 480;
  l.textFrame = Rect{0, 47, 480, 496};
  l.explanationFrame = Rect{1, 48, 479, 495};
  l.explanationInside = Rect{2, 49, 478, 494};
  l.pictureFrameOuter = Rect{1, 340, 479, 495};
  l.pictureFrameInner = Rect{2, 341, 478, 494};
  l.pictureArea = Rect{2, 49, 478, 341};
  l.pictureTextFill = Rect{3, 342, 477, 493};
  l.sentencesInside = Rect{1, 48, 479, 495};
  l.sentenceFrame = Rect{1, 48, 479, 265};
  l.translationFrame = Rect{1, 265, 479, 495};
  l.sentenceBox = Box{13, 52, 436, 207};
  l.translationBox = Box{13, 270, 436, 221};
  l.explanationBox = Box{13, 53, 436, 438};
  l.pictureTextBox = Box{12, 345, 438, 145};
  l.markY = 487;
  // For the last unit, the marks and the thumb end at x 479. The last mark sits at 471 + 1 = 472
  // and 472 + 7 = 479; the last thumb sits at 458 + 1 = 459 and 459 + 20 = 479.
  l.markSpan = 471;
  l.markACell = Point{418, 92};
  l.markBCell = Point{425, 92};
  l.mark = Size{7, 9};
  l.progressStrip = Rect{0, 496, 480, 498};
  l.thumbY = 491;
  l.thumbSpan = 458;
  l.thumbCell = Point{418, 85};
  l.thumb = Size{20, 7};
  l.progressTap = Rect{1, 490, 479, 499};
  l.statusAt = Point{0, 499};
  l.statusCell = Point{288, 84};
  l.status = Size{130, 37};
  l.timeBox = Box{5, 506, 120, 23};
  return l;
}

// No header strip: the text area runs from row 0 to the band at 169. The toolbar holds nine 29x15
// buttons across x 58 to 319, right of the 57-wide status panel.
ListeningLayout SmartphoneListeningLayout() {
  ListeningLayout l;
  l.skinImage = 151;
  l.framePen = 0xFF0000;  // blue
  l.headerStrip = false;  // the window caption names the courseware
  l.area = Rect{0, 0, 320, 186};
  l.bottomBand = Rect{0, 169, 320, 186};
  l.toolbar = Point{58, 171};
  l.button = Size{29, 15};
  l.enabledCellY = 0;
  l.disabledCellY = 15;
  l.playPausedCell = Point{261, 0};
  l.translationOnlyCell = Point{290, 0};
  l.loopSetCell = Point{319, 0};
  l.toolbarFill = Rect{57, 171, 320, 186};
  l.toolbarRow = Rect{58, 171, 319, 186};
  l.recordFrame = Rect{57, 171, 233, 186};
  l.recordText = Rect{59, 172, 230, 185};
  l.recordPlayAt = Point{232, 171};
  l.recordPlayCell = Point{261, 0};
  l.recordStoppedCell = Point{261, 0};
  l.recordLeaveAt = Point{261, 171};
  l.recordLeaveCell = Point{289, 15};
  l.recordAgainAt = Point{290, 171};
  l.recordAgainCell = Point{232, 0};
  l.recordTapLeft = 232;
  l.recordTapRight = 319;
  l.textFrame = Rect{0, 0, 320, 169};
  l.explanationFrame = Rect{1, 1, 319, 168};
  l.explanationInside = Rect{2, 2, 318, 167};
  // With a picture: its text below it in a box of two lines of the large
  // page font (23 rows a line in the CJK faces), ending above the progress
  // bar's loop marks (y 160) so that no mark or thumb covers a letter; the
  // picture takes the rows above it.
  const int marksTop = 160;
  const int pictureTextHeight = 46;
  // The picture text occupies rows 114 to 160. The frames start 3 and 2 rows above it, the fill 1
  // row above, and the picture area ends at row 111.
  const int pictureTextTop = marksTop - pictureTextHeight;
  l.pictureFrameOuter = Rect{0, pictureTextTop - 3, 320, 169};
  l.pictureFrameInner = Rect{1, pictureTextTop - 2, 319, 168};
  l.pictureArea = Rect{2, 2, 318, pictureTextTop - 3};
  l.pictureTextFill = Rect{2, pictureTextTop - 1, 318, 167};
  l.sentencesInside = Rect{1, 1, 319, 168};
  l.sentenceFrame = Rect{1, 1, 319, 93};
  l.translationFrame = Rect{1, 93, 319, 168};
  l.sentenceBox = Box{4, 4, 300, 86};
  l.translationBox = Box{4, 95, 300, 70};
  l.explanationBox = Box{4, 3, 300, 161};
  l.pictureTextBox = Box{4, pictureTextTop, 300, pictureTextHeight};
  l.markY = marksTop;
  // The same right-edge rule applies: the last mark at 312 and the last thumb at 299 both end at x
  // 319.
  l.markSpan = 311;
  l.markACell = Point{318, 15};
  l.markBCell = Point{325, 15};
  l.mark = Size{7, 9};
  l.progressStrip = Rect{0, 169, 320, 171};
  l.thumbY = 164;
  l.thumbSpan = 298;
  l.thumbCell = Point{332, 15};
  l.thumb = Size{20, 7};
  l.progressTap = Rect{1, 163, 319, 172};
  l.statusAt = Point{0, 171};
  l.statusCell = Point{232, 15};
  l.status = Size{57, 15};
  l.timeBox = Box{4, 172, 49, 13};
  return l;
}

}  // namespace lrx
