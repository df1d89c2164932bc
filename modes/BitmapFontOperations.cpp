// The bitmap-font operations the mode framework calls by their interim names.
#include "media/BitmapFont.h"
#include "modes/PendingOperations.h"

namespace lrx {

// Each forwarder does nothing when font is null; this one passes the context and the drawing size
// to the font's Init.
void PendingBitmapFontSetContext(BitmapFont* font, int width, int height, AppContext* app) {
  if (font) font->Init(app, width, height);
}

void PendingBitmapFontSelect(BitmapFont* font, int which) {
  if (font) font->Select(static_cast<std::uint8_t>(which));
}

void PendingBitmapFontInitDrawOps(BitmapFont* font, int rotated) {
  // The rotation kept is the value InitDrawOps returns after filling the draw table for the
  // rotated flag.
  if (font) font->rotation = BitmapFont::InitDrawOps(&font->draw, static_cast<std::uint8_t>(rotated));
}

void PendingBitmapFontSetTrimFlag(BitmapFont* font, int on) {
  if (font) font->dropTrailingControl = on ? 1 : 0;
}

bool PendingBitmapFontMapBack(BitmapFont* font, int* x, int* y) {
  // False leaves x and y untouched; this covers no font, no rotation, no backward mapping, or a
  // missing output pointer.
  if (!font || font->rotation == 0 || !font->draw.backward || !x || !y) return false;
  Point p{*x, *y};
  font->draw.backward(&font->draw, &p);
  *x = p.x;
  *y = p.y;
  return true;
}

}  // namespace lrx
