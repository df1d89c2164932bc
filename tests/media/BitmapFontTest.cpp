#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "media/BitmapFont.h"
#include "platform/Resources.h"
#include "platform/fake/FakeFontEngine.h"

namespace lrx {
namespace {

std::span<const std::uint8_t> WynFont() { return FindResource("WYN_FONT", 112); }

std::vector<std::uint8_t> g_customBlock;
std::span<const std::uint8_t> CustomBlock() { return g_customBlock; }

// A font on a fake canvas: the system font is 12 px high, so a character
// below U+0100 is 6 pixels wide and any other 12.
struct Rig {
  FakeFontEngine fonts;
  Surface surface;
  Canvas canvas;
  BitmapFont font;
  explicit Rig(int w = 200, int h = 40) : surface(w, h, 0xFFFFFF), canvas(surface, &fonts) {
    canvas.SelectFont(fonts.CreateFont(u"宋体", 12, false));
    font.Init(nullptr, w, h);
    font.loadResource = WynFont;
    font.draw.dc = &canvas;
    font.measureDc = &canvas;
    font.draw.colour = 0x000000;
  }
  int Ink() const {
    int n = 0;
    for (auto p : surface.pixels) n += (p & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }
};

TEST(FontBlock, TheResourceHoldsTheSixSubFonts) {
  ASSERT_FALSE(WynFont().empty());
  EXPECT_EQ(WynFont().size(), FindResource("WYN_FONT", 142).size());
  FontDescriptor d[kMaxFontDescriptors];
  ASSERT_EQ(ParseFontBlock(WynFont(), d, kMaxFontDescriptors - 1), 6);
  struct Want {
    int kind, size, extra, flags;
    char16_t first, end;
    bool glyphs, index;
  } want[] = {
      {1, 12, 12, 0, 0xAC00, 0xD7A4, true, false},   {1, 16, 16, 0, 0xAC00, 0xD7A4, true, false},
      {2, 12, 12, 0, 0xFFFF, 0xFFFF, true, false},   {2, 16, 16, 0, 0xFFFF, 0xFFFF, true, false},
      {3, 12, 12, 0x80, 0x0410, 0x0452, true, true}, {3, 16, 14, 0x80, 0x0410, 0x0452, true, true},
  };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].kind, want[i].kind);
    EXPECT_EQ(d[i].size, want[i].size);
    EXPECT_EQ(d[i].extra, want[i].extra);
    EXPECT_EQ(d[i].flags, want[i].flags);
    EXPECT_EQ(d[i].first, want[i].first);
    EXPECT_EQ(d[i].end, want[i].end);
    EXPECT_EQ(d[i].glyphs != nullptr, want[i].glyphs);
    EXPECT_EQ(d[i].index != nullptr, want[i].index);
  }
  // The glyph area begins behind the 76-byte header; the 16 px Hangul data
  // follows the 11016 bytes of the 12 px data.
  EXPECT_EQ(d[0].glyphs - WynFont().data(), 76);
  EXPECT_EQ(d[1].glyphs - d[0].glyphs, 11016);
  EXPECT_EQ(d[4].glyphs - d[4].index, 66 * 3);
}

