#pragma once
// Helpers shared by the views that draw text pages.
namespace lrx {

struct AppContext;
struct BitmapFont;

// Lends the text renderer a measuring canvas with the page font of the index
// (0 small, 1 large); returns the renderer to pass to the layout operations.
BitmapFont* BeginPageText(AppContext* app, int index);
// Takes the measuring canvas back; pairs with BeginPageText.
void EndPageText(AppContext* app, BitmapFont* font);

}  // namespace lrx
