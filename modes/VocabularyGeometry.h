#pragma once
// Where the vocabulary view draws and hit-tests its parts, per build
// profile. Boxes are {left, top, right, bottom} with right and bottom
// outside; tap areas likewise. The defaults are those of the 480x536 page.
#include "platform/Types.h"

namespace lrx {

// A part of the skin: drawn at (x, y), width x height, from (sourceX, sourceY).
struct SkinCell {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int sourceX = 0;
  int sourceY = 0;
};

struct VocabularyGeometry {
  int skinImage = 148;
  ColorRef penColour = 0xB88E5B;  // separator lines of the page
  // The title strip at the top of the view (none where the window caption shows the title).
  bool titleStrip = true;
  SkinCell strip{0, 0, 480, 47, 0, 0};
  Rect clearAll{0, 47, 480, 630};  // cleared on a full repaint
  // Header: filter label, courseware title, counts.
  Rect headerBand{5, 52, 474, 85};
  int separatorX[2] = {87, 283};
  Rect filterBox{8, 53, 84, 83};
  Rect titleBox{92, 53, 277, 84};
  Rect countsBox{289, 53, 469, 84};
  // The question page.
  int pageLeft = 5;
  int pageTop = 88;
  int pageWidth = 445;
  int pageHeight = 416;
  Rect pageClear{5, 88, 474, 504};
  Rect endBox{5, 88, 474, 537};
  int centredLeft = 5;  // centred word and explanation lines
  int centredWidth = 469;
  int choiceArea = 217;   // pixels the question of a choice question may take
  int choiceWidth = 422;  // the choice column
  int choiceTop = 305;
  int choicePitch = 50;
  int choiceTextX = 46;
  int choiceTextHeight = 35;
  SkinCell badge{8, 9, 17, 17, 308, 47};  // y is below the row's top; badge k from sourceX + width * k
  // The button row.
  int buttonRowTop = 510;
  Rect buttonRowClear{5, 510, 474, 536};
  SkinCell speaker{440, 510, 27, 26, 440, 75};
  SkinCell next{191, 510, 98, 27, 231, 75};
  SkinCell showAnswer{184, 510, 111, 27, 329, 75};
  SkinCell grades{86, 510, 308, 26, 0, 47};
  int gradeWidth = 77;
  Rect tapSpeaker{440, 510, 467, 536};
  Rect tapNext{191, 510, 289, 537};
  Rect tapShowAnswer{184, 510, 295, 537};
  Rect tapGrades{86, 510, 394, 536};
  // The quick memorisation list (its list box is the page box).
  Rect listClear{5, 88, 474, 536};
  Rect listMessage{5, 88, 474, 537};
  int listWordX = 5;
  int listWordWidth = 445;
  int listHiddenWordX = 7;
  int listRowEnd = 450;          // the rest of a row is skipped from here
  int listExplanationEnd = 449;  // the explanation fits up to here
  int listButtonTop = 510;
  int listButtonBottom = 536;  // taps of the list's button row: top to bottom - 1
  SkinCell known{201, 510, 77, 26, 154, 75};
  SkinCell noteAdd{97, 510, 77, 26, 0, 75};
  SkinCell noteRemove{97, 510, 77, 26, 77, 75};
  SkinCell back{304, 510, 78, 27, 376, 47};
  int backXWithoutRow = 200;
  Rect tapKnown{201, 510, 278, 536};
  Rect tapNote{97, 510, 174, 536};
  int tapBackWidth = 78;
};

// The 320x240 Smartphone screen: no title strip, a one-line header and the
// skin image 144.
VocabularyGeometry SmartphoneVocabularyGeometry();

}  // namespace lrx
