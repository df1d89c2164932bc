#include "media/BitmapFont.h"

#include <algorithm>
#include <string_view>

#include "engine/LittleEndian.h"

namespace lrx {

// ---------------------------------------------------------------------------
// Transforms and system-text drawers

void DoNothing(const FontDrawContext*, Point*) {}

void RotatePointClockwise(const FontDrawContext* ctx, Point* p) {
  const int x = p->x, y = p->y;
  p->x = ctx->surfaceWidth - y;
  p->y = x;
}

void UnrotatePointClockwise(const FontDrawContext* ctx, Point* p) {
  const int x = p->x, y = p->y;
  p->x = y;
  p->y = ctx->surfaceWidth - x;
}

void RotatePointCounterclockwise(const FontDrawContext* ctx, Point* p) {
  const int x = p->x, y = p->y;
  p->x = y;
  p->y = ctx->surfaceHeight - x;
}

void UnrotatePointCounterclockwise(const FontDrawContext* ctx, Point* p) {
  const int x = p->x, y = p->y;
  p->x = ctx->surfaceHeight - y;
  p->y = x;
}

Point MapPagePixel(const FontDrawContext* ctx, int x, int y) {
  const PointTransform forward = ctx->forward ? ctx->forward : DoNothing;
  // The transforms map the corners of pixels: the pixel's square runs from
  // (x, y) to (x + 1, y + 1), and its turned square starts at the smaller
  // coordinates of the two mapped corners.
  Point a{x, y}, b{x + 1, y + 1};
  forward(ctx, &a);
  forward(ctx, &b);
  return Point{std::min(a.x, b.x), std::min(a.y, b.y)};
}

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// One line of system text placed in the box by the horizontal flags. As with
// the bitmap font's text, a line wider than its box starts at the box's left
// edge: it keeps its beginning and is cut only at its end, where a full-width
// "！" or "。" has its empty half.
void DrawSystemLine(Canvas* dc, std::u16string_view line, const Rect& box, int y, std::uint32_t format) {
  int x = box.left;
  if (format & (DT_CENTER | DT_RIGHT)) {
    const int w = dc->MeasureText(line);
    const int placed = (format & DT_CENTER) ? box.left + (box.Width() - w) / 2 : box.right - w;
    x = std::max(x, placed);
  }
  dc->DrawText(x, y, line);
}

// Draws the text turned with the page: its box's corner goes through the
// context's forward transform, and the font engine turns the letters about
// it (drawn as smooth as unturned text).
void DrawTurnedText(Canvas* dc, const char16_t* text, int length, int x, int y, const FontDrawContext* ctx,
                    bool clockwise) {
  if (!dc || !text || length <= 0) return;
  Point corner{x, y};
  if (ctx && ctx->forward) ctx->forward(ctx, &corner);
  dc->DrawTurnedText(corner.x, corner.y, clockwise, std::u16string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace

void DrawSystemText(Canvas* dc, const char16_t* text, int length, int x, int y, int width, int height,
                    std::uint32_t format, const FontDrawContext*) {
  if (!dc || !text || length <= 0 || width <= 0 || height <= 0) return;
  const Rect box{x, y, x + width, y + height};
  const Rect saved = dc->Clip();
  Rect cut = box;
  if (format & DT_LETTER_OVERHANG) cut.left -= kLetterOverhang;
  const Rect clip = Intersect(saved, cut);
  if (clip.Empty()) return;
  dc->SetClip(clip);
  const std::u16string_view s(text, static_cast<std::size_t>(length));
  if (format & DT_SINGLELINE) {
    int top = y;
    if (format & DT_VCENTER) {
      // The letters' ink in the middle of the box, not the cell, which may
      // have more room above the letters than below them.
      const RowSpan ink = dc->InkRows(s);
      top = y + (height - (ink.bottom - ink.top)) / 2 - ink.top;
    }
    DrawSystemLine(dc, s, box, top, format);
  } else {
    // Lines break only at CR, LF and CR LF.
    std::size_t start = 0;
    int top = y;
    while (start <= s.size()) {
      std::size_t end = start;
      while (end < s.size() && !IsLineBreak(s[end])) ++end;
      if (end > start) DrawSystemLine(dc, s.substr(start, end - start), box, top, format);
      if (end >= s.size()) break;
      if (s[end] == u'\r' && end + 1 < s.size() && s[end + 1] == u'\n') ++end;
      start = end + 1;
      top += dc->Metrics().height;
      if (top >= box.bottom) break;
    }
  }
  dc->SetClip(saved);
}

void DrawTextClockwise(Canvas* dc, const char16_t* text, int length, int x, int y, int, int, std::uint32_t,
                       const FontDrawContext* ctx) {
  DrawTurnedText(dc, text, length, x, y, ctx, true);
}

void DrawTextCounterclockwise(Canvas* dc, const char16_t* text, int length, int x, int y, int, int, std::uint32_t,
                              const FontDrawContext* ctx) {
  DrawTurnedText(dc, text, length, x, y, ctx, false);
}

// ---------------------------------------------------------------------------
// The font block

namespace {

constexpr int kHangulBases = 399;
constexpr int kHangulFinals = 27;
constexpr int kHangulSyllables = kHangulBases * 28;  // 11172

struct HangulSizes {
  int full, base, final_;   // bytes of a full glyph, a short base, a final
  int baseRows, finalRows;  // rows of a short base and of a final
};

HangulSizes HangulSizesOf(int size) {
  if (size == 16) return {32, 18, 14, 9, 7};
  return {18, 9, 9, 6, 6};
}

int HangulDataBytes(int size) {
  const HangulSizes h = HangulSizesOf(size);
  return kHangulBases * (h.full + h.base) + kHangulFinals * h.final_;
}

struct IndexEntry {
  int width, dy, height, offset;
};

IndexEntry ReadIndex(const FontDescriptor* font, char16_t code) {
  const std::uint8_t* e = font->index + (code - font->first) * 3;
  IndexEntry r;
  r.width = e[0] >> 4;
  r.dy = e[0] & 0x0F;
  r.height = (e[1] & 0x0F) == 0 ? 16 : (e[1] & 0x0F);
  r.offset = ((e[1] >> 4) << 8) | e[2];
  return r;
}

std::size_t BitsBytes(int width, int height) { return (static_cast<std::size_t>(width) * height + 7) / 8; }

// Checks that every glyph the sub-font can be asked for lies inside the block.
bool GlyphDataFits(const FontDescriptor& d) {
  const std::size_t codes = static_cast<std::size_t>(d.end - d.first);
  if (codes == 0) return true;  // an empty range never reads its data
  const std::size_t avail = static_cast<std::size_t>(d.limit - d.glyphs);
  if (d.flags & kFontFlagProportional) {
    for (std::size_t i = 0; i < codes; ++i) {
      const IndexEntry e = ReadIndex(&d, static_cast<char16_t>(d.first + i));
      if (e.width == 0) continue;
      if (static_cast<std::size_t>(e.offset) + BitsBytes(e.width, e.height) > avail) return false;
    }
    return true;
  }
  if (d.kind == kFontKindHangul) {
    if (codes > static_cast<std::size_t>(kHangulSyllables)) return false;
    return static_cast<std::size_t>(HangulDataBytes(d.size)) <= avail;
  }
  return codes * d.size * d.size / 8 <= avail;
}

}  // namespace

std::uint8_t ParseFontBlock(std::span<const std::uint8_t> block, FontDescriptor* out, int capacity) {
  if (block.size() < 4 || !out) return 0;
  const int n = block[0];
  if (n == 0 || n > capacity) return 0;
  const std::size_t glyphArea = 4 + 12 * static_cast<std::size_t>(n);
  if (block.size() < glyphArea) return 0;
  const std::uint8_t* base = block.data();
  const std::uint8_t* limit = base + block.size();
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* h = base + 4 + 4 * i;
    const std::uint8_t* r = base + 4 + 4 * n + 4 * i;
    FontDescriptor d;
    d.kind = h[0];
    d.extra = h[1];
    d.size = h[2];
    d.flags = h[3];
    d.first = LoadU16(r);
    d.end = LoadU16(r + 2);
    d.limit = limit;
    if (d.size != 12 && d.size != 16) return 0;
    if (d.end < d.first) return 0;
    if (!(d.flags & kFontFlagNoGlyphs)) {
      const std::uint32_t offset = LoadU32(base + 4 + 8 * n + 4 * i);
      if (offset > block.size() - glyphArea) return 0;
      d.glyphs = base + glyphArea + offset;
      if (d.flags & kFontFlagProportional) {
        d.kind &= 0x7F;
        const std::size_t indexBytes = static_cast<std::size_t>(d.end - d.first) * 3;
        if (indexBytes > static_cast<std::size_t>(limit - d.glyphs)) return 0;
        d.index = d.glyphs;
        d.glyphs = d.index + indexBytes;
      }
      if (!GlyphDataFits(d)) return 0;
    } else {
      if (d.flags & kFontFlagProportional) d.kind &= 0x7F;
    }
    out[i] = d;
  }
  return static_cast<std::uint8_t>(n);
}

void DrawGlyphBits(const std::uint8_t* bits, std::uint8_t width, std::uint8_t height, int x, int y,
                   const FontDrawContext* ctx) {
  if (!bits || !ctx || !ctx->dc) return;
  const int rows = height == 0 ? 16 : height;
  Canvas* dc = ctx->dc;
  const PointTransform forward = ctx->forward ? ctx->forward : DoNothing;
  const bool plain = forward == DoNothing;
  if (plain) {
    // Unturned: clip the glyph's box once and write the ink straight into
    // the surface (the clip rectangle always lies inside it).
    const Rect& clip = dc->Clip();
    Surface& s = dc->surface();
    const std::uint32_t ink = Surface::ToArgb(ctx->colour);
    const int k0 = std::max(0, clip.left - x), k1 = std::min<int>(width, clip.right - x);
    const int r0 = std::max(0, clip.top - y), r1 = std::min(rows, clip.bottom - y);
    for (int r = r0; r < r1; ++r) {
      std::uint32_t* row = s.pixels.data() + static_cast<std::size_t>(y + r) * s.width;
      std::size_t bit = static_cast<std::size_t>(r) * width + k0;
      for (int k = k0; k < k1; ++k, ++bit) {
        if (bits[bit >> 3] & (0x80 >> (bit & 7))) row[x + k] = ink;
      }
    }
    return;
  }
  std::size_t bit = 0;
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < width; ++k, ++bit) {
      if (!(bits[bit >> 3] & (0x80 >> (bit & 7)))) continue;
      const Point p = MapPagePixel(ctx, x + k, y + r);
      dc->SetPixel(p.x, p.y, ctx->colour);  // dropped outside the clip and surface
    }
  }
}