TEST(FontBlock, CorruptBlocksAreRefused) {
  const std::vector<std::uint8_t> good(WynFont().begin(), WynFont().end());
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = [&] {
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> v;
    auto add = [&](const char* name, auto f) {
      std::vector<std::uint8_t> b = good;
      f(b);
      v.emplace_back(name, std::move(b));
    };
    add("no sub-fonts", [](auto& b) { b[0] = 0; });
    add("more sub-fonts than slots", [](auto& b) { b[0] = 20; });
    add("headers past the end", [](auto& b) { b.resize(40); });
    add("block shorter than its header", [](auto& b) { b.resize(3); });
    add("Hangul data cut short", [](auto& b) { b.resize(76 + 11016 + 100); });
    add("glyph offset past the end", [&](auto& b) { put32(b, 4 + 8 * 6 + 4, 0x7FFFFFFF); });
    add("range end before first", [](auto& b) {
      b[4 + 4 * 6 + 2] = 0x00;
      b[4 + 4 * 6 + 3] = 0x10;
    });
    add("Hangul range too long", [](auto& b) {
      b[4 + 4 * 6 + 2] = 0xFF;
      b[4 + 4 * 6 + 3] = 0xFF;
    });
    add("odd glyph size", [](auto& b) { b[4 + 2] = 13; });
    add("proportional index entry out of the block", [&](auto& b) {
      // The last Cyrillic 16 px entry points at offset 4095.
      FontDescriptor d[kMaxFontDescriptors];
      ParseFontBlock(good, d, kMaxFontDescriptors - 1);
      const std::size_t at = static_cast<std::size_t>(d[5].index - good.data()) + 65 * 3;
      b[at] = 0xF0;
      b[at + 1] = 0xF0;
      b[at + 2] = 0xFF;
    });
    add("index past the end", [](auto& b) { b.resize(b.size() - 1121 + 10); });
    return v;
  }();
  for (const auto& [name, block] : cases) {
    SCOPED_TRACE(name);
    FontDescriptor d[kMaxFontDescriptors];
    EXPECT_EQ(ParseFontBlock(block, d, kMaxFontDescriptors - 1), 0);
    // A refused block leaves the renderer on the system font.
    g_customBlock = block;
    Rig rig;
    rig.font.loadResource = CustomBlock;
    rig.font.Select(1);
    EXPECT_EQ(rig.font.systemOnly, 12);
    EXPECT_EQ(rig.font.active, nullptr);
    EXPECT_EQ(rig.font.descriptorCount, 0);
  }
}

TEST(BitmapFont, SelectionFollowsKindAndSize) {
  Rig rig;
  BitmapFont& f = rig.font;
  std::uint8_t mode = 0;
  f.Select(0);
  EXPECT_EQ(f.systemOnly, 12);
  EXPECT_EQ(BitmapFont::MeasureText(u"가나", 2, &f, &mode), 24);
  EXPECT_EQ(mode, 0);

  f.SetSize(16);
  f.Select(1);
  EXPECT_EQ(f.systemOnly, 0);
  // The resource's size is reset to 12 at its first load.
  EXPECT_EQ(f.selected, &f.descriptors[0]);
  f.SetSize(16);
  EXPECT_EQ(f.selected, &f.descriptors[1]);
  EXPECT_EQ(f.active, &f.descriptors[1]);
  f.Select(1);
  EXPECT_EQ(f.selected, &f.descriptors[1]);
  f.SetSize(12);
  EXPECT_EQ(f.selected, &f.descriptors[0]);

  // Kind 2 has glyphs but no characters: everything goes to the system font.
  f.Select(2);
  ASSERT_NE(f.active, nullptr);
  mode = 0;
  EXPECT_EQ(BitmapFont::MeasureText(u"가a", 2, &f, &mode), 18);
  EXPECT_EQ(mode, 0);

  // A kind the resource lacks.
  f.Select(9);
  EXPECT_EQ(f.systemOnly, 0);
  EXPECT_EQ(f.selected, nullptr);
  EXPECT_EQ(f.active, nullptr);
}

TEST(BitmapFont, MixedTextSplitsIntoRunsAndMeasures) {
  Rig rig;
  BitmapFont& f = rig.font;
  f.Select(1);
  std::uint8_t mode = 0;
  EXPECT_EQ(BitmapFont::MeasureText(u"ab가", 3, &f, &mode), 6 + 6 + 12);
  ASSERT_EQ(mode, 2);
  EXPECT_EQ(f.runs[0].inFont, 0);
  EXPECT_EQ(f.runs[0].length, 2);
  EXPECT_EQ(f.runs[1].inFont, 1);
  EXPECT_EQ(f.runs[1].length, 1);
  // Mode 2 measures with the bitmap font without reporting; others use the system font.
  mode = 2;
  EXPECT_EQ(BitmapFont::MeasureText(u"가가", 2, &f, &mode), 24);
  EXPECT_EQ(mode, 2);
  mode = 1;
  EXPECT_EQ(BitmapFont::MeasureText(u"ab", 2, &f, &mode), 12);
  EXPECT_EQ(BitmapFont::MeasureText(u"가가가", 3, &f, nullptr), 36);
  f.SetSize(16);
  EXPECT_EQ(f.MeasureRuns(u"가a가", 3), 16 + 6 + 16);
}

