/*
 * Supplies the vocabulary view's geometry for the 320x186 Smartphone area by overwriting the
 * 480x536 defaults. The header, page, choice rows, button row and list rows are placed, and their
 * skin cells and tap boxes given, for that screen.
 */
#include "modes/VocabularyGeometry.h"

namespace lrx {

// The question area ends at row 17 + 84 = 101, where four choice rows begin 16 apart. The last row
// ends at 149 + 14 = 163, above the page's end at 165. Next and show-answer share one place and
// one tap box, and the 152-wide grades cell splits into four 38-pixel grades.
VocabularyGeometry SmartphoneVocabularyGeometry() {
  VocabularyGeometry g;
  g.skinImage = 144;
  g.penColour = 0xFFE3B5;
  g.titleStrip = false;
  g.strip = SkinCell{};
  g.clearAll = Rect{0, 0, 320, 186};
  g.headerBand = Rect{7, 1, 313, 15};
  g.separatorX[0] = 70;
  g.separatorX[1] = 194;
  g.filterBox = Rect{8, 1, 70, 14};
  g.titleBox = Rect{72, 1, 194, 14};
  g.countsBox = Rect{196, 1, 313, 14};
  g.pageLeft = 4;
  g.pageTop = 17;
  g.pageWidth = 298;
  g.pageHeight = 148;
  g.pageClear = Rect{4, 17, 314, 165};
  g.endBox = Rect{4, 17, 314, 186};
  g.centredLeft = 4;
  g.centredWidth = 310;
  g.choiceArea = 84;
  g.choiceWidth = 288;
  g.choiceTop = 101;
  g.choicePitch = 16;
  g.choiceTextX = 26;
  g.choiceTextHeight = 14;
  g.badge = SkinCell{6, 0, 13, 13, 171, 0};
  g.buttonRowTop = 167;
  g.buttonRowClear = Rect{4, 167, 314, 186};
  g.speaker = SkinCell{295, 167, 19, 19, 152, 0};
  g.next = SkinCell{126, 167, 67, 19, 152, 19};
  g.showAnswer = SkinCell{126, 167, 67, 19, 219, 19};
  g.grades = SkinCell{84, 167, 152, 19, 0, 0};
  g.gradeWidth = 38;
  g.tapSpeaker = Rect{295, 167, 314, 186};
  g.tapNext = Rect{126, 167, 193, 186};
  g.tapShowAnswer = Rect{126, 167, 193, 186};
  g.tapGrades = Rect{84, 167, 236, 186};
  g.listClear = Rect{4, 17, 314, 186};
  g.listMessage = Rect{4, 17, 314, 186};
  g.listWordX = 4;
  g.listWordWidth = 298;
  g.listHiddenWordX = 6;
  g.listRowEnd = 302;
  g.listExplanationEnd = 301;
  g.listButtonTop = 167;
  g.listButtonBottom = 186;
  g.known = SkinCell{140, 167, 38, 19, 76, 19};
  g.noteAdd = SkinCell{90, 167, 38, 19, 0, 19};
  g.noteRemove = SkinCell{90, 167, 38, 19, 38, 19};
  g.back = SkinCell{191, 167, 38, 19, 114, 19};
  g.backXWithoutRow = 140;
  g.tapKnown = Rect{140, 167, 178, 186};
  g.tapNote = Rect{90, 167, 128, 186};
  g.tapBackWidth = 38;
  return g;
}

}  // namespace lrx
