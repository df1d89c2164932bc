// The exam view: handlers, opening papers, selecting and answering
// questions, looking words up and the test paper list. The listening
// sections are played in modes/ExamPlayback.cpp; the picture cache and the
// painting are in modes/ExamPaint.cpp.
#include "modes/ExamView.h"

#include <algorithm>
#include <string>

#include "engine/CoursewareFile.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/ExamViewInternal.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ListSource.h"
#include "modes/ModeFramework.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"
#include "modes/ShellOperations.h"

namespace lrx {

namespace {

using namespace exam;

// Index of the interface text that ShowScoreSummary fills with its five counts.
constexpr int kTextScoreSummary = 18;
// Redraw bits set when the score button flips the results; the mask includes kExamRedrawToolbar
// (0x02), so the button is drawn again too.
constexpr std::int32_t kScoreRedraw = 0xA;

// Pauses playback when the current question is no longer `before`.
void PauseWhenChanged(AppContext* app, std::uint16_t before) {
  // A move that keeps the same question lets its section go on playing.
  if (ExamView::State(app).currentQuestion != before) SetPlayback(app, 0);
}

// Copies the profile's page rectangle and the small page font's metrics into the main page. Each
// metric is clamped to 1..255 because the fields are one byte wide. Example: a 300-pixel page with
// a 14-pixel font height gives 21 lines per page.
void SetPageGeometry(AppContext* app) {
  const ExamLayout& g = Geometry();
  const FontMetrics& m = PageFontMetrics(app, kSmallPageFont);
  LineLayout& page = app->mainPage;
  page.left = static_cast<std::uint16_t>(g.pageOrigin.x);
  page.top = static_cast<std::uint16_t>(g.pageOrigin.y);
  page.width = static_cast<std::uint16_t>(g.pageSize.width);
  page.height = static_cast<std::uint16_t>(g.pageSize.height);
  page.linePitch = static_cast<std::uint8_t>(std::clamp(m.height, 1, 255));
  page.lineGap = 0;
  page.fillWidth = static_cast<std::uint8_t>(std::clamp(m.maxWidth, 1, 255));
  page.wrapWidth = static_cast<std::uint8_t>(std::clamp(m.averageWidth, 1, 255));
  page.linesPerPage = static_cast<std::uint8_t>(std::clamp(g.pageSize.height / page.linePitch, 1, 255));
  page.flags = kLayoutTwoStreams;
}

// Frees every slot's picture and sets its counter and number back to 0.
void FreeCachedPictures(ExamViewState& s) {
  for (ExamPictureSlot& slot : s.pictures) {
    FreePicture(&slot.picture);
    slot.counter = 0;
    slot.number = 0;
  }
}

// Clears only the per-paper state; buttons, cached pictures, resultsShown and framePen stay, so
// each caller sets the buttons itself.
void ForgetPaper(ExamViewState& s) {
  s.title = nullptr;
  s.titleLength = 0;
  s.currentQuestion = kNoQuestion;
  s.result = QuestionResult{};
  s.spans = WordSpans{};
  s.lookupMode = 0;
  s.audioCuePending = 0;
}

// The current question's label as the highlighted word of its line: the
// three characters from one before the label, or the line's first two or
// three characters; each span is cut to the line.
void HighlightLabel(ExamViewState& s, const LineLayout& page) {
  const ExamQuestion& e = s.result.question;
  LineInfo info;
  // A line GetLine cannot give counts as length 0, so every span below clamps to empty.
  const int length = page.GetLine(info, e.line) ? info.count : 0;
  const int c = e.labelColumn;
  auto span = [length](int start, int n) {
    start = std::clamp(start, 0, length);
    n = std::clamp(n, 0, length - start);
    return WordSpan{static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(n)};
  };
  s.spans = WordSpans{};
  s.spans.line = e.line;
  s.spans.lineLength = static_cast<std::uint8_t>(length);
  // Example: a 10-character line with the label at column 4 gives spans (0,7) and (3,3), and word
  // 1, the label, is current. Column 1 gives the single span (0,3), and column 0 gives (0,2).
  if (c >= 2) {
    s.spans.spans[0] = span(0, length + 1 - c);
    s.spans.spans[1] = span(c - 1, 3);
    s.spans.wordCount = 2;
    s.spans.currentWord = 1;
  } else {
    s.spans.spans[0] = span(0, c == 1 ? 3 : 2);
    s.spans.wordCount = 1;
    s.spans.currentWord = 0;
  }
}

// Reads every question's result from the courseware. Example: questions worth 2, 3 and 5 points,
// the first answered right, the second wrong and the third unanswered, give total 10, answered 2,
// correct 1 and earned 2. With no paper loaded, all five counts are 0.
void ShowScoreSummary(AppContext* app) {
  ExamCourseware* x = LoadedPaper(app);
  std::uint32_t total = 0, answered = 0, correct = 0, earned = 0;
  const int questions = x ? x->questionCount : 0;
  for (int q = 0; q < questions; ++q) {
    QuestionResult r;
    ExamCourseware::GetQuestionResult(app->coursewareFile, &r, q);
    total += r.points;
    if (r.state != kUnanswered) ++answered;
    if (r.state == kAnsweredRight) {
      ++correct;
      earned += r.points;
    }
  }
  // Passed to FormatArgs in this order: question count, total points, answered, correct, earned
  // points.
  const std::uint32_t args[5] = {static_cast<std::uint32_t>(questions), total, answered, correct, earned};
  char16_t text[128];
  FormatArgs(text, InterfaceText(kTextScoreSummary), args);
  ShowMessageBox(text, 0);
}

void ShowExplanation(AppContext* app) {
  ExamViewState& s = ExamView::State(app);
  ExamCourseware* x = LoadedPaper(app);
  if (!x) return;
  std::u16string text;
  // Each explanation text is followed by a newline, including one whose text comes back null.
  for (int k = 0; k < s.result.question.explanationCount; ++k) {
    int n = 0;
    const char16_t* t = x->ExplanationText(s.currentQuestion, k, &n);
    if (t) text.append(t, static_cast<std::size_t>(n));
    text += u'\n';
  }
  ShowMessageBox(text.c_str(), 0);
}

int ToggleLookupMode(AppContext* app) {
  ExamViewState& s = ExamView::State(app);
  LineLayout& page = app->mainPage;
  // Leaving look-up: the courseware audio is prepared again because a pronounced word may hold the
  // player, and a None state becomes Paused so the audio button has a state to show.
  if (s.lookupMode) {
    page.cursorLine = 0;
    if (app->coursewareAudio) {
      app->playerSource = PreparePlayer(app->coursewareAudio, 0);
      if (app->playbackState == kPlaybackNone && app->playerSource) app->playbackState = kPlaybackPaused;
    }
    SelectExamQuestion(app, s.currentQuestion);  // ends look-up mode
    // SelectExamQuestion clears buttons from index 1 on and leaves the score button, which
    // entering look-up greyed, so it is enabled again here.
    s.buttons[kExamScore] = 1;
  } else {
    // The word cursor starts on the current question's line, as an offset from the first visible
    // line, when that line is on screen.
    if (QuestionCurrent(s) && LineVisible(page, s.result.question.line)) {
      page.cursorLine = static_cast<std::uint8_t>(s.result.question.line - page.firstVisible);
    }
    app->highlightedWordWidth = 0;
    page.GetCursorLineWords(s.spans);
    s.lookupMode = 1;
    SetPlayback(app, 0);
    // Every button is greyed, score included, because taps in look-up mode go to TapWord before
    // the toolbar test.
    std::fill(s.buttons, s.buttons + kExamButtons, 0);
  }
  RedrawToolbar(app);
  return 2;
}

// --- the test paper list -------------------------------------------------------------

int CountPapers(ListSource* source) {
  ExamCourseware* x = source && source->context ? Reader(source->context) : nullptr;
  if (!x || !x->valid || x->paperCount < 2) return 0;
  return x->paperCount;
}

int EnumeratePapers(ListSource* source) {
  ExamCourseware* x = source && source->context ? Reader(source->context) : nullptr;
  if (!x || !x->valid || !source->sink) return 1;
  for (int i = 0; i < x->paperCount; ++i) {
    int length = 0;
    // Every title is handed to the sink with its length; the result is 1 whatever was sent.
    const char16_t* title = x->PaperTitle(i, &length);
    source->sink(title, length, nullptr, source->user);
  }
  return 1;
}

int ActivatePaper(ListSource* source, int index, std::intptr_t, int) {
  // The paper already open is left as it is, because OpenTestPaper returns 0 for it.
  if (source && source->context) OpenTestPaper(source->context, index);
  return 1;
}

}  // namespace

// --- installation ------------------------------------------------------------------------

AppContext* InstallExamView(AppContext* app) {
  ModeHandlers& h = app->handlers;
  h.Init = ExamView::Init;
  h.Paint = ExamView::Paint;
  h.Key = ExamView::Key;
  h.AudioEvent = ExamView::AudioEvent;
  h.CoursewareChanged = ExamView::CoursewareChanged;
  h.Command = ExamView::Command;
  h.MenuState = ExamView::MenuState;
  h.Tap = ExamView::Tap;
  app->modeUsesAudio = 1;
  app->wantsScrollBar = CurrentProfile().scrollBarWidth > 0 ? 1 : 0;  // else the page shows its arrows
  app->toolbarButtons = kExamButtons;
  ListSourceHooks papers;
  papers.Count = CountPapers;
  papers.Enumerate = EnumeratePapers;
  papers.Activate = ActivatePaper;
  // The test-paper list calls CountPapers, EnumeratePapers and ActivatePaper through these hooks.
  SetListSourceHooks(kListTestPapers, papers);
  return app;
}

// The view's state lives in the app's shared mode-state area, read as ExamViewState.
ExamViewState& ExamView::State(AppContext* app) { return app->modeState.As<ExamViewState>(); }

int ExamView::Init(AppContext* app, int enter) {
  ExamViewState& s = State(app);
  // Leaving the view frees the cached pictures and the skin, and forgets the paper.
  if (!enter) {
    FreeCachedPictures(s);
    FreePicture(&app->skin);
    ForgetPaper(s);
    return 0;
  }
  const ExamLayout& g = Geometry();
  LoadPictureFromResource(&app->skin, g.skinImage);
  // A scroll bar is placed only when the profile gives it a width; otherwise the page draws its
  // own arrows.
  if (app->wantsScrollBar) PlaceScrollBar(app, g.scrollTop, g.scrollHeight);
  SetPageGeometry(app);
  s.framePen = g.framePen;
  ForgetPaper(s);
  s.buttons[kExamScore] = 1;
  return 0;
}

void ExamView::CoursewareChanged(AppContext* app, int opened) {
  ExamViewState& s = State(app);
  if (opened) {
    ExamCourseware::Open(app->coursewareFile);
    ForgetPaper(s);
    ExamCourseware* x = Reader(app);
    // Opens the paper the reader records as current, or paper 0 when the reader is not valid.
    OpenTestPaper(app, x && x->valid ? x->currentPaper : 0);
    UpdateMenuBarButtons(app, 0);
    return;
  }
  // The answers are saved through the file before Close, together with the page.
  ExamCourseware::SaveAnswers(app->coursewareFile, &app->mainPage);
  ExamCourseware::Close(app->coursewareFile);
  FreeCachedPictures(s);
  ForgetPaper(s);
}

int OpenTestPaper(AppContext* app, int i) {
  ExamViewState& s = ExamView::State(app);
  ExamCourseware* x = Reader(app);
  if (!x) return 0;
  // Returns 0 without a reader, or when paper i is already loaded.
  if (x->PaperLoaded() && x->loadedPaper == i) return 0;
  SetPlayback(app, 0);
  // The outgoing paper's answers are saved before LoadPaper replaces it.
  ExamCourseware::SaveAnswers(app->coursewareFile, &app->mainPage);
  ExamCourseware::LoadPaper(app->coursewareFile, i);
  int length = 0;
  s.title = x->PaperTitle(i, &length);
  // The title's length is capped at 255 because the field is one byte wide.
  s.titleLength = static_cast<std::uint8_t>(std::min(length, 255));

  LineLayout& page = app->mainPage;
  BitmapFont* font = BeginPageText(app, kSmallPageFont);
  if (font)
    page.wrapWidth = static_cast<std::uint8_t>(std::clamp(font->MeasureText(u"W", 1, kMeasureBitmap, nullptr), 1, 255));
  ExamCourseware::LayoutPaper(app->coursewareFile, &page, page.linePitch, font);
  EndPageText(app, font);

  s.currentQuestion = kNoQuestion;
  s.spans.line = kNoWordLine;
  SelectExamQuestion(app, 0);
  // A new paper starts with its results hidden and the score button ready to show them.
  s.resultsShown = 0;
  s.buttons[kExamScore] = 1;
  app->redrawMask = kRedrawAll;
  // With draw 0, the pictures of the visible lines are decoded into the cache before painting.
  DrawVisibleExamPictures(app, 0);
  UpdateTitle(app);
  return 1;
}

int SelectExamQuestion(AppContext* app, int n) {
  ExamViewState& s = ExamView::State(app);
  const LineLayout& page = app->mainPage;
  std::fill(s.buttons + 1, s.buttons + kExamButtons, 0);
  RedrawToolbar(app);
  s.lookupMode = 0;
  s.currentQuestion = kNoQuestion;
  s.result = QuestionResult{};
  s.spans = WordSpans{};
  s.audioCuePending = 0;

  ExamCourseware* x = LoadedPaper(app);
  const int count = x ? x->questionCount : 0;
  // Every early return leaves no question current and only the score button enabled.
  if (count == 0) return 0;
  // Example: with 5 questions, n = 5 or n = -1 becomes 0.
  if (n < 0 || n >= count) n = 0;
  while (n < count && x->Question(n)->line < page.firstVisible) ++n;
  if (n >= count || !LineVisible(page, x->Question(n)->line)) return 0;

  s.currentQuestion = static_cast<std::uint16_t>(n);
  ExamCourseware::GetQuestionResult(app->coursewareFile, &s.result, n);
  HighlightLabel(s, page);
  const ExamQuestion& e = s.result.question;
  // Choice questions enable A to D; any other question enables True and False.
  if (e.Choice()) {
    std::fill(s.buttons + kExamChoiceA, s.buttons + kExamChoiceA + 4, 1);
  } else {
    s.buttons[kExamTrue] = s.buttons[kExamFalse] = 1;
  }
  if (e.explanationCount > 0) s.buttons[kExamExplanation] = 1;
  // The cue makes the first press of the audio button play the section from its start.
  if (app->coursewareAudio && s.result.hasAudio) {
    s.audioCuePending = 1;
    s.buttons[kExamAudio] = app->playbackState;
  }
  return 1;
}

// --- events ------------------------------------------------------------------------------

int MoveExamSelection(AppContext* app, int key) {
  ExamViewState& s = ExamView::State(app);
  LineLayout& page = app->mainPage;
  if (s.lookupMode) return MoveWordSelection(app, &page, &s.spans, key);
  const std::uint16_t before = s.currentQuestion;
  switch (key) {
    case kMoveUp:
    case kMoveDown:
      if (page.MoveCursor(key)) {
        // The page moved a line: the first question on it from the current one on.
        if (!SelectExamQuestion(app, before) && key == kMoveUp && before != kNoQuestion) {
          SelectExamQuestion(app, before - 1);
        }
        PauseWhenChanged(app, before);
        return 2;
      }
      // At the first question the page cannot move, so there is nothing to step back to.
      if (before == 0) return 1;
      [[fallthrough]];  // the page cannot move: the key goes to the previous question
    case kMovePageUp:
    case kMovePageDown: {
      // Example: question 3 goes to 4 with PageDown and to 2 with PageUp. From 0, PageUp gives -1,
      // which SelectExamQuestion turns into 0.
      const int step = key == kMovePageDown ? 1 : -1;
      // kNoQuestion steps past the last question, which starts again at the first.
      SelectExamQuestion(app, before == kNoQuestion ? 0 : before + step);
      PauseWhenChanged(app, before);
      // Returns 1 when no question could be made current.
      return QuestionCurrent(s) ? 2 : 1;
    }
    default: return 0;
  }
}

int HitTestExamView(AppContext* app, int x, int y, int penDown) {
  // Only pen-down is handled.
  if (!penDown) return 0;
  ExamViewState& s = ExamView::State(app);
  LineLayout& page = app->mainPage;
  if (!app->wantsScrollBar) {
    // The page's arrows answer first: the upper as the Up key, the lower as Down.
    const int arrow = HitTestTextScroll(app, &page, x, y);
    if (arrow != 0) return ExamView::Key(app, arrow == 1 ? kMoveUp : kMoveDown);
  }
  if (s.lookupMode) return TapWord(app, &page, x, y, kSmallPageFont, &s.spans);
  const ExamLayout& g = Geometry();
  const Rect& bar = g.toolbarTaps;
  if (x >= bar.left && x < bar.right && y >= bar.top && y < bar.bottom) {
    // Example: with the toolbar at x 0 and 24-pixel buttons, a tap at x 50 is button 2.
    const int button = (x - g.toolbar.x) / g.button.width;
    if (button < 0 || button >= kExamButtons) return 0;
    // The score button always answers; the others answer only while enabled.
    if (button == kExamScore || s.buttons[button]) return ExamView::Command(app, button);
    return 0;
  }
  const int line = page.LineAtY(y);
  if (line < 0) return 1;
  ExamCourseware* exam = LoadedPaper(app);
  if (!exam) return 1;
  for (int q = exam->questionCount - 1; q >= 0; --q) {
    const std::uint32_t questionLine = exam->Question(q)->line;
    if (questionLine < page.firstVisible) return 0;  // above the page: the walk ends
    if (!LineVisible(page, questionLine) || questionLine > static_cast<std::uint32_t>(line)) continue;
    if (q == s.currentQuestion) return 0;
    const std::uint16_t before = s.currentQuestion;
    SelectExamQuestion(app, q);
    PauseWhenChanged(app, before);
    return QuestionCurrent(s) ? 2 : 1;
  }
  return 1;
}

int ExamView::Key(AppContext* app, int key) {
  const int result = MoveExamSelection(app, key);
  // When the view changed, the pictures of the now-visible lines are decoded into the cache.
  if (result == 2) DrawVisibleExamPictures(app, 0);
  return result;
}

int ExamView::Tap(AppContext* app, int x, int y, int penDown) {
  const int result = HitTestExamView(app, x, y, penDown);
  if (result == 2) DrawVisibleExamPictures(app, 0);
  return result;
}

int ExamView::Command(AppContext* app, int id) {
  ExamViewState& s = State(app);
  switch (id) {
    case kExamScore:
      app->redrawMask |= kScoreRedraw;
      s.resultsShown = s.resultsShown ? 0 : 1;
      // The score button's value flips with the results (0 while they are shown); the hit test
      // still passes it through.
      s.buttons[kExamScore] = s.resultsShown ? 0 : 1;
      if (s.resultsShown) ShowScoreSummary(app);
      return 2;
    case kCommandTestPapers:
      // The paper chosen (or the one left in place) is drawn whole at once.
      RunTestPaperListDialog(app);
      return 2;
    case kCommandExamLookup: return ToggleLookupMode(app);
    default: break;
  }
  // Only the toolbar ids 1 to 8 go on past this point.
  if (id < kExamChoiceA || id > kExamExplanation) return 1;
  if (!s.buttons[id] || !QuestionCurrent(s)) return 1;
  if (id == kExamAudio) return PlayOrPauseSection(app);
  if (id == kExamExplanation) {
    ShowExplanation(app);
    return 1;
  }
  // Ids 1 to 4 give options 1 to 4 (A to D), and ids 5 and 6 give 1 and 2 (True and False).
  const int option = id <= 4 ? id : id - 4;
  if (!ExamCourseware::SetAnswer(app->coursewareFile, s.currentQuestion, option)) return 1;
  // The result is read again so that the marks show the new answer.
  ExamCourseware::GetQuestionResult(app->coursewareFile, &s.result, s.currentQuestion);
  return 2;
}

int ExamView::MenuState(AppContext* app, MenuItemState* pairs) {
  ExamCourseware* x = Reader(app);
  const bool several = x && x->valid && x->paperCount >= 2;
  // Fills only pairs[0]: the test-paper command, with state 2 when there are two or more papers
  // and 1 otherwise.
  pairs[0] = MenuItemState{static_cast<std::uint16_t>(kCommandTestPapers), static_cast<std::uint16_t>(several ? 2 : 1)};
  return 1;
}

}  // namespace lrx