int ProportionalAdvance(const FontDescriptor* font, char16_t code) {
  if (!font || !font->index || !font->Contains(code)) return 0;
  const IndexEntry e = ReadIndex(font, code);
  return e.width == 0 ? 0 : e.width + 1;
}

int DrawProportionalGlyph(const FontDrawContext* ctx, const FontDescriptor* font, int x, int y, char16_t code) {
  if (!font || !font->index || !font->glyphs || !font->Contains(code)) return 0;
  const IndexEntry e = ReadIndex(font, code);
  if (e.width == 0) return 0;
  DrawGlyphBits(font->glyphs + e.offset, static_cast<std::uint8_t>(e.width), static_cast<std::uint8_t>(e.height), x,
                y + e.dy, ctx);
  return e.width + 1;
}

namespace {

// A glyph enlarged from its font's cell to another: num / den, from the
// font's pixels to the surface's.
struct Scale {
  int num, den;
  // The surface pixels from the one that covers font pixel a to the last
  // that covers part of font pixel b - 1: [first, end).
  int First(int a) const { return a * num / den; }
  int End(int b) const { return (b * num + den - 1) / den; }
  // The font pixels that surface pixel d overlaps: [Low(d), High(d)].
  int Low(int d) const { return d * den / num; }
  int High(int d) const { return ((d + 1) * den + num - 1) / num - 1; }
};

// Plots a proportional glyph enlarged: a surface pixel is inked where it
// overlaps an inked pixel of the glyph in its font's cell, so that every
// stroke keeps at least its width and every gap between strokes at least
// one pixel (3/2: one pixel of every two becomes two). The glyph's cell
// starts at (x + pen enlarged, y); pen counts the font's pixels. Returns the
// advance in the font's pixels (0 for a code without a glyph).
int DrawScaledGlyph(Canvas* dc, ColorRef colour, const FontDescriptor* font, int x, int y, int pen, char16_t code,
                    const Scale& s) {
  if (!dc || !font || !font->index || !font->glyphs || !font->Contains(code)) return 0;
  const IndexEntry e = ReadIndex(font, code);
  if (e.width == 0) return 0;
  const int w = e.width, h = e.height;
  const std::uint8_t* bits = font->glyphs + e.offset;
  const auto ink = [&](int col, int row) {
    const std::size_t bit = static_cast<std::size_t>(row) * w + col;
    return (bits[bit >> 3] & (0x80 >> (bit & 7))) != 0;
  };
  for (int dr = s.First(e.dy); dr < s.End(e.dy + h); ++dr) {
    const int r0 = std::max(s.Low(dr), e.dy) - e.dy, r1 = std::min(s.High(dr), e.dy + h - 1) - e.dy;
    for (int d = s.First(pen); d < s.End(pen + w); ++d) {
      const int k0 = std::max(s.Low(d), pen) - pen, k1 = std::min(s.High(d), pen + w - 1) - pen;
      bool on = false;
      for (int r = r0; r <= r1 && !on; ++r)
        for (int k = k0; k <= k1 && !on; ++k) on = ink(k, r);
      if (on) dc->SetPixel(x + d, y + dr, colour);  // dropped outside the clip and surface
    }
  }
  return w + 1;
}

}  // namespace

