#include "platform/qt/QtFontEngine.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/QtText.h"

namespace lrx {
namespace {

std::function<void(const QtFontEngine::DrawnText&)> g_drawnTextHook;

// Inked, as the ink box counts it: a channel moved by a third of its range
// (not a faint edge of a letter).
bool Differ(ColorRef a, ColorRef b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d >= 85 || d <= -85) return true;
  }
  return false;
}

}  // namespace

void QtFontEngine::SetDrawnTextHook(std::function<void(const DrawnText&)> hook) { g_drawnTextHook = std::move(hook); }

bool QtFontEngine::InstallSongSubstitutions() {
  // Without these, fontconfig maps the Song names to a Latin serif or to a
  // sans CJK face, depending on the locale.
  const QStringList song{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")};
  QFont::insertSubstitutions(QStringLiteral("SimSun"), song);
  QFont::insertSubstitutions(QString::fromUtf16(u"宋体"), song);
  if (!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) return true;

  // No face of the system draws Chinese: every caption and page would be
  // boxes. Said in English, which the fonts that are there can draw.
  const QString program = QCoreApplication::applicationName();
  const QString text = QStringLiteral(
                           "No Chinese font is installed, so %1 cannot draw its texts.\n"
                           "Install the package fonts-noto-cjk (or fonts-arphic-uming) and start %1 again.")
                           .arg(program);
  std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(), text.toLocal8Bit().constData());
  // An unattended run (LRX_AUTO_ANSWER) has its boxes on standard error only.
  if (const char* answer = std::getenv("LRX_AUTO_ANSWER"); !answer || !*answer) {
    QMessageBox box(QMessageBox::Critical, program, text, QMessageBox::Ok);
    box.exec();
  }
  return false;
}

FontHandle QtFontEngine::CreateFont(std::u16string_view face, int pixelHeight, bool bold) {
  if (pixelHeight <= 0) return kNoFont;
  QFont font(ToQString(face));
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  // Widths add up character by character, as the line layout expects.
  font.setKerning(false);
  const FontHandle handle = next_++;
  fonts_.emplace(handle, Entry{font, QFontMetrics(font), {}, QRawFont(), false});
  return handle;
}

void QtFontEngine::DeleteFont(FontHandle font) { fonts_.erase(font); }

const QtFontEngine::Entry* QtFontEngine::Find(FontHandle font) const {
  auto it = fonts_.find(font);
  return it == fonts_.end() ? nullptr : &it->second;
}

QFont QtFontEngine::FontOf(FontHandle font) const {
  const Entry* e = Find(font);
  return e ? e->font : QFont();
}

FontMetrics QtFontEngine::Metrics(FontHandle font) {
  const Entry* e = Find(font);
  if (!e) return {};
  FontMetrics m;
  m.height = e->metrics.height();
  m.ascent = e->metrics.ascent();
  m.averageWidth = e->metrics.horizontalAdvance(QLatin1Char('W'));
  m.maxWidth = std::max(m.averageWidth, e->metrics.horizontalAdvance(QChar(u'唐')));
  return m;
}

RowSpan QtFontEngine::InkRows(FontHandle font, std::u16string_view text) {
  const Entry* e = Find(font);
  if (!e) return {};
  // The rows the drawing inks, as the drawing makes them (the metrics' tight
  // box can be a row off the smoothed letters).
  const Rect ink = InkBox(*e, 0, 0, text);
  if (ink.Empty()) return RowSpan{0, e->metrics.height()};
  return RowSpan{ink.top, ink.bottom};
}

int QtFontEngine::Advance(const Entry& e, char16_t c) {
  std::unique_ptr<std::int16_t[]>& block = e.advances[c >> 8];
  if (!block) {
    block = std::make_unique<std::int16_t[]>(256);
    std::fill(block.get(), block.get() + 256, std::int16_t{-1});
  }
  std::int16_t& a = block[c & 0xFF];
  if (a < 0) a = static_cast<std::int16_t>(e.metrics.horizontalAdvance(QChar(c)));
  return a;
}

namespace {
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }
}  // namespace

int QtFontEngine::MeasureText(FontHandle font, std::u16string_view text) {
  const Entry* e = Find(font);
  if (!e || text.empty()) return 0;
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      width += e->metrics.horizontalAdvance(ToQString(text.substr(i, 2)));
      ++i;
      continue;
    }
    width += Advance(*e, c);
  }
  return width;
}

