#pragma once
// The text renderer. Characters that the bitmap font of the open courseware's
// script covers (Hangul, Cyrillic) are drawn as bitmap glyphs from the
// "WYN_FONT" block; everything else goes to the system font of the canvas.
// Pronunciations are drawn in the built-in phonetic font. On 176x220 screens
// the output can be turned by a quarter turn through two point transforms.
#include <cstdint>
#include <span>

#include "engine/TextMeasurer.h"
#include "platform/Canvas.h"
#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct FontDrawContext;

// DrawText format flags understood here; others reach the system-text drawer only.
enum : std::uint32_t {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_SINGLELINE = 0x20,
  // The box's cut starts kLetterOverhang pixels left of the box: a page line,
  // whose first letter (a 'j') may reach left of its pen position into the
  // page's margin.
  DT_LETTER_OVERHANG = 0x10000,
};
// The most a letter of the page faces reaches left of its pen position (the
// hook of the 24-pixel face's 'j': 2 pixels).
constexpr int kLetterOverhang = 3;

// Font-block header flags.
enum : std::uint8_t {
  kFontFlagNoGlyphs = 0x20,
  kFontFlagProportional = 0x80,
};

// Script kinds of the font block.
enum : std::uint8_t {
  kFontKindNone = 0,
  kFontKindHangul = 1,
  kFontKindEmpty = 2,
  kFontKindCyrillic = 3,
  kFontKindPhonetic = 0x7F,
};

// One parsed sub-font; points into its font block, which outlives it.
struct FontDescriptor {
  std::uint8_t kind = 0;   // bit 7 cleared for proportional sub-fonts
  std::uint8_t size = 0;   // 12 or 16: glyph height and fixed advance
  std::uint8_t extra = 0;  // the phonetic font adds it to every measured width
  std::uint8_t flags = 0;
  const std::uint8_t* glyphs = nullptr;  // null when the sub-font has no glyphs
  std::uint16_t first = 0;               // range: first <= code < end
  std::uint16_t end = 0;
  const std::uint8_t* index = nullptr;  // 3-byte entries of a proportional sub-font
  const std::uint8_t* limit = nullptr;  // one past the last byte of the block

  bool Contains(char16_t c) const { return c >= first && c < end; }
};

// Maps a point between page and device coordinates in place.
using PointTransform = void (*)(const FontDrawContext* ctx, Point* p);
// Draws a run the bitmap font does not cover.
using SystemTextDrawer = void (*)(Canvas* dc, const char16_t* text, int length, int x, int y, int width, int height,
                                  std::uint32_t format, const FontDrawContext* ctx);

// Where glyphs and system text go.
struct FontDrawContext {
  std::uint16_t surfaceWidth = 0;  // used by the rotating transforms
  std::uint16_t surfaceHeight = 0;
  ColorRef colour = 0;  // ink of bitmap glyphs
  Canvas* dc = nullptr;
  AppContext* app = nullptr;
  PointTransform backward = nullptr;
  PointTransform forward = nullptr;
  SystemTextDrawer drawSystemText = nullptr;
};

// The transform of unrotated contexts: the point is left unchanged.
void DoNothing(const FontDrawContext* ctx, Point* p);
// Turned pages (176x220 screens): W and H are the context's surface size.
void RotatePointClockwise(const FontDrawContext* ctx, Point* p);           // (W - y, x)
void UnrotatePointClockwise(const FontDrawContext* ctx, Point* p);         // (y, W - x)
void RotatePointCounterclockwise(const FontDrawContext* ctx, Point* p);    // (y, H - x)
void UnrotatePointCounterclockwise(const FontDrawContext* ctx, Point* p);  // (H - y, x)

// The device pixel that the page pixel (x, y) lands on through the context's
// forward transform (on a 176x220 surface turned clockwise, page pixel (0, 0)
// is device pixel (175, 0)).
Point MapPagePixel(const FontDrawContext* ctx, int x, int y);

// The default system-text drawer: the text in the canvas's selected font in
// the box {x, y, x + width, y + height}, clipped to it, placed by the format.
void DrawSystemText(Canvas* dc, const char16_t* text, int length, int x, int y, int width, int height,
                    std::uint32_t format, const FontDrawContext* ctx);
// The drawers of turned pages: the text starts at the mapped corner of its box.
void DrawTextClockwise(Canvas* dc, const char16_t* text, int length, int x, int y, int width, int height,
                       std::uint32_t format, const FontDrawContext* ctx);
void DrawTextCounterclockwise(Canvas* dc, const char16_t* text, int length, int x, int y, int width, int height,
                              std::uint32_t format, const FontDrawContext* ctx);

// --- the font block ---------------------------------------------------------
constexpr int kMaxFontDescriptors = 20;  // 19 sub-fonts and the end mark
constexpr int kMaxFontRuns = 100;