int BitmapFont::DrawGlyphs(const FontDrawContext* ctx, const FontDescriptor* font, int x, int y, const char16_t* text,
                           int count) {
  if (!font || !font->glyphs || !text || count <= 0) return 0;
  if (font->flags & kFontFlagProportional) {
    int total = 0;
    for (int i = 0; i < count; ++i) {
      const int a = DrawProportionalGlyph(ctx, font, x, y, text[i]);
      x += a;
      total += a;
    }
    return total;
  }
  const int size = font->size;
  int drawn = 0;
  if (font->kind == kFontKindHangul) {
    const HangulSizes h = HangulSizesOf(size);
    const std::uint8_t* data = font->glyphs;
    for (int i = 0; i < count; ++i, x += size, ++drawn) {
      if (!font->Contains(text[i])) continue;
      const int c = text[i] - font->first;
      const int b = c / 28, f = c % 28;
      if (f == 0) {
        DrawGlyphBits(data + b * h.full, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size), x, y, ctx);
      } else {
        DrawGlyphBits(data + kHangulBases * (h.full + h.base) + (f - 1) * h.final_, static_cast<std::uint8_t>(size),
                      static_cast<std::uint8_t>(h.finalRows), x, y + h.baseRows, ctx);
        DrawGlyphBits(data + kHangulBases * h.full + b * h.base, static_cast<std::uint8_t>(size),
                      static_cast<std::uint8_t>(h.baseRows), x, y, ctx);
      }
    }
    return size * count;
  }
  const int glyphBytes = size * size / 8;
  for (int i = 0; i < count; ++i, x += size) {
    if (!font->Contains(text[i])) continue;
    DrawGlyphBits(font->glyphs + (text[i] - font->first) * glyphBytes, static_cast<std::uint8_t>(size),
                  static_cast<std::uint8_t>(size), x, y, ctx);
  }
  (void)drawn;
  return size * count;
}

