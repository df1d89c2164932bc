// The exam view's painting and its picture cache: the title bar, the
// toolbar, the page with its pictures and the answer marks.
#include <algorithm>

#include "engine/CoursewareFile.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/ExamViewInternal.h"
#include "modes/Glue.h"
#include "modes/ModeFramework.h"
#include "modes/PageDrawing.h"
#include "platform/Canvas.h"

namespace lrx {

namespace {

using namespace exam;

// ColorRef keeps red in the low byte and blue in the high byte, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00FF00;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kLightRed = 0x8080FF;
// Width of the box each mark is drawn in; it is drawn left-aligned on a single line, so the box
// only has to be wider than one character.
constexpr int kMarkBoxWidth = 100;

// --- painting ------------------------------------------------------------------------

void PaintToolbar(AppContext* app, const ExamViewState& s) {
  // Button i is cut from skin column w*i, from the enabled row when its state is nonzero and from
  // the disabled row otherwise.
  const ExamLayout& g = Geometry();
  Canvas* dc = app->paintCanvas;
  const int w = g.button.width, h = g.button.height;
  for (int i = 0; i < kExamButtons; ++i) {
    DrawPicturePart(dc, g.toolbar.x + w * i, g.toolbar.y, w, h, &app->skin, w * i,
                    s.buttons[i] ? g.enabledRow : g.disabledRow);
  }
  // A paused audio button is drawn over again with the stopped image, replacing the cell the loop
  // just drew.
  if (s.buttons[kExamAudio] == kPlaybackPaused) {
    DrawPicturePart(dc, g.toolbar.x + w * kExamAudio, g.toolbar.y, w, h, &app->skin, g.stoppedImage.x,
                    g.stoppedImage.y);
  }
}

void PaintTitleBar(AppContext* app, const ExamViewState& s) {
  const ExamLayout& g = Geometry();
  Canvas* dc = app->paintCanvas;
  // A zero-width title bar returns before anything is drawn, not even the band.
  if (g.titleBar.width == 0) return;  // the window caption names the paper
  DrawPicturePart(dc, 0, 0, g.titleBar.width, g.titleBar.height, &app->skin, 0, 0);
  // With no title, or an empty one, the band is drawn without text.
  if (!s.title || s.titleLength == 0) return;
  SelectPageFont(app, kSmallPageFont);
  dc->SetTextColor(kBlue);
  const Rect& box = g.titleBox;
  DrawSystemText(dc, s.title, s.titleLength, box.left, box.top, box.Width(), box.Height(),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE, &app->bitmapFont.draw);
}

// Where a question's answer is written in its line: characters [start, end).
struct AnswerBlank {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The blank at the label column: the run of spaces that starts there, or the
// label column's one character when it is no space (none past the line's end).
AnswerBlank FindAnswerBlank(const char16_t* text, int count, int column) {
  // Spaces are the ASCII space, the ideographic space and the tab. For example, with count 10,
  // column 4 and spaces at 4 to 6, the blank is [4, 7).
  const auto isSpace = [](char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; };
  AnswerBlank b;
  b.start = static_cast<std::size_t>(std::clamp(column, 0, std::max(count, 0)));
  b.end = b.start;
  // A column at or past the end, including one clamped down to count, or a null text gives the
  // empty blank [start, start).
  if (!text || b.end >= static_cast<std::size_t>(count)) return b;
  ++b.end;
  if (isSpace(text[b.start])) {
    while (b.end < static_cast<std::size_t>(count) && isSpace(text[b.end])) ++b.end;
  }
  return b;
}

}  // namespace

// --- pictures ------------------------------------------------------------------------------

ExamPictureSlot* GetCachedExamPicture(AppContext* app, int number, int lookOnly) {
  // The lookup scans every slot for the number. When none matches, the slot with the lowest
  // counter (the first one among ties) is freed and given the number. Its counter starts at
  // 0xFFFF, and each fetch lowers it by one.
  ExamViewState& s = ExamView::State(app);
  ExamPictureSlot* slot = nullptr;
  ExamPictureSlot* fewest = &s.pictures[0];
  for (ExamPictureSlot& candidate : s.pictures) {
    if (candidate.number == number) {
      slot = &candidate;
      break;
    }
    if (candidate.counter < fewest->counter) fewest = &candidate;
  }
  if (!slot) {
    // With lookOnly set nothing is evicted or loaded, so an absent or unloaded picture returns
    // null.
    if (lookOnly) return nullptr;
    slot = fewest;
    FreePicture(&slot->picture);
    slot->counter = 0xFFFF;
    slot->number = static_cast<std::uint16_t>(number);
  }
  // A new slot, or one whose earlier load failed, is read from the courseware. When there is no
  // reader or no such picture, the slot stays empty but is still returned.
  if (!slot->picture.Loaded()) {
    if (lookOnly) return nullptr;
    std::uint32_t offset = 0, size = 0;
    ExamCourseware* x = Reader(app);
    if (x && x->Picture(number, &offset, &size)) {
      LoadPictureFromCourseware(app, &slot->picture, offset, size);
    } else {
      FreePicture(&slot->picture);
    }
  }
  --slot->counter;
  return slot;
}

// With draw 0 this only fills the cache for the visible pictures. With draw 1 it paints just those
// already cached and loaded, so painting never loads anything.
void DrawVisibleExamPictures(AppContext* app, int draw) {
  ExamCourseware* x = LoadedPaper(app);
  if (!x || !x->laidOut) return;
  LineLayout& page = app->mainPage;
  const std::uint32_t first = page.firstVisible;
  const std::uint32_t end = first + page.visibleLines;
  for (int k = 0; k < x->pictureRefCount; ++k) {
    const ExamReference* ref = x->PictureReference(k);
    const std::uint32_t line = ref->line;
    if (line >= end || line + x->PictureLineCount(k) <= first) continue;
    if (!draw) {
      GetCachedExamPicture(app, ref->index, 0);
    } else if (ExamPictureSlot* slot = GetCachedExamPicture(app, ref->index, 1)) {
      DrawPageImage(app->paintCanvas, &page, &slot->picture, line, page.top);
    }
  }
}

// --- the answer marks and the page -------------------------------------------------------

void DrawAnswerMarks(AppContext* app, int resultsShown) {
  // The pictures are drawn first so that the marks land on top of them.
  DrawVisibleExamPictures(app, 1);
  ExamCourseware* x = LoadedPaper(app);
  Canvas* dc = app->paintCanvas;
  if (!x || !dc) return;
  const LineLayout& page = app->mainPage;
  BitmapFont& font = app->bitmapFont;
  for (int q = 0; q < x->questionCount; ++q) {
    const ExamQuestion& e = *x->Question(q);
    const std::uint8_t answer = x->Answer(q);
    // An answer the question does not offer has no mark.
    if (answer == 0 || answer > e.OptionCount() || !LineVisible(page, e.line)) continue;
    char16_t mark;
    if (e.Choice()) {
      // Choice answers become letters: 1 gives A and 3 gives C. Other questions show a check for 1
      // and a cross for any other answer.
      mark = static_cast<char16_t>(u'A' + answer - 1);
    } else {
      mark = answer == 1 ? u'√' : u'×';
    }
    LineInfo info;
    if (!page.GetLine(info, e.line) || !info.text) continue;
    // The mark stands centred in the blank at the label column, where the line
    // is drawn.
    const MeasureMode measure = info.bitmapFont ? kMeasureBitmap : kMeasureSystem;
    const AnswerBlank blank = FindAnswerBlank(info.text, info.count, e.labelColumn);
    const int left = LineTextLeft(page, info);
    const int from = left + font.MeasureText(info.text, blank.start, measure, nullptr);
    const int to = left + font.MeasureText(info.text, blank.end, measure, nullptr);
    // For example, with from 40, to 70 and a mark 10 wide, x0 = 40 + (30 - 10) / 2 = 50.
    const int x0 = from + (to - from - font.MeasureText(&mark, 1, kMeasureSystem, nullptr)) / 2;
    const int y = page.top + static_cast<int>(e.line - page.firstVisible) * page.linePitch;
    ColorRef colour = kBlack;
    // Once results are shown, the mark is green when it matches the key and red otherwise; before
    // that it is black.
    if (resultsShown) colour = answer == e.Key() ? kGreen : kRed;
    // On the highlight of the question's label the mark stands out as the
    // label's characters do: white, or a light red.
    const ExamViewState& s = ExamView::State(app);
    // Only a blank that lies inside the highlighted span on the question's line, with 1 pixel of
    // slack on each side, is recoloured; green stays green.
    if (s.spans.line == e.line && app->highlightedWordWidth != 0 && from + 1 >= app->highlightedWordX &&
        to <= app->highlightedWordX + app->highlightedWordWidth + 1) {
      if (colour == kBlack) colour = kWhite;
      if (colour == kRed) colour = kLightRed;
    }
    dc->SetTextColor(colour);
    DrawSystemText(dc, &mark, 1, x0, y, kMarkBoxWidth, page.linePitch, DT_LEFT | DT_SINGLELINE, &font.draw);
  }
}

// redrawMask picks the parts to repaint: header, then toolbar, then the page text, then the marks
// over it. A full redraw whitens the whole area after the title bar; otherwise only the page area
// is cleared. Without a laid-out paper the page is left blank.
void ExamView::Paint(AppContext* app) {
  ExamViewState& s = State(app);
  Canvas* dc = app->paintCanvas;
  if (!dc) return;
  const ExamLayout& g = Geometry();
  const bool all = app->redrawMask == kRedrawAll;
  if (app->redrawMask & kExamRedrawHeader) {
    PaintTitleBar(app, s);
    if (all) dc->FillRect(g.fullFill, app->whiteBrush);
    if (!g.frame.Empty()) dc->FrameRect(g.frame, s.framePen);
  }
  if (app->redrawMask & kExamRedrawToolbar) PaintToolbar(app, s);
  if (!all) dc->FillRect(g.pageFill, app->whiteBrush);
  ExamCourseware* x = LoadedPaper(app);
  if (!x || !x->laidOut) return;
  SelectPageFont(app, kSmallPageFont);
  const ColorRef colours[2] = {kBlack, kRed};
  PaintTextPage(app, &app->mainPage, s.spans.line != kNoWordLine ? &s.spans : nullptr, nullptr, colours);
  DrawAnswerMarks(app, s.resultsShown);
}

}  // namespace lrx