TEST(BitmapFont, CyrillicIsProportional) {
  Rig rig;
  BitmapFont& f = rig.font;
  f.Select(3);
  ASSERT_NE(f.active, nullptr);
  // The 12 px capital A is nine pixels wide and advances ten.
  EXPECT_EQ(ProportionalAdvance(f.active, u'А'), 10);
  const std::u16string word = u"Привет";
  int sum = 0;
  for (char16_t c : word) {
    const int a = ProportionalAdvance(f.active, c);
    EXPECT_GE(a, 3) << static_cast<int>(c);
    EXPECT_LE(a, 16) << static_cast<int>(c);
    sum += a;
  }
  EXPECT_EQ(f.MeasureRuns(word.data(), static_cast<int>(word.size())), sum);
  // Wide letters are wider than narrow ones, and the 16 px font wider still.
  EXPECT_GT(ProportionalAdvance(f.active, u'Ж'), ProportionalAdvance(f.active, u'г'));
  f.SetSize(16);
  EXPECT_GT(ProportionalAdvance(f.active, u'Ж'), ProportionalAdvance(&f.descriptors[4], u'Ж'));
  // Ё (U+0401) lies outside the font's range and is system text.
  EXPECT_EQ(f.MeasureRuns(u"Ё", 1), 12);
}

TEST(BitmapFont, PhoneticWidths) {
  Rig rig;
  BitmapFont& f = rig.font;
  EXPECT_EQ(f.MeasurePhonetic(nullptr, 0), 16);
  FontDescriptor d[1];
  ASSERT_EQ(ParseFontBlock(PhoneticFontBlock(), d, 1), 1);
  EXPECT_EQ(d[0].kind, kFontKindPhonetic);
  EXPECT_EQ(d[0].size, 16);
  EXPECT_EQ(d[0].extra, 16);
  EXPECT_EQ(d[0].first, 0x28);
  EXPECT_EQ(d[0].end, 0x7B);
  EXPECT_EQ(ProportionalAdvance(d, '('), 5);
  EXPECT_EQ(ProportionalAdvance(d, ')'), 5);
  EXPECT_EQ(ProportionalAdvance(d, '*'), 0);
  // Every symbol a dictionary writes has a glyph: letters, schwa, ash, open o,
  // eth, theta, esh, ezh, eng, length and stress marks.
  for (char c : std::string("abdefghijklmnprstuvwz@ACDTSZNIUV:;,")) {
    EXPECT_GT(ProportionalAdvance(d, static_cast<std::uint8_t>(c)), 1) << c;
  }
  const std::uint8_t codes[] = {'@', 'b', 'a', 'U', 't', 0x20, 0x7F};
  int want = 16;
  for (int i = 0; i < 5; ++i) want += ProportionalAdvance(d, codes[i]);
  // Codes outside the range (a space, DEL) count nothing.
  EXPECT_EQ(f.MeasurePhonetic(codes, 7), want);
}

// The bits of glyph number `index` of `bytes` bytes at `offset` of the data,
// drawn on their own.
Surface Expected(const std::uint8_t* data, int size, std::initializer_list<std::array<int, 3>> parts) {
  Surface s(size, size, 0xFFFFFF);
  Canvas c(s, nullptr);
  FontDrawContext ctx;
  ctx.dc = &c;
  ctx.forward = DoNothing;
  for (const auto& p : parts) DrawGlyphBits(data + p[0], size, p[1], 0, p[2], &ctx);
  return s;
}