// ---------------------------------------------------------------------------
// The renderer

void BitmapFont::Init(AppContext* app, int surfaceWidth, int surfaceHeight) {
  draw.surfaceWidth = static_cast<std::uint16_t>(surfaceWidth);
  draw.surfaceHeight = static_cast<std::uint16_t>(surfaceHeight);
  draw.app = app;
  rotation = InitDrawOps(&draw, 0);
}

void BitmapFont::Select(std::uint8_t kind) {
  if (kind == 0) {
    systemOnly = 12;
    selected = active = nullptr;
    return;
  }
  if (descriptorCount == 0) {
    resource = loadResource ? loadResource() : std::span<const std::uint8_t>();
    const std::uint8_t n = resource.empty() ? 0 : ParseFontBlock(resource, descriptors, kMaxFontDescriptors - 1);
    if (n == 0) {
      // Missing or refused: system font only; the load is tried again next time.
      resource = {};
      systemOnly = 12;
      selected = active = nullptr;
      return;
    }
    descriptorCount = n;
    descriptors[n] = FontDescriptor{};  // end mark: kind 0, size 0
    size = 12;
  }
  systemOnly = 0;
  if (selected && selected->kind == kind) {
    SetSize(size);
    return;
  }
  for (int i = 0; i < descriptorCount; ++i) {
    if (descriptors[i].kind == kind) {
      selected = &descriptors[i];
      SetSize(size);
      return;
    }
  }
  selected = active = nullptr;
}

