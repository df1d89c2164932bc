// Lines laid out to the page width stay inside the page when they are drawn
// with the real fonts: the layout measures every line before it places it,
// and drawing must not make a line wider than it was measured (the page is
// clipped at its right edge, so the difference would cut the last letters).
// English, Chinese, Korean and Russian, at both page fonts, on the reading
// pages of both programs; and a highlighted word lands on its own letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "engine/LineLayout.h"
#include "fixtures/DemoLibrary.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/PageDrawing.h"
#include "platform/qt/QtFontEngine.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

constexpr ColorRef kPaper = 0xFFFFFF;

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Every sentence pair of the demo reading courseware.
Pairs DemoFables() {
  Pairs all;
  for (const TextChapterData& c : DemoFablesCourseware().chapters)
    all.insert(all.end(), c.pairs.begin(), c.pairs.end());
  return all;
}

Pairs Korean() {
  return {{u"오늘은 날씨가 정말 좋아서 친구들과 함께 공원에 산책을 갔습니다. ",
           u"今天天气非常好，我和朋友们一起去公园散步了。"},
          {u"Lesson 3: 안녕하세요, 반갑습니다. 저는 학생입니다. 한국어를 공부해요. ", u"第三课：你好，很高兴见到你。"},
          {u"값 닭 흙 꽃밭 읽기 쉽다, \"Hello\" (hangul) 맛있게 드세요! ", u"价格、鸡、土、花园、阅读容易。"}};
}

Pairs Russian() {
  return {{u"Съешь же ещё этих мягких французских булок да выпей чаю. ", u"再吃点这些软软的法式小面包，再喝点茶吧。"},
          {u"Здравствуйте! Меня зовут Анна; I live in Moscow, where winters are long. ", u"您好！我叫安娜。"},
          {u"Широкая электрификация южных губерний даст мощный толчок подъёму сельского хозяйства. ",
           u"南方各省的广泛电气化将有力推动农业的发展。"}};
}

struct Script {
  const char* name;
  std::uint8_t kind;
  Pairs pairs;
};

struct Rig {
  QtPlatform platform;
  std::unique_ptr<AppContext> app = std::make_unique<AppContext>();
  Rig() {
    SetPlatform(&platform);
    QtFontEngine::InstallSongSubstitutions();
  }
  ~Rig() {
    platform.Fonts().DeleteFont(app->smallPageFont);
    platform.Fonts().DeleteFont(app->largePageFont);
    SetPlatform(nullptr);
  }
};

TEST(LineWidthRender, EveryDrawnLineStaysInsideThePage) {
  Rig rig;
  AppContext* app = rig.app.get();
  struct Page {
    int small, large, width;
  } pages[] = {{18, 24, 428}, {12, 16, 305}};  // the reading pages of the two programs
  const Script scripts[] = {{"English", 0, DemoFables()},
                            {"Korean", kFontKindHangul, Korean()},
                            {"Russian", kFontKindCyrillic, Russian()}};
  constexpr int kLeft = 3;
  int linesChecked = 0;
  for (const Page& p : pages) {
    if (app->smallPageFont) rig.platform.Fonts().DeleteFont(app->smallPageFont);
    if (app->largePageFont) rig.platform.Fonts().DeleteFont(app->largePageFont);
    app->smallPageFont = rig.platform.Fonts().CreateFont(u"宋体", p.small, false);
    app->largePageFont = rig.platform.Fonts().CreateFont(u"宋体", p.large, false);
    ASSERT_NE(app->largePageFont, kNoFont);
    for (const Script& s : scripts) {
      for (int fontIndex = 0; fontIndex < 2; ++fontIndex) {
        SCOPED_TRACE(std::string(s.name) + " width " + std::to_string(p.width) + " font " + std::to_string(fontIndex));
        const int pitch = (fontIndex ? p.large : p.small) + 6;
        Surface surface(kLeft + p.width + 200, pitch, kPaper);
        Canvas canvas(surface, &rig.platform.Fonts());
        app->bitmapFont.Init(app, surface.width, surface.height);
        app->bitmapFont.draw.dc = &canvas;
        app->bitmapFont.Select(s.kind);

        std::u16string a, b;
        for (const auto& [x, y] : s.pairs) {
          a += x;
          b += y;
        }
        LineLayout layout;
        layout.Init(kMainPageLineBytes);
        layout.left = kLeft;
        layout.width = static_cast<std::uint16_t>(p.width);
        layout.linePitch = static_cast<std::uint8_t>(pitch);
        layout.linesPerPage = 255;
        layout.height = 255 * pitch;
        layout.flags = kLayoutTwoStreams;
        layout.segmentA.text = a.data();
        layout.segmentB.text = b.data();
        BitmapFont* font = BeginPageText(app, fontIndex);
        layout.fillWidth = static_cast<std::uint8_t>(font->MeasureText(u"唐", 1, kMeasureSystem, nullptr));
        layout.wrapWidth = static_cast<std::uint8_t>(font->MeasureText(u"W", 1, kMeasureBitmap, nullptr));
        layout.Reset(font);
        for (const auto& [x, y] : s.pairs) {
          layout.AddText(static_cast<std::uint32_t>(x.size()), kWordWrapA, false);
          layout.AddText(static_cast<std::uint32_t>(y.size()), kCharFillB, false);
        }
        layout.Finish();
        EndPageText(app, font);
        ASSERT_GT(layout.lineCount, 2u);

        SelectPageFont(app, fontIndex);
        // The rightmost and leftmost ink of what is drawn at x, or -1 / the
        // surface width when nothing is.
        auto inkOf = [&](int x, const char16_t* text, int count, std::uint8_t bitmap) {
          canvas.FillRect(Rect{0, 0, surface.width, surface.height}, kPaper);
          // Drawn without the page's clip, so that every pixel shows.
          app->bitmapFont.DrawText(x, 0, surface.width - x, pitch, text, count, 0, bitmap);
          std::pair<int, int> ink{surface.width, -1};
          for (int yy = 0; yy < surface.height; ++yy) {
            for (int xx = 0; xx < surface.width; ++xx) {
              if (surface.Get(xx, yy) == kPaper) continue;
              ink.first = std::min(ink.first, xx);
              ink.second = std::max(ink.second, xx);
            }
          }
          return ink;
        };
        for (std::uint32_t n = 0; n < layout.lineCount; ++n) {
          LineInfo info;
          ASSERT_TRUE(layout.GetLine(info, n));
          int count = info.count;
          while (count > 0 && info.text[count - 1] <= u' ') --count;  // a trailing space is not drawn
          if (count == 0) continue;
          const int x = kLeft + (info.paragraph ? 2 * layout.fillWidth : 0);
          std::uint8_t mode = kMeasureReport;
          const int width = BitmapFont::MeasureText(info.text, count, &app->bitmapFont, &mode);
          const std::string text = ToUtf8(std::u16string_view(info.text, static_cast<std::size_t>(count)));
          // The layout's promise: the line's text fits the page.
          EXPECT_LE(x + width, kLeft + p.width) << "line " << n << ": \"" << text << "\"";
          // The drawing keeps it: its ink ends where the measured width ends,
          // give or take the stroke of the last letter that reaches past its
          // own advance (the hook of an "f").
          const int lastRight = inkOf(0, info.text + count - 1, 1, info.bitmapFont).second;
          const int lastAdvance = BitmapFont::MeasureText(info.text + count - 1, 1, &app->bitmapFont, &mode);
          const int overhang = std::max(0, lastRight + 1 - lastAdvance);
          const auto [left, right] = inkOf(x, info.text, count, info.bitmapFont);
          EXPECT_LE(right + 1, x + width + overhang) << "line " << n << ": \"" << text << "\"";
          EXPECT_GE(left, x - 3) << "line " << n;
          ++linesChecked;
        }
        layout.Init(0);
      }
    }
  }
  EXPECT_GT(linesChecked, 200);
}

