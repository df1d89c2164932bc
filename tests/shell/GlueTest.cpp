// The shell's services for the modes: message boxes and the modal flag,
// text measurement, the scroll bar and the browser, on the fake platform.
#include <gtest/gtest.h>

#include <functional>

#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/Profile.h"
#include "platform/Resources.h"
#include "platform/fake/FakePlatform.h"
#include "shell/ShellState.h"

namespace lrx {
namespace {

// A platform whose message box runs code while it is up, as a real modal
// box runs the message loop.
class ReentrantBoxPlatform : public FakePlatform {
 public:
  // Records the modal flag as the box opens, and again after the nested code has run, so the
  // caller can follow how the count rises and falls across boxes.
  int MessageBox(std::u16string_view text, std::u16string_view caption, std::uint32_t type) override {
    flagsSeen.push_back(App().modalFlag);
    if (whileUp) {
      // The callback is moved out and cleared before it runs, so a box opened inside it does not
      // run it a second time.
      auto f = std::move(whileUp);
      whileUp = nullptr;
      f();
      flagsSeen.push_back(App().modalFlag);
    }
    return FakePlatform::MessageBox(text, caption, type);
  }
  std::function<void()> whileUp;
  std::vector<int> flagsSeen;
};

class GlueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    // The Pocket PC profile and a reset shell give every test the same caption, box style and
    // scroll bar to start from.
    SetCurrentProfile(PocketPcProfile());
    App().modalFlag = 0;
    Shell().Reset();
  }
  void TearDown() override {
    App().modalFlag = 0;
    SetPlatform(nullptr);
  }
  ReentrantBoxPlatform fake;
};

TEST_F(GlueTest, MessageBoxStylesAndAnswers) {
  struct Case {
    int type;
    std::uint32_t style;
    int answer;
    bool result;
  };
  const Case cases[] = {
      {0, MB_ICONINFORMATION, IDOK, false},
      {1, MB_ICONEXCLAMATION, IDOK, false},
      {2, MB_YESNO | MB_ICONQUESTION, IDYES, true},
      {2, MB_YESNO | MB_ICONQUESTION, IDNO, false},
      {3, MB_OK, IDOK, false},
  };
  // The keypad programs' boxes are answered from the soft keys.
  for (const Profile* profile : AllProfiles()) {
    SetCurrentProfile(*profile);
    // Every box on a Smartphone profile also carries MB_SOFTKEYS on top of the style its type
    // selects.
    const std::uint32_t form = profile->smartphone ? MB_SOFTKEYS : 0u;
    for (const Case& c : cases) {
      // The fake answers the next box with this value, which decides what ShowMessageBox returns;
      // only type 2 with IDYES gives true.
      fake.boxAnswers = {c.answer};
      EXPECT_EQ(ShowMessageBox(u"文本", c.type), c.result) << c.type;
      const auto boxes = fake.TakeBoxes();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].type, c.style | form) << profile->name;
      EXPECT_EQ(boxes[0].caption, u"墨岚移动言川");
      EXPECT_EQ(boxes[0].text, u"文本");
    }
    ShowWarningBox(u"警告");
    const auto boxes = fake.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION | form) << profile->name;
  }
  SetCurrentProfile(PocketPcProfile());
}

