// Builds the bitmap fonts of the program from free outline fonts:
//   - the "WYN_FONT" block (Hangul 12/16 px composed from bases and finals,
//     two empty sub-fonts, Cyrillic 12/16 px proportional), written as
//     resources/embed/WYN_FONT_112.bin and WYN_FONT_142.bin;
//   - the built-in phonetic font block, written as media/PhoneticFontBlock.cpp.
// Glyphs are rendered with FreeType at four times their size, scaled into
// their cells and thresholded to one bit per pixel. See docs/fonts.md.
//
// Build and run: resources/tools/make-fonts.sh
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSS = 4;  // supersampling factor

const char* kHangulFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kHangulFamily = "Noto Sans CJK KR";
const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FT_Library g_ft;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "MakeFontBlock: %s\n", what.c_str());
  std::exit(1);
}

FT_Face OpenFace(const char* path, const char* family) {
  for (int i = 0;; ++i) {
    FT_Face face;
    if (FT_New_Face(g_ft, path, i, &face)) break;
    if (!family || std::strcmp(face->family_name, family) == 0) return face;
    FT_Done_Face(face);
  }
  Fail(std::string("font not found: ") + path + (family ? std::string(" / ") + family : ""));
}

// A grayscale rendering in supersampled pixels, positioned relative to the
// pen origin on the baseline (y grows downward).
struct Gray {
  int left = 0, top = 0, width = 0, height = 0;  // ink box: x in [left, left+width), y in [top, top+height)
  std::vector<std::uint8_t> px;
  int At(int x, int y) const {
    x -= left;
    y -= top;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return px[static_cast<std::size_t>(y) * width + x];
  }
};

// Renders with the em at emX x emY supersampled pixels (26.6 fixed point sizes).
Gray Render(FT_Face face, std::uint32_t code, double emX, double emY) {
  if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(emX * 64), static_cast<FT_F26Dot6>(emY * 64), 72, 72))
    Fail("size");
  const FT_UInt gi = FT_Get_Char_Index(face, code);
  if (gi == 0) Fail("missing glyph U+" + std::to_string(code));
  if (FT_Load_Glyph(face, gi, FT_LOAD_NO_HINTING | FT_LOAD_RENDER)) Fail("render");
  const FT_Bitmap& b = face->glyph->bitmap;
  Gray g;
  g.left = face->glyph->bitmap_left;
  g.top = -face->glyph->bitmap_top;
  g.width = static_cast<int>(b.width);
  g.height = static_cast<int>(b.rows);
  g.px.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.px[static_cast<std::size_t>(y) * g.width + x] = b.buffer[y * b.pitch + x];
  return g;
}

struct Box {
  double x0, y0, x1, y1;
};

Box Union(const std::vector<Gray>& gs) {
  Box u{1e9, 1e9, -1e9, -1e9};
  for (const Gray& g : gs) {
    if (g.width == 0) continue;
    u.x0 = std::min<double>(u.x0, g.left);
    u.y0 = std::min<double>(u.y0, g.top);
    u.x1 = std::max<double>(u.x1, g.left + g.width);
    u.y1 = std::max<double>(u.y1, g.top + g.height);
  }
  return u;
}

// A one-bit glyph cell.
struct Cell {
  int w = 0, h = 0;
  std::vector<std::uint8_t> on;
  Cell(int w_, int h_) : w(w_), h(h_), on(static_cast<std::size_t>(w_) * h_) {}
  bool Get(int x, int y) const { return on[static_cast<std::size_t>(y) * w + x] != 0; }
};