void BitmapFont::SetSize(std::uint8_t newSize) {
  size = newSize;
  if (!selected) return;
  if (selected->size != newSize) {
    const FontDescriptor* neighbour = nullptr;
    if (newSize == 12) {
      if (selected > descriptors) neighbour = selected - 1;
    } else {
      neighbour = selected + 1;  // at worst the end mark
    }
    if (neighbour && neighbour->kind == selected->kind && neighbour->size == newSize) {
      selected = neighbour;
    }
  }
  active = selected->glyphs ? selected : nullptr;
}

void BitmapFont::SplitRuns(const char16_t* text, int count) {
  runCount = 0;
  if (!active || !text || count <= 0) return;
  int n = 0;
  bool anyInFont = false;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t in = active->Contains(text[i]) ? 1 : 0;
    anyInFont = anyInFont || in;
    if (n > 0 && runs[n - 1].inFont == in && runs[n - 1].length < 255) {
      ++runs[n - 1].length;
      continue;
    }
    if (n == kMaxFontRuns) {
      // Too many alternations for the table: the whole text goes to the
      // system font, which covers every script on this platform.
      return;
    }
    runs[n++] = Run{in, 1};
  }
  runCount = anyInFont ? static_cast<std::uint8_t>(n) : 0;
}

int BitmapFont::SystemWidth(const char16_t* text, int count) const {
  Canvas* dc = measureDc ? measureDc : draw.dc;
  if (!dc || !text || count <= 0) return 0;
  return dc->MeasureText(std::u16string_view(text, static_cast<std::size_t>(count)));
}

int BitmapFont::MeasureRuns(const char16_t* text, int count) {
  if (count <= 0 || !text) return 0;
  if (dropTrailingControl && text[count - 1] < 0x20) --count;
  if (count == 0) return 0;
  SplitRuns(text, count);
  if (runCount == 0) return SystemWidth(text, count);
  int width = 0, pos = 0;
  const bool proportional = (active->flags & kFontFlagProportional) != 0;
  for (int r = 0; r < runCount; ++r) {
    const int len = runs[r].length;
    if (runs[r].inFont) {
      if (proportional) {
        for (int i = 0; i < len; ++i) width += ProportionalAdvance(active, text[pos + i]);
      } else {
        width += active->size * len;
      }
    } else {
      width += SystemWidth(text + pos, len);
    }
    pos += len;
  }
  return width;
}