TEST(BitmapFont, HangulSyllablesAreComposedFromTheirParts) {
  Rig rig(40, 40);
  FontDescriptor d[kMaxFontDescriptors];
  ASSERT_EQ(ParseFontBlock(WynFont(), d, kMaxFontDescriptors - 1), 6);
  struct Case {
    char16_t code;
    int sub;
    std::initializer_list<std::array<int, 3>> parts;  // {offset, rows, y}
  };
  const Case cases[] = {
      {0xAC00, 0, {{0, 12, 0}}},                    // full glyph 0
      {0xAC01, 0, {{10773, 6, 6}, {7182, 6, 0}}},   // final 1, short base 0
      {0xAC1C, 0, {{18, 12, 0}}},                   // base 1 without final
      {0xD7A3, 1, {{20314, 7, 9}, {19932, 9, 0}}},  // last syllable at 16 px
      {0xD7A3, 0, {{399 * 27 + 26 * 9, 6, 6}, {399 * 18 + 398 * 9, 6, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    rig.surface = Surface(40, 40, 0xFFFFFF);
    const int size = d[c.sub].size;
    EXPECT_EQ(BitmapFont::DrawGlyphs(&rig.font.draw, &d[c.sub], 0, 0, &c.code, 1), size);
    const Surface want = Expected(d[c.sub].glyphs, size, c.parts);
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        const ColorRef got = rig.surface.Get(x, y);
        ASSERT_EQ(got, x < size && y < size ? want.Get(x, y) : 0xFFFFFFu) << x << "," << y;
        ink += got == 0;
      }
    }
    EXPECT_GT(ink, 8);
  }
}

TEST(BitmapFont, DrawTextPlacesRunsAndHonoursFlags) {
  Rig rig(200, 40);
  BitmapFont& f = rig.font;
  f.Select(1);
  // "ab" in the system font, then the syllable at x + 12.
  f.DrawText(10, 5, 100, 20, u"ab가", 3, 0, 1);
  int left = 200;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (rig.surface.Get(x, y) == 0) left = std::min(left, x);
  EXPECT_EQ(left, 11);  // the fake glyph box starts one pixel inside its cell
  // Centred in a box narrower than the text: starts at x.
  rig.surface = Surface(200, 40, 0xFFFFFF);
  f.DrawText(50, 0, 10, 20, u"가가가", 3, DT_CENTER, 1);
  left = 200;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (rig.surface.Get(x, y) == 0) left = std::min(left, x);
  EXPECT_GE(left, 50);
  EXPECT_LE(left, 52);
  // Centred and right-aligned in a wide box.
  for (std::uint32_t fmt : {DT_CENTER, DT_RIGHT}) {
    rig.surface = Surface(200, 40, 0xFFFFFF);
    f.DrawText(0, 0, 100, 20, u"가", 1, fmt, 1);
    int minX = 200, maxX = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x)
        if (rig.surface.Get(x, y) == 0) minX = std::min(minX, x), maxX = std::max(maxX, x);
    const int cell = fmt == DT_CENTER ? 44 : 88;
    EXPECT_GE(minX, cell);
    EXPECT_LT(maxX, cell + 12);
  }
  // Vertical centring of a single line.
  rig.surface = Surface(200, 40, 0xFFFFFF);
  f.DrawText(0, 0, 100, 32, u"가", 1, DT_SINGLELINE | DT_VCENTER, 1);
  int top = 40;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (rig.surface.Get(x, y) == 0) top = std::min(top, y);
  EXPECT_GE(top, 10);
}

