// Turned text through the real fonts: the letters of the unturned text,
// turned a quarter turn about the corner they are given, as far apart and as
// smooth as unturned text (edge pixels in between the ink and the paper), in
// the page font's sizes of the keypad programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/qt/QtFontEngine.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

constexpr ColorRef kPaper = 0xFFFFFF;

// How dark a pixel is, 0 (paper) to 255 (black).
int Darkness(std::uint32_t p) { return 255 - (RedOf(p) + GreenOf(p) + BlueOf(p)) / 3; }

struct Ink {
  Rect box{1 << 20, 1 << 20, -1, -1};  // the inked pixels' bounds, right and bottom included
  long total = 0;                      // the sum of darkness
  int edge = 0;                        // pixels neither paper nor full ink
  void Add(int x, int y, std::uint32_t p) {
    const int d = Darkness(p);
    if (d == 0) return;
    box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    total += d;
    edge += d > 40 && d < 215;
  }
};

Ink InkOf(const Surface& s) {
  Ink ink;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) ink.Add(x, y, s.Get(x, y));
  return ink;
}

TEST(TurnedTextRender, TheTurnedLettersAreTheUnturnedOnesTurnedAndSmooth) {
  QtPlatform platform;
  SetPlatform(&platform);
  QtFontEngine::InstallSongSubstitutions();
  QtFontEngine& fonts = platform.QtFonts();
  const std::u16string text = u"So he gave up 狐狸 jumped";
  for (int size : {12, 16}) {
    SCOPED_TRACE(size);
    const FontHandle font = fonts.CreateFont(u"宋体", size, false);
    ASSERT_NE(font, kNoFont);
    const int width = fonts.MeasureText(font, text);
    const int height = fonts.Metrics(font).height;
    constexpr int kAt = 10;  // the unturned cell's corner, and the turned one's distance from the edges
    Surface plain(width + 2 * kAt, height + 2 * kAt, kPaper);
    fonts.DrawText(plain, Rect{0, 0, plain.width, plain.height}, font, kAt, kAt, text, 0x000000);
    const Ink unturned = InkOf(plain);
    ASSERT_GT(unturned.total, 0);

    for (bool clockwise : {true, false}) {
      SCOPED_TRACE(clockwise ? "clockwise" : "counterclockwise");
      Surface turned(plain.height, plain.width, kPaper);
      // Clockwise the cell's corner is its top right; counterclockwise its bottom left.
      const int x = clockwise ? turned.width - kAt : kAt;
      const int y = clockwise ? kAt : turned.height - kAt;
      fonts.DrawTurnedText(turned, Rect{0, 0, turned.width, turned.height}, font, x, y, clockwise, text, 0x000000);
      const Ink ink = InkOf(turned);
      // The unturned ink's bounds turned: pixel (u, v) lands on (W - 1 - v, u)
      // clockwise and on (v, H - 1 - u) counterclockwise.
      const Rect& b = unturned.box;
      const Rect want = clockwise ? Rect{turned.width - 1 - b.bottom, b.left, turned.width - 1 - b.top, b.right}
                                  : Rect{b.top, turned.height - 1 - b.right, b.bottom, turned.height - 1 - b.left};
      EXPECT_NEAR(ink.box.left, want.left, 1);
      EXPECT_NEAR(ink.box.top, want.top, 1);
      EXPECT_NEAR(ink.box.right, want.right, 1);
      EXPECT_NEAR(ink.box.bottom, want.bottom, 1);
      // As much ink, with smooth edges: not the ink thresholded to black and white.
      EXPECT_NEAR(static_cast<double>(ink.total) / unturned.total, 1.0, 0.2);
      EXPECT_GT(ink.edge, unturned.edge / 2);
      EXPECT_GT(ink.edge, 20);
    }
    fonts.DeleteFont(font);
  }
  SetPlatform(nullptr);
}

TEST(TurnedTextRender, NothingIsDrawnOutsideTheClip) {
  QtPlatform platform;
  SetPlatform(&platform);
  QtFontEngine::InstallSongSubstitutions();
  QtFontEngine& fonts = platform.QtFonts();
  const FontHandle font = fonts.CreateFont(u"宋体", 16, false);
  for (bool clockwise : {true, false}) {
    Surface s(60, 120, kPaper);
    const Rect clip{10, 20, 50, 100};
    // The text runs past both ends of the clip.
    fonts.DrawTurnedText(s, clip, font, clockwise ? 40 : 20, clockwise ? 0 : 119, clockwise,
                         u"A long line of text 长长的一行字", 0x000000);
    int inside = 0, outside = 0;
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) {
        if (Darkness(s.Get(x, y)) == 0) continue;
        (clip.Contains(x, y) ? inside : outside)++;
      }
    }
    EXPECT_GT(inside, 50) << clockwise;
    EXPECT_EQ(outside, 0) << clockwise;
  }
  fonts.DeleteFont(font);
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace lrx