// A selected word is highlighted by drawing it again at the measured width of
// the text before it: drawn in pieces that way, a line must cover exactly the
// pixels it covers drawn whole, or the highlight stands off its word.
TEST(LineWidthRender, AWordDrawnAfterItsMeasuredPrefixLandsOnItself) {
  Rig rig;
  AppContext* app = rig.app.get();
  constexpr int kLeft = 3;
  Pairs pairs = DemoFables();
  ASSERT_GT(pairs.size(), 12u);
  pairs.resize(12);
  int wordsChecked = 0;
  for (const int pixels : {12, 16, 18, 24}) {
    SCOPED_TRACE("font " + std::to_string(pixels));
    if (app->smallPageFont) rig.platform.Fonts().DeleteFont(app->smallPageFont);
    app->smallPageFont = rig.platform.Fonts().CreateFont(u"宋体", pixels, false);
    ASSERT_NE(app->smallPageFont, kNoFont);
    const int pitch = pixels + 6;
    for (const auto& pair : pairs) {
      for (const std::u16string& line : {pair.first, pair.second}) {
        Surface whole(kLeft + 1200, pitch, kPaper), pieces(kLeft + 1200, pitch, kPaper);
        Canvas wholeCanvas(whole, &rig.platform.Fonts()), piecesCanvas(pieces, &rig.platform.Fonts());
        app->bitmapFont.Init(app, whole.width, whole.height);
        app->bitmapFont.draw.dc = &wholeCanvas;
        SelectPageFont(app, 0);
        BitmapFont& font = app->bitmapFont;
        const int n = static_cast<int>(line.size());
        font.DrawText(kLeft, 0, whole.width - kLeft, pitch, line.data(), n, 0, 0);
        // Each word (a run up to a space, or one Chinese character) in turn.
        for (int start = 0; start < n;) {
          int end = start + 1;
          if (line[start] < 0x2E80) {
            while (end < n && line[end] != u' ' && line[end] < 0x2E80) ++end;
          }
          font.draw.dc = &piecesCanvas;
          SelectPageFont(app, 0);
          piecesCanvas.FillRect(Rect{0, 0, pieces.width, pieces.height}, kPaper);
          std::uint8_t mode = kMeasureSystem;
          const int before = BitmapFont::MeasureText(line.data(), start, &font, &mode);
          const int through = BitmapFont::MeasureText(line.data(), end, &font, &mode);
          // Unclipped, so that a letter reaching past its advance shows.
          font.DrawText(kLeft, 0, pieces.width - kLeft, pitch, line.data(), start, 0, 0);
          font.DrawText(kLeft + before, 0, pieces.width - kLeft - before, pitch, line.data() + start, end - start, 0,
                        0);
          font.DrawText(kLeft + through, 0, pieces.width - kLeft - through, pitch, line.data() + end, n - end, 0, 0);
          int differing = 0;
          for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x) differing += whole.Get(x, y) != pieces.Get(x, y);
          // Where two letters touch, their smoothed edges blend in a
          // different order: a few pixels. A word one pixel off changes
          // every edge of its letters.
          EXPECT_LE(differing, 4) << ToUtf8(line) << " at \"" << ToUtf8(line.substr(start, end - start)) << "\"";
          ++wordsChecked;
          start = end;
          while (start < n && line[start] == u' ') ++start;
        }
      }
    }
  }
  EXPECT_GT(wordsChecked, 500);
}

}  // namespace
}  // namespace lrx