// The system font's text placed as the bitmap font's: centred or at the
// right of a box it fits, and from the box's left edge when it is wider than
// the box (its first character whole, its end cut).
TEST(BitmapFont, SystemTextWiderThanItsBoxStartsAtTheBoxsLeft) {
  struct Case {
    std::uint32_t format;
    int boxWidth;
    int firstCell;  // x of the first character's 12-pixel cell
  } cases[] = {
      {DT_CENTER, 60, 62},  // 36 wide in 60: centred
      {DT_RIGHT, 60, 74},
      {DT_CENTER, 30, 50},  // 36 wide in 30: from the left edge
      {DT_RIGHT, 30, 50},
  };
  for (const Case& c : cases) {
    Rig rig(200, 40);
    DrawSystemText(&rig.canvas, u"录音！", 3, 50, 0, c.boxWidth, 20, c.format | DT_SINGLELINE, nullptr);
    // The same text drawn alone where the first cell is expected.
    Rig alone(200, 40);
    alone.canvas.DrawText(c.firstCell, 0, u"录音！");
    int left = 200, right = -1, aloneLeft = 200;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (rig.surface.Get(x, y) == 0) left = std::min(left, x), right = std::max(right, x);
        if (alone.surface.Get(x, y) == 0) aloneLeft = std::min(aloneLeft, x);
      }
    }
    EXPECT_EQ(left, aloneLeft) << c.format << " in " << c.boxWidth;
    EXPECT_LT(right, 50 + c.boxWidth) << c.format << " in " << c.boxWidth;
  }
}

TEST(BitmapFont, TrailingControlCharacterIsDropped) {
  Rig rig;
  BitmapFont& f = rig.font;
  f.Select(1);
  f.dropTrailingControl = 1;
  EXPECT_EQ(f.MeasureRuns(u"가\n", 2), 12);
  EXPECT_EQ(f.MeasureRuns(u"\n", 1), 0);
  f.DrawText(0, 0, 100, 20, u"\n", 1, 0, 1);
  f.DrawText(0, 0, 100, 20, u"\r", 1, 0, 0);
  EXPECT_EQ(rig.Ink(), 0);
  // The system-font path of MeasureText keeps the whole text.
  EXPECT_EQ(BitmapFont::MeasureText(u"ab\n", 3, &f, nullptr), 18);
  f.dropTrailingControl = 0;
  EXPECT_EQ(f.MeasureRuns(u"가\n", 2), 18);
}

