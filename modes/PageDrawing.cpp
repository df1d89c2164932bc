/*
 * Draws the text pages of the views through one shared text renderer, app->bitmapFont, whose
 * draw.dc is the canvas all drawing here goes to. PaintDc points that canvas at the view's paint
 * canvas whenever a paint is in progress, so the select, paint and draw calls all work on the same
 * canvas. Page text is measured between BeginPageText and EndPageText, which lend the renderer a
 * measuring canvas and then take it back. PaintTextPage draws the visible lines, the selected
 * word, the reading line and then the scroll bar or arrows. The rest draws the playing time, the
 * title and pictures that take the place of whole text lines.
 */
#include "modes/PageDrawing.h"

#include <algorithm>

#include "engine/LineLayout.h"
#include "media/BitmapFont.h"
#include "media/Picture.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/Profile.h"
#include "platform/Platform.h"

namespace lrx {

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kBlue = 0xFF0000;

// Any index other than 1 gives the small font.
FontHandle PageFont(const AppContext* app, int index) { return index == 1 ? app->largePageFont : app->smallPageFont; }

// The canvas of the page being painted: the view's paint canvas while a paint
// is in progress, which also becomes the renderer's drawing canvas.
Canvas* PaintDc(AppContext* app) {
  // With no paint in progress the renderer keeps its previous canvas, which may be null; every
  // caller checks for that before drawing.
  if (app->paintCanvas) app->bitmapFont.draw.dc = app->paintCanvas;
  return app->bitmapFont.draw.dc;
}

// The engine's averageWidth and maxWidth are replaced by the measured widths of "W" and of an
// ideograph, so the layout works with the glyphs it will actually draw; a missing font keeps the
// engine's metrics.
void MeasurePageFonts(AppContext* app, FontEngine& fonts) {
  const FontHandle handles[2] = {app->smallPageFont, app->largePageFont};
  for (int i = 0; i < 2; ++i) {
    FontMetrics m = fonts.Metrics(handles[i]);
    if (handles[i] != kNoFont) {
      m.averageWidth = fonts.MeasureText(handles[i], u"W");
      m.maxWidth = fonts.MeasureText(handles[i], u"唐");
    }
    app->pageFontMetrics[i] = m;
  }
}

// The colour is also kept in the renderer when there is no canvas yet, so text drawn later still
// gets it.
void SetTextColour(AppContext* app, ColorRef colour) {
  BitmapFont& font = app->bitmapFont;
  if (font.draw.dc) font.draw.dc->SetTextColor(colour);
  font.draw.colour = colour;
}

// The renderer is given both page fonts every time, and index 1 selects 16 px glyphs while any
// other index selects 12 px.
void PrepareFont(AppContext* app, int index) {
  BitmapFont& font = app->bitmapFont;
  font.pageFonts[0] = app->smallPageFont;
  font.pageFonts[1] = app->largePageFont;
  font.SetSize(index == 1 ? 16 : 12);
}

}  // namespace

void SelectPageFont(AppContext* app, int index) {
  if (!app) return;
  app->selectedPageFont = static_cast<std::uint8_t>(index);
  BitmapFont& font = app->bitmapFont;
  if (Canvas* dc = PaintDc(app)) dc->SelectFont(PageFont(app, index));
  PrepareFont(app, index);
  // Measuring happens on the paint canvas itself, which is null when no paint has set one.
  font.measureDc = font.draw.dc;
}

FontHandle HeaderFont(const AppContext* app) {
  return app->headerFont != kNoFont ? app->headerFont : app->smallPageFont;
}

void SelectHeaderFont(AppContext* app) {
  // The small page font is prepared first, so the renderer's glyph size and measuring canvas are
  // set before the canvas font is changed to the header font; with no header font the small font
  // simply stays.
  SelectPageFont(app, 0);
  if (app->headerFont == kNoFont) return;
  if (Canvas* dc = PaintDc(app)) dc->SelectFont(app->headerFont);
}

const FontMetrics& PageFontMetrics(AppContext* app, int index) {
  // Measured only once, and only after the platform exists; the flag is cleared first, so a second
  // call never measures again.
  if (app->pageFontsUnmeasured && HasPlatform()) {
    app->pageFontsUnmeasured = false;
    MeasurePageFonts(app, Sys().Fonts());
  }
  return app->pageFontMetrics[index == 1 ? 1 : 0];
}

