// The vocabulary view's question page: laying the current word out by its
// level, the numbered choices, and the drawing of the title strip, the
// header, the page and the button row.
#include <algorithm>
#include <cstdint>

#include "engine/CoursewareFile.h"
#include "engine/Random.h"
#include "engine/VocabularyCourseware.h"
#include "engine/WordList.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/VocabularyView.h"
#include "modes/VocabularyViewInternal.h"

namespace lrx {

namespace {

using namespace vocabulary;

// Centred on a single line both ways; used for the filter label, the counts and the end messages.
constexpr std::uint32_t kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The wrap width of the page font in use: the selected bitmap sub-font's
// advance, else the width of "W".
void SetWrapWidth(LineLayout& page, BitmapFont* font) {
  if (!font) return;
  // A selected bitmap sub-font gives its size; otherwise the measured width of one "W" is used.
  // The result is held to 1..255 to fit the 8-bit wrap width.
  int w = font->selected ? font->selected->size : font->MeasureText(u"W", 1, kMeasureSystem, nullptr);
  page.wrapWidth = static_cast<std::uint8_t>(std::clamp(w, 1, 255));
}

// Closes the previous page font, if any, before opening font index, then sets the wrap width from
// the new one. Callers pass the returned font back on the next switch, so each begin is paired
// with an end.
BitmapFont* UsePageFont(AppContext* app, BitmapFont* previous, int index) {
  if (previous) EndPageText(app, previous);
  BitmapFont* font = BeginPageText(app, index);
  SetWrapWidth(app->mainPage, font);
  return font;
}

void Fill(AppContext* app, const Rect& r, ColorRef colour) { app->paintCanvas->FillRect(r, colour); }

void DrawCell(AppContext* app, const SkinCell& c) { DrawSkinCell(app, c, c.x, c.y); }

void DrawBoxText(AppContext* app, const Rect& box, const char16_t* text, int length, std::uint32_t format) {
  DrawSystemText(app->paintCanvas, text, length, box.left, box.top, box.Width(), box.Height(), format,
                 &app->bitmapFont.draw);
}

// Counts characters up to the terminating zero; a null text counts as 0.
int Length(const char16_t* text) {
  int n = 0;
  while (text && text[n]) ++n;
  return n;
}

void PaintHeader(AppContext* app) {
  VocabularyViewState& s = VocabularyView::State(app);
  const VocabularyGeometry& g = VocabularyView::Geometry();
  Fill(app, g.headerBand, s.brush);
  // Draws a one-pixel white column at each separator x, across the header band's height.
  for (int x : g.separatorX) Fill(app, Rect{x, g.headerBand.top, x + 1, g.headerBand.bottom}, kWhite);
  SetColour(app, kGrey);
  const WordList* list = s.quickList;
  // For a list of the all category, the label starts 6 characters into the filter labels text. At
  // most two characters of either label are drawn.
  const char16_t* label = (list && list->category == kListAll) ? InterfaceText(kTextFilterLabels) + 6 : s.filterLabel;
  if (label) DrawBoxText(app, g.filterBox, label, std::min(2, Length(label)), kCentred);
  const CoursewareFile* file = app->coursewareFile;
  if (file) {
    // The stored title length is held to the title array's size.
    const int n = std::min<int>(file->titleLength, static_cast<int>(std::size(file->title)));
    DrawBoxText(app, g.titleBox, file->title, n, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  char16_t counts[32];
  std::uint32_t args[2];
  // A notes list shows notesCount/itemCount; other lists show only their item count. Without a
  // list, the mode counts give remaining/total, with the subtraction floored at 0: counts {20, 5}
  // give "15/20" and {3, 7} give "0/3".
  if (list) {
    const VocabularyCourseware* v = VocabularyCourseware::Of(app->coursewareFile);
    if (list->category == kListNotes) {
      args[0] = v ? v->notesCount : 0;
      args[1] = list->itemCount;
      FormatArgs(counts, u"%u/%u", args);
    } else {
      args[0] = list->itemCount;
      FormatArgs(counts, u"%u", args);
    }
  } else {
    std::uint32_t c[2];
    VocabularyCourseware::GetModeCounts(app->coursewareFile, c);
    args[0] = c[0] - std::min(c[0], c[1]);
    args[1] = c[0];
    FormatArgs(counts, u"%u/%u", args);
  }
  DrawBoxText(app, g.countsBox, counts, Length(counts), kCentred);
}

void PaintEndMessage(AppContext* app, bool all) {
  const VocabularyGeometry& g = VocabularyView::Geometry();
  const VocabularyCourseware* v = VocabularyCourseware::Of(app->coursewareFile);
  // A full repaint has already cleared the area, so only a partial one whitens the end box.
  if (!all) Fill(app, g.endBox, app->whiteBrush);
  int text = kTextStudyDone;
  const std::uint8_t filter = v ? v->filter : 0;
  // The due and notes filters choose between a finished message and a nothing-to-do message by
  // their counts; other filters keep the study-done text.
  if (filter == kFilterDue) text = v->dueCount ? kTextReviewDone : kTextNoDueWords;
  if (filter == kFilterNotes) text = v->notesCount ? kTextNotesDone : kTextNoNotes;
  DrawCentredMessage(app, g.endBox, text);
}

// A word or explanation line, centred in its font and colour.
void PaintCentredLine(AppContext* app, const LineInfo& line, int y, bool wordLine) {
  VocabularyViewState& s = VocabularyView::State(app);
  const VocabularyGeometry& g = VocabularyView::Geometry();
  LineLayout& page = app->mainPage;
  BitmapFont& font = app->bitmapFont;
  if (wordLine) SelectPageFont(app, 1);
  SetColour(app, wordLine ? kBlue : kRed);
  std::uint8_t mode = line.bitmapFont ? kMeasureBitmap : kMeasureSystem;
  const int width = BitmapFont::MeasureText(line.text, line.count, &font, &mode);
  // Centred in centredWidth but never left of centredLeft. With the Smartphone geometry, a
  // 100-pixel line starts at 4 + 105 = 109 and a 400-pixel line at 4.
  const int x = std::max(g.centredLeft, (g.centredWidth - width) / 2 + g.centredLeft);
  font.DrawText(x, y, g.centredWidth, 2 * page.linePitch, line.text, line.count, 0, line.bitmapFont);
  // On the cursor's line the selected word is highlighted. For a word line, the pitch is set to
  // the word font's height + 1 for the highlight, then restored.
  if (s.cursor.line == line.line) {
    const std::uint8_t pitch = page.linePitch;
    if (wordLine) {
      page.linePitch = static_cast<std::uint8_t>(std::clamp(PageFontMetrics(app, 1).height + 1, 1, 255));
    }
    DrawSelectedWordInLine(app, &page, line, &s.cursor, x, y);
    page.linePitch = pitch;
  }
  // Returns to page font 0 and black, which the following lines expect.
  SelectPageFont(app, 0);
  SetColour(app, kBlack);
}

// The first line of choice k in its row, with its number badge.
void PaintChoice(AppContext* app, const LineInfo& line, int k) {
  VocabularyViewState& s = VocabularyView::State(app);
  const VocabularyGeometry& g = VocabularyView::Geometry();
  // With the Smartphone geometry, choice 2's row starts at 101 + 2 x 16 = 133, and its badge is
  // cut 2 x 13 pixels right of the first badge's source.
  const int rowY = g.choiceTop + g.choicePitch * k;
  SkinCell badge = g.badge;
  badge.sourceX += g.badge.width * k;
  DrawSkinCell(app, badge, g.badge.x, rowY + g.badge.y);
  // Once the answer is revealed, the right choice's line is drawn red and the colour is reset
  // afterwards.
  const bool right = s.revealed && line.line == s.rightChoiceLine;
  if (right) SetColour(app, kRed);
  // Centred in its row by its ink: a row lower than the font's cell (14
  // pixels on the smallest screen) would otherwise cut the descenders.
  app->bitmapFont.DrawText(g.choiceTextX, rowY, g.choiceWidth, g.choiceTextHeight, line.text, line.count,
                           DT_CENTER | DT_VCENTER | DT_SINGLELINE, line.bitmapFont);
  if (right) SetColour(app, kBlack);
}

void PaintPage(AppContext* app) {
  VocabularyViewState& s = VocabularyView::State(app);
  const VocabularyGeometry& g = VocabularyView::Geometry();
  LineLayout& page = app->mainPage;
  const int level = s.word.level;
  // Before the answer is revealed, level 1 hides the explanation, level 2 hides the word, and both
  // hide everything after them. Level 0 is marked revealed by BuildQuestion, and choice levels
  // keep every flag set.
  bool showWord = true, showExplanation = true, showMore = true;
  if (level < 3 && !s.revealed) {
    showMore = false;
    if (level == 1) showExplanation = false;
    if (level == 2) showWord = false;
  }
  LineInfo probe;
  // Nothing is drawn when the first visible line cannot be fetched.
  if (!page.GetLine(probe, page.firstVisible)) return;
  const std::uint32_t* sections = s.sectionLines;
  LineInfo line;
  int y = 0;
  while (page.NextDrawLine(line, y)) {
    const int section = FindSectionIndex(sections, kSectionCount, line.line);
    // Empty lines carry no text, and at the choice levels they are skipped.
    if (line.count == 0 || !line.text) {
      if (level >= 3) continue;
      // The phonetic section's own empty line gets the phonetic codes, centred, and only while the
      // word is shown.
      if (section == kSectionPhonetic && showWord && line.line == sections[kSectionPhonetic]) {
        const int codes = s.word.PhoneticLength();
        app->bitmapFont.DrawPhonetic(app->paintCanvas, app->bitmapFont.draw.colour, g.centredLeft, y, g.centredWidth,
                                     page.linePitch, PageFontMetrics(app, 0).height, DT_CENTER, s.word.phonetic, codes);
      }
      // A horizontal rule at mid-line marks the picture section's first line and each empty line
      // among the examples.
      if (showMore &&
          ((section == kSectionPicture && line.line == sections[kSectionPicture]) || section == kSectionExamples)) {
        app->bitmapFont.DrawHorizontalLine(y + page.linePitch / 2, g.centredLeft, g.centredLeft + g.centredWidth,
                                           s.pen);
      }
      continue;
    }
    if (section == kSectionWord || section == kSectionExplanation) {
      const bool wordLine = section == kSectionWord;
      if (wordLine ? !showWord : !showExplanation) continue;
      PaintCentredLine(app, line, y, wordLine);
      continue;
    }
    // Word and explanation come first in the layout, so while the rest is hidden, the first other
    // text line ends the drawing.
    if (!showMore) break;
    SetColour(app, kBlack);
    // Below level 3, the remaining text lines are drawn at the page's left. At choice levels, only
    // each choice section's first line is painted, as choice k = section - kSectionPicture.
    if (level < 3) {
      app->bitmapFont.DrawText(g.pageLeft, y, g.centredWidth, page.linePitch, line.text, line.count, 0,
                               line.bitmapFont);
      if (s.cursor.line == line.line) {
        DrawSelectedWordInLine(app, &page, line, &s.cursor, g.pageLeft, y);
        SetColour(app, kBlack);
      }
    } else if (section >= kSectionPicture && line.line == sections[section]) {
      PaintChoice(app, line, section - kSectionPicture);
    }
  }
  if (showMore) {
    // The picture is drawn from the line after its section's marker, on the lines BuildQuestion
    // reserved for it.
    if (level < 3 && s.picture.Loaded() && sections[kSectionPicture] != kNoSection) {
      DrawPageImage(app->paintCanvas, &page, &s.picture, sections[kSectionPicture] + 1, g.pageTop);
    }
    DrawScrollArrows(app, &page);
  }
}

void PaintButtons(AppContext* app, bool all) {
  VocabularyViewState& s = VocabularyView::State(app);
  const VocabularyGeometry& g = VocabularyView::Geometry();
  if (!all) Fill(app, g.buttonRowClear, app->whiteBrush);
  if (PronunciationAtHand(app)) DrawCell(app, g.speaker);
  const int level = s.word.level;
  // Level 0 offers next; levels 1 and 2 offer show-answer until the answer is revealed, then the
  // grades. Choice levels show next only once revealed.
  if (level == 0) {
    DrawCell(app, g.next);
  } else if (level <= 2) {
    DrawCell(app, s.revealed ? g.grades : g.showAnswer);
  } else if (s.revealed) {
    DrawCell(app, g.next);
  }
}

}  // namespace

void vocabulary::DrawSkinCell(AppContext* app, const SkinCell& c, int x, int y) {
  // Draws at the given position rather than the cell's own, so PaintChoice can move the badge to
  // each row.
  DrawPicturePart(app->paintCanvas, x, y, c.width, c.height, &app->skin, c.sourceX, c.sourceY);
}

void vocabulary::DrawCentredMessage(AppContext* app, const Rect& box, int text) {
  // Leaves page font 1 and red selected for the caller.
  SelectPageFont(app, 1);
  SetColour(app, kRed);
  const char16_t* t = InterfaceText(text);
  DrawBoxText(app, box, t, Length(t), kCentred);
}

// --- laying the question out -----------------------------------------------------------

void VocabularyView::BuildQuestion(AppContext* app) {
  VocabularyViewState& s = State(app);
  const VocabularyGeometry& g = Geometry();
  LineLayout& page = app->mainPage;
  const VocabularyWord& w = s.word;
  // Each question starts unrevealed with every section marker cleared, so PaintPage never matches
  // a line of the previous word.
  s.revealed = 0;
  std::fill(std::begin(s.sectionLines), std::end(s.sectionLines), kNoSection);
  const int level = w.level;
  BitmapFont* font = nullptr;
  // Levels 0 to 2 lay out word, phonetic, explanation, picture and examples in that order, with
  // the word in page font 1 and the rest in font 0.
  if (level <= 2) {
    if (level == 0) s.revealed = 1;  // a presentation shows everything at once
    font = UsePageFont(app, font, 1);
    page.Reset(font);
    s.sectionLines[kSectionWord] = page.lineCount;
    page.AddSegment(w.word, nullptr, false);
    page.AddText(w.WordLength(), kWordWrapA, false);
    font = UsePageFont(app, font, 0);
    // The phonetic gets an empty line of its own, found through its marker, only if the word has
    // phonetic codes.
    if (w.PhoneticLength() > 0) {
      page.EndParagraph(true);
      s.sectionLines[kSectionPhonetic] = page.lineCount;
    }
    page.EndParagraph(true);
    s.sectionLines[kSectionExplanation] = page.lineCount;
    page.AddSegment(w.explanation, nullptr, true);
    page.AddText(w.ExplanationLength(), kCharFillB, false);
    // The previous word's picture is freed first; a picture counts as present only if it was
    // loaded with a nonzero width.
    FreePicture(&s.picture);
    std::uint32_t offset = 0, size = 0;
    const VocabularyCourseware* v = VocabularyCourseware::Of(app->coursewareFile);
    if (v && v->Picture(app->coursewareFile, w.PictureNumber(), &offset, &size)) {
      LoadPictureFromCourseware(app, &s.picture, offset, size);
    }
    const bool picture = s.picture.width != 0;
    if (picture) {
      s.sectionLines[kSectionPicture] = page.lineCount;
      page.EndParagraph(true);
      ReserveImageLines(&page, &s.picture);
    }
    if (w.Example1Length() > 0) {
      page.AddSegment(w.examples, nullptr, false);
      page.AddSegment(w.translations, nullptr, true);
      s.sectionLines[kSectionExamples] = page.lineCount;
      // Without a picture, a paragraph break separates the examples from the explanation; the
      // marker set just before it puts that break in the examples section.
      if (!picture) page.EndParagraph(true);
      page.AddText(w.Example1Length(), kWordWrapA, false);
      page.AddText(w.Translation1Length(), kCharFillB, false);
      if (w.Example2Length() > 0) {
        page.AddText(w.Example2Length(), kWordWrapA, false);
        page.AddText(w.Translation2Length(), kCharFillB, false);
      }
    }
  } else {
    // The question may take the lines of its area; the choices follow in the
    // choice column.
    const std::uint32_t q = std::max(1, g.choiceArea / std::max<int>(1, page.linePitch));
    const std::uint16_t width = page.width;
    // The page is narrowed to the choice column while the question and choices are laid out, and
    // widened back afterwards.
    page.width = static_cast<std::uint16_t>(g.choiceWidth);
    page.pixelsLeft = g.choiceWidth;
    // Level 3 shows the word and offers explanations; higher levels show the explanation and offer
    // words.
    if (level == 3) {
      font = UsePageFont(app, font, 1);
      page.Reset(font);
      s.sectionLines[kSectionWord] = 0;
      page.AddSegment(w.word, nullptr, false);
      page.AddText(w.WordLength(), kWordWrapA, false);
      font = UsePageFont(app, font, 0);
      page.TruncateLines(0, q, true);
    } else {
      font = UsePageFont(app, font, 0);
      page.Reset(font);
      s.sectionLines[kSectionExplanation] = 0;
      page.AddSegment(w.explanation, nullptr, true);
      page.AddText(w.ExplanationLength(), kCharFillB, false);
      page.TruncateLines(0, q, false);
    }
    FillChoices(s, page, w, level >= 4);
    page.width = width;
    page.pixelsLeft = width;
  }
  EndPageText(app, font);
  page.Finish();
  // Level 2 hides the word, so the page opens at the explanation's line.
  if (level == 2) page.GoToLine(s.sectionLines[kSectionExplanation], 0);
  // Levels 2 and 4 and above ask for the word: its pronunciation is kept
  // only once the answer is shown.
  if (level == 0 || level == 1 || level == 3) PronounceWord(app, w.word, w.WordLength(), 0);
}

void VocabularyView::FillChoices(VocabularyViewState& state, LineLayout& layout, const VocabularyWord& word,
                                 bool wordsAsChoices) {
  // right is 0 to 3, and the three wrong choices are taken in order around it. With right = 2,
  // rows 0, 1 and 3 get choices[0], choices[1] and choices[2].
  const int right = NextRandom() & 3;
  int wrong = 0;
  for (int k = 0; k < 4; ++k) {
    // Each choice's first line is recorded in the section slots from kSectionPicture on; PaintPage
    // uses these to find row k.
    state.sectionLines[kSectionPicture + k] = layout.lineCount;
    const char16_t* text;
    int length;
    if (k == right) {
      // Kept for PaintChoice, which turns this line red once the answer is revealed.
      state.rightChoice = static_cast<std::uint8_t>(k);
      state.rightChoiceLine = layout.lineCount;
      text = wordsAsChoices ? word.word : word.explanation;
      length = wordsAsChoices ? word.WordLength() : word.ExplanationLength();
    } else {
      text = word.choices[wrong];
      length = word.choiceLengths[wrong];
      ++wrong;
    }
    if (!text || length == 0) {
      // A missing choice (too few words to draw from) keeps its empty row.
      layout.EndParagraph(true);
      continue;
    }
    layout.AddSegment(text, nullptr, !wordsAsChoices);
    layout.AddText(static_cast<std::uint32_t>(length), wordsAsChoices ? kCharFillA : kCharFillB, false);
  }
}

// --- drawing -------------------------------------------------------------------------------

void VocabularyView::Paint(AppContext* app) {
  if (!app->paintCanvas) return;
  VocabularyViewState& s = State(app);
  const VocabularyGeometry& g = Geometry();
  const std::int32_t mask = app->redrawMask;
  // kRedrawAll means a full repaint: the title step then clears the whole area, so later partial
  // clears are skipped.
  const bool all = mask == kRedrawAll;
  if (mask & kVocabularyRedrawTitle) {
    if (g.titleStrip) DrawCell(app, g.strip);
    if (all) Fill(app, g.clearAll, app->whiteBrush);
  }
  SetColour(app, kBlack);
  SelectPageFont(app, 0);
  if (mask & kVocabularyRedrawHeader) PaintHeader(app);
  SetColour(app, kBlack);
  // The quick memorisation list replaces the page and the button row.
  if (s.quickList) {
    PaintQuickList(app, all);
    return;
  }
  // Without a current word record, the end-of-study message takes the page.
  if (!s.word.record) {
    PaintEndMessage(app, all);
    return;
  }
  // On a full repaint, clearAll has already whitened the page; otherwise only the page area is
  // cleared before drawing.
  if (!all) Fill(app, g.pageClear, app->whiteBrush);
  PaintPage(app);
  if (mask & kVocabularyRedrawButtons) PaintButtons(app, all);
}

}  // namespace lrx