TEST(BitmapFont, TooManyRunsFallBackToTheSystemFont) {
  Rig rig;
  BitmapFont& f = rig.font;
  f.Select(1);
  std::u16string text;
  for (int i = 0; i < 60; ++i) text += u"a가";
  EXPECT_EQ(f.MeasureRuns(text.data(), static_cast<int>(text.size())), 60 * 6 + 60 * 12);
  text += u"a";  // 121 alternations
  f.SplitRuns(text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(f.runCount, 0);
  EXPECT_EQ(f.MeasureRuns(text.data(), static_cast<int>(text.size())), 61 * 6 + 60 * 12);
}

TEST(BitmapFont, GlyphsAreClippedAtEverySurfaceEdge) {
  // Under AddressSanitizer a write outside the surface fails the test.
  const char16_t text[] = u"가각힣Жщ";
  const std::uint8_t phon[] = {'@', 'T', 'S'};
  for (int size : {12, 16}) {
    for (auto [x, y] : {std::pair{-8, 4}, {4, -8}, {14, 4}, {4, 14}, {-30, -30}, {19, 19}, {-4000, 2}}) {
      Rig rig(20, 20);
      BitmapFont& f = rig.font;
      f.Select(1);
      f.SetSize(static_cast<std::uint8_t>(size));
      f.DrawText(x, y, 100, 20, text, 3, 0, 1);
      f.Select(3);
      f.DrawText(x, y, 100, 20, text + 3, 2, 0, 1);
      f.DrawPhonetic(&rig.canvas, 0, x, y, 100, 20, 16, 0, phon, 3);
      f.DrawHorizontalLine(y, x, x + 100, 0);
      EXPECT_EQ(rig.surface.pixels.size(), 400u);
    }
  }
  // Turned pages map glyph pixels past the surface too.
  for (std::uint8_t rot : {1, 2}) {
    Rig rig(176, 220);
    rig.font.rotation = BitmapFont::InitDrawOps(&rig.font.draw, rot);
    rig.font.Select(1);
    rig.font.DrawText(-20, -20, 300, 20, u"가ab각", 4, 0, 1);
    rig.font.DrawText(200, 170, 300, 20, u"가ab각", 4, 0, 1);
    EXPECT_GT(rig.Ink(), 0);
  }
}

TEST(BitmapFont, TurnedPages) {
  FontDrawContext ctx;
  ctx.surfaceWidth = 176;
  ctx.surfaceHeight = 220;
  // Other screens never turn.
  FontDrawContext other;
  other.surfaceWidth = 480;
  other.surfaceHeight = 536;
  EXPECT_EQ(BitmapFont::InitDrawOps(&other, 1), 1);
  EXPECT_EQ(other.forward, &DoNothing);
  EXPECT_EQ(other.drawSystemText, &DrawSystemText);

  EXPECT_EQ(BitmapFont::InitDrawOps(&ctx, 1), 1);
  Point p{0, 0};
  ctx.forward(&ctx, &p);
  EXPECT_EQ(p.x, 176);
  EXPECT_EQ(p.y, 0);
  p = {216, 175};
  ctx.forward(&ctx, &p);
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.y, 216);
  ctx.backward(&ctx, &p);
  EXPECT_EQ(p.x, 216);
  EXPECT_EQ(p.y, 175);

  EXPECT_EQ(BitmapFont::InitDrawOps(&ctx, 2), 2);
  p = {0, 0};
  ctx.forward(&ctx, &p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 220);
  p = {216, 175};
  ctx.forward(&ctx, &p);
  EXPECT_EQ(p.x, 175);
  EXPECT_EQ(p.y, 4);
  ctx.backward(&ctx, &p);
  EXPECT_EQ(p.x, 216);
  EXPECT_EQ(p.y, 175);

  // Glyphs and system text on a turned page are the unturned ones turned: pixel (x, y)
  // lands at (175 - y, x) clockwise and at (y, 219 - x) counterclockwise
  // (the pixel whose corner the transform maps to (176 - y, x) or (y, 220 - x)),
  // inside the rectangle RotateRect gives the pixel's square.
  for (std::uint8_t rot : {1, 2}) {
    Rig plain(176, 220), turned(176, 220);
    turned.font.rotation = BitmapFont::InitDrawOps(&turned.font.draw, rot);
    for (Rig* r : {&plain, &turned}) {
      r->font.Select(1);
      r->font.SetSize(16);
      r->font.DrawText(20, 30, 150, 20, u"각힣", 2, 0, 1);
      r->font.Select(3);
      r->font.DrawText(20, 60, 150, 20, u"Жы", 2, 0, 1);
      r->font.DrawText(20, 80, 150, 20, u"Ab 狐", 4, 0, 0);  // system text
    }
    int ink = 0;
    for (int y = 1; y < 100; ++y) {
      for (int x = 1; x < 100; ++x) {
        const int tx = rot == 1 ? 175 - y : y, ty = rot == 1 ? x : 219 - x;
        ASSERT_EQ(plain.surface.Get(x, y), turned.surface.Get(tx, ty)) << x << "," << y;
        ink += plain.surface.Get(x, y) == 0;
      }
    }
    EXPECT_GT(ink, 50);
  }

  BitmapFont f;
  f.Init(nullptr, 176, 220);
  f.rotation = BitmapFont::InitDrawOps(&f.draw, 1);
  Point origin{10, 20};
  Size size{30, 40};
  f.RotateRect(&origin, &size);
  EXPECT_EQ(origin.x, 116);
  EXPECT_EQ(origin.y, 10);
  EXPECT_EQ(size.width, 40);
  EXPECT_EQ(size.height, 30);
}

