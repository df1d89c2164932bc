// Every view of every build profile in the real program on the real
// back-end (offscreen): the window as shown, soft-key strip included, is
// saved to artifacts/ in the build folder (LRX_BINARY_DIR), one picture per
// profile and view, the full-screen reading display where the profile has
// it, and the turned reading displays of the 176x220 screen.
// Each picture must show the view's skin, not an empty window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/ExamCourseware.h"
#include "engine/FileIO.h"
#include "fixtures/AllViewsLibrary.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/PngWriter.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/ListeningView.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "modes/ReadingView.h"
#include "modes/VocabularyView.h"
#include "platform/qt/QtPlatform.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/ShellState.h"
#include "tests/qt/DrawnTextCheck.h"
#include "tests/support/ProfileTestName.h"

namespace lrx {
namespace {

namespace fs = std::filesystem;

constexpr int kLookUpCommand = 32789;  // "查词/撤销"

fs::path ArtifactsFolder() {
  const char* dir = std::getenv("LRX_BINARY_DIR");
  fs::path p = fs::path(dir ? dir : ".") / "artifacts";
  fs::create_directories(p);
  return p;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The demo paper's first question answered right: Down until the page shows
// it (the instructions above it take many lines on a narrow screen with a
// large font), then its key. Null when that fails.
const ExamQuestion* AnswerFirstQuestion(AppContext& app) {
  const ExamCourseware* x = ExamCourseware::Of(app.coursewareFile);
  EXPECT_NE(x, nullptr);
  if (!x) return nullptr;
  const ExamQuestion& q = *x->Question(0);
  for (int k = 0; k < 30 && ExamView::State(&app).currentQuestion != 0; ++k) app.handlers.Key(&app, kMoveDown);
  EXPECT_EQ(ExamView::State(&app).currentQuestion, 0);
  EXPECT_EQ(app.handlers.Command(&app, q.Key()), 2);
  return ExamView::State(&app).currentQuestion == 0 ? &q : nullptr;
}

// The demo paper's first question ("1.（　）...") answered right and shown with
// the results, drawn in the real fonts: the green mark lies in the blank, no
// ink of the line touches it, and the nearest ink on either side (the
// brackets) is less than a character away.
void ExpectAnswerMarkBetweenBrackets(AppContext& app, const std::string& tag) {
  SCOPED_TRACE(tag + " answer mark");
  const ExamQuestion* answered = AnswerFirstQuestion(app);
  ASSERT_NE(answered, nullptr);
  const ExamQuestion& q = *answered;
  ExamView::State(&app).spans = WordSpans{};  // the label drawn as text, not highlighted
  app.handlers.Command(&app, kExamScore);     // the summary box answers at once (LRX_AUTO_ANSWER)
  Settle();
  app.redrawMask = kRedrawAll;
  RenderToBackBuffer();
  const Surface& frame = Shell().backBuffer;
  const LineLayout& page = app.mainPage;
  ASSERT_GE(q.line, page.firstVisible);
  const int top = page.top + static_cast<int>(q.line - page.firstVisible) * page.linePitch;
  std::vector<bool> mark(static_cast<std::size_t>(frame.width)), ink(static_cast<std::size_t>(frame.width));
  for (int y = top; y < top + page.linePitch && y < frame.height; ++y) {
    for (int px = 0; px < frame.width; ++px) {
      const ColorRef c = frame.Get(px, y);  // 0x00BBGGRR
      const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c >> 16);
      if (g > r + 60 && g > b + 60) {
        mark[static_cast<std::size_t>(px)] = true;
      } else if (r + g + b < 3 * 160) {
        ink[static_cast<std::size_t>(px)] = true;
      }
    }
  }
  const auto first = std::find(mark.begin(), mark.end(), true);
  ASSERT_NE(first, mark.end()) << "no mark drawn";
  const int from = static_cast<int>(first - mark.begin());
  const int to = static_cast<int>(mark.rend() - std::find(mark.rbegin(), mark.rend(), true)) - 1;
  const auto inkIn = [&](int a, int b) {
    for (int px = std::max(a, 0); px <= std::min(b, frame.width - 1); ++px)
      if (ink[static_cast<std::size_t>(px)]) return true;
    return false;
  };
  EXPECT_FALSE(inkIn(from - 1, to + 1)) << "the mark at " << from << ".." << to << " touches the line's ink";
  EXPECT_TRUE(inkIn(from - page.fillWidth, from - 2)) << "no bracket left of the mark at " << from;
  EXPECT_TRUE(inkIn(to + 2, to + page.fillWidth)) << "no bracket right of the mark at " << to;
}

// The first question answered while its label is highlighted: the answer's
// mark stands out on the highlight.
void ExpectChosenAnswerReadable(AppContext& app, test::DrawnTextCheck& texts, const std::string& tag) {
  SCOPED_TRACE(tag + " chosen answer");
  const ExamQuestion* answered = AnswerFirstQuestion(app);
  ASSERT_NE(answered, nullptr);
  const ExamQuestion& q = *answered;
  Settle();
  texts.Start();
  app.redrawMask = kRedrawAll;
  RenderToBackBuffer();
  ASSERT_EQ(ExamView::State(&app).spans.line, q.line) << "the label is not highlighted";
  const char16_t mark = static_cast<char16_t>(u'A' + q.Key() - 1);
  const double contrast = texts.ContrastOf(std::u16string(1, mark));
  EXPECT_GE(contrast, test::DrawnTextCheck::kLegibleContrast) << "the mark on the highlight";
}

// A vocabulary courseware whose words are all at the level whose question
// offers four explanations, each with a descender and a dot ("adj.").
test::Bytes ChoiceQuestions() {
  test::VocabularyCoursewarePlan plan;
  const char16_t* words[][2] = {{u"able", u"adj. 能够的"}, {u"happy", u"adj. 快乐的"}, {u"jump", u"v. 跳跃"},
                                {u"apply", u"v. 申请"},    {u"quick", u"adj. 快的"},   {u"young", u"adj. 年轻的"}};
  for (const auto& w : words) {
    test::VocabularyWordPlan word;
    word.word = w[0];
    word.explanation = w[1];
    plan.words.push_back(word);
  }
  plan.initialised = true;
  plan.status.assign(plan.words.size(), 0x13);  // new, at level 3
  plan.schedule.assign(plan.words.size(), 0);
  return test::BuildVocabularyCourseware(plan).bytes;
}

// The "章节" label of a reading title strip, light on the strip's blue above
// the chapter name's box: whole, clear of the box and as high as the label
// of the other keypad screens' strips (11 rows).
void ExpectLegibleChapterLabel(const Profile& profile, const Surface& frame, const std::string& tag) {
  const ReadingLayout& l = profile.reading;
  if (!l.titleBar) return;
  int top = -1, bottom = -1;
  for (int y = 0; y < l.nameBox.top; ++y) {
    for (int x = l.nameBox.left; x < l.nameBox.right; ++x) {
      if ((frame.Get(x, y) & 0xFF) <= 0x86) continue;  // red: the label's, not the blue's
      if (top < 0) top = y;
      bottom = y;
      break;
    }
  }
  ASSERT_GE(top, 0) << tag << ": no 章节 label";
  EXPECT_GE(top, 1) << tag << ": the label is cut at the strip's top";
  EXPECT_LE(bottom, l.nameBox.top - 2) << tag << ": the label touches the name box";
  EXPECT_GE(bottom - top + 1, 11) << tag << ": the label's rows";
}

// The colour of the listening picture's pixel (x, y): pixels of a row or a
// column are alike only 256 apart, so a picture drawn elsewhere or scaled
// shows.
ColorRef PicturePixel(int x, int y) { return static_cast<ColorRef>((x & 0xFF) | (y & 0xFF) << 8 | 0x80 << 16); }

// A listening courseware whose sentences show a picture larger than the
// picture area of every screen, with a sentence and a translation of more
// than a line each on the narrow screens.
test::Bytes PictureSentences() {
  Surface picture(500, 400, 0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.Set(x, y, PicturePixel(x, y));
  test::ListeningCoursewarePlan plan;
  plan.pictures = {test::EncodePng(picture)};
  for (int i = 0; i < 2; ++i) {
    test::ListeningUnitPlan u;
    u.start = static_cast<std::uint16_t>(30 * i);
    u.sentence = u"Good morning. How are you today?";
    u.translation = u"早上好。你今天好吗？";
    u.picture = 0;
    plan.units.push_back(u);
  }
  plan.chapters = {{u"Morning", 0}};
  return test::BuildListeningCourseware(plan);
}

// The listening view with its picture, in the real fonts: the picture is
// cut to its area from the top left corner, the frame below it is whole, and
// the text box shows at least two lines of the page font (that the progress
// bar's marks and thumb cover none of them, the drawn-text check sees). The
// rows whose taps choose a word are those of the lines shown: below the
// picture's frames and above the progress bar's taps.
void ExpectPictureAndItsText(AppContext& app, const Profile& profile, const Surface& frame, const std::string& tag) {
  const ListeningLayout& l = profile.listening;
  const ListeningViewState& s = ListeningView::State(&app);
  ASSERT_TRUE(s.display & kShowPicture) << tag;
  ASSERT_GT(s.picture.width, l.pictureArea.Width()) << tag;
  const Rect& a = l.pictureArea;
  for (const Point p : {Point{0, 0}, Point{a.Width() / 2, a.Height() / 3}, Point{a.Width() - 1, a.Height() - 1}})
    EXPECT_EQ(frame.Get(a.left + p.x, a.top + p.y), PicturePixel(p.x, p.y))
        << tag << " picture at " << p.x << "," << p.y;
  EXPECT_EQ(frame.Get(a.left + a.Width() / 2, l.pictureFrameInner.top), l.framePen)
      << tag << ": the frame below the picture";
  const LineLayout& box = *s.pictureTextBox;
  ASSERT_GE(box.lineCount, 2u) << tag;
  EXPECT_GE(int{box.linesPerPage}, 2) << tag << ": a line pitch of " << int{box.linePitch};
  EXPECT_GT(int{box.top}, l.pictureFrameInner.top) << tag;
  EXPECT_LE(box.top + box.visibleLines * box.linePitch, l.progressTap.top)
      << tag << ": the progress bar takes taps on the last line shown";
}

// A word presented with its pronunciation ("able", "('eɪbəl)").
test::Bytes PronouncedWord() {
  test::VocabularyCoursewarePlan plan;
  test::VocabularyWordPlan word;
  word.word = u"able";
  word.explanation = u"adj. 能够的";
  word.phonetic = ";eIb@l";
  plan.words.push_back(word);
  return test::BuildVocabularyCourseware(plan).bytes;
}

// The pronunciation (black, in the phonetic font) on its own line between the
// word (blue) and its explanation (red), clear of both, and as tall as the
// page's small font: the screens whose page fonts are larger than 16/12
// enlarge the phonetic font's 16-pixel glyphs, all but the 480x640 Pocket PC,
// which draws them as they are among its 18- and 24-pixel fonts.
void ExpectPronunciationBetweenWordAndExplanation(const Profile& profile, const test::DrawnTextCheck& texts,
                                                  const std::string& tag) {
  SCOPED_TRACE(tag + " pronunciation");
  const Surface& frame = Shell().backBuffer;
  const Rect word = texts.InkOf(u"able");
  const Rect explanation = texts.InkOf(u"adj. 能够的");
  ASSERT_FALSE(word.Empty());
  ASSERT_FALSE(explanation.Empty());
  Rect ink{frame.width, frame.height, 0, 0};
  for (int y = word.top; y < explanation.bottom; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const ColorRef c = frame.Get(x, y);
      if ((c & 0xFF) > 96 || ((c >> 8) & 0xFF) > 96 || ((c >> 16) & 0xFF) > 96) continue;
      ink = Rect{std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    }
  }
  ASSERT_FALSE(ink.Empty()) << "no pronunciation drawn";
  EXPECT_GE(ink.top, word.bottom) << "the pronunciation reaches into the word";
  EXPECT_LE(ink.bottom, explanation.top) << "the pronunciation reaches into the explanation";
  if (&profile != &PocketPcProfile()) {
    EXPECT_GE(ink.Height(), profile.smallFontPx) << "the pronunciation is smaller than the page's text";
  }
}

// The window's children (the look-up box) cover none of the text of the
// frame drawn last.
void ExpectNoTextUnderChildren(QWidget* window, const test::DrawnTextCheck& texts, const std::string& tag) {
  for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (!child->isVisible() || child->objectName() == QStringLiteral("wyn_menubar")) continue;
    const QRect r = child->geometry();
    for (const std::string& covered : texts.Under(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}))
      ADD_FAILURE() << tag << ": " << covered << " under " << child->objectName().toStdString() << " at (" << r.left()
                    << "," << r.top() << ")-(" << r.right() + 1 << "," << r.bottom() + 1 << ")";
  }
}

class ViewScreenshots : public ::testing::TestWithParam<const Profile*> {};

TEST_P(ViewScreenshots, EveryViewIsShownAndSaved) {
  const Profile& profile = *GetParam();
  const std::string tag = std::string(profile.program) + "-" + profile.name;
  test::TempDir home;
  const std::string library = home.Path() + "Documents/Lexora/";
  const std::string data = home.Path() + "config/lrx/";
  fs::create_directories(library);
  fs::create_directories(data);
  ASSERT_TRUE(test::WriteAllViewsLibraryAndSettings(library, data));
  ASSERT_TRUE(test::WriteFileBytes(library + "choices.lrx", ChoiceQuestions()));
  ASSERT_TRUE(test::WriteFileBytes(library + "picture.lrx", PictureSentences()));
  ASSERT_TRUE(test::WriteFileBytes(library + "pronounced.lrx", PronouncedWord()));
  setenv("XDG_CONFIG_HOME", (home.Path() + "config").c_str(), 1);
  setenv("LRX_DOCUMENTS_DIR", (home.Path() + "Documents").c_str(), 1);
  setenv("LRX_AUTO_ANSWER", "no", 1);

  SetCurrentProfile(profile);
  {
    QtPlatform platform;
    std::string program = profile.program;
    char* argv[] = {program.data(), nullptr};
    ASSERT_EQ(StartProgram(profile, platform, 1, argv), 0);
    QWidget* window = platform.MainWidget();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    AppContext& app = App();
    const fs::path out = ArtifactsFolder();

    test::DrawnTextCheck texts(Shell().backBuffer);
    auto shoot = [&](const std::string& view) {
      texts.Start();
      app.redrawMask = kRedrawAll;
      RenderToBackBuffer();
      // Every text of the view is shown whole.
      for (const std::string& fault : texts.Faults()) ADD_FAILURE() << tag << " " << view << ": " << fault;
      platform.Invalidate();
      Settle();
      // The window covers the screen in every view and display.
      EXPECT_EQ(window->size(), QSize(profile.screenWidth, profile.screenHeight)) << tag << " " << view;
      const QImage shot = window->grab().toImage();
      // Drawn: a good part of the window differs from its commonest colour.
      std::map<QRgb, int> colours;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++colours[shot.pixel(x, y)];
      int commonest = 0;
      for (const auto& [colour, n] : colours) commonest = std::max(commonest, n);
      const int area = shot.width() * shot.height();
      EXPECT_GT(area - commonest, area / 20) << tag << " " << view << ": an empty window";
      const fs::path file = out / (tag + "-" + view + ".png");
      EXPECT_TRUE(shot.save(QString::fromStdString(file.string()))) << file;
    };
    auto open = [&](const char* name, int mode) {
      EXPECT_EQ(OpenPathOrReport(&app, FromUtf8(library + name).c_str(), 0), 1) << tag << " " << name;
      Settle();
      EXPECT_EQ(app.learningMode, mode) << tag << " " << name;
    };

    // Keys as the window system delivers them: to the widget with the focus.
    auto key = [&](Qt::Key k) {
      QWidget* to = QApplication::focusWidget();
      QTest::keyClick(to ? to : window, k);
      Settle();
    };

    shoot("home");
    open("fables.lrx", kModeReading);
    shoot("reading");
    ExpectLegibleChapterLabel(profile, Shell().backBuffer, tag);
    // A word of the page looked up: the dictionary's entry under the look-up
    // box, which covers none of its text.
    window->activateWindow();
    window->setFocus();
    Settle();
    const auto lookUp = static_cast<std::uintptr_t>(ShownCommandId(profile, kLookUpCommand));
    for (int i = 0; i < 2 && (i == 0 || app.highlightedWordWidth == 0); ++i) {
      platform.PostMessage(Message{WM_COMMAND, lookUp, 0});
      Settle();
    }
    EXPECT_NE(app.highlightedWordWidth, 0) << tag << ": no word selected";
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(app.lookupOverlayState, 2) << tag;
    shoot("reading-look-up-entry");
    ExpectNoTextUnderChildren(window, texts, tag + " reading-look-up-entry");
    for (int i = 0; i < 4 && app.lookupOverlayState != 0; ++i) key(Qt::Key_F1);
    EXPECT_EQ(app.lookupOverlayState, 0) << tag;
    // The word selection taken away ("撤销"), then Down past the page's last
    // line: the next page, whose arrow above the page covers none of its
    // text, also as the reading line moves on it.
    if (app.highlightedWordWidth != 0) {
      platform.PostMessage(Message{WM_COMMAND, lookUp, 0});
      Settle();
    }
    EXPECT_EQ(app.highlightedWordWidth, 0) << tag;
    const std::uint32_t firstPage = app.mainPage.firstVisible;
    for (int i = 0; i <= app.mainPage.linesPerPage && app.mainPage.firstVisible == firstPage; ++i) key(Qt::Key_Down);
    EXPECT_NE(app.mainPage.firstVisible, firstPage) << tag << ": no next page";
    shoot("reading-next-page");
    texts.Start();
    key(Qt::Key_Down);
    RenderToBackBuffer();
    for (const std::string& fault : texts.Faults()) ADD_FAILURE() << tag << " reading line moved: " << fault;
    if (profile.fullScreenToggle) {
      for (int id : {CMD_DISPLAY_FULL_SCREEN, CMD_DISPLAY_TURNED_LEFT, CMD_DISPLAY_TURNED_RIGHT}) {
        if (id != CMD_DISPLAY_FULL_SCREEN && !profile.rotation) continue;
        HandleCommand(&app, id);
        shoot(id == CMD_DISPLAY_FULL_SCREEN
                  ? "reading-full-screen"
                  : (id == CMD_DISPLAY_TURNED_LEFT ? "reading-turned-left" : "reading-turned-right"));
      }
      // Full screen restored as the page opens again: the first soft key
      // brings the strip up over the page, the second acts.
      HandleCommand(&app, CMD_DISPLAY_FULL_SCREEN);
      HandleCommand(&app, 32776);
      Settle();
      open("fables.lrx", kModeReading);
      QWidget* strip = window->findChild<QWidget*>(QStringLiteral("wyn_menubar"));
      ASSERT_NE(strip, nullptr);
      EXPECT_FALSE(strip->isVisible()) << tag;
      QTest::keyClick(window, Qt::Key_F1);
      Settle();
      EXPECT_TRUE(strip->isVisible()) << tag;
      EXPECT_EQ(strip->geometry().bottom(), profile.screenHeight - 1) << tag;
      EXPECT_EQ(app.learningMode, kModeReading) << tag;
      shoot("reading-full-screen-soft-keys");
      QTest::keyClick(window, Qt::Key_F1);
      Settle();
      EXPECT_EQ(app.learningMode, kModeHome) << tag;
      EXPECT_TRUE(strip->isVisible()) << tag;
      open("fables.lrx", kModeReading);
      HandleCommand(&app, CMD_DISPLAY_NORMAL);
    }
    open("sentences.lrx", kModeSentences);
    shoot("sentences");
    open("listening.lrx", kModeListening);
    shoot("listening");
    // The recording bar in each of its states: its status text (the longest
    // is "录音播放停止！") inside the bar's frame.
    const struct {
      RecordingState state;
      const char* view;
    } recordingBars[] = {{kRecording, "listening-recording"},
                         {kPlayingRecording, "listening-recording-playing"},
                         {kPlayingSentence, "listening-recording-sentence"},
                         {kRecordingStopped, "listening-recording-stopped"}};
    for (const auto& bar : recordingBars) {
      ListeningView::State(&app).recordingState = bar.state;
      shoot(bar.view);
    }
    ListeningView::State(&app).recordingState = kNotRecording;
    // A sentence with its picture, in the small and the large page font.
    // The A-B loop over both sentences: its marks at either end of the
    // progress bar, drawn over the bottom of the text frame.
    open("picture.lrx", kModeListening);
    for (const std::uint8_t large : {0, 1}) {
      app.modeSettings.bytes[kSetLargeFont] = large;
      ListeningView::ApplySettings(&app);
      Settle();
      ListeningViewState& listening = ListeningView::State(&app);
      listening.abState = 2;
      listening.loopA = 0;
      listening.loopB = 1;
      const std::string view = large ? "listening-picture-large-font" : "listening-picture";
      shoot(view);
      ExpectPictureAndItsText(app, profile, Shell().backBuffer, tag + " " + view);
    }
    ListeningView::State(&app).abState = 0;
    app.modeSettings.bytes[kSetLargeFont] = 0;
    ListeningView::ApplySettings(&app);
    open("words.lrx", kModeVocabulary);
    shoot("vocabulary");
    open("pronounced.lrx", kModeVocabulary);
    shoot("vocabulary-pronounced");
    ExpectPronunciationBetweenWordAndExplanation(profile, texts, tag);
    // Words whose next question offers four explanations to choose from.
    open("choices.lrx", kModeVocabulary);
    EXPECT_GE(VocabularyView::State(&app).word.level, 3) << tag << ": no choice question";
    shoot("vocabulary-choices");
    open("words.lrx", kModeVocabulary);
    app.handlers.Command(&app, kCmdQuickAll);
    Settle();
    shoot("vocabulary-quick-list");
    app.handlers.Command(&app, kQuickListBack);
    Settle();
    open("exam.lrx", kModeExam);
    shoot("exam");
    ExpectChosenAnswerReadable(app, texts, tag);
    shoot("exam-chosen");
    ExpectAnswerMarkBetweenBrackets(app, tag);
    shoot("exam-marked");
    HandleCommand(&app, 32776);
    Settle();
    SwitchMode(&app, kModeDictionary, 1);
    Settle();
    EXPECT_EQ(app.learningMode, kModeDictionary) << tag;
    shoot("dictionary");

    window->close();
    QElapsedTimer t;
    t.start();
    while (Shell().started && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(Shell().started);
    SetPlatform(nullptr);
  }
  SetCurrentProfile(PocketPcProfile());
  unsetenv("LRX_AUTO_ANSWER");
  unsetenv("LRX_DOCUMENTS_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

INSTANTIATE_TEST_SUITE_P(Profiles, ViewScreenshots, ::testing::ValuesIn(AllProfiles().begin(), AllProfiles().end()),
                         test::NameOfProfile());

}  // namespace
}  // namespace lrx
