/*
 * Draws into a surface's pixel array through a clip rectangle that is always kept inside the
 * surface. It covers fills, single pixels, lines, frames, copies of other surfaces, and text
 * handed to a font set. SetClip intersects the requested rectangle with the surface bounds, so
 * later writes can index pixels directly, and ResetClip restores the whole surface. With no font
 * set or no font selected, text calls draw nothing, and measuring returns 0 or empty values.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cstdlib>

namespace lrx {

namespace {
// When a and b do not overlap, the result can have left past right. FillRect checks Empty and Blit
// checks w and h.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}
}  // namespace

void Canvas::SetClip(const Rect& r) { clip_ = Intersect(r, Rect{0, 0, Width(), Height()}); }

void Canvas::ResetClip() { clip_ = Rect{0, 0, Width(), Height()}; }

void Canvas::FillRect(const Rect& r, ColorRef color) {
  Rect c = Intersect(r, clip_);
  if (c.Empty()) return;
  const std::uint32_t p = Surface::ToArgb(color);
  for (int y = c.top; y < c.bottom; ++y) {
    // A row starts at y * width, and right is exclusive, so the fill covers left to right - 1.
    auto row = surface_->pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface_->width;
    std::fill(row + c.left, row + c.right, p);
  }
}

void Canvas::SetPixel(int x, int y, ColorRef color) {
  // Every pixel is checked against the clip, so Line itself needs no clipping.
  if (clip_.Contains(x, y)) surface_->Set(x, y, color);
}

void Canvas::Line(int x0, int y0, int x1, int y1, ColorRef color) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // The error term walks all octants. For (0,0) to (3,1), it plots (0,0), (1,0), (2,1) and (3,1).
  int err = dx + dy;
  for (;;) {
    SetPixel(x0, y0, color);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::FrameRect(const Rect& r, ColorRef color) {
  if (r.Empty()) return;
  // Right and bottom are exclusive, so the edges sit at right - 1 and bottom - 1. Corners are
  // drawn twice.
  Line(r.left, r.top, r.right - 1, r.top, color);
  Line(r.left, r.bottom - 1, r.right - 1, r.bottom - 1, color);
  Line(r.left, r.top, r.left, r.bottom - 1, color);
  Line(r.right - 1, r.top, r.right - 1, r.bottom - 1, color);
}

void Canvas::Blit(int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
  // Clip against the source first, then the destination.
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  // A negative source offset has already moved the destination by the same amount. The width and
  // height are then cut to what the source holds.
  w = std::min(w, src.width - sx);
  h = std::min(h, src.height - sy);
  if (dx < clip_.left) {
    int d = clip_.left - dx;
    dx += d;
    sx += d;
    w -= d;
  }
  if (dy < clip_.top) {
    int d = clip_.top - dy;
    dy += d;
    sy += d;
    h -= d;
  }
  w = std::min(w, clip_.right - dx);
  h = std::min(h, clip_.bottom - dy);
  // Nothing is left once either clipping step empties the rectangle.
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row) {
    const auto* s = src.pixels.data() + static_cast<std::size_t>(sy + row) * src.width + sx;
    auto* d = surface_->pixels.data() + static_cast<std::size_t>(dy + row) * surface_->width + dx;
    std::copy(s, s + w, d);
  }
}

void Canvas::DrawText(int x, int y, std::u16string_view text) {
  if (fonts_ && font_ != kNoFont) fonts_->DrawText(*surface_, clip_, font_, x, y, text, textColor_);
}

void Canvas::DrawTurnedText(int x, int y, bool clockwise, std::u16string_view text) {
  if (fonts_ && font_ != kNoFont) fonts_->DrawTurnedText(*surface_, clip_, font_, x, y, clockwise, text, textColor_);
}

RowSpan Canvas::InkRows(std::u16string_view text) const {
  return (fonts_ && font_ != kNoFont) ? fonts_->InkRows(font_, text) : RowSpan{};
}

int Canvas::MeasureText(std::u16string_view text) const {
  return (fonts_ && font_ != kNoFont) ? fonts_->MeasureText(font_, text) : 0;
}

FontMetrics Canvas::Metrics() const { return (fonts_ && font_ != kNoFont) ? fonts_->Metrics(font_) : FontMetrics{}; }

}  // namespace lrx