TEST(BitmapFont, ReadingLineAndPhoneticDrawing) {
  Rig rig(200, 40);
  BitmapFont& f = rig.font;
  f.DrawHorizontalLine(10, 5, 50, 0x0000FF);
  EXPECT_EQ(rig.surface.Get(5, 10), 0x0000FFu);
  EXPECT_EQ(rig.surface.Get(49, 10), 0x0000FFu);
  EXPECT_EQ(rig.surface.Get(50, 10), 0xFFFFFFu);  // a polyline leaves out its end point

  rig.surface = Surface(200, 40, 0xFFFFFF);
  const std::uint8_t codes[] = {'h', '@', 'l', 'U'};
  f.DrawPhonetic(&rig.canvas, 0xFF00FF, 0, 0, 200, 40, 16, 0, codes, 4);
  int minX = 200, maxX = -1;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (rig.surface.Get(x, y) == 0xFF00FFu) minX = std::min(minX, x), maxX = std::max(maxX, x);
  EXPECT_EQ(minX, 0);  // the opening parenthesis sits at x
  // The closing parenthesis ends within the measured width (extra 16 covers both).
  EXPECT_LT(maxX, f.MeasurePhonetic(codes, 4));
  EXPECT_GT(maxX, f.MeasurePhonetic(codes, 4) - 16);
}

// A pronunciation whose cell is 24 pixels: the 16-pixel glyphs enlarged by
// 3/2, measured so, with every stroke and every gap between strokes kept
// (a row of the 16-pixel drawing and the row of the enlarged one that takes
// it alone cross as many strokes), centred by the enlarged width.
TEST(BitmapFont, PhoneticEnlargedToALargerCell) {
  const std::uint8_t codes[] = {';', 'e', 'I', 'b', '@', 'l', 'm', 'A', 'N', 'S'};
  const int n = static_cast<int>(std::size(codes));
  struct Drawn {
    Surface surface{300, 60, 0xFFFFFF};
    Rect ink{300, 60, 0, 0};
    int measured = 0;
  };
  const auto draw = [&](int cell, std::uint32_t format) {
    Rig rig(300, 60);
    rig.font.phoneticPx = cell;
    Drawn d;
    Canvas canvas(d.surface, &rig.fonts);
    // The text's height equal to the cell: the cell starts at y.
    rig.font.DrawPhonetic(&canvas, 0x000000, 0, 0, 300, 60, cell, format, codes, n);
    d.measured = rig.font.MeasurePhonetic(codes, n);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 300; ++x)
        if (d.surface.Get(x, y) == 0)
          d.ink = Rect{std::min(d.ink.left, x), std::min(d.ink.top, y), std::max(d.ink.right, x + 1),
                       std::max(d.ink.bottom, y + 1)};
    return d;
  };
  const Drawn small = draw(16, 0);
  const Drawn large = draw(24, 0);
  EXPECT_EQ(large.measured, (small.measured * 3 + 1) / 2);
  EXPECT_EQ(large.ink.left, small.ink.left * 3 / 2);
  EXPECT_EQ(large.ink.top, small.ink.top * 3 / 2);
  EXPECT_EQ(large.ink.right, (small.ink.right * 3 + 1) / 2);
  EXPECT_EQ(large.ink.bottom, (small.ink.bottom * 3 + 1) / 2);
  const auto strokes = [](const Surface& s, int y) {
    int runs = 0;
    for (int x = 0; x < s.width; ++x) runs += s.Get(x, y) == 0 && (x == 0 || s.Get(x - 1, y) != 0);
    return runs;
  };
  for (int y = small.ink.top; y < small.ink.bottom; ++y)
    EXPECT_EQ(strokes(large.surface, (3 * y + 1) / 2), strokes(small.surface, y)) << "row " << y;
  // Centred: the enlarged width is what is centred.
  const Drawn centred = draw(24, DT_CENTER);
  EXPECT_EQ(centred.ink.left, large.ink.left + (300 - large.measured) / 2);
}

}  // namespace
}  // namespace lrx