int BitmapFont::MeasureText(const char16_t* text, int count, BitmapFont* font, std::uint8_t* mode) {
  if (!font) return 0;
  if (font->systemOnly == 12) {
    if (mode) *mode = 0;
    return font->SystemWidth(text, count);
  }
  if (!mode || (*mode != 0 && *mode != 2)) return font->SystemWidth(text, count);
  const int width = font->MeasureRuns(text, count);
  if (*mode == 0) *mode = font->runCount;
  return width;
}

void BitmapFont::DrawText(int x, int y, int width, int height, const char16_t* text, int count, std::uint32_t format,
                          int useBitmapFont) {
  if (count <= 0 || !text) return;
  if (dropTrailingControl && text[count - 1] < 0x20) --count;
  if (count == 0) return;
  const SystemTextDrawer drawer = draw.drawSystemText ? draw.drawSystemText : DrawSystemText;
  if (useBitmapFont == 0) {
    drawer(draw.dc, text, count, x, y, width, height, format, &draw);
    return;
  }
  SplitRuns(text, count);
  if (runCount == 0) {
    drawer(draw.dc, text, count, x, y, width, height, format, &draw);
    return;
  }
  if (format & (DT_CENTER | DT_RIGHT)) {
    // MeasureRuns splits again; the text is already without its dropped character.
    const std::uint8_t drop = dropTrailingControl;
    dropTrailingControl = 0;
    const int total = MeasureRuns(text, count);
    dropTrailingControl = drop;
    const int nx = (format & DT_CENTER) ? x + (width - total) / 2 : x + width - total;
    if (nx > x) x = nx;
  }
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y += (height - active->size) / 2;
  int remaining = width, pos = 0;
  for (int r = 0; r < runCount; ++r) {
    const int len = runs[r].length;
    int advance;
    if (runs[r].inFont) {
      advance = DrawGlyphs(&draw, active, x, y, text + pos, len);
    } else {
      advance = SystemWidth(text + pos, len);
      drawer(draw.dc, text + pos, len, x, y, remaining, height, format & DT_LETTER_OVERHANG, &draw);
    }
    x += advance;
    remaining -= advance;
    pos += len;
  }
}

std::uint8_t BitmapFont::InitDrawOps(FontDrawContext* ctx, std::uint8_t rot) {
  // Only the 176x220 screens turn their pages.
  const bool turning = ctx->surfaceWidth == 176 && ctx->surfaceHeight == 220;
  if (!turning || rot == 0) {
    ctx->backward = DoNothing;
    ctx->forward = DoNothing;
    ctx->drawSystemText = DrawSystemText;
  } else if (rot == 1) {
    ctx->backward = UnrotatePointClockwise;
    ctx->forward = RotatePointClockwise;
    ctx->drawSystemText = DrawTextClockwise;
  } else {
    ctx->backward = UnrotatePointCounterclockwise;
    ctx->forward = RotatePointCounterclockwise;
    ctx->drawSystemText = DrawTextCounterclockwise;
  }
  return rot;
}

void BitmapFont::RotateRect(Point* origin, Size* sz) const {
  if (rotation == 0 || !origin || !sz) return;
  if (draw.forward) draw.forward(&draw, origin);
  std::swap(sz->width, sz->height);
  if (rotation == 1) {
    origin->x -= sz->width;
  } else {
    origin->y -= sz->height;
  }
}

void BitmapFont::DrawHorizontalLine(int y, int x0, int x1, ColorRef pen) {
  if (!draw.dc) return;
  // A polyline leaves out its last point: the pixels x0 .. x1 - 1 of row y.
  if (x1 == x0) return;
  const int last = x1 > x0 ? x1 - 1 : x1 + 1;
  const Point a = MapPagePixel(&draw, x0, y);
  const Point b = MapPagePixel(&draw, last, y);
  draw.dc->Line(a.x, a.y, b.x, b.y, pen);
}

