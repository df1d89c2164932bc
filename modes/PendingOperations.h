#pragma once
// Operations of the line-layout engine and the bitmap font that the mode
// framework needs before those records have their own operations. Each is a
// stand-in in modes/PendingStubs.cpp and is replaced by the record's own
// operation when it lands.
#include <cstdint>

namespace lrx {

struct AppContext;
struct BitmapFont;
struct LineLayout;

// Gives the layout a line buffer of the size (0 frees it); false on failure.
bool PendingLineLayoutInit(LineLayout* layout, std::uint32_t bufferBytes);
// Sets the drawing context of the bitmap font: the back-buffer size and the context.
void PendingBitmapFontSetContext(BitmapFont* font, int width, int height, AppContext* app);
// BitmapFont::Select: 0 selects the system font.
void PendingBitmapFontSelect(BitmapFont* font, int which);
// BitmapFont::InitDrawOps: 0 the unrotated drawing operations.
void PendingBitmapFontInitDrawOps(BitmapFont* font, int rotated);
// The flag that drops a trailing control character from measured text.
void PendingBitmapFontSetTrimFlag(BitmapFont* font, int on);
// Maps a point of the rotated display back to page coordinates; false when
// the display is not rotated.
bool PendingBitmapFontMapBack(BitmapFont* font, int* x, int* y);

}  // namespace lrx
