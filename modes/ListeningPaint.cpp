// The listening view's painting: the header, the toolbar or the recording
// bar, the text area with its boxes, the picture, the progress bar and the
// status with the time shown.
#include <algorithm>

#include "engine/ListeningCourseware.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ListeningView.h"
#include "modes/ListeningViewInternal.h"
#include "modes/ModeFramework.h"
#include "modes/PageDrawing.h"
#include "platform/Canvas.h"

namespace lrx {

namespace {

using namespace listening;

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kGrey = 0x808080;
constexpr ColorRef kRed = 0x0000FF;

// Copies a size-sized cell of the skin at cell to the point at on the paint canvas.
void DrawSkinCell(AppContext* app, Point at, Size size, Point cell) {
  DrawPicturePart(app->paintCanvas, at.x, at.y, size.width, size.height, &app->skin, cell.x, cell.y);
}

// Clears with the white brush; used before a part is repainted when the whole area was not already
// cleared.
void Fill(AppContext* app, const Rect& r) { app->paintCanvas->FillRect(r, app->whiteBrush); }

void Frame(AppContext* app, const Rect& r) { app->paintCanvas->FrameRect(r, ListeningView::State(app).framePen); }

// Replaces the toolbar while recording is in progress. Recording, and any state not named below,
// shows the recording text capped at 6 characters; the stopped state allows 7. The play button
// shows its stopped cell only in the stopped state.
void PaintRecordingBar(AppContext* app) {
  ListeningViewState& s = ListeningView::State(app);
  const ListeningLayout& g = Geometry();
  SelectPageFont(app, 0);
  Frame(app, g.recordFrame);
  int text = kTextRecording;
  int chars = 6;
  switch (s.recordingState) {
    case kPlayingRecording: text = kTextPlayingRecording; break;
    case kPlayingSentence: text = kTextPlayingSentence; break;
    case kRecordingStopped:
      text = kTextStopped;
      chars = 7;
      break;
    default: break;
  }
  const char16_t* t = InterfaceText(text);
  int n = 0;
  while (n < chars && t[n]) ++n;
  Canvas* dc = app->paintCanvas;
  dc->SetTextColor(kRed);
  // Centred in its box and cut to it: a box lower than the font's cell (the
  // Smartphone's 13 pixels) cuts the cell's empty rows, not the characters.
  const Rect& box = g.recordText;
  DrawSystemText(dc, t, n, box.left, box.top, box.Width(), box.Height(), DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                 &app->bitmapFont.draw);
  DrawSkinCell(app, g.recordPlayAt, g.button,
               s.recordingState == kRecordingStopped ? g.recordStoppedCell : g.recordPlayCell);
  DrawSkinCell(app, g.recordLeaveAt, g.button, g.recordLeaveCell);
  DrawSkinCell(app, g.recordAgainAt, g.button, g.recordAgainCell);
}

// Buttons sit one button width apart from the toolbar's origin; with toolbar.x 25 and width 30,
// button 2 is at x 85.
Point ButtonAt(const ListeningLayout& g, int i) { return Point{g.toolbar.x + g.button.width * i, g.toolbar.y}; }

void PaintToolbar(AppContext* app, bool all) {
  ListeningViewState& s = ListeningView::State(app);
  const ListeningLayout& g = Geometry();
  // On a full redraw Paint has already cleared the area, so the strip is cleared here only for a
  // partial repaint.
  if (!all) Fill(app, g.toolbarFill);
  if (s.recordingState != kNotRecording) {
    PaintRecordingBar(app);
    return;
  }
  for (int i = 0; i < kListeningButtons; ++i) {
    // Button i uses column i of the skin, in the enabled row for any non-zero state and the
    // disabled row for 0.
    DrawSkinCell(app, ButtonAt(g, i), g.button,
                 Point{g.button.width * i, s.buttons[i] ? g.enabledCellY : g.disabledCellY});
  }
  const struct {
    int button;
    Point cell;
  } alternatives[] = {{kButtonPlay, g.playPausedCell},
                      {kButtonContent, g.translationOnlyCell},
                      {kButtonLoop, g.loopSetCell}};
  // State 2 of play, content or loop draws that button's alternative cell over the enabled one.
  for (const auto& a : alternatives) {
    if (s.buttons[a.button] == 2) DrawSkinCell(app, ButtonAt(g, a.button), g.button, a.cell);
  }
}

// x of a progress mark: unit x span / (N - 1) + 1; 1 for a single unit.
int ProgressX(int unit, int span, int n) { return n > 1 ? unit * span / (n - 1) + 1 : 1; }

void PaintTextArea(AppContext* app, bool all) {
  ListeningViewState& s = ListeningView::State(app);
  const ListeningLayout& g = Geometry();
  const int font = FontIndex(app);
  SelectPageFont(app, font);
  Frame(app, g.textFrame);
  const ColorRef black[2] = {kBlack, kBlack};
  // Exactly one layout is painted: the explanation box when kShowExplanation is set, else the
  // picture with its text, else the sentence and translation frames.
  if (s.display & kShowExplanation) {
    Frame(app, g.explanationFrame);
    if (!all) Fill(app, g.explanationInside);
    PaintTextPage(app, s.explanationBox, s.wordSelection, nullptr, black);
  } else if (PictureShown(s)) {
    Frame(app, g.pictureFrameOuter);
    Frame(app, g.pictureFrameInner);
    // The picture is redrawn only when kRedrawPicture is set, while the text beneath it is
    // repainted on every call.
    if (app->redrawMask & kRedrawPicture) {
      const Rect& area = g.pictureArea;
      if (!all) Fill(app, area);
      // Centred, or cut to the area from its top left corner, each axis on its own.
      const int w = s.picture.width, h = s.picture.height;
      // Each axis is handled on its own. A 100-pixel width in a 160-pixel area starts 30 pixels
      // in; a 200-pixel width starts at the left edge and is cut to 160.
      const int x = w > area.Width() ? area.left : area.left + (area.Width() - w) / 2;
      const int y = h > area.Height() ? area.top : area.top + (area.Height() - h) / 2;
      DrawPicturePart(app->paintCanvas, x, y, std::min(w, area.Width()), std::min(h, area.Height()), &s.picture, 0, 0);
    }
    if (!all) Fill(app, g.pictureTextFill);
    SelectPageFont(app, font);
    PaintTextPage(app, s.pictureTextBox, s.wordSelection, nullptr, black);
  } else {
    if (!all) Fill(app, g.sentencesInside);
    Frame(app, g.sentenceFrame);
    Frame(app, g.translationFrame);
    if (ForeignWithLines(app, s)) PaintTextPage(app, &app->mainPage, s.wordSelection, nullptr, black);
    if (TranslationInView(app, s)) {
      // The translation is grey while a word is selected and black otherwise.
      const ColorRef c = s.wordSelection ? kGrey : kBlack;
      const ColorRef colours[2] = {c, c};
      PaintTextPage(app, s.translationBox, nullptr, nullptr, colours);
    }
  }
  // Painting the text area always makes the status be repainted too.
  app->redrawMask |= kRedrawStatus;

  // The progress bar.
  const int n = UnitCount(app);
  ListeningCourseware* l = LoadedUnit(app);
  // The A mark shows once abState is non-zero and the B mark only at 2. Marks are spread over
  // markSpan, and the thumb over thumbSpan at the loaded unit's index.
  if (s.abState != 0) DrawSkinCell(app, Point{ProgressX(s.loopA, g.markSpan, n), g.markY}, g.mark, g.markACell);
  if (s.abState == 2) DrawSkinCell(app, Point{ProgressX(s.loopB, g.markSpan, n), g.markY}, g.mark, g.markBCell);
  // The strip is cleared just before the thumb is drawn, so only the thumb's current position
  // shows in it.
  Fill(app, g.progressStrip);
  if (l) DrawSkinCell(app, Point{ProgressX(l->unitIndex, g.thumbSpan, n), g.thumbY}, g.thumb, g.thumbCell);
}

}  // namespace

void ListeningView::Paint(AppContext* app) {
  ListeningViewState& s = State(app);
  // Nothing is painted without a canvas or before the view's heap exists.
  if (!app->paintCanvas || !s.heap) return;
  const ListeningLayout& g = Geometry();
  // A full redraw means the mask equals kRedrawAll exactly; any other combination of bits repaints
  // only the parts named.
  const bool all = app->redrawMask == kRedrawAll;
  if (app->redrawMask & kRedrawHeader) {
    if (g.headerStrip) {
      DrawSkinCell(app, Point{0, 0}, g.headerSize, Point{0, 0});
      const Rect& t = g.titleBox;
      DrawCoursewareTitle(app, t.left, t.top, t.Width(), t.Height());
    }
    // A full redraw clears the whole area once, so the parts below skip their own clearing. A
    // partial header repaint clears the bottom band instead and adds the toolbar and status bits
    // so those parts are drawn again over it.
    if (all) {
      Fill(app, g.area);
    } else {
      Fill(app, g.bottomBand);
      app->redrawMask |= kRedrawToolbar | kRedrawStatus;
    }
  }
  if (app->redrawMask & kRedrawToolbar) PaintToolbar(app, all);
  if (app->redrawMask & kRedrawText) PaintTextArea(app, all);
  if (app->redrawMask & kRedrawStatus) {
    // The status cell is drawn first, then the time of shownSeconds over it.
    DrawSkinCell(app, g.statusAt, g.status, g.statusCell);
    DrawElapsedTime(app, g.timeBox.x, g.timeBox.y, g.timeBox.width, g.timeBox.height, s.shownSeconds);
  }
}

}  // namespace lrx
