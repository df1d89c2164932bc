#include <gtest/gtest.h>

#include <string>

#include "engine/LineLayout.h"
#include "media/CanvasTextMeasurer.h"
#include "platform/fake/FakeFontEngine.h"

namespace lrx {
namespace {

TEST(CanvasTextMeasurer, MeasuresWithTheSelectedPageFont) {
  FakeFontEngine fonts;
  const FontHandle small = fonts.CreateFont(u"宋体", 18, false);
  const FontHandle large = fonts.CreateFont(u"宋体", 24, false);
  CanvasTextMeasurer m(&fonts, small, large);
  const std::u16string text = u"W唐";
  int runs = 7;
  EXPECT_EQ(m.MeasureText(text.data(), 2, kMeasureReport, &runs), 9 + 18);
  EXPECT_EQ(runs, 0);  // system-font text only
  m.SelectFont(kLargePageFont);
  EXPECT_EQ(m.MeasureText(text.data(), 2, kMeasureReport, nullptr), 12 + 24);
  EXPECT_EQ(m.MeasureText(text.data(), 0, kMeasureReport, nullptr), 0);
  EXPECT_EQ(m.CellHeight(kSmallPageFont), 18);
  EXPECT_EQ(m.CellHeight(kLargePageFont), 24);
  EXPECT_EQ(m.CellHeight(5), 0);

  // A page laid out through it.
  LineLayout l;
  ASSERT_EQ(l.Init(64), 1);
  l.width = 120;
  l.wrapWidth = 12;
  l.fillWidth = 24;
  const std::u16string words = u"one two three four";
  l.segmentA.text = words.data();
  l.Reset(&m);
  l.AddText(static_cast<std::uint32_t>(words.size()), kWordWrapA, false);
  l.Finish();
  EXPECT_EQ(l.lineCount, 2u);
  EXPECT_EQ(l.lines[0], 8);  // "one two " (96 px), "three four" (120 px)
  EXPECT_EQ(l.lines[1], 10);
  l.Init(0);
}

}  // namespace
}  // namespace lrx

namespace lrx {
namespace {

// A font engine whose text widths do not add up (a pair of "f" is narrower
// than two), to tell the two ways of measuring apart.
class ShapingFonts : public FakeFontEngine {
 public:
  int MeasureText(FontHandle font, std::u16string_view text) override {
    ++calls;
    int w = FakeFontEngine::MeasureText(font, text);
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i - 1] == u'f' && text[i] == u'f') w -= 2;
    }
    return w;
  }
  int calls = 0;
};

TEST(CanvasTextMeasurer, AddsUpCharacterWidthsUnlessAskedToMeasureWholeTexts) {
  ShapingFonts fonts;
  const FontHandle small = fonts.CreateFont(u"宋体", 18, false);
  CanvasTextMeasurer m(&fonts, small, small);
  const std::u16string text = u"off off 𝄞";
  EXPECT_EQ(m.MeasureText(text.data(), 7, kMeasureReport, nullptr), 7 * 9);
  const int asked = fonts.calls;
  EXPECT_EQ(m.MeasureText(text.data(), 7, kMeasureReport, nullptr), 7 * 9);
  EXPECT_EQ(fonts.calls, asked);  // every width is known now
  // Outside the basic plane the engine measures the text.
  EXPECT_EQ(m.MeasureText(text.data() + 8, 2, kMeasureReport, nullptr), 2 * 18);
  m.SetWholeTextMeasuring(true);
  EXPECT_EQ(m.MeasureText(text.data(), 7, kMeasureReport, nullptr), 7 * 9 - 4);
}

}  // namespace
}  // namespace lrx
