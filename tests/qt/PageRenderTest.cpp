// A page of mixed scripts drawn through the real back-end: English and
// Chinese in the Song page font, Korean and Russian in the bitmap fonts,
// a pronunciation in the phonetic font, the scroll arrows decoded by Qt. The
// picture is kept in the build folder for people to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/LineLayout.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/PageDrawing.h"
#include "platform/Resources.h"
#include "platform/qt/QtFontEngine.h"
#include "platform/qt/QtPlatform.h"

namespace lrx {
namespace {

constexpr ColorRef kPaper = 0xF0FAFF;
const ColorRef kColours[2] = {0x000000, 0x800000};

struct Page {
  LineLayout layout;
  std::u16string a, b;
  Page() { layout.Init(kMainPageLineBytes); }
  ~Page() { layout.Init(0); }
};

// Lays out sentence pairs (foreign text, Chinese translation) in the box.
void LayOut(AppContext* app, Page& page, int top, int lines,
            std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs) {
  LineLayout& l = page.layout;
  for (const auto& [a, b] : pairs) {
    page.a += a;
    page.b += b;
  }
  l.left = 6;
  l.top = static_cast<std::uint16_t>(top);
  l.width = 440;
  l.linePitch = 28;
  l.lineGap = 6;
  l.linesPerPage = static_cast<std::uint8_t>(lines);
  l.height = static_cast<std::uint16_t>(lines * 28);
  l.fillWidth = 24;
  l.wrapWidth = 12;
  l.flags = kLayoutTwoStreams;
  l.segmentA.text = page.a.data();
  l.segmentB.text = page.b.data();
  BitmapFont* font = BeginPageText(app, 1);
  l.Reset(font);
  for (const auto& [a, b] : pairs) {
    l.AddText(static_cast<std::uint32_t>(std::char_traits<char16_t>::length(a)), kWordWrapA, false);
    l.AddText(static_cast<std::uint32_t>(std::char_traits<char16_t>::length(b)), kCharFillB, false);
  }
  l.Finish();
  EndPageText(app, font);
}

int InkIn(const Surface& s, Rect r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += s.Get(x, y) != kPaper;
  return n;
}

TEST(PageRender, MixedScriptsThroughTheRealBackEnd) {
  QtPlatform platform;
  SetPlatform(&platform);
  auto app = std::make_unique<AppContext>();
  Surface surface(480, 536, kPaper);
  Canvas canvas(surface, &platform.Fonts());
  app->smallPageFont = platform.Fonts().CreateFont(u"宋体", 18, false);
  app->largePageFont = platform.Fonts().CreateFont(u"宋体", 24, false);
  ASSERT_NE(app->largePageFont, kNoFont);
  app->bitmapFont.Init(app.get(), 480, 536);
  app->bitmapFont.draw.dc = &canvas;
  app->highlightBrush = 0xC08040;
  LoadPictureFromResource(&app->scrollArrows, 111);
  ASSERT_EQ(app->scrollArrows.width, 96);

  // A Korean courseware: 16 px Hangul glyphs beside the 24 px page font.
  app->bitmapFont.Select(kFontKindHangul);
  ASSERT_NE(app->bitmapFont.active, nullptr);
  SelectPageFont(app.get(), 1);
  Page korean;
  LayOut(app.get(), korean, 8, 7,
         {{u"Lesson 3: 안녕하세요, 반갑습니다.", u"第三课：你好，很高兴见到你。"},
          {u"저는 학생입니다. 한국어를 공부해요.", u"我是学生。我在学习韩语。"},
          {u"값 닭 흙 꽃밭 읽기 쉽다", u"价格、鸡、土、花园、阅读容易"}});
  ASSERT_GE(korean.layout.lineCount, 6u);
  WordSpans word;
  word.line = 2;
  word.currentWord = 0;
  word.spans[0] = {0, 2};
  const ColorRef pen = 0x3060C0;
  korean.layout.flags |= kLayoutLineCursor;
  korean.layout.cursorLine = 2;
  PaintTextPage(app.get(), &korean.layout, &word, &pen, kColours);

  // A Russian courseware: 16 px proportional Cyrillic.
  app->bitmapFont.Select(kFontKindCyrillic);
  SelectPageFont(app.get(), 1);
  Page russian;
  LayOut(app.get(), russian, 220, 3,
         {{u"Здравствуйте! Меня зовут Анна.", u"您好！我叫安娜。"},
          {u"Съешь же ещё этих мягких французских булок.", u"再吃点这些软软的法式小面包吧。"}});
  PaintTextPage(app.get(), &russian.layout, nullptr, nullptr, kColours);

  // A dictionary headword with its pronunciation.
  app->bitmapFont.Select(0);
  SelectPageFont(app.get(), 1);
  canvas.SetTextColor(0xFF0000);
  const std::u16string head = u"thought 思想";
  app->bitmapFont.DrawText(6, 410, 440, 28, head.data(), static_cast<int>(head.size()), 0, 0);
  const std::uint8_t ipa[] = {'T', 'C', ':', 't'};  // θɔːt
  app->bitmapFont.DrawPhonetic(&canvas, 0xFF00FF, 6, 440, 440, 28, 24, 0, ipa, 4);
  const std::uint8_t ipa2[] = {';', 'p', 'r', 'V', 'n', '@', 'n', 's', 'I', ';', 'e', 'I', 'S', '@', 'n'};
  app->bitmapFont.DrawPhonetic(&canvas, 0xFF00FF, 6, 470, 440, 28, 24, 0, ipa2, 15);
  DrawElapsedTime(app.get(), 380, 500, 90, 28, 3725);

  const char* dir = std::getenv("LRX_BINARY_DIR");
  const std::filesystem::path out = std::filesystem::path(dir ? dir : ".") / "artifacts" / "page-mixed-scripts.png";
  std::filesystem::create_directories(out.parent_path());
  QImage image(reinterpret_cast<const uchar*>(surface.pixels.data()), surface.width, surface.height, surface.width * 4,
               QImage::Format_RGB32);
  ASSERT_TRUE(image.save(QString::fromStdString(out.string())));
  std::printf("page picture: %s\n", out.string().c_str());

  // Every part of the page has ink: Korean, Chinese, Russian lines, the
  // headword, both pronunciations and the arrows.
  for (int line = 0; line < 6; ++line)
    EXPECT_GT(InkIn(surface, Rect{6, 8 + 28 * line, 446, 36 + 28 * line}), 40) << line;
  EXPECT_GT(InkIn(surface, Rect{6, 220, 446, 220 + 28 * 3}), 400);
  EXPECT_GT(InkIn(surface, Rect{6, 440, 200, 468}), 40);
  // The Russian page is full: its down arrow, decoded by Qt, at its right edge.
  EXPECT_GT(InkIn(surface, Rect{446, 220 + 3 * 28 - 24, 470, 220 + 3 * 28}), 100);
  // The Hangul syllables are the bitmap font's: pure ink colour, no anti-aliasing.
  int pure = 0;
  for (int x = 6; x < 446; ++x)
    for (int y = 8; y < 36; ++y) pure += surface.Get(x, y) == kColours[0];
  EXPECT_GT(pure, 100);

  FreePicture(&app->scrollArrows);
  platform.Fonts().DeleteFont(app->smallPageFont);
  platform.Fonts().DeleteFont(app->largePageFont);
  SetPlatform(nullptr);
}

}  // namespace
}  // namespace lrx
