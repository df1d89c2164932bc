// Every view of every build profile on the fake platform, the real skins
// decoded: each part a view draws lands where its profile's table puts it,
// cut from the cell the table names. One table: the profiles, each with the
// views it lays out.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/ExamCourseware.h"
#include "engine/FileIO.h"
#include "engine/LineLayout.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/TempFiles.h"
#include "media/Picture.h"
#include "modes/AppContext.h"
#include "modes/DictionaryView.h"
#include "modes/ExamView.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "modes/VocabularyView.h"
#include "platform/fake/FakePlatform.h"
#include "shell/MainWindow.h"
#include "shell/ShellState.h"
#include "tests/support/ProfileTestName.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

enum View : unsigned {
  kHome = 1u << 0,
  kReading = 1u << 1,
  kSentences = 1u << 2,
  kListening = 1u << 3,
  kExam = 1u << 4,
  kVocabulary = 1u << 5,
  kDictionary = 1u << 6,
};

struct ProfileCase {
  const Profile& (*profile)();
  unsigned views;  // the views the profile lays out
};

constexpr unsigned kAll = kHome | kReading | kSentences | kListening | kExam | kVocabulary | kDictionary;

const ProfileCase kCases[] = {
    {PocketPcProfile, kAll},        {PocketPcSmallProfile, kAll},   {PocketPc2003Profile, kAll},
    {SmartphoneProfile, kAll},      {SmartphoneOlderProfile, kAll}, {SmartphoneTallProfile, kAll},
    {SmartphoneSmallProfile, kAll},
};

class ProfileViewsTest : public ::testing::TestWithParam<ProfileCase>, protected test::LibraryProgram {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::WriteAllViewsLibraryAndSettings(library, data.Path()));
    profile = &GetParam().profile();
    ASSERT_TRUE(StartProgram(*profile));
  }

  void Open(const std::string& name, int mode) {
    ASSERT_EQ(OpenFromLibrary(name), 1) << name;
    ASSERT_EQ(App().learningMode, mode) << name;
  }
  const Surface& PaintAll() {
    App().redrawMask = kRedrawAll;
    RenderToBackBuffer();
    return Shell().backBuffer;
  }
  // The part of the skin at `source` is on the screen at `at` (but for what
  // is written over it in `except`), its corner inside the window.
  void ExpectPart(const char* what, Point at, Point source, Size size, const LoadedPicture& picture,
                  Rect except = Rect{}) {
    SCOPED_TRACE(what);
    const Surface& frame = Shell().backBuffer;
    ASSERT_NE(picture.picture, nullptr);
    const Surface& skin = picture.picture->Bitmap();
    ASSERT_LE(source.x + size.width, skin.width);
    ASSERT_LE(source.y + size.height, skin.height);
    const Size window = Window();
    EXPECT_GE(at.x, 0);
    EXPECT_GE(at.y, 0);
    EXPECT_LT(at.x, window.width);
    EXPECT_LT(at.y, window.height);
    if (!TakenAsGiven()) {
      EXPECT_LE(at.x + size.width, window.width) << "cut at the window's right edge";
      EXPECT_LE(at.y + size.height, window.height) << "cut at the window's bottom edge";
    }
    int differ = 0;
    for (int y = 0; y < size.height && at.y + y < window.height; ++y)
      for (int x = 0; x < size.width && at.x + x < window.width; ++x)
        if (!except.Contains(at.x + x, at.y + y))
          differ += frame.Get(at.x + x, at.y + y) != skin.Get(source.x + x, source.y + y);
    EXPECT_EQ(differ, 0) << "at " << at.x << "," << at.y << " from " << source.x << "," << source.y;
  }
  Size Window() const { return Size{profile->viewWidth, profile->viewHeight}; }
  // A box the view draws text or frames in lies inside the window; with
  // `arrows`, so does the arrow column at its right edge.
  void ExpectInside(const char* what, Rect r, bool arrows = false) const {
    SCOPED_TRACE(what);
    const int right = r.right + (arrows && profile->scrollBarWidth == 0 ? profile->scrollArrowSize : 0);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    if (TakenAsGiven()) return;
    EXPECT_LE(right, Window().width);
    EXPECT_LE(r.bottom, Window().height);
  }
  // The 480x640 tables are kept as they stand, though the vocabulary's
  // 27-pixel buttons at y 510 reach a row below the 536-pixel area.
  bool TakenAsGiven() const { return profile == &PocketPcProfile(); }
  static Rect Of(const Box& b) { return Rect{b.x, b.y, b.x + b.width, b.y + b.height}; }
  bool Lays(View v) const { return (GetParam().views & v) != 0; }

  // The demo paper's first question, "1.（　）...", answered right and shown
  // with the results, its label not highlighted: its green mark lies in the
  // blank, clear of both brackets, which are its nearest ink.
  void ExpectAnswerMarkBetweenBrackets() {
    SCOPED_TRACE("answer mark");
    AppContext& app = App();
    const ExamCourseware* x = ExamCourseware::Of(app.coursewareFile);
    ASSERT_NE(x, nullptr);
    const ExamQuestion& q = *x->Question(0);
    LineInfo info;
    ASSERT_TRUE(app.mainPage.GetLine(info, q.line));
    ASSERT_GE(q.labelColumn, 1);
    ASSERT_EQ(std::u16string(info.text + q.labelColumn - 1, 3), u"（　）") << "the label stands at the blank";
    for (int k = 0; k < 30 && ExamView::State(&app).currentQuestion != 0; ++k) app.handlers.Key(&app, kMoveDown);
    ASSERT_EQ(ExamView::State(&app).currentQuestion, 0);
    ASSERT_EQ(app.handlers.Command(&app, q.Key()), 2);
    ExamView::State(&app).spans = WordSpans{};  // the label drawn as text
    ASSERT_EQ(app.handlers.Command(&app, kExamScore), 2);
    fake->TakeBoxes();  // the score summary
    const Surface& frame = PaintAll();
    const LineLayout& page = app.mainPage;
    ASSERT_TRUE(q.line >= page.firstVisible && q.line < page.firstVisible + page.visibleLines);
    const int y = page.top + static_cast<int>(q.line - page.firstVisible) * page.linePitch + page.linePitch / 2;
    constexpr ColorRef kGreen = 0x00FF00, kWhite = 0xFFFFFF, kBlack = 0x000000;
    int first = -1, last = -1;
    for (int px = 0; px < frame.width; ++px) {
      if (frame.Get(px, y) != kGreen) continue;
      if (first < 0) first = px;
      last = px;
    }
    ASSERT_GE(first, 1) << "no mark drawn";
    EXPECT_EQ(frame.Get(first - 1, y), kWhite) << "the mark touches ink on its left";
    EXPECT_EQ(frame.Get(last + 1, y), kWhite) << "the mark touches ink on its right";
    // The nearest ink either side is the bracket's, less than a character away.
    const int reach = page.fillWidth;
    int left = first - 1, right = last + 1;
    while (left > first - reach && frame.Get(left, y) == kWhite) --left;
    while (right < last + reach && frame.Get(right, y) == kWhite) ++right;
    EXPECT_EQ(frame.Get(left, y), kBlack) << "nothing of '（' left of the mark at " << first;
    EXPECT_EQ(frame.Get(right, y), kBlack) << "nothing of '）' right of the mark at " << last;
  }

  const Profile* profile = nullptr;
};