BitmapFont* BeginPageText(AppContext* app, int index) {
  if (!app) return nullptr;
  app->selectedPageFont = static_cast<std::uint8_t>(index);
  BitmapFont& font = app->bitmapFont;
  Canvas* measure = BeginTextMeasure(app, PageFont(app, index));
  // Both flags are cleared here, so settings left behind by an earlier user of the renderer cannot
  // change how this text is measured.
  font.systemOnly = 0;
  font.dropTrailingControl = 0;
  font.measureDc = measure;
  PrepareFont(app, index);
  return &font;
}

void EndPageText(AppContext* app, BitmapFont* font) {
  if (!font) return;
  Canvas* measure = font->measureDc;
  // The renderer loses the canvas before it is handed back, so nothing measures on it afterwards;
  // a null font hands nothing back.
  font->measureDc = nullptr;
  font->systemOnly = 0;
  font->dropTrailingControl = 0;
  EndTextMeasure(app, measure);
}

int LineTextLeft(const LineLayout& layout, const LineInfo& line) {
  return layout.left + (line.paragraph ? 2 * layout.fillWidth : 0);
}

void PaintTextPage(AppContext* app, LineLayout* layout, WordSpans* word, const ColorRef* pen,
                   const ColorRef colours[2]) {
  if (!app || !layout || layout->lineCount == 0 || !colours) return;
  PaintDc(app);
  BitmapFont& font = app->bitmapFont;
  LineInfo info;
  int y = 0;
  // Starting at -1 means the first drawn line always sets its colour; after that the colour is set
  // only when the stream changes.
  int stream = -1;
  while (layout->NextDrawLine(info, y)) {
    if (info.count == 0 || !info.text) continue;
    const int x = LineTextLeft(*layout, info);
    const int lineStream = info.streamB ? 1 : 0;
    if (lineStream != stream) {
      SetTextColour(app, colours[lineStream]);
      stream = lineStream;
    }
    font.DrawText(x, y, layout->width, layout->linePitch, info.text, info.count, DT_LETTER_OVERHANG, info.bitmapFont);
    if (word && word->line == info.line) {
      DrawSelectedWordInLine(app, layout, info, word, x, y);
      // The highlight leaves the colour white, so the line's stream colour is restored; the word
      // is cleared so that it is drawn only once.
      SetTextColour(app, colours[lineStream]);
      word = nullptr;  // drawn once
    }
  }
  if (pen && (layout->flags & kLayoutLineCursor)) {
    // The reading line lies half a gap above the bottom of the cursor line: with top 20, pitch 18,
    // cursorLine 2 and gap 4, it is at 20+54-2 = 72.
    const int lineY = layout->top + layout->linePitch * (layout->cursorLine + 1) - layout->lineGap / 2;
    font.DrawHorizontalLine(lineY, layout->left, layout->left + layout->width, *pen);
  }
  if (app->wantsScrollBar) {
    UpdateScrollBar(static_cast<int>(layout->lineCount) - layout->linesPerPage, static_cast<int>(layout->firstVisible));
  } else {
    DrawScrollArrows(app, layout);
  }
}

void DrawSelectedWordInLine(AppContext* app, LineLayout* layout, const LineInfo& line, const WordSpans* words, int x,
                            int y) {
  if (!app || !layout || !words || !line.text || words->currentWord >= kMaxWordSpans) return;
  const WordSpan& span = words->spans[words->currentWord];
  // A span reaching past the end of this line is not drawn.
  if (span.start + span.length > line.count) return;
  std::uint8_t mode = line.bitmapFont ? kMeasureBitmap : kMeasureSystem;
  // The offset is the width of the line's first span.start characters, measured the same way the
  // line was drawn (bitmap or system glyphs).
  const int before = BitmapFont::MeasureText(line.text, span.start, &app->bitmapFont, &mode);
  DrawHighlightedWord(app, layout, x + before, y, line.text + span.start, span.length, 0);
}

int DrawHighlightedWord(AppContext* app, LineLayout* layout, int x, int y, const char16_t* text, int length,
                        std::uint8_t bitmapFont) {
  if (!app || !layout) return 0;
  PaintDc(app);
  BitmapFont& font = app->bitmapFont;
  std::uint8_t flag = bitmapFont;
  const int w = BitmapFont::MeasureText(text, length, &font, &flag);
  const int right = layout->left + layout->width;
  // The box starts one pixel to the left of the word, except at the page's left edge. It is then
  // widened by up to two pixels while it stays inside the right edge. For example, x 50, w 30 and
  // right 200 give a box from 49 to 81.
  int boxX = x > layout->left ? x - 1 : x;
  int boxW = w;
  for (int i = 0; i < 2; ++i) {
    if (boxX + boxW < right) ++boxW;
  }
  Point origin{boxX, y};
  Size size{boxW, layout->linePitch};
  if (font.rotation != 0) font.RotateRect(&origin, &size);
  if (font.draw.dc) {
    font.draw.dc->FillRect(Rect{origin.x, origin.y, origin.x + size.width, origin.y + size.height},
                           app->highlightBrush);
  }
  SetTextColour(app, kWhite);
  font.DrawText(x, y, w, layout->linePitch, text, length, 0, flag);
  // Kept in 16 and 8 bits.
  app->highlightedWordX = static_cast<std::uint16_t>(x);
  app->highlightedWordWidth = static_cast<std::uint8_t>(w);
  return w;
}