int BitmapFont::MeasureText(const char16_t* text, std::size_t n, MeasureMode mode, int* bitmapRuns) {
  std::uint8_t m = static_cast<std::uint8_t>(mode);
  const int count = static_cast<int>(std::min<std::size_t>(n, 0x7FFFFFFF));
  const int width = MeasureText(text, count, this, &m);
  if (bitmapRuns) *bitmapRuns = mode == kMeasureReport ? m : 0;
  return width;
}

int BitmapFont::CellHeight(int fontIndex) {
  Canvas* dc = measureDc ? measureDc : draw.dc;
  if (!dc || !dc->fonts() || fontIndex < 0 || fontIndex > 1) return 0;
  return dc->fonts()->Metrics(pageFonts[fontIndex]).height;
}

void BitmapFont::SelectFont(int fontIndex) {
  if (fontIndex < 0 || fontIndex > 1) return;
  if (measureDc) measureDc->SelectFont(pageFonts[fontIndex]);
  SetSize(fontIndex == 1 ? 16 : 12);
}

bool BitmapFont::LoadPhonetic() {
  if (phonetic.index) return true;
  FontDescriptor d[1];
  if (ParseFontBlock(PhoneticFontBlock(), d, 1) != 1 || !d[0].index) return false;
  phonetic = d[0];
  return true;
}

int BitmapFont::PhoneticCell() const { return phoneticPx > 0 ? phoneticPx : phonetic.size; }

int BitmapFont::MeasurePhonetic(const std::uint8_t* codes, int count) {
  if (!LoadPhonetic()) return 0;
  int width = phonetic.extra;
  for (int i = 0; i < count && codes; ++i) width += ProportionalAdvance(&phonetic, codes[i]);
  const int cell = PhoneticCell();
  return cell == phonetic.size ? width : (width * cell + phonetic.size - 1) / phonetic.size;
}

int MeasurePhonetic(BitmapFont* font, const std::uint8_t* codes, int count) {
  return font ? font->MeasurePhonetic(codes, count) : 0;
}

void BitmapFont::DrawPhonetic(Canvas* dc, ColorRef colour, int x, int y, int width, int height, int textHeight,
                              std::uint32_t format, const std::uint8_t* codes, int count) {
  if (!LoadPhonetic()) return;
  if (format & (DT_CENTER | DT_RIGHT)) {
    const int total = MeasurePhonetic(codes, count);
    const int nx = (format & DT_CENTER) ? x + (width - total) / 2 : x + width - total;
    if (nx > x) x = nx;
  }
  const int cell = PhoneticCell();
  int top = y;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) top = y + (height - cell) / 2;
  const int glyphTop = top + (textHeight - cell) / 2;
  if (cell != phonetic.size) {
    // The glyphs at the cell's size, placed as the block's glyphs in their
    // own cell (pen in the block's pixels).
    const Scale scale{cell, phonetic.size};
    int pen = DrawScaledGlyph(dc, colour, &phonetic, x, glyphTop, 0, 0x28, scale);
    for (int i = 0; i < count && codes; ++i) {
      if (phonetic.Contains(codes[i])) pen += DrawScaledGlyph(dc, colour, &phonetic, x, glyphTop, pen, codes[i], scale);
    }
    DrawScaledGlyph(dc, colour, &phonetic, x, glyphTop, pen, 0x29, scale);
    return;
  }
  FontDrawContext ctx;
  ctx.surfaceWidth = draw.surfaceWidth;
  ctx.surfaceHeight = draw.surfaceHeight;
  ctx.colour = colour;
  ctx.dc = dc;
  ctx.app = draw.app;
  ctx.backward = DoNothing;
  ctx.forward = DoNothing;
  ctx.drawSystemText = DrawSystemText;
  x += DrawProportionalGlyph(&ctx, &phonetic, x, glyphTop, 0x28);
  for (int i = 0; i < count && codes; ++i) {
    if (phonetic.Contains(codes[i])) x += DrawProportionalGlyph(&ctx, &phonetic, x, glyphTop, codes[i]);
  }
  DrawProportionalGlyph(&ctx, &phonetic, x, glyphTop, 0x29);
}

}  // namespace lrx