// Fills up to `capacity` descriptors from the block; returns the number of
// sub-fonts, or 0 when the block is malformed (a count above the capacity, a
// range or glyph data that does not lie inside the block): such a block is
// refused as a whole.
std::uint8_t ParseFontBlock(std::span<const std::uint8_t> block, FontDescriptor* out, int capacity);
// Plots one glyph of width x height bits (height 0 means 16), MSB first,
// rows unpadded, set bits in the context's colour through its forward
// transform. Pixels outside the canvas are dropped.
void DrawGlyphBits(const std::uint8_t* bits, std::uint8_t width, std::uint8_t height, int x, int y,
                   const FontDrawContext* ctx);
// One glyph of a proportional sub-font; returns its advance (width + 1, or 0).
int DrawProportionalGlyph(const FontDrawContext* ctx, const FontDescriptor* font, int x, int y, char16_t code);
// Width of a proportional glyph's advance as measured (width + 1, or 0).
int ProportionalAdvance(const FontDescriptor* font, char16_t code);

// The built-in phonetic font block (one proportional sub-font, codes 0x28..0x7A).
std::span<const std::uint8_t> PhoneticFontBlock();

// Also the measurer the line layout is given (BeginPageText): it measures with
// the bitmap font where it covers a character and with the page font in the
// measuring canvas elsewhere.
struct BitmapFont : public TextMeasurer {
  struct Run {
    std::uint8_t inFont;
    std::uint8_t length;
  };

  const FontDescriptor* selected = nullptr;
  const FontDescriptor* active = nullptr;
  std::uint8_t systemOnly = 12;
  std::uint8_t dropTrailingControl = 0;
  std::uint8_t rotation = 0;
  Canvas* measureDc = nullptr;
  FontDrawContext draw;
  std::uint8_t runCount = 0;
  std::uint8_t size = 12;
  std::uint8_t descriptorCount = 0;
  std::span<const std::uint8_t> resource;
  FontDescriptor phonetic;
  FontDescriptor descriptors[kMaxFontDescriptors];
  Run runs[kMaxFontRuns] = {};

  // Where the "WYN_FONT" block comes from (the context's font starts with
  // the program's block, modes/Profile.h; a test may hand its own block).
  // Null: no block, system font only.
  std::span<const std::uint8_t> (*loadResource)() = nullptr;
  // The page fonts (small, large) that the page-drawing helpers choose from.
  FontHandle pageFonts[2] = {kNoFont, kNoFont};
  // The height of the pronunciations' cell in pixels: 0 or the phonetic
  // block's own 16 draws its glyphs as they are; a screen whose page fonts
  // are larger asks for more, and the glyphs are enlarged to it.
  int phoneticPx = 0;

  // Sets up the draw context for a surface of the given size.
  void Init(AppContext* app, int surfaceWidth, int surfaceHeight);

  void Select(std::uint8_t kind);
  void SetSize(std::uint8_t newSize);
  void SplitRuns(const char16_t* text, int count);
  int MeasureRuns(const char16_t* text, int count);
  // mode: null or not 0/2 measures with the system font; 0 also reports the run count.
  static int MeasureText(const char16_t* text, int count, BitmapFont* font, std::uint8_t* mode);
  void DrawText(int x, int y, int width, int height, const char16_t* text, int count, std::uint32_t format,
                int useBitmapFont);
  static std::uint8_t InitDrawOps(FontDrawContext* ctx, std::uint8_t rotation);
  void RotateRect(Point* origin, Size* size) const;
  void DrawHorizontalLine(int y, int x0, int x1, ColorRef pen);
  int MeasurePhonetic(const std::uint8_t* codes, int count);
  void DrawPhonetic(Canvas* dc, ColorRef colour, int x, int y, int width, int height, int textHeight,
                    std::uint32_t format, const std::uint8_t* codes, int count);
  // Draws a run whose characters all lie in the sub-font's range; returns the advance.
  static int DrawGlyphs(const FontDrawContext* ctx, const FontDescriptor* font, int x, int y, const char16_t* text,
                        int count);

  // TextMeasurer: kMeasureReport and kMeasureBitmap measure with the bitmap
  // font (the first reports whether it was used), kMeasureSystem with the page font.
  int MeasureText(const char16_t* text, std::size_t n, MeasureMode mode, int* bitmapRuns) override;
  int CellHeight(int fontIndex) override;
  void SelectFont(int fontIndex) override;

 private:
  int SystemWidth(const char16_t* text, int count) const;
  bool LoadPhonetic();
  int PhoneticCell() const;
};

// Free-function spelling used by the views.
int MeasurePhonetic(BitmapFont* font, const std::uint8_t* codes, int count);

}  // namespace lrx
