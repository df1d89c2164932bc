/*
 * Fills the Smartphone exam layout: skin resource 152, no title bar, title box, frame or scroll
 * bar, with the page above a toolbar of 30x15 buttons.
 */
#include "modes/KeypadLayouts.h"

namespace lrx {

ExamLayout SmartphoneExamLayout() {
  ExamLayout e;
  e.skinImage = 152;
  e.titleBar = Size{0, 0};
  e.titleBox = Rect{};
  e.frame = Rect{};
  e.fullFill = Rect{0, 0, 320, 186};
  e.pageFill = Rect{2, 2, 319, 170};
  e.pageOrigin = Point{2, 2};
  e.pageSize = Size{305, 168};
  e.scrollTop = 0;
  e.scrollHeight = 0;
  e.button = Size{30, 15};
  e.toolbar = Point{25, 171};
  e.enabledRow = 0;
  e.disabledRow = 15;
  e.stoppedImage = Point{270, 0};
  e.toolbarTaps = Rect{25, 171, 295, 186};
  return e;
}

}  // namespace lrx