int ScrollArrowColumn(const AppContext* app, const LineLayout* layout, int cell) {
  const int x = layout->left + layout->width;
  // The page's width across the surface: its height when the page is turned.
  const FontDrawContext& d = app->bitmapFont.draw;
  // Example: a page from 0 to 220 on a 240 px surface with 24 px cells puts the arrows at min(220,
  // 216) = 216.
  const int across = app->bitmapFont.rotation != 0 ? d.surfaceHeight : d.surfaceWidth;
  // A page that leaves less than a cell at its right edge has its arrows at
  // the surface's edge, over its last pixels.
  return across > 0 ? std::min(x, across - cell) : x;
}

int ScrollArrowBottom(const AppContext* app, const LineLayout* layout) {
  const int bottom = layout->top + layout->height;
  // The page's height down the surface: its width when the page is turned.
  const FontDrawContext& d = app->bitmapFont.draw;
  const int down = app->bitmapFont.rotation != 0 ? d.surfaceWidth : d.surfaceHeight;
  return down > 0 ? std::min(bottom, down) : bottom;
}

void DrawScrollArrows(AppContext* app, LineLayout* layout) {
  if (!app || !layout) return;
  const bool up = layout->firstVisible != 0;
  const bool textBelow = layout->firstVisible + layout->visibleLines < layout->lineCount;
  // The keypad screens show the down arrow only while text lies below, as
  // the arrow's tap answers; the pen screens also on any full page.
  const bool down = (CurrentProfile().smartphone || (layout->flags & kLayoutCursorOnLast))
                        ? textBelow
                        : layout->visibleLines >= layout->linesPerPage;
  DrawScrollArrows(app, layout, up, down);
}

void DrawScrollArrows(AppContext* app, LineLayout* layout, bool up, bool down) {
  if (!app || !layout) return;
  BitmapFont& font = app->bitmapFont;
  Canvas* dc = PaintDc(app);
  // The strip holds four square cells: up, down, and the two arrows of turned pages.
  const int cell = app->scrollArrows.height ? app->scrollArrows.height : 24;
  const int x = ScrollArrowColumn(app, layout, cell);
  auto draw = [&](int y, int sourceX) {
    Point origin{x, y};
    Size size{cell, cell};
    if (font.rotation != 0) font.RotateRect(&origin, &size);
    DrawPicturePart(dc, origin.x, origin.y, size.width, size.height, &app->scrollArrows, sourceX, 0);
  };
  // The source cell depends on rotation. Unturned, up is cell 0 and down is cell 1; rotation 1
  // uses cells 3 and 2; any other rotation uses cells 2 and 3.
  if (up) draw(layout->top, font.rotation == 0 ? 0 : (font.rotation == 1 ? 3 * cell : 2 * cell));
  if (down) {
    draw(ScrollArrowBottom(app, layout) - cell, font.rotation == 0 ? cell : (font.rotation == 1 ? 2 * cell : 3 * cell));
  }
}

int FormatElapsedTime(std::uint32_t seconds, char16_t* out, int capacity) {
  char16_t buf[16];
  int n = 0;
  auto two = [&](std::uint32_t v) {
    // Only hours can reach 100 or more; they are written with all their digits. The largest uint32
    // count needs 7 digits, so the whole text stays within 13 of the 16 characters.
    if (v >= 100) {
      char16_t digits[10];
      int k = 0;
      while (v) digits[k++] = static_cast<char16_t>(u'0' + v % 10), v /= 10;
      while (k) buf[n++] = digits[--k];
      return;
    }
    buf[n++] = static_cast<char16_t>(u'0' + v / 10);
    buf[n++] = static_cast<char16_t>(u'0' + v % 10);
  };
  const std::uint32_t hours = seconds / 3600;
  // Example: 3725 s gives "01:02:05", and 125 s gives "02:05".
  if (hours != 0) {
    two(hours);
    buf[n++] = u':';
  }
  two((seconds / 60) % 60);
  buf[n++] = u':';
  two(seconds % 60);
  // A capacity of 1 writes only the terminator; a capacity of 0 or less writes nothing and returns
  // 0.
  const int len = std::min(n, capacity - 1);
  if (len < 0) return 0;
  std::copy(buf, buf + len, out);
  out[len] = 0;
  return len;
}

