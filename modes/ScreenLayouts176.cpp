#include "modes/ScreenLayouts176.h"

#include "modes/AppContext.h"

namespace lrx {

namespace {

constexpr int kWidth = 176;  // the window
constexpr int kHeight = 180;
constexpr int kArrow = 12;              // the arrow column right of a text page
constexpr int kPictureTextHeight = 46;  // the listening picture's text: two lines of 23

}  // namespace

// Skin 147, 288x435: background 176x180 at (0, 0); tiles 96x96 at
// (96 (r mod 3), 180 + 96 (r / 3)); highlighted icons 16x15 at (16 r, 372);
// labels 96x24 at (96 (r mod 3), 387 + 24 (r / 3)). The six items are
// buttons of 66x27 in a column at the right, each with its icon; the
// selected item's tile and label stand at the left.
HomeLayout SmallScreenHomeLayout() {
  HomeLayout l;
  l.skinImage = 147;
  const std::uint16_t modes[kHomeItemCount] = {kModeListening, kModeReading, kModeVocabulary,
                                               kModeSentences, kModeExam,    kModeDictionary};
  for (int r = 0; r < kHomeItemCount; ++r) {
    const auto top = static_cast<std::uint16_t>(4 + 29 * r);
    l.items[r] = HomeItem{modes[r], 108, top, 4, 22, 112, static_cast<std::uint16_t>(top + 6)};
    l.tileSource[r] = Point{96 * (r % 3), 180 + 96 * (r / 3)};
    l.iconSource[r] = Point{16 * r, 372};
    l.labelSource[r] = Point{96 * (r % 3), 387 + 24 * (r / 3)};
  }
  l.hitBox = Size{66, 27};
  l.background = Size{kWidth, kHeight};
  l.tile = Size{96, 96};
  l.icon = Size{16, 15};
  l.label = Size{96, 24};
  l.labelAt = Point{4, 124};
  l.nextOnRight = true;
  return l;
}

// Skin 151, 207x30: row 0 the nine buttons in 14x15 cells, then play
// (paused) at 126, translation only at 140, A-B set at 154, leave at 168;
// row 15 the greyed buttons, the status panel at 126 (47x15), the loop
// marks at 173 and 180 (7x9) and the thumb at 187 (20x7).
ListeningLayout SmallScreenListeningLayout() {
  ListeningLayout l;
  l.skinImage = 151;
  l.framePen = 0xFF0000;  // blue
  l.headerStrip = false;
  l.area = Rect{0, 0, kWidth, kHeight};
  l.bottomBand = Rect{0, 163, kWidth, kHeight};
  l.toolbar = Point{49, 165};
  l.button = Size{14, 15};
  l.enabledCellY = 0;
  l.disabledCellY = 15;
  l.playPausedCell = Point{126, 0};
  l.translationOnlyCell = Point{140, 0};
  l.loopSetCell = Point{154, 0};
  l.toolbarFill = Rect{48, 165, kWidth, kHeight};
  l.toolbarRow = Rect{49, 165, 175, kHeight};
  // Recording: the status text, then play, leave and record again.
  l.recordFrame = Rect{48, 165, 134, kHeight};
  l.recordText = Rect{50, 166, 132, 179};
  l.recordPlayAt = Point{133, 165};
  l.recordPlayCell = Point{126, 0};
  l.recordStoppedCell = Point{126, 0};
  l.recordLeaveAt = Point{147, 165};
  l.recordLeaveCell = Point{168, 0};
  l.recordAgainAt = Point{161, 165};
  l.recordAgainCell = Point{112, 0};
  l.recordTapLeft = 133;
  l.recordTapRight = 175;
  l.textFrame = Rect{0, 0, kWidth, 163};
  l.explanationFrame = Rect{1, 1, 175, 162};
  l.explanationInside = Rect{2, 2, 174, 161};
  // With a picture: its text below it in a box of two lines of the large
  // page font (23 rows a line in the CJK faces), ending above the progress
  // bar's loop marks (y 154) so that no mark or thumb covers a letter; the
  // picture takes the rows above it.
  const int marksTop = 154;
  const int pictureTextTop = marksTop - kPictureTextHeight;
  l.pictureFrameOuter = Rect{0, pictureTextTop - 3, kWidth, 163};
  l.pictureFrameInner = Rect{1, pictureTextTop - 2, 175, 162};
  l.pictureArea = Rect{2, 2, 174, pictureTextTop - 3};
  l.pictureTextFill = Rect{2, pictureTextTop - 1, 174, 161};
  l.sentencesInside = Rect{1, 1, 175, 162};
  l.sentenceFrame = Rect{1, 1, 175, 90};
  l.translationFrame = Rect{1, 90, 175, 162};
  const int textWidth = kWidth - 4 - 4 - kArrow;  // the arrows inside the frame
  l.sentenceBox = Box{4, 4, textWidth, 83};
  l.translationBox = Box{4, 92, textWidth, 67};
  l.explanationBox = Box{4, 3, textWidth, 155};
  l.pictureTextBox = Box{4, pictureTextTop, textWidth, kPictureTextHeight};
  l.markY = marksTop;
  l.markSpan = kWidth - 9;
  l.markACell = Point{173, 15};
  l.markBCell = Point{180, 15};
  l.mark = Size{7, 9};
  l.progressStrip = Rect{0, 163, kWidth, 165};
  l.thumbY = 158;
  l.thumbSpan = kWidth - 22;
  l.thumbCell = Point{187, 15};
  l.thumb = Size{20, 7};
  l.progressTap = Rect{1, 157, 175, 166};
  l.statusAt = Point{0, 165};
  l.statusCell = Point{126, 15};
  l.status = Size{47, 15};
  l.timeBox = Box{3, 166, 41, 13};
  return l;
}

// Skin 152, 190x30: the nine buttons in 19x15 cells, row 0 enabled and row
// 15 greyed; the audio button's stopped image at (171, 0).
ExamLayout SmallScreenExamLayout() {
  ExamLayout e;
  e.skinImage = 152;
  e.titleBar = Size{0, 0};
  e.titleBox = Rect{};
  e.frame = Rect{};
  e.fullFill = Rect{0, 0, kWidth, kHeight};
  e.pageFill = Rect{2, 2, 175, 164};
  e.pageOrigin = Point{2, 2};
  e.pageSize = Size{kWidth - 3 - kArrow, 162};
  e.scrollTop = 0;
  e.scrollHeight = 0;
  e.button = Size{19, 15};
  e.toolbar = Point{2, 165};
  e.enabledRow = 0;
  e.disabledRow = 15;
  e.stoppedImage = Point{171, 0};
  e.toolbarTaps = Rect{2, 165, 173, kHeight};
  return e;
}

// Skin 144, 240x38: grades (0, 0) 128x19 (four of 32); speaker (128, 0)
// 19x19; badges at (147 + 13 k, 0) 13x13; add note (0, 19), remove note
// (32, 19), known (64, 19) and back (96, 19), each 32x19; next (128, 19)
// and show answer (184, 19), 56x19.
VocabularyGeometry SmallScreenVocabularyGeometry() {
  VocabularyGeometry g;
  g.skinImage = 144;
  g.penColour = 0xFFE3B5;
  g.titleStrip = false;
  g.strip = SkinCell{};
  g.clearAll = Rect{0, 0, kWidth, kHeight};
  g.headerBand = Rect{2, 1, 174, 15};
  // The filter label is two characters; the title takes what the counts leave.
  g.separatorX[0] = 32;
  g.separatorX[1] = 118;
  g.filterBox = Rect{3, 1, 32, 14};
  g.titleBox = Rect{34, 1, 118, 14};
  g.countsBox = Rect{120, 1, 174, 14};
  g.pageLeft = 2;
  g.pageTop = 17;
  g.pageWidth = kWidth - 4 - kArrow - 2;
  g.pageHeight = 144;
  g.pageClear = Rect{2, 17, 174, 161};
  g.endBox = Rect{2, 17, 174, kHeight};
  g.centredLeft = 2;
  g.centredWidth = 172;
  g.choiceArea = 76;
  g.choiceWidth = 150;
  g.choiceTop = 93;
  g.choicePitch = 16;
  g.choiceTextX = 20;
  g.choiceTextHeight = 16;  // the row: the letters, descenders too, centred in it
  g.badge = SkinCell{4, 0, 13, 13, 147, 0};
  const int row = 161;
  g.buttonRowTop = row;
  g.buttonRowClear = Rect{2, row, 174, kHeight};
  g.speaker = SkinCell{155, row, 19, 19, 128, 0};
  g.next = SkinCell{60, row, 56, 19, 128, 19};
  g.showAnswer = SkinCell{60, row, 56, 19, 184, 19};
  g.grades = SkinCell{24, row, 128, 19, 0, 0};
  g.gradeWidth = 32;
  g.tapSpeaker = Rect{155, row, 174, kHeight};
  g.tapNext = Rect{60, row, 116, kHeight};
  g.tapShowAnswer = Rect{60, row, 116, kHeight};
  g.tapGrades = Rect{24, row, 152, kHeight};
  g.listClear = Rect{2, 17, 174, kHeight};
  g.listMessage = Rect{2, 17, 174, kHeight};
  g.listWordX = 2;
  g.listWordWidth = g.pageWidth;
  g.listHiddenWordX = 4;
  g.listRowEnd = g.pageLeft + g.pageWidth;
  g.listExplanationEnd = g.listRowEnd - 1;
  g.listButtonTop = row;
  g.listButtonBottom = kHeight;
  g.known = SkinCell{76, row, 32, 19, 64, 19};
  g.noteAdd = SkinCell{40, row, 32, 19, 0, 19};
  g.noteRemove = SkinCell{40, row, 32, 19, 32, 19};
  g.back = SkinCell{112, row, 32, 19, 96, 19};
  g.backXWithoutRow = 76;
  g.tapKnown = Rect{76, row, 108, kHeight};
  g.tapNote = Rect{40, row, 72, kHeight};
  g.tapBackWidth = 32;
  return g;
}

// The Smartphone's dictionary skin 145 (104x20: tab pieces, icon, bullet,
// speaker) fits as it is: the same cells in a 22-pixel header band with the
// look-up box between the icon and the speaker, the page below it.
DictionaryGeometry SmallScreenDictionaryGeometry(DictionaryGeometry d) {
  d.page = Cell{0, 22, kWidth - kArrow, kHeight - 22};
  d.textLeft = 12;  // clear of the 9-pixel bullet at x 2
  d.entryWidth = d.page.width - d.textLeft;
  d.textWidth = d.page.width - 3;
  d.band = Rect{0, 0, kWidth, 22};
  d.iconAt = Point{5, 3};
  d.speakerAt = Point{158, 4};
  d.speakerTapX = 151;
  d.lookupBox = Cell{26, 1, 126, 20};
  d.lookupLimit = 0;
  return d;
}

}  // namespace lrx
