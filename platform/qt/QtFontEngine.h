#pragma once
// System fonts through Qt: fonts are QFonts, text is measured with
// QFontMetrics and drawn with QPainter straight into the surface's pixels.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FontEngine.h"

namespace lrx {

class QtFontEngine : public FontEngine {
 public:
  // Makes the Song face the page fonts ask for ("宋体", "SimSun") resolve to
  // a Song-style CJK face of the system. Call once after QApplication exists.
  // False when the system has no CJK face at all: that has been said on
  // standard error and in a box, and the program should end.
  static bool InstallSongSubstitutions();

  FontHandle CreateFont(std::u16string_view face, int pixelHeight, bool bold) override;
  void DeleteFont(FontHandle font) override;
  FontMetrics Metrics(FontHandle font) override;
  int MeasureText(FontHandle font, std::u16string_view text) override;
  RowSpan InkRows(FontHandle font, std::u16string_view text) override;
  void DrawText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, std::u16string_view text,
                ColorRef color) override;
  // Turned text: the same letters through a turned painter, smoothed as the
  // unturned text is.
  void DrawTurnedText(Surface& surface, const Rect& clip, FontHandle font, int x, int y, bool clockwise,
                      std::u16string_view text, ColorRef color) override;

  // A text as drawn, for the tests that look for text cut by its clip or
  // covered by what is drawn after it: the surface, the clip within it, the
  // box of the text's ink (the pixels at least a third covered) where it
  // would lie without the clip, the pixels the drawing inked (a channel
  // moved by a third of its range), its colour and the colour it was drawn on.
  struct DrawnText {
    const Surface* surface = nullptr;
    std::u16string text;
    Rect clip;
    Rect ink;
    std::vector<Point> inked;
    ColorRef color = 0;
    ColorRef under = 0;  // the commonest colour of the ink box before the drawing
  };
  // Test hook: called after each DrawText (nothing is measured without it).
  static void SetDrawnTextHook(std::function<void(const DrawnText&)> hook);

  // The QFont behind a handle (a default font for an unknown handle).
  QFont FontOf(FontHandle font) const;
  int LiveFonts() const { return static_cast<int>(fonts_.size()); }

 private:
  struct Entry {
    QFont font;
    QFontMetrics metrics;
    // Advance of each UTF-16 unit, asked of Qt once; -1 not yet asked. Text
    // widths are the sums of these whole-pixel advances, so that a line
    // measured in pieces has the width of the whole. Kept in blocks of 256
    // units, each made when a unit of it is first measured (a page's text
    // uses a few blocks of the 256).
    mutable std::array<std::unique_ptr<std::int16_t[]>, 256> advances;
    // The face's glyphs, made on the first drawing.
    mutable QRawFont raw;
    mutable bool rawMade = false;
  };
  const Entry* Find(FontHandle font) const;
  static int Advance(const Entry& e, char16_t c);
  // Draws the text with its cell's top-left corner at (x, y).
  static void DrawAt(QPainter& painter, const Entry& e, int x, int y, std::u16string_view text);
  // Hands `draw` a painter over the surface's pixels, clipped, with the
  // font and the colour (nothing when there is nothing to draw into).
  void Paint(Surface& surface, const Rect& clip, FontHandle font, std::u16string_view text, ColorRef color,
             const std::function<void(QPainter&, const Entry&)>& draw) const;

  // The box of the text's ink drawn with its cell's corner at (x, y).
  static Rect InkBox(const Entry& e, int x, int y, std::u16string_view text);

  std::map<FontHandle, Entry> fonts_;
  FontHandle next_ = 1;
};

}  // namespace lrx