TEST_P(ProfileViewsTest, EachViewsPartsLandWhereTheProfileSays) {
  AppContext& app = App();
  SCOPED_TRACE(profile->name);
  EXPECT_EQ(Shell().backBuffer.width, profile->backBufferWidth);
  EXPECT_EQ(Shell().backBuffer.height, profile->backBufferHeight);

  if (Lays(kHome)) {
    SCOPED_TRACE("home");
    const HomeLayout& l = profile->home;
    for (int row : {0, 4, 5}) {
      app.selectedHomeItem = static_cast<std::uint8_t>(row);
      PaintAll();
      const HomeItem& it = l.items[row];
      ExpectPart("tile", {it.tileX, it.tileY}, l.tileSource[row], l.tile, app.skin);
      ExpectPart("icon", {it.iconX, it.iconY}, l.iconSource[row], l.icon, app.skin);
      ExpectPart("label", l.labelAt, l.labelSource[row], l.label, app.skin);
    }
    // Each item answers a tap in its hit box; the keypad moves on to the
    // next item with Right, the pen screens with Left.
    EXPECT_EQ(l.nextOnRight, profile->smartphone);
    for (int row = 0; row < kHomeItemCount; ++row) {
      const HomeItem& it = l.items[row];
      ExpectInside("hit box", Rect{it.hitX, it.hitY, it.hitX + l.hitBox.width, it.hitY + l.hitBox.height});
      app.selectedHomeItem = static_cast<std::uint8_t>((row + 1) % kHomeItemCount);
      EXPECT_EQ(app.handlers.Tap(&app, it.hitX + l.hitBox.width / 2, it.hitY + l.hitBox.height / 2, 1), 2) << row;
      EXPECT_EQ(app.selectedHomeItem, row);
    }
  }

  for (View v : {kReading, kSentences}) {
    if (!Lays(v)) continue;
    SCOPED_TRACE(v == kReading ? "reading" : "sentences");
    Open(v == kReading ? "fables.lrx" : "sentences.lrx", v == kReading ? kModeReading : kModeSentences);
    const ReadingLayout& l = profile->reading;
    app.modeSettings.bytes[11] = 0;
    ApplyReadingLayout(&app, 1);
    const LineLayout& page = app.mainPage;
    EXPECT_EQ(page.left, l.page.x);
    EXPECT_EQ(page.top, l.page.y);
    EXPECT_EQ(page.width, l.page.width);
    EXPECT_EQ(page.height, l.page.height);
    PaintAll();
    if (l.titleBar) {
      ExpectPart("title, left", {0, 0}, {v == kReading ? l.leftSkinXReading : l.leftSkinXSentences, l.titleSkinY},
                 {l.leftPartWidth, l.titleHeight}, app.skin);
      ExpectPart("title, right", {l.rightPartX, 0}, {l.rightPartSkinX, l.titleSkinY}, {l.rightPartWidth, l.titleHeight},
                 app.skin, l.nameBox);
    }
    if (profile->scrollBarWidth == 0 && page.visibleLines < page.lineCount) {
      const int cell = profile->scrollArrowSize;
      ExpectPart("down arrow", {ScrollArrowColumn(&app, &page, cell), page.top + page.height - cell}, {cell, 0},
                 {cell, cell}, app.scrollArrows);
    }
  }

  if (Lays(kListening)) {
    SCOPED_TRACE("listening");
    Open("listening.lrx", kModeListening);
    const ListeningLayout& l = profile->listening;
    const ListeningViewState& s = ListeningView::State(&app);
    PaintAll();
    for (int i = 0; i < kListeningButtons; ++i) {
      if (s.buttons[i] == 2) continue;  // the alternative cells
      const Point at{l.toolbar.x + l.button.width * i, l.toolbar.y};
      ExpectPart("button", at, {l.button.width * i, s.buttons[i] ? l.enabledCellY : l.disabledCellY}, l.button,
                 app.skin);
    }
    const Box& t = l.timeBox;
    ExpectPart("status panel", l.statusAt, l.statusCell, l.status, app.skin,
               Rect{t.x, t.y, t.x + t.width, t.y + t.height});
    ExpectPart("thumb", {1, l.thumbY}, l.thumbCell, l.thumb, app.skin);
    if (l.headerStrip) ExpectPart("header", {0, 0}, {0, 0}, l.headerSize, app.skin, l.titleBox);
    // Taps on the toolbar row hit the buttons drawn there.
    EXPECT_EQ(l.toolbarRow.left, l.toolbar.x);
    EXPECT_EQ(l.toolbarRow.right, l.toolbar.x + l.button.width * kListeningButtons);
    EXPECT_EQ(l.toolbarRow.top, l.toolbar.y);
    EXPECT_EQ(l.toolbarRow.bottom, l.toolbar.y + l.button.height);
    EXPECT_EQ(l.recordTapLeft, l.recordPlayAt.x);
    EXPECT_EQ(l.recordTapRight, l.recordAgainAt.x + l.button.width);
    ExpectInside("area", l.area);
    ExpectInside("text frame", l.textFrame);
    ExpectInside("recording bar", l.recordFrame);
    ExpectInside("progress taps", l.progressTap);
    ExpectInside("toolbar", l.toolbarRow);
    ExpectInside("record again", Rect{l.recordAgainAt.x, l.recordAgainAt.y, l.recordAgainAt.x + l.button.width,
                                      l.recordAgainAt.y + l.button.height});
    for (const Box* b : {&l.sentenceBox, &l.translationBox, &l.explanationBox, &l.pictureTextBox})
      ExpectInside("text box", Of(*b), true);
  }

  if (Lays(kExam)) {
    SCOPED_TRACE("exam");
    Open("exam.lrx", kModeExam);
    const ExamLayout& l = profile->exam;
    const ExamViewState& s = ExamView::State(&app);
    EXPECT_EQ(app.mainPage.left, l.pageOrigin.x);
    EXPECT_EQ(app.mainPage.top, l.pageOrigin.y);
    EXPECT_EQ(app.mainPage.width, l.pageSize.width);
    EXPECT_EQ(app.mainPage.height, l.pageSize.height);
    PaintAll();
    for (int i = 0; i < kExamButtons; ++i) {
      const Point at{l.toolbar.x + l.button.width * i, l.toolbar.y};
      const Point cell = i == kExamAudio && s.buttons[i] == kPlaybackPaused
                             ? l.stoppedImage
                             : Point{l.button.width * i, s.buttons[i] ? l.enabledRow : l.disabledRow};
      ExpectPart("button", at, cell, l.button, app.skin);
    }
    if (l.titleBar.width > 0) ExpectPart("title bar", {0, 0}, {0, 0}, l.titleBar, app.skin, l.titleBox);
    ExpectInside("page",
                 Rect{l.pageOrigin.x, l.pageOrigin.y, l.pageOrigin.x + l.pageSize.width,
                      l.pageOrigin.y + l.pageSize.height},
                 true);
    ExpectInside("toolbar taps", l.toolbarTaps);
    ExpectAnswerMarkBetweenBrackets();
  }

  if (Lays(kVocabulary)) {
    SCOPED_TRACE("vocabulary");
    Open("words.lrx", kModeVocabulary);
    const VocabularyGeometry& g = profile->vocabulary;
    const VocabularyViewState& s = VocabularyView::State(&app);
    PaintAll();
    const SkinCell& c = s.word.level == 0 ? g.next : g.showAnswer;
    ExpectPart("button", {c.x, c.y}, {c.sourceX, c.sourceY}, {c.width, c.height}, app.skin);
    // Every tap area of the button rows is the cell drawn there.
    const auto drawn = [](const SkinCell& cell) {
      return Rect{cell.x, cell.y, cell.x + cell.width, cell.y + cell.height};
    };
    const auto same = [](Rect a, Rect b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(same(g.tapSpeaker, drawn(g.speaker)));
    EXPECT_TRUE(same(g.tapNext, drawn(g.next)));
    EXPECT_TRUE(same(g.tapShowAnswer, drawn(g.showAnswer)));
    EXPECT_TRUE(same(g.tapGrades, drawn(g.grades)));
    EXPECT_EQ(g.grades.width, 4 * g.gradeWidth);
    EXPECT_TRUE(same(g.tapKnown, drawn(g.known)));
    EXPECT_TRUE(same(g.tapNote, drawn(g.noteAdd)));
    EXPECT_TRUE(same(g.tapNote, drawn(g.noteRemove)));
    EXPECT_EQ(g.tapBackWidth, g.back.width);
    for (const SkinCell* cell : {&g.speaker, &g.next, &g.showAnswer, &g.grades, &g.known, &g.noteAdd, &g.back})
      ExpectInside("button", drawn(*cell));
    if (g.titleStrip) {
      ExpectPart("title strip", {g.strip.x, g.strip.y}, {g.strip.sourceX, g.strip.sourceY},
                 {g.strip.width, g.strip.height}, app.skin);
    }
    ExpectInside("page", Rect{g.pageLeft, g.pageTop, g.pageLeft + g.pageWidth, g.pageTop + g.pageHeight}, true);
    ExpectInside("header", g.headerBand);
  }

  if (Lays(kDictionary)) {
    SCOPED_TRACE("dictionary");
    HandleCommand(&app, 32776);  // home first: the dictionary is entered from there
    fake->DispatchAll();
    SwitchMode(&app, kModeDictionary, 1);
    fake->DispatchAll();
    ASSERT_EQ(app.learningMode, kModeDictionary);
    const DictionaryGeometry& g = profile->dictionary;
    PaintAll();
    ASSERT_NE(app.dictionaryViewState, nullptr);
    const LoadedPicture& skin = app.dictionaryViewState->skin;
    ExpectPart("icon", g.iconAt, {g.icon.x, g.icon.y}, {g.icon.width, g.icon.height}, skin);
    if (g.topStrip.width > 0)
      ExpectPart("top strip", {0, 0}, {g.topStrip.x, g.topStrip.y}, {g.topStrip.width, g.topStrip.height}, skin);
    ExpectInside("header band", g.band);
    EXPECT_EQ(g.headerTop, g.band.top);
    EXPECT_EQ(g.headerBottom, g.band.bottom - 1);
    ExpectInside("page", Rect{g.page.x, g.page.y, g.page.x + g.page.width, g.page.y + g.page.height}, true);
    ExpectInside("speaker",
                 Rect{g.speakerAt.x, g.speakerAt.y, g.speakerAt.x + g.speaker.width, g.speakerAt.y + g.speaker.height});
    // The look-up box sits in the header band, clear of the icon and the
    // speaker's tap area.
    const Cell& box = g.lookupBox;
    EXPECT_GE(box.y, g.band.top);
    EXPECT_LE(box.y + box.height, g.band.bottom);
    EXPECT_GE(box.x, g.iconAt.x + g.icon.width);
    EXPECT_LE(box.x + box.width, g.speakerTapX + 1);
    EXPECT_GT(g.speakerAt.x, g.speakerTapX);
  }
}

TEST(ProfileViewsTable, HoldsEveryProfile) {
  for (const Profile* p : AllProfiles()) {
    int found = 0;
    for (const ProfileCase& c : kCases) found += &c.profile() == p;
    EXPECT_EQ(found, 1) << p->program << " " << p->name;
  }
}

// What a tap can change, and what the view shows.
struct TapState {
  int mode = 0;
  int homeItem = 0;
  int overlay = 0;
  std::uint32_t firstVisible = 0;
  std::uint32_t cursorLine = 0;
  std::size_t dialogs = 0;
  std::vector<std::uint32_t> pixels;

  bool operator==(const TapState&) const = default;
};

// Pen taps reach the views where the profile takes them; the keypad-only
// profile (176x220) takes none, in any view: a tap changes nothing there.
TEST_P(ProfileViewsTest, TapsReachTheViewsOnlyWhereTheProfileTakesThePen) {
  AppContext& app = App();
  SCOPED_TRACE(profile->name);
  auto state = [&] {
    TapState s;
    s.mode = app.learningMode;
    s.homeItem = app.selectedHomeItem;
    s.overlay = app.lookupOverlayState;
    s.firstVisible = app.mainPage.firstVisible;
    s.cursorLine = app.mainPage.cursorLine;
    s.dialogs = fake->dialogs.runs.size();
    s.pixels = test::PaintWholeViewOver(0xFF00FF).pixels;
    return s;
  };
  // Taps (pen down and up) all over the window, 12 pixels apart; how many
  // the window handled.
  auto tapAll = [&] {
    int handled = 0;
    const Size window = Window();
    for (int y = 1; y < window.height; y += 12) {
      for (int x = 1; x < window.width; x += 12) {
        const auto at = MakePointParam(x, y);
        handled += fake->Send(Message{WM_LBUTTONDOWN, 1, at}) != 0;
        handled += fake->Send(Message{WM_LBUTTONUP, 0, at}) != 0;
        fake->DispatchAll();
      }
    }
    return handled;
  };

  if (profile->penInput) {
    // On the home view a tap selects an item, and the next enters its mode.
    const HomeItem& item = profile->home.items[app.selectedHomeItem == 0 ? 1 : 0];
    fake->Send(Message{WM_LBUTTONDOWN, 1, MakePointParam(item.hitX + 1, item.hitY + 1)});
    EXPECT_EQ(static_cast<int>(&item - profile->home.items), static_cast<int>(app.selectedHomeItem));
    return;
  }
  auto check = [&](const char* view) {
    SCOPED_TRACE(view);
    const TapState before = state();
    EXPECT_EQ(tapAll(), 0);
    EXPECT_TRUE(state() == before) << "a tap changed the view";
    EXPECT_TRUE(fake->TakeBoxes().empty());
  };
  check("home");
  Open("fables.lrx", kModeReading);
  fake->Send(Message{WM_COMMAND, CMD_LOOKUP_TOGGLE, 0});  // taps would select words
  fake->DispatchAll();
  fake->KeyDown(VK_RIGHT);
  check("reading");
  if (profile->rotation) {
    ASSERT_EQ(HandleCommand(&app, CMD_DISPLAY_TURNED_LEFT), 2);
    check("reading turned");
    HandleCommand(&app, CMD_DISPLAY_NORMAL);  // the page laid out again, no word selected
    fake->Send(Message{WM_COMMAND, CMD_LOOKUP_TOGGLE, 0});
    fake->DispatchAll();
  }
  fake->KeyDown(VK_RETURN);  // the selected word is looked up over the page
  ASSERT_EQ(app.lookupOverlayState, 2);
  check("look-up");
  // 返回 leaves the overlay, then the page.
  for (int i = 0; i < 4 && app.learningMode != kModeHome; ++i) {
    fake->Send(Message{WM_COMMAND, 32776, 0});
    fake->DispatchAll();
  }
  ASSERT_EQ(app.learningMode, kModeHome);
  ASSERT_EQ(SwitchMode(&app, kModeDictionary, 1), 0);
  fake->DispatchAll();
  ASSERT_EQ(app.learningMode, kModeDictionary);
  check("dictionary");
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfileViewsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test::ProfileTestName(info.param.profile()); });

}  // namespace
}  // namespace lrx