void DrawElapsedTime(AppContext* app, int x, int y, int width, int height, std::uint32_t seconds) {
  if (!app) return;
  char16_t text[16];
  const int len = FormatElapsedTime(seconds, text, 16);
  // Selecting the small font is also what points the renderer at the paint canvas used below.
  SelectPageFont(app, 0);
  Canvas* dc = app->bitmapFont.draw.dc;
  if (!dc) return;
  dc->FillRect(Rect{x, y, x + width, y + height}, app->whiteBrush);
  dc->SetTextColor(kRed);
  DrawSystemText(dc, text, len, x, y, width, height, DT_CENTER | DT_VCENTER | DT_SINGLELINE, &app->bitmapFont.draw);
}

void DrawCoursewareTitle(AppContext* app, int x, int y, int width, int height) {
  if (!app) return;
  SelectPageFont(app, 0);
  Canvas* dc = app->bitmapFont.draw.dc;
  if (!dc || !app->coursewareFile) return;
  const CoursewareFile* file = app->coursewareFile;
  // The stored length is clamped to the title array, so a bad header cannot read past it.
  const int len = std::min<int>(file->titleLength, static_cast<int>(std::size(file->title)));
  dc->SetTextColor(kBlue);
  DrawSystemText(dc, file->title, len, x, y, width, height, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                 &app->bitmapFont.draw);
}

void ReserveImageLines(LineLayout* layout, const LoadedPicture* picture) {
  if (!layout || !picture || layout->linePitch == 0) return;
  // Reserves h/pitch + 1 lines, the same count DrawPageImage draws over: a 40 px picture with 18
  // px lines takes 3 lines.
  const int k = picture->height / layout->linePitch;
  for (int i = 0; i <= k; ++i) layout->EndParagraph(true);
}

std::uint8_t DrawPageImage(Canvas* dc, LineLayout* layout, const LoadedPicture* picture, std::uint32_t line,
                           int pageY) {
  if (!layout || !picture || !picture->Loaded() || layout->linePitch == 0) return 0;
  const int pitch = layout->linePitch;
  const int h = picture->height;
  const int spans = h / pitch + 1;
  // Centres the picture vertically within its lines: 40 px over 3 lines of 18 px leaves (18-4)/2 =
  // 7 px above it.
  const int margin = (pitch - h % pitch) / 2;
  const std::uint32_t first = layout->firstVisible;
  const std::uint32_t end = first + layout->visibleLines;  // one past the last visible line
  int lines, y, sourceY;
  if (line < first) {
    const std::uint32_t skipped = first - line;
    if (skipped >= static_cast<std::uint32_t>(spans)) return 0;
    lines = spans - static_cast<int>(skipped);
    y = pageY;
    // When the picture starts above the page, drawing starts at the page top at the row the
    // skipped lines cover. The margin is at most half a pitch, so this row is positive.
    sourceY = static_cast<int>(skipped) * pitch - margin;
  } else {
    if (line >= end) return 0;
    lines = spans;
    y = pageY + static_cast<int>(line - first) * pitch + margin;
    sourceY = 0;
  }
  const std::uint32_t from = std::max(line, first);
  // Lines are also cut at the end of the visible lines, and the height is cut at the picture's
  // bottom.
  lines = std::min<int>(lines, static_cast<int>(end - from));
  if (lines <= 0) return 0;
  const int height = std::min(lines * pitch, h - sourceY);
  const int screen = CurrentProfile().screenWidth;
  const int w = picture->width;
  // Centred on the screen width; a wider picture is drawn from its left side, clipped to the
  // screen.
  const int x = w > screen ? 0 : (screen - w) / 2;
  DrawPicturePart(dc, x, y, std::min(w, screen), height, picture, 0, sourceY);
  return static_cast<std::uint8_t>(lines);
}

std::uint8_t FindSectionIndex(const std::uint32_t* table, int n, std::uint32_t value) {
  if (!table) return 0;
  // table[0] is never compared; with n of 1 or less the result is 0. For example, the table {0,
  // 10, 25} with value 12 gives 1.
  for (int i = n - 1; i >= 1; --i) {
    if (value >= table[i]) return static_cast<std::uint8_t>(i);
  }
  return 0;
}

}  // namespace lrx