void QtFontEngine::Paint(Surface& surface, const Rect& clip, FontHandle font, std::u16string_view text, ColorRef color,
                         const std::function<void(QPainter&, const Entry&)>& draw) const {
  const Entry* e = Find(font);
  if (!e || text.empty() || surface.Empty()) return;
  if (surface.pixels.size() < static_cast<std::size_t>(surface.width) * surface.height) return;
  const int left = std::max(clip.left, 0);
  const int top = std::max(clip.top, 0);
  const int right = std::min(clip.right, surface.width);
  const int bottom = std::min(clip.bottom, surface.height);
  if (right <= left || bottom <= top) return;

  QImage image(reinterpret_cast<uchar*>(surface.pixels.data()), surface.width, surface.height,
               static_cast<qsizetype>(surface.width) * 4, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setClipRect(QRect(left, top, right - left, bottom - top));
  painter.setFont(e->font);
  painter.setPen(QColor(RedOf(color), GreenOf(color), BlueOf(color)));
  draw(painter, *e);
}

void QtFontEngine::DrawText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, std::u16string_view text,
                            ColorRef color) {
  const Entry* e = g_drawnTextHook && !text.empty() ? Find(font) : nullptr;
  if (!e) {
    Paint(surface, clip, font, text, color, [&](QPainter& painter, const Entry& f) { DrawAt(painter, f, x, y, text); });
    return;
  }
  // For the hook: the pixels the drawing inks within its ink box.
  DrawnText drawn{&surface,
                  std::u16string(text),
                  Rect{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, surface.width),
                       std::min(clip.bottom, surface.height)},
                  InkBox(*e, x, y, text),
                  {},
                  color,
                  0};
  const Rect& c = drawn.clip;
  const Rect& i = drawn.ink;
  const Rect seen{std::max(i.left, c.left), std::max(i.top, c.top), std::min(i.right, c.right),
                  std::min(i.bottom, c.bottom)};
  std::vector<ColorRef> before;
  for (int row = seen.top; row < seen.bottom; ++row)
    for (int col = seen.left; col < seen.right; ++col) before.push_back(surface.Get(col, row));
  Paint(surface, clip, font, text, color, [&](QPainter& painter, const Entry& f) { DrawAt(painter, f, x, y, text); });
  std::map<ColorRef, int> colours;
  for (ColorRef c : before) ++colours[c];
  for (const auto& [c, n] : colours)
    if (n > colours[drawn.under]) drawn.under = c;
  std::size_t k = 0;
  for (int row = seen.top; row < seen.bottom; ++row)
    for (int col = seen.left; col < seen.right; ++col)
      if (Differ(surface.Get(col, row), before[k++])) drawn.inked.push_back(Point{col, row});
  g_drawnTextHook(drawn);
}

Rect QtFontEngine::InkBox(const Entry& e, int x, int y, std::u16string_view text) {
  // The text alone on a clear picture with room around it.
  const int margin = e.metrics.height() + 4;
  int width = 0;
  for (char16_t c : text) width += std::max(Advance(e, c), 0);
  QImage scratch(width + 2 * margin, e.metrics.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
  scratch.fill(Qt::transparent);
  {
    QPainter painter(&scratch);
    painter.setFont(e.font);
    painter.setPen(Qt::black);
    DrawAt(painter, e, margin, margin, text);
  }
  int left = scratch.width(), top = scratch.height(), right = 0, bottom = 0;
  for (int row = 0; row < scratch.height(); ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(row));
    for (int col = 0; col < scratch.width(); ++col) {
      if (qAlpha(line[col]) < 85) continue;
      left = std::min(left, col);
      right = std::max(right, col + 1);
      top = std::min(top, row);
      bottom = std::max(bottom, row + 1);
    }
  }
  if (right <= left) return Rect{x, y, x, y};  // nothing inked (spaces)
  return Rect{x + left - margin, y + top - margin, x + right - margin, y + bottom - margin};
}

void QtFontEngine::DrawTurnedText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, bool clockwise,
                                  std::u16string_view text, ColorRef color) {
  Paint(surface, clip, font, text, color, [&](QPainter& painter, const Entry& e) {
    // The cell's corner at (x, y), the text's run along the turned x axis.
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(x, y);
    painter.rotate(clockwise ? 90 : -90);
    DrawAt(painter, e, 0, 0, text);
  });
}

void QtFontEngine::DrawAt(QPainter& painter, const Entry& entry, int x, int y, std::u16string_view text) {
  const Entry* e = &entry;
  const int baseline = y + e->metrics.ascent();

  // Each character is drawn where its measured advance puts it: the text is
  // exactly as wide as MeasureText said, so a line laid out to fit the page
  // stays inside it (a shaped run with fractional advances can be wider).
  if (!e->rawMade) {
    e->raw = QRawFont::fromFont(e->font);
    e->rawMade = true;
  }
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(static_cast<qsizetype>(text.size()));
  positions.reserve(static_cast<qsizetype>(text.size()));
  int pen = x;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      const QString pair = ToQString(text.substr(i, 2));
      painter.drawText(QPoint(pen, baseline), pair);
      pen += e->metrics.horizontalAdvance(pair);
      ++i;
      continue;
    }
    const int advance = Advance(*e, c);
    if (c > 0x20) {
      const QChar qc(c);
      quint32 glyph = 0;
      int n = 1;
      if (e->raw.isValid()) e->raw.glyphIndexesForChars(&qc, 1, &glyph, &n);
      if (glyph != 0) {
        glyphs.append(glyph);
        positions.append(QPointF(pen, 0));
      } else {
        // Not in the face: a fallback face draws it, at the same place.
        painter.drawText(QPoint(pen, baseline), QString(qc));
      }
    }
    pen += advance;
  }
  if (!glyphs.isEmpty()) {
    QGlyphRun run;
    run.setRawFont(e->raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, baseline), run);
  }
}

}  // namespace lrx
