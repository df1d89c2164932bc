// The view layouts of the 240-pixel-wide portrait screens. Every view has a
// title strip at the top and its buttons in one row at the bottom of the
// window, whose height is the only thing that differs between the two
// programs (268 and 266): the rows at the bottom are placed from it.
#include "modes/ScreenLayouts240.h"

#include "modes/AppContext.h"
#include "modes/Profile.h"

namespace lrx {

namespace {

constexpr int kWidth = 240;
// Title strips: listening and vocabulary 36, the dictionary 34 with its
// header band below.
constexpr int kStrip = 36;
constexpr int kDictionaryStrip = 34;
// The text column of a page: the scroll arrows (12) stand right of it.
constexpr int kTextLeft = 4;
constexpr int kTextWidth = 222;

}  // namespace

Screen240 PocketPc240() { return Screen240{}; }

Screen240 Smartphone240() {
  Screen240 s;
  s.height = 266;
  s.homeImage = 147;
  s.homeNextOnRight = true;
  s.listeningImage = 151;
  s.listeningPen = 0xFF0000;  // blue, as on the other Smartphone screens
  s.vocabularyImage = 144;
  s.vocabularyPen = 0xFFE3B5;
  s.dictionaryImage = 145;
  s.pictureTextHeight = 77;
  s.choicePitch = 26;
  return s;
}

// Home: the items along the same arc as on the 480-wide screen, at half the
// size. Skin: background 240 x height at (0, 0); tiles 98x98 in two rows
// below it; highlighted icons 32x32 in two columns right of it from y 138;
// labels 72x23 right of it from y 0.
HomeLayout Home240Layout(const Screen240& s) {
  HomeLayout l;
  l.skinImage = s.homeImage;
  const HomeItem items[kHomeItemCount] = {
      {kModeListening, 153, 38, 26, 57, 201, 40},    {kModeReading, 144, 89, 20, 55, 194, 94},
      {kModeVocabulary, 130, 132, 19, 54, 186, 143}, {kModeSentences, 101, 171, 18, 56, 149, 177},
      {kModeExam, 52, 181, 24, 56, 71, 215},         {kModeDictionary, 2, 187, 27, 72, 29, 221},
  };
  for (int r = 0; r < kHomeItemCount; ++r) {
    l.items[r] = items[r];
    l.tileSource[r] = Point{(r % 3) * 98, s.height + (r / 3) * 98};
    l.iconSource[r] = Point{kWidth + (r % 2) * 32, 138 + (r / 2) * 32};
    l.labelSource[r] = Point{kWidth, r * 23};
  }
  l.hitBox = Size{50, 50};
  l.background = Size{kWidth, s.height};
  l.tile = Size{98, 98};
  l.icon = Size{32, 32};
  l.label = Size{72, 23};
  l.labelAt = Point{149, 216};
  l.nextOnRight = s.homeNextOnRight;
  return l;
}

// Listening: the header strip with the courseware title, the text frame,
// the progress bar along its bottom, and the status panel and nine 20x22
// buttons in the last 22 rows. Skin (260x80): the strip (0, 0) 240x36; the
// buttons at (20 i, 36), then play (paused), translation only, A-B loop set
// and leave at x 180, 200, 220, 240; the greyed buttons at (20 i, 58), the
// status panel (160, 58) 56x22, the thumb (216, 58) 20x7 and the loop marks
// (216, 65) and (223, 65) 7x9.
ListeningLayout Listening240Layout(const Screen240& s) {
  const int h = s.height;
  const int bar = h - 22;                   // the toolbar row
  const int frame = bar - 2;                // the text frame's bottom (outside)
  const int middle = (37 + frame) / 2 - 4;  // between the sentence and the translation
  const int pictureTop = frame - s.pictureTextHeight - 7;
  ListeningLayout l;
  l.skinImage = s.listeningImage;
  l.framePen = s.listeningPen;
  l.headerStrip = true;
  l.headerSize = Size{kWidth, kStrip};
  l.titleBox = Rect{84, 6, 234, 34};
  l.area = Rect{0, kStrip, kWidth, h};
  l.bottomBand = Rect{0, frame, kWidth, h};
  l.toolbar = Point{58, bar};
  l.button = Size{20, 22};
  l.enabledCellY = 36;
  l.disabledCellY = 58;
  l.playPausedCell = Point{180, 36};
  l.translationOnlyCell = Point{200, 36};
  l.loopSetCell = Point{220, 36};
  l.toolbarFill = Rect{56, bar, kWidth, h};
  l.toolbarRow = Rect{58, bar, 238, h};
  l.recordFrame = Rect{56, bar, 179, h};
  l.recordText = Rect{58, bar + 2, 177, h - 2};
  l.recordPlayAt = Point{178, bar};
  l.recordPlayCell = Point{20, 36};
  l.recordStoppedCell = Point{180, 36};
  l.recordLeaveAt = Point{198, bar};
  l.recordLeaveCell = Point{240, 36};
  l.recordAgainAt = Point{218, bar};
  l.recordAgainCell = Point{160, 36};
  l.recordTapLeft = 178;
  l.recordTapRight = 238;
  l.textFrame = Rect{0, kStrip, kWidth, frame};
  l.explanationFrame = Rect{1, 37, 239, frame - 1};
  l.explanationInside = Rect{2, 38, 238, frame - 2};
  l.pictureFrameOuter = Rect{1, pictureTop, 239, frame - 1};
  l.pictureFrameInner = Rect{2, pictureTop + 1, 238, frame - 2};
  l.pictureArea = Rect{2, 38, 238, pictureTop};
  l.pictureTextFill = Rect{3, pictureTop + 2, 237, frame - 3};
  l.sentencesInside = Rect{1, 37, 239, frame - 1};
  l.sentenceFrame = Rect{1, 37, 239, middle};
  l.translationFrame = Rect{1, middle, 239, frame - 1};
  l.sentenceBox = Box{kTextLeft, 40, kTextWidth, middle - 43};
  l.translationBox = Box{kTextLeft, middle + 4, kTextWidth, frame - middle - 7};
  l.explanationBox = Box{kTextLeft, 40, kTextWidth, frame - 44};
  l.pictureTextBox = Box{kTextLeft, pictureTop + 3, kTextWidth, s.pictureTextHeight};
  l.markY = frame - 9;
  l.markSpan = kWidth - 9;
  l.markACell = Point{216, 65};
  l.markBCell = Point{223, 65};
  l.mark = Size{7, 9};
  l.progressStrip = Rect{0, frame, kWidth, bar};
  l.thumbY = frame - 5;
  l.thumbSpan = kWidth - 22;
  l.thumbCell = Point{216, 58};
  l.thumb = Size{20, 7};
  l.progressTap = Rect{1, frame - 6, 239, bar};
  l.statusAt = Point{0, bar};
  l.statusCell = Point{160, 58};
  l.status = Size{56, 22};
  l.timeBox = Box{4, bar + 1, 48, 20};
  return l;
}

// Vocabulary: the title strip, a header band of 22 rows (room for the
// Smartphone's 18-pixel font), the page, and the button row in the last 21
// rows. Skin (286x74): the strip (0, 0) 240x36; from y 36 the cells of the
// 320x240 Smartphone skin: grades (0, 36) 152x19, speaker (152, 36) 19x19,
// badges (171 + 13k, 36) 13x13; add note (0, 55), remove note (38, 55),
// known (76, 55), back (114, 55), 38x19 each; next (152, 55) and show answer
// (219, 55), 67x19.
VocabularyGeometry Vocabulary240Geometry(const Screen240& s) {
  const int h = s.height;
  const int row = h - 21;  // the button row, 19 high
  const int pageTop = 62;
  const int pageBottom = row - 2;
  const int pitch = s.choicePitch;
  VocabularyGeometry g;
  g.skinImage = s.vocabularyImage;
  g.penColour = s.vocabularyPen;
  g.titleStrip = true;
  g.strip = SkinCell{0, 0, kWidth, kStrip, 0, 0};
  g.clearAll = Rect{0, kStrip, kWidth, h};
  g.headerBand = Rect{3, 38, 237, 60};
  g.separatorX[0] = 44;
  g.separatorX[1] = 170;
  g.filterBox = Rect{4, 39, 44, 59};
  g.titleBox = Rect{47, 39, 170, 59};
  g.countsBox = Rect{172, 39, 236, 59};
  g.pageLeft = 3;
  g.pageTop = pageTop;
  g.pageWidth = kTextWidth;
  g.pageHeight = pageBottom - pageTop;
  g.pageClear = Rect{3, pageTop, 237, pageBottom};
  g.endBox = Rect{3, pageTop, 237, h};
  g.centredLeft = 3;
  g.centredWidth = 234;
  g.choiceTop = pageBottom - 4 * pitch;
  g.choiceArea = g.choiceTop - pageTop;
  g.choiceWidth = 200;
  g.choicePitch = pitch;
  g.choiceTextX = 22;
  g.choiceTextHeight = pitch;
  g.badge = SkinCell{4, (pitch - 13) / 2, 13, 13, 171, 36};
  g.buttonRowTop = row;
  g.buttonRowClear = Rect{3, row, 237, h};
  g.speaker = SkinCell{216, row, 19, 19, 152, 36};
  g.next = SkinCell{86, row, 67, 19, 152, 55};
  g.showAnswer = SkinCell{86, row, 67, 19, 219, 55};
  g.grades = SkinCell{40, row, 152, 19, 0, 36};
  g.gradeWidth = 38;
  g.tapSpeaker = Rect{216, row, 235, row + 19};
  g.tapNext = Rect{86, row, 153, row + 19};
  g.tapShowAnswer = Rect{86, row, 153, row + 19};
  g.tapGrades = Rect{40, row, 192, row + 19};
  g.listClear = Rect{3, pageTop, 237, h};
  g.listMessage = Rect{3, pageTop, 237, h};
  g.listWordX = 3;
  g.listWordWidth = kTextWidth;
  g.listHiddenWordX = 5;
  g.listRowEnd = 3 + kTextWidth;
  g.listExplanationEnd = 2 + kTextWidth;
  g.listButtonTop = row;
  g.listButtonBottom = row + 19;
  g.known = SkinCell{120, row, 38, 19, 76, 55};
  g.noteAdd = SkinCell{78, row, 38, 19, 0, 55};
  g.noteRemove = SkinCell{78, row, 38, 19, 38, 55};
  g.back = SkinCell{166, row, 38, 19, 114, 55};
  g.backXWithoutRow = 120;
  g.tapKnown = Rect{120, row, 158, row + 19};
  g.tapNote = Rect{78, row, 116, row + 19};
  g.tapBackWidth = 38;
  return g;
}

// Dictionary: the title strip (0, 0) 240x34 and the header band from y 34 to
// the page at 58, the look-up box in the band between the icon and the
// speaker. Skin (240x54): the strip, then from y 34 the 20-high tab pieces
// (left end 6, middle 30, right end 29 wide), the icon (65, 34) 17x16, the
// bullet (82, 34) 9x9 and the speaker (91, 34) 13x13.
void SetDictionary240(DictionaryGeometry& d, const Screen240& s) {
  constexpr int y = kDictionaryStrip;
  d.skinImage = s.dictionaryImage;
  d.textLeft = 13;
  d.tabX = 2;
  d.tabHeightMax = 20;
  d.firstLineY = d.page.y + 2;
  d.listX = 2;
  d.headerTop = y;
  d.headerBottom = d.page.y - 1;
  d.speakerTapX = 213;
  d.topStrip = Cell{0, 0, kWidth, y};
  d.band = Rect{0, y, kWidth, d.page.y};
  d.icon = Cell{65, y, 17, 16};
  d.iconAt = Point{6, 38};
  d.speaker = Cell{91, y, 13, 13};
  d.speakerAt = Point{220, 40};
  d.bullet = Cell{82, y, 9, 9};
  d.tabLeft = Cell{0, y, 6, 0};
  d.tabMiddle = Cell{6, y, 30, 0};
  d.tabRight = Cell{36, y, 29, 0};
}

}  // namespace lrx