TEST_F(GlueTest, TheModalFlagCountsNestedBoxes) {
  // A box over a box: closing the inner one leaves the outer one counted.
  fake.whileUp = [] { ShowWarningBox(u"inner"); };
  ShowMessageBox(u"outer", 2);
  // The outer box raises the flag to 1, the inner box to 2, and once the inner box closes it is
  // back to 1; after both have closed it is 0.
  EXPECT_EQ(fake.flagsSeen, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(App().modalFlag, 0);

  // A box over a dialog: the dialog is still modal afterwards.
  fake.flagsSeen.clear();
  App().modalFlag = 1;
  ShowMessageBox(u"over a dialog", 0);
  // The box adds one to the dialog's 1 and takes it off again when it closes, rather than setting
  // the flag to 0.
  EXPECT_EQ(fake.flagsSeen, (std::vector<int>{2}));
  EXPECT_EQ(App().modalFlag, 1);
}

TEST_F(GlueTest, MeasuresTextWithTheGivenFontAndRestoresTheCanvas) {
  const FontHandle big = fake.Fonts().CreateFont(u"宋体", 24, false);
  Canvas* canvas = BeginTextMeasure(&App(), big);
  ASSERT_NE(canvas, nullptr);
  // With the 24 px font each ASCII character measures 12 and the ideograph 24, so the count of 3
  // stops before 'x'.
  EXPECT_EQ(MeasureTextWidth(u"ab唐x", 3, canvas), 12 + 12 + 24);  // only the first three
  EXPECT_EQ(MeasureTextWidth(u"ab", 0, canvas), 0);
  // A null text or a count of 0 measures as 0 rather than failing.
  EXPECT_EQ(MeasureTextWidth(nullptr, 4, canvas), 0);
  EndTextMeasure(&App(), canvas);
  // EndTextMeasure deselects the font again, which leaves the canvas with no font selected.
  EXPECT_EQ(canvas->SelectedFont(), kNoFont);
}

TEST_F(GlueTest, OpensUrlsAsUtf8) {
  OpenUrlInBrowser(&App(), u"http://example.invalid/a?q=词");
  ASSERT_EQ(fake.openedUrls.size(), 1u);
  // The non-ASCII character is sent as its three UTF-8 bytes, and the ASCII part stays as it is.
  EXPECT_EQ(fake.openedUrls[0], "http://example.invalid/a?q=\xE8\xAF\x8D");
}

TEST_F(GlueTest, ScrollRequestsFromScrollCodes) {
  struct Case {
    std::uint32_t wParam;
    int request;
  };
  const Case cases[] = {
      {SB_LINEUP, -2},
      {SB_LINEDOWN, -3},
      {SB_PAGEUP, -4},
      {SB_PAGEDOWN, -5},
      {SB_TOP, 0},
      {SB_BOTTOM, -1},
      {SB_THUMBPOSITION | (37u << 16), 37},
      {SB_THUMBPOSITION | (0xFFFFu << 16), 0xFFFF},
      {SB_THUMBTRACK | (37u << 16), -6},
      {SB_ENDSCROLL, -6},
      {SB_LINEUP | (9u << 16), -2},
  };
  for (const Case& c : cases) {
    SetLastScrollRequest(c.wParam);
    // Each code maps to a request: positive values are a thumb position taken from the high word,
    // which may be as large as 0xFFFF, and negative values name a step. Dragging the thumb and
    // ending a scroll both give -6, and the high word is ignored for every code except
    // SB_THUMBPOSITION.
    EXPECT_EQ(GetScrollRequest(), c.request) << c.wParam;
  }
}

class ScrollBarGlueTest : public GlueTest {
 protected:
  void SetUp() override {
    GlueTest::SetUp();
    fake.CreateMainWindow(u"t", 480, 536, [](const Message&) { return std::intptr_t{0}; });
    // The bar starts with minimum 0, maximum 40 and position 5.
    fake.scrollBar.info = ScrollInfo{0, 40, 5};
  }
};

TEST_F(ScrollBarGlueTest, PlacesTheBarAtTheRightEdge) {
  PlaceScrollBar(&App(), 60, 400);
  // The 25-pixel bar sits against the right edge of the 480-pixel window, so its left edge is 480
  // - 25 = 455.
  EXPECT_EQ(fake.scrollBar.rect.left, 455);
  EXPECT_EQ(fake.scrollBar.rect.Width(), 25);
  EXPECT_EQ(fake.scrollBar.rect.top, 60);
  EXPECT_EQ(fake.scrollBar.rect.Height(), 400);

  // The Smartphone has none.
  fake.scrollBar.rect = Rect{};
  SetCurrentProfile(SmartphoneProfile());
  PlaceScrollBar(&App(), 0, 100);
  EXPECT_TRUE(fake.scrollBar.rect.Empty());
  SetCurrentProfile(PocketPcProfile());
}

TEST_F(ScrollBarGlueTest, UpdatesOnlyWhatChanged) {
  // These values match what the bar already holds, so no SetInfo call is made.
  UpdateScrollBar(40, 5);  // nothing new: nothing set
  EXPECT_EQ(fake.scrollBar.setInfoCalls, 0);

  UpdateScrollBar(0, 9);  // a maximum of 0 leaves the range alone
  EXPECT_EQ(fake.scrollBar.setInfoCalls, 1);
  EXPECT_EQ(fake.scrollBar.info.maximum, 40);
  EXPECT_EQ(fake.scrollBar.info.position, 9);

  fake.scrollBar.info.minimum = 2;
  UpdateScrollBar(60, 9);  // the minimum stays as read
  EXPECT_EQ(fake.scrollBar.setInfoCalls, 2);
  EXPECT_EQ(fake.scrollBar.info.minimum, 2);
  EXPECT_EQ(fake.scrollBar.info.maximum, 60);

  // When the current values cannot be read, nothing is written.
  fake.scrollBar.failReads = true;
  UpdateScrollBar(80, 1);
  EXPECT_EQ(fake.scrollBar.setInfoCalls, 2);
}

}  // namespace
}  // namespace lrx

namespace lrx {
namespace {

TEST(FontResourceTest, EachProgramLoadsItsOwnFontBlock) {
  SetCurrentProfile(PocketPcProfile());
  const auto pocketPc = LoadWynFontResource();
  EXPECT_FALSE(pocketPc.empty());
  // Both profiles get a pointer into the resource data itself rather than a copy, so the data
  // pointers must be the same.
  EXPECT_EQ(pocketPc.data(), FindResource("WYN_FONT", 112).data());
  SetCurrentProfile(SmartphoneProfile());
  const auto smartphone = LoadWynFontResource();
  EXPECT_FALSE(smartphone.empty());
  EXPECT_EQ(smartphone.data(), FindResource("WYN_FONT", 142).data());
  SetCurrentProfile(PocketPcProfile());
}

}  // namespace
}  // namespace lrx
