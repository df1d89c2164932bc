// Font blocks in the "WYN_FONT" format: parsed as the text renderer parses
// the block it loads, then every kind of the block selected at both sizes and
// characters of each range measured and drawn, unturned and turned, inside
// and across the edges of the page. Glyph data is read only inside the
// block (the input is the block, so any read past it is caught).
// Covers: media/BitmapFont.cpp
#include <algorithm>
#include <span>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "media/BitmapFont.h"
#include "platform/Canvas.h"

using namespace lrx;

namespace {

std::span<const std::uint8_t> g_block;
std::span<const std::uint8_t> LoadBlock() { return g_block; }

// Codes spread over the active sub-font's range (at most 64), its last one,
// and characters outside it between them.
std::vector<char16_t> RangeText(const FontDescriptor* d) {
  std::vector<char16_t> text;
  if (!d) return text;
  const std::uint32_t span = static_cast<std::uint32_t>(d->end - d->first);
  const std::uint32_t step = std::max<std::uint32_t>(1, span / 64);
  for (std::uint32_t c = d->first; c < d->end; c += step) {
    text.push_back(static_cast<char16_t>(c));
    if (text.size() % 20 == 0) text.push_back(u'x');
  }
  if (span > 0) text.push_back(static_cast<char16_t>(d->end - 1));
  text.push_back(u'\r');
  return text;
}

// Every kind the block has, and one it has not.
void Exercise(BitmapFont& font, Canvas& canvas, const FontDescriptor* parsed, int n) {
  std::vector<std::uint8_t> kinds = {0x55};
  for (int i = 0; i < n; ++i) {
    if (std::find(kinds.begin(), kinds.end(), parsed[i].kind) == kinds.end()) kinds.push_back(parsed[i].kind);
  }
  for (const std::uint8_t kind : kinds) {
    font.Select(kind);
    for (const int fontIndex : {kSmallPageFont, kLargePageFont}) {
      font.SelectFont(fontIndex);
      const std::vector<char16_t> text = RangeText(font.active);
      if (text.empty()) continue;
      // Measured as the layout measures, a line at a time, and drawn inside
      // the page and across its edges.
      for (std::size_t at = 0; at < text.size(); at += 63) {
        const std::size_t count = std::min<std::size_t>(63, text.size() - at);
        const int c = static_cast<int>(count);
        int runs = 0;
        FUZZ_CHECK(font.MeasureText(text.data() + at, count, kMeasureReport, &runs) >= 0);
        font.MeasureText(text.data() + at, count, kMeasureBitmap, nullptr);
        font.dropTrailingControl = static_cast<std::uint8_t>(at % 2);
        font.DrawText(2, 2, canvas.Width(), 24, text.data() + at, c, DT_LEFT, 1);
        font.DrawText(-9, canvas.Height() - 7, canvas.Width(), 24, text.data() + at, c, DT_CENTER, 1);
        font.DrawText(canvas.Width() - 11, -5, 40, 24, text.data() + at, c, DT_RIGHT | DT_SINGLELINE | DT_VCENTER, 1);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FakePlatform& fake = fuzz::Platform();
  static const FontHandle small = fake.fonts.CreateFont(u"宋体", 18, false);
  static const FontHandle large = fake.fonts.CreateFont(u"宋体", 24, false);
  g_block = std::span<const std::uint8_t>(data, size);

  // The descriptors point into the block; parsing accepts a block only whole.
  FontDescriptor parsed[kMaxFontDescriptors];
  const int n = ParseFontBlock(g_block, parsed, kMaxFontDescriptors - 1);
  FUZZ_CHECK(n >= 0 && n < kMaxFontDescriptors);
  for (int i = 0; i < n; ++i) {
    FUZZ_CHECK(parsed[i].first <= parsed[i].end);
    FUZZ_CHECK(!parsed[i].glyphs || (parsed[i].glyphs >= data && parsed[i].glyphs <= data + size));
    FUZZ_CHECK(!parsed[i].index || (parsed[i].index >= data && parsed[i].index <= data + size));
  }

  // Unturned, and turned both ways on the small screen.
  static Surface page(240, 120, 0xFFFFFF), turned(176, 220, 0xFFFFFF);
  for (const int rotation : {0, 1, 2}) {
    Surface& surface = rotation ? turned : page;
    const int w = surface.width, h = surface.height;
    Canvas canvas(surface, &fake.fonts);
    BitmapFont font;
    font.loadResource = LoadBlock;
    font.Init(nullptr, w, h);
    font.rotation = BitmapFont::InitDrawOps(&font.draw, static_cast<std::uint8_t>(rotation));
    font.draw.dc = &canvas;
    font.measureDc = &canvas;
    font.pageFonts[0] = small;
    font.pageFonts[1] = large;
    Exercise(font, canvas, parsed, n);
    // What the turned views ask of the renderer, and a pronunciation whose
    // codes come from a courseware (here the input's first bytes).
    Point origin{30, 40};
    Size box{100, 24};
    font.RotateRect(&origin, &box);
    Point p{10, 20};
    if (font.draw.backward) font.draw.backward(&font.draw, &p);
    font.DrawHorizontalLine(100, 3, 170, 0x00FF00);
    font.CellHeight(kLargePageFont);
    const int codes = static_cast<int>(std::min<std::size_t>(size, 40));
    FUZZ_CHECK(font.MeasurePhonetic(data, codes) >= 0);
    font.DrawPhonetic(&canvas, 0x0000FF, 5, 60, w - 10, 24, 18, DT_CENTER | DT_SINGLELINE | DT_VCENTER, data, codes);
  }
  return 0;
}
