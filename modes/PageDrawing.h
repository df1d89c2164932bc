#pragma once
// Helpers shared by the views that draw text pages: the page font, the
// visible lines of a layout in the colours of their stream with the selected
// word and the reading line, the scroll arrows, the playing time, the
// courseware title, pictures between text lines, and the measuring canvas a
// view borrows while it lays text out.
#include <cstdint>

#include "platform/FontEngine.h"
#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct BitmapFont;
struct LineLayout;
struct LineInfo;
struct LoadedPicture;
struct WordSpans;
class Canvas;

// The cell of page font `index` (0 small, 1 large) as the layout uses it: its
// height, the width of "W" and the width of an ideograph. The program makes
// its page fonts at start without measuring them, so that the home picture
// does not wait for the page face to load: they are measured here the first
// time a view asks.
const FontMetrics& PageFontMetrics(AppContext* app, int index);

// Lends the text renderer a measuring canvas with the page font of the index
// (0 small, 1 large); returns the renderer to pass to the layout operations.
BitmapFont* BeginPageText(AppContext* app, int index);
// Takes the measuring canvas back; pairs with BeginPageText.
void EndPageText(AppContext* app, BitmapFont* font);

// Makes page font `index` (0 small, 1 large) the font of the paint canvas and
// of the text renderer (12 or 16 px bitmap glyphs).
void SelectPageFont(AppContext* app, int index);

// The header font: Profile::headerFontPx's, the small page font where the
// profile names none (the chapter name of the title strips, the look-up box).
FontHandle HeaderFont(const AppContext* app);
// Makes the header font the paint canvas's font; select a page font again
// before page text.
void SelectHeaderFont(AppContext* app);

// Draws the visible lines of the layout and the page decorations: colours[0]
// for stream-A lines, colours[1] for stream-B lines; the selected word (or
// null) highlighted; the reading line in `pen` (or null) in line-cursor mode;
// the scroll bar or the scroll arrows.
void PaintTextPage(AppContext* app, LineLayout* layout, WordSpans* word, const ColorRef* pen,
                   const ColorRef colours[2]);
// Where the text of a laid-out line starts: the page's left edge, indented by
// two fill widths when the line starts a paragraph.
int LineTextLeft(const LineLayout& layout, const LineInfo& line);
// Draws the current word of the spans highlighted in the line drawn at (x, y).
void DrawSelectedWordInLine(AppContext* app, LineLayout* layout, const LineInfo& line, const WordSpans* words, int x,
                            int y);
// Draws a word white on the highlight brush; returns the word's width.
int DrawHighlightedWord(AppContext* app, LineLayout* layout, int x, int y, const char16_t* text, int length,
                        std::uint8_t bitmapFont);
// The x of the page's arrow column of `cell` pixels: right of the page, or at
// the surface's edge when the page leaves too little room there.
int ScrollArrowColumn(const AppContext* app, const LineLayout* layout, int cell);
// The bottom of the page's arrow column: the page's bottom, or the surface's
// edge when the page runs past it (a full-screen page below its top margin).
int ScrollArrowBottom(const AppContext* app, const LineLayout* layout);
// The up and down arrows at the right edge of the page.
void DrawScrollArrows(AppContext* app, LineLayout* layout);
// The same arrows where the caller knows what lies above and below (a list
// whose lines are not the layout's): the up arrow when `up`, the down arrow
// when `down`.
void DrawScrollArrows(AppContext* app, LineLayout* layout, bool up, bool down);
// The playing time ("MM:SS", from an hour on "HH:MM:SS") centred in red.
void DrawElapsedTime(AppContext* app, int x, int y, int width, int height, std::uint32_t seconds);
// Writes the playing time as DrawElapsedTime shows it; returns its length.
int FormatElapsedTime(std::uint32_t seconds, char16_t* out, int capacity);
// The open courseware's title centred in blue.
void DrawCoursewareTitle(AppContext* app, int x, int y, int width, int height);
// Adds the empty lines that a picture occupies after the current text.
void ReserveImageLines(LineLayout* layout, const LoadedPicture* picture);
// Draws the visible part of a picture that sits at `line` of the layout;
// returns the number of lines drawn.
std::uint8_t DrawPageImage(Canvas* dc, LineLayout* layout, const LoadedPicture* picture, std::uint32_t line, int pageY);
// The section a value belongs to: the highest i >= 1 with value >= table[i], else 0.
std::uint8_t FindSectionIndex(const std::uint32_t* table, int n, std::uint32_t value);

}  // namespace lrx