// Maps the source box `src` (supersampled pixels) onto the target box
// [tx0, tx1) x [ty0, ty1) of the cell, averaging kSS x kSS samples per pixel.
void Paint(const Gray& g, const Box& src, Cell& cell, int tx0, int ty0, int tx1, int ty1, double threshold) {
  const double sx = (src.x1 - src.x0) / (tx1 - tx0);
  const double sy = (src.y1 - src.y0) / (ty1 - ty0);
  for (int ty = ty0; ty < ty1; ++ty) {
    for (int tx = tx0; tx < tx1; ++tx) {
      int sum = 0;
      for (int j = 0; j < kSS; ++j) {
        for (int i = 0; i < kSS; ++i) {
          const double px = src.x0 + (tx - tx0 + (i + 0.5) / kSS) * sx;
          const double py = src.y0 + (ty - ty0 + (j + 0.5) / kSS) * sy;
          sum += g.At(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
        }
      }
      if (sum >= threshold * 255 * kSS * kSS) cell.on[static_cast<std::size_t>(ty) * cell.w + tx] = 1;
    }
  }
}

// Appends the rows [y0, y0 + rows) of the cell, MSB first, no row padding.
class BitWriter {
 public:
  void Put(bool b) {
    if ((bits_ & 7) == 0) bytes.push_back(0);
    if (b) bytes.back() |= static_cast<std::uint8_t>(0x80 >> (bits_ & 7));
    ++bits_;
  }
  void Rows(const Cell& c, int y0, int rows, int x0 = 0, int w = -1) {
    if (w < 0) w = c.w;
    for (int y = y0; y < y0 + rows; ++y)
      for (int x = x0; x < x0 + w; ++x) Put(c.Get(x, y));
  }
  void Align() { bits_ = static_cast<int>(bytes.size()) * 8; }
  std::vector<std::uint8_t> bytes;

 private:
  int bits_ = 0;
};

// ---------------------------------------------------------------------------
// Hangul: 399 full glyphs, 399 short bases, 27 finals.

// The row (in the rendering's coordinates) between a syllable's upper part
// and its final: the middle of the empty band of rows nearest to `expect`
// (a fraction of the ink height), or that row when no band is empty.
double SplitRow(const Gray& g, double expect) {
  const double want = g.top + expect * g.height;
  double best = want, bestDist = 1e9;
  int y = 0;
  while (y < g.height) {
    bool empty = true;
    for (int x = 0; x < g.width && empty; ++x) empty = g.px[static_cast<std::size_t>(y) * g.width + x] < 64;
    if (!empty) {
      ++y;
      continue;
    }
    const int start = y;
    while (y < g.height) {
      bool e = true;
      for (int x = 0; x < g.width && e; ++x) e = g.px[static_cast<std::size_t>(y) * g.width + x] < 64;
      if (!e) break;
      ++y;
    }
    const double mid = g.top + (start + y) / 2.0;
    if (std::abs(mid - want) < bestDist) {
      bestDist = std::abs(mid - want);
      best = mid;
    }
  }
  return best;
}

std::vector<std::uint8_t> MakeHangul(FT_Face face, int size, std::vector<Cell>* preview) {
  const int baseRows = size == 16 ? 9 : 6;
  const int finalRows = size == 16 ? 7 : 6;
  const double em = size * kSS;
  std::vector<Gray> bases, upper, finals;
  // Full glyphs: the syllables without a final. Short bases: the upper part
  // of the same syllables with the final nieun, as the font draws them above
  // a final. Finals: the lower part of the syllables ga + final.
  for (int b = 0; b < 399; ++b) bases.push_back(Render(face, 0xAC00 + b * 28, em, em));
  for (int b = 0; b < 399; ++b) upper.push_back(Render(face, 0xAC00 + b * 28 + 4, em, em));
  for (int f = 1; f <= 27; ++f) finals.push_back(Render(face, 0xAC00 + f, em, em));
  const Box ub = Union(bases);
  const Box uu = Union(upper);
  const Box uf = Union(finals);
  const double thr = size == 16 ? 0.38 : 0.33;
  BitWriter full, shortBase, fin;
  for (const Gray& g : bases) {
    Cell c(size, size);
    Paint(g, ub, c, 0, 0, size - 1, size - 1, thr);
    full.Rows(c, 0, size);
    if (preview) preview->push_back(c);
  }
  for (const Gray& g : upper) {
    Cell c(size, baseRows);
    const Box src{ub.x0, uu.y0, ub.x1, SplitRow(g, 0.6)};
    Paint(g, src, c, 0, 0, size - 1, baseRows, thr);
    shortBase.Rows(c, 0, baseRows);
  }
  for (const Gray& g : finals) {
    Cell c(size, finalRows);
    const Box src{ub.x0, SplitRow(g, 0.6), ub.x1, uf.y1};
    Paint(g, src, c, 0, 0, size - 1, finalRows - 1, thr);
    fin.Rows(c, 0, finalRows);
  }
  std::vector<std::uint8_t> out = full.bytes;
  out.insert(out.end(), shortBase.bytes.begin(), shortBase.bytes.end());
  out.insert(out.end(), fin.bytes.begin(), fin.bytes.end());
  const std::size_t want = size == 16 ? 20328 : 11016;
  if (out.size() != want) Fail("hangul size " + std::to_string(out.size()));
  return out;
}

// ---------------------------------------------------------------------------
// Proportional sub-fonts: an index of 3-byte entries, then the glyph bits.

struct PropGlyph {
  std::uint32_t source = 0;  // 0: no glyph
  int forceWidth = 0;        // scale horizontally to this many pixels
};

struct PropStyle {
  int cell;         // 12 or 16
  double emX, emY;  // em in pixels
  int baseline;     // baseline row
  double threshold;
};

std::vector<std::uint8_t> MakeProportional(FT_Face face, const std::vector<PropGlyph>& glyphs, const PropStyle& st,
                                           int padTo, std::vector<Cell>* preview) {
  std::vector<std::uint8_t> index;
  BitWriter bits;
  for (const PropGlyph& pg : glyphs) {
    if (pg.source == 0) {
      index.insert(index.end(), {0, 0, 0});
      continue;
    }
    const Gray g = Render(face, pg.source, st.emX * kSS, st.emY * kSS);
    // Place the ink at column 0 and the baseline at its row, one to one.
    const int inkW = (g.width + kSS - 1) / kSS;
    int cols = std::max(1, inkW);
    Box src{static_cast<double>(g.left), static_cast<double>(-st.baseline * kSS),
            static_cast<double>(g.left + cols * kSS), static_cast<double>((st.cell - st.baseline) * kSS)};
    const int force = pg.forceWidth ? pg.forceWidth : (cols > 15 ? 15 : 0);
    if (force) {
      cols = force;
      src.x1 = g.left + g.width;
    }
    Cell c(cols + 0, st.cell);
    Paint(g, src, c, 0, 0, cols, st.cell, st.threshold);
    // Crop to the inked rows and columns.
    int x0 = cols, x1 = -1, y0 = st.cell, y1 = -1;
    for (int y = 0; y < st.cell; ++y)
      for (int x = 0; x < cols; ++x)
        if (c.Get(x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    if (x1 < 0) {
      index.insert(index.end(), {0, 0, 0});
      continue;
    }
    if (force) {
      x0 = 0;
      x1 = cols - 1;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (w > 15 || y0 > 15 || h > 16) Fail("glyph too large U+" + std::to_string(pg.source));
    bits.Align();
    const int offset = static_cast<int>(bits.bytes.size());
    if (offset > 4095) Fail("glyph area too large");
    bits.Rows(c, y0, h, x0, w);
    index.push_back(static_cast<std::uint8_t>((w << 4) | y0));
    index.push_back(static_cast<std::uint8_t>(((offset >> 8) << 4) | (h & 15)));
    index.push_back(static_cast<std::uint8_t>(offset & 0xFF));
    if (preview) {
      Cell p(w, st.cell);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.on[static_cast<std::size_t>(y + y0) * w + x] = c.Get(x0 + x, y0 + y);
      preview->push_back(p);
    }
  }
  std::vector<std::uint8_t> out = index;
  out.insert(out.end(), bits.bytes.begin(), bits.bytes.end());
  if (padTo > 0) {
    if (static_cast<int>(out.size()) > padTo)
      std::fprintf(stderr, "note: proportional data %zu > %d\n", out.size(), padTo);
    if (static_cast<int>(out.size()) < padTo) out.resize(static_cast<std::size_t>(padTo), 0);
  }
  return out;
}

std::vector<PropGlyph> CyrillicGlyphs() {
  std::vector<PropGlyph> v;
  for (std::uint32_t c = 0x410; c < 0x452; ++c) v.push_back({c, 0});
  return v;
}

// The 8-bit pronunciation codes 0x28..0x7A and the symbols they stand for.
std::vector<PropGlyph> PhoneticGlyphs() {
  std::vector<PropGlyph> v(0x7B - 0x28);
  auto set = [&](int code, std::uint32_t symbol, int forceWidth = 0) {
    v[static_cast<std::size_t>(code - 0x28)] = {symbol, forceWidth};
  };
  set('(', '(', 4);
  set(')', ')', 4);
  set(',', 0x02CC);  // secondary stress
  set('-', '-');
  set('.', '.');
  set('/', '/');
  set(':', 0x02D0);  // length mark
  set(';', 0x02C8);  // primary stress
  set('?', 0x0294);
  set('@', 0x0259);  // schwa
  set('A', 0x00E6);
  set('B', 0x0251);
  set('C', 0x0254);
  set('D', 0x00F0);
  set('E', 0x025B);
  set('F', 0x025C);
  set('I', 0x026A);
  set('N', 0x014B);
  set('O', 0x0252);
  set('R', 0x0279);
  set('S', 0x0283);
  set('T', 0x03B8);
  set('U', 0x028A);
  set('V', 0x028C);
  set('Z', 0x0292);
  set('[', '[');
  set(']', ']');
  for (int c = 'a'; c <= 'z'; ++c) set(c, static_cast<std::uint32_t>(c));
  set('g', 0x0261);  // the single-storey g of the phonetic alphabet
  return v;
}

void Put16(std::vector<std::uint8_t>& v, int x) {
  v.push_back(static_cast<std::uint8_t>(x & 0xFF));
  v.push_back(static_cast<std::uint8_t>((x >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>((x >> (8 * i)) & 0xFF));
}

struct SubFont {
  std::uint8_t kind, extra, size, flags;
  std::uint16_t first, end;
  int dataIndex;  // -1: offset of the next data
  std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> Block(const std::vector<SubFont>& subs) {
  std::vector<std::uint8_t> out{static_cast<std::uint8_t>(subs.size()), 0, 0, 0};
  for (const SubFont& s : subs) out.insert(out.end(), {s.kind, s.extra, s.size, s.flags});
  for (const SubFont& s : subs) {
    Put16(out, s.first);
    Put16(out, s.end);
  }
  std::uint32_t offset = 0;
  std::vector<std::uint8_t> area;
  for (const SubFont& s : subs) {
    Put32(out, offset);
    area.insert(area.end(), s.data.begin(), s.data.end());
    offset += static_cast<std::uint32_t>(s.data.size());
  }
  out.insert(out.end(), area.begin(), area.end());
  return out;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) Fail("cannot write " + path);
}

// A PBM sheet of glyph cells for looking at the result.
void WritePreview(const std::string& path, const std::vector<Cell>& cells, int perRow) {
  int cw = 0, ch = 0;
  for (const Cell& c : cells) {
    cw = std::max(cw, c.w);
    ch = std::max(ch, c.h);
  }
  cw += 2;
  ch += 2;
  const int rows = (static_cast<int>(cells.size()) + perRow - 1) / perRow;
  std::ofstream f(path);
  f << "P1\n" << perRow * cw << " " << rows * ch << "\n";
  for (int y = 0; y < rows * ch; ++y) {
    for (int x = 0; x < perRow * cw; ++x) {
      const std::size_t i = static_cast<std::size_t>(y / ch) * perRow + x / cw;
      const int cx = x % cw - 1, cy = y % ch - 1;
      bool on = i < cells.size() && cx >= 0 && cy >= 0 && cx < cells[i].w && cy < cells[i].h && cells[i].Get(cx, cy);
      f << (on ? '1' : '0');
    }
    f << "\n";
  }
}

void WritePhoneticSource(const std::string& path, const std::vector<std::uint8_t>& block) {
  std::ofstream f(path);
  f << "// The built-in phonetic font block. Generated by resources/tools/MakeFontBlock.cpp\n"
       "// from DejaVu Sans; do not edit.\n"
       "#include \"media/BitmapFont.h\"\n\nnamespace lrx {\n\nnamespace {\n"
       "const std::uint8_t kPhoneticBlock[] = {";
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (i % 16 == 0) f << "\n   ";
    char buf[8];
    std::snprintf(buf, sizeof buf, " 0x%02X,", block[i]);
    f << buf;
  }
  f << "\n};\n}  // namespace\n\nstd::span<const std::uint8_t> PhoneticFontBlock() { return kPhoneticBlock; }\n\n"
       "}  // namespace lrx\n";
  if (!f) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: MakeFontBlock <project root> [preview folder]\n");
    return 2;
  }
  const std::string root = argv[1];
  const std::string preview = argc > 2 ? argv[2] : "";
  if (FT_Init_FreeType(&g_ft)) Fail("FreeType");
  FT_Face hangul = OpenFace(kHangulFont, kHangulFamily);
  FT_Face latin = OpenFace(kLatinFont, nullptr);

  std::vector<Cell> p12, p16, c12, c16, ph;
  std::vector<Cell>* pv12 = preview.empty() ? nullptr : &p12;
  std::vector<Cell>* pv16 = preview.empty() ? nullptr : &p16;
  const std::vector<std::uint8_t> h12 = MakeHangul(hangul, 12, pv12);
  const std::vector<std::uint8_t> h16 = MakeHangul(hangul, 16, pv16);
  // Cyrillic: the 12 px capital A is nine pixels wide.
  const PropStyle cyr12{12, 12.8, 11.0, 9, 0.40};
  const PropStyle cyr16{16, 16.0, 15.0, 12, 0.42};
  const std::vector<std::uint8_t> r12 =
      MakeProportional(latin, CyrillicGlyphs(), cyr12, 631, preview.empty() ? nullptr : &c12);
  const std::vector<std::uint8_t> r16 =
      MakeProportional(latin, CyrillicGlyphs(), cyr16, 1121, preview.empty() ? nullptr : &c16);

  if ((r12[0] >> 4) != 9) Fail("the 12 px capital A must be nine pixels wide");
  std::vector<SubFont> subs = {
      {1, 12, 12, 0, 0xAC00, 0xD7A4, 0, h12},       {1, 16, 16, 0, 0xAC00, 0xD7A4, 0, h16},
      {2, 12, 12, 0, 0xFFFF, 0xFFFF, 0, {}},        {2, 16, 16, 0, 0xFFFF, 0xFFFF, 0, {}},
      {0x83, 12, 12, 0x80, 0x0410, 0x0452, 0, r12}, {0x83, 14, 16, 0x80, 0x0410, 0x0452, 0, r16},
  };
  const std::vector<std::uint8_t> wyn = Block(subs);
  if (wyn.size() != 33172) std::fprintf(stderr, "note: font block is %zu bytes\n", wyn.size());
  WriteFile(root + "/resources/embed/WYN_FONT_112.bin", wyn);
  WriteFile(root + "/resources/embed/WYN_FONT_142.bin", wyn);

  const PropStyle phon{16, 16.0, 15.0, 12, 0.42};
  const std::vector<std::uint8_t> pd =
      MakeProportional(latin, PhoneticGlyphs(), phon, 0, preview.empty() ? nullptr : &ph);
  const std::vector<std::uint8_t> phonBlock = Block({{0xFF, 16, 16, 0x80, 0x28, 0x7B, 0, pd}});
  WritePhoneticSource(root + "/media/PhoneticFontBlock.cpp", phonBlock);

  if (!preview.empty()) {
    WritePreview(preview + "/hangul12.pbm", p12, 28);
    WritePreview(preview + "/hangul16.pbm", p16, 28);
    WritePreview(preview + "/cyrillic12.pbm", c12, 33);
    WritePreview(preview + "/cyrillic16.pbm", c16, 33);
    WritePreview(preview + "/phonetic.pbm", ph, 20);
  }
  std::printf("WYN_FONT: %zu bytes; phonetic block: %zu bytes\n", wyn.size(), phonBlock.size());
  return 0;
}
