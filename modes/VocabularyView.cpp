// The vocabulary view: handlers of forced memorisation, the filters, the
// answer flow, keys, taps, commands and menu states, opening and letting go
// of the courseware, and clearing the records. The question page and the
// drawing are in VocabularyPage.cpp, the quick memorisation list in
// QuickList.cpp.
#include "modes/VocabularyView.h"
#include "modes/VocabularyViewInternal.h"

#include <algorithm>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/VocabularyCourseware.h"
#include "engine/WordList.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/CoursewareRef.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/PageDrawing.h"
#include "modes/Profile.h"

namespace lrx {

namespace {

using namespace vocabulary;

// The header's brush colour, set in Init. ColorRef keeps red in the low byte, as kRed and kBlue in
// the shared header show.
constexpr ColorRef kHeaderBrush = 0xF9E3B0;
// Indexes passed to InterfaceText: the question asked on opening when words are due, the question
// before clearing the records, and the two note messages.
constexpr int kTextDuePrompt = 5;
constexpr int kTextClearPrompt = 40;
constexpr int kTextNoteAdded = 84;
constexpr int kTextNoteRemoved = 85;
// The highest valid display setting. Init replaces 0 or anything above it with this value.
constexpr int kDisplayBoth = 3;

CoursewareFile* File(AppContext* app) { return app->coursewareFile; }
// Reader can be null, so SetFilter, RemoveNote and MenuState check it before reading the filter or
// the counts.
VocabularyCourseware* Reader(AppContext* app) { return VocabularyCourseware::Of(app->coursewareFile); }

bool HasWord(const VocabularyViewState& s) { return s.word.record != nullptr; }

// A cursor line of kNoWordLine means the word cursor is off. CursorOrNull then hands null to the
// selection helpers.
void CursorOff(VocabularyViewState& s) { s.cursor.line = kNoWordLine; }
bool CursorOn(const VocabularyViewState& s) { return s.cursor.line != kNoWordLine; }
WordSpans* CursorOrNull(VocabularyViewState& s) { return CursorOn(s) ? &s.cursor : nullptr; }

// The current word's pronunciation is kept for the speaker button.
void KeepPronunciation(AppContext* app, const VocabularyViewState& s) {
  // The last argument 0 only keeps the pronunciation. The speaker command later passes null text
  // and 1.
  PronounceWord(app, s.word.word, s.word.WordLength(), 0);
}

// A courseware whose records cannot be used, reported as a failed opening:
// its file name, an empty line and "操作失败！".
void ReportFailedRecords(AppContext* app) {
  const CoursewareRef& ref = app->openCourseware;
  // The length is capped at kCoursewareRefMaxPath, so the view never reaches past the path buffer
  // even if pathLength is larger.
  ReportFailedOpening(std::u16string_view(ref.path, std::min<std::size_t>(ref.pathLength, kCoursewareRefMaxPath)));
}

// The answer to a question: commands 1 to 4, and 2 (show answer, next).
int Answer(AppContext* app, int id) {
  VocabularyViewState& s = VocabularyView::State(app);
  // Without a word (the end of a pass) nothing is answered. In this function 2 is returned only
  // when the page changed, by a reveal or a next word, and 1 otherwise.
  if (!HasWord(s)) return 1;
  CoursewareFile* file = File(app);
  const int level = s.word.level;
  const std::uint16_t index = s.word.index;
  const bool choice = id >= 1 && id <= 4;
  auto next = [&] {
    VocabularyView::NextWord(app);
    return 2;
  };
  // Level 0 presents a word: only command 2 moves on, graded kGradePresented.
  if (level == 0) {
    if (id != 2) return 1;
    CursorOff(s);
    VocabularyCourseware::MarkAnswer(file, index, kGradePresented);
    return next();
  }
  // Levels 1 and 2: the first command 2 reveals the hidden part. After that, commands 1 to 4 grade
  // the word 0 to 3, so command 3 marks grade 2.
  if (level <= 2) {
    if (!s.revealed) {
      if (id != 2) return 1;
      if (level == 2) app->mainPage.GoToLine(0, 0);
      app->redrawMask |= kVocabularyRedrawButtons;
      KeepPronunciation(app, s);
      s.revealed = 1;
      return 2;
    }
    if (!choice) return 1;
    VocabularyCourseware::MarkAnswer(file, index, id - 1);
    // Only grade 3 asks for the header to be redrawn at these levels.
    if (id == 4) app->redrawMask |= kVocabularyRedrawHeader;
    return next();
  }
  // Choice questions.
  if (s.revealed && id == 2) {
    VocabularyCourseware::MarkAnswer(file, index, 0);
    return next();
  }
  if (!choice) return 1;
  // Commands 1 to 4 map to positions 0 to 3. For example, with rightChoice 2, command 3 is right
  // and is graded 2.
  if (id - 1 == s.rightChoice) {
    VocabularyCourseware::MarkAnswer(file, index, 2);
    if (level == 4) app->redrawMask |= kVocabularyRedrawHeader;
    return next();
  }
  // A wrong choice shows the right one in red.
  app->redrawMask |= kVocabularyRedrawButtons;
  KeepPronunciation(app, s);
  // Setting revealed is what lets command 2, or any key through Key, go on with grade 0.
  s.revealed = 1;
  return 2;
}

int ToggleLookup(AppContext* app) {
  VocabularyViewState& s = VocabularyView::State(app);
  if (!HasWord(s)) return 0;
  // The look-up works only on a revealed question below level 3, which matches the menu state of
  // kCmdVocabularyLookup.
  if (!s.revealed || s.word.level >= 3) return 1;
  app->highlightedWordWidth = 0;
  if (CursorOn(s)) {
    CursorOff(s);
  } else {
    // Turning the look-up on fills s.cursor from the words of the page's cursor line.
    app->mainPage.GetCursorLineWords(s.cursor);
  }
  return 2;
}

int RemoveNote(AppContext* app) {
  VocabularyViewState& s = VocabularyView::State(app);
  // A word that RemoveFromNotes refuses shows no message and changes nothing.
  if (!HasWord(s) || !VocabularyCourseware::RemoveFromNotes(File(app), s.word.index)) return 1;
  ShowMessageBox(InterfaceText(kTextNoteRemoved), 0);
  VocabularyCourseware* v = Reader(app);
  if (!v || v->filter != kFilterNotes) return 1;
  app->redrawMask |= kVocabularyRedrawHeader;
  // In the notes pass, the removed word is replaced by the next one. When none is left, the page
  // has no word.
  if (!VocabularyView::NextWord(app)) s.word.record = nullptr;
  return 2;
}

}  // namespace

int RemoveNoteCommand() { return 40017; }
int ShowWordCommand() { return 40067; }
int ShowAllCommand() { return 40066; }

// --- installation and state ------------------------------------------------------

void InstallVocabularyView(AppContext* app) {
  ModeHandlers& h = app->handlers;
  h.Init = VocabularyView::Init;
  h.Paint = VocabularyView::Paint;
  h.Key = VocabularyView::Key;
  h.CoursewareChanged = VocabularyView::CoursewareChanged;
  h.Command = VocabularyView::Command;
  h.MenuState = VocabularyView::MenuState;
  h.Tap = VocabularyView::Tap;
  app->toolbarButtons = kVocabularyButtons;
}

VocabularyViewState& VocabularyView::State(AppContext* app) { return app->modeState.As<VocabularyViewState>(); }

const VocabularyGeometry& VocabularyView::Geometry() { return CurrentProfile().vocabulary; }

int IsHiddenWordLine(AppContext* app, int pageLine) {
  // The look-up overlay draws pages of its own while the mode stays.
  if (!app || app->learningMode != kModeVocabulary || app->lookupOverlayState != 0 || pageLine < 0) return 0;
  const VocabularyViewState& s = VocabularyView::State(app);
  switch (FindSectionIndex(s.sectionLines, kSectionCount, static_cast<std::uint32_t>(pageLine))) {
    case kSectionWord: return 2;
    case kSectionExplanation: return 1;
    default: return 0;
  }
}

int VocabularyView::Init(AppContext* app, int enter) {
  VocabularyViewState& s = State(app);
  LineLayout& page = app->mainPage;
  // Leaving the mode: the quick list is closed, the mode settings handled, both pictures freed and
  // the page detached from this state's segment chains.
  if (!enter) {
    if (s.quickList) CloseQuickList(app, 0);
    LoadOrSaveModeSettings(app, 0);
    FreePicture(&app->skin);
    FreePicture(&s.picture);
    // The chains live in this mode's state, which the next mode reuses.
    page.chainA = page.chainB = nullptr;
    page.Reset(nullptr);
    return 0;
  }
  const VocabularyGeometry& g = Geometry();
  LoadPictureFromResource(&app->skin, g.skinImage);
  s.pen = g.penColour;
  s.brush = kHeaderBrush;
  s.filterLabel = InterfaceText(kTextFilterLabels);
  // Every section is absent until BuildQuestion lays a question out.
  std::fill(std::begin(s.sectionLines), std::end(s.sectionLines), kNoSection);
  CursorOff(s);
  const FontMetrics& small = PageFontMetrics(app, 0);
  page.lineGap = 2;
  // Each byte-sized layout field is clamped to 1..255, so no font gives 0 or wraps. For example, a
  // small-font height of 14 gives a pitch of 16.
  page.linePitch = static_cast<std::uint8_t>(std::clamp(small.height + 2, 1, 255));
  page.fillWidth = static_cast<std::uint8_t>(std::clamp(small.maxWidth, 1, 255));
  page.wrapWidth = static_cast<std::uint8_t>(std::clamp(small.averageWidth, 1, 255));
  page.left = static_cast<std::uint16_t>(g.pageLeft);
  page.top = static_cast<std::uint16_t>(g.pageTop);
  page.width = static_cast<std::uint16_t>(g.pageWidth);
  page.height = static_cast<std::uint16_t>(g.pageHeight);
  // linesPerPage counts the whole lines that fit in pageHeight, capped at 255. Height 200 with
  // pitch 16 gives 12. The pitch is at least 1, so the division is never by zero.
  page.linesPerPage = static_cast<std::uint8_t>(std::min(255, g.pageHeight / page.linePitch));
  page.chainA = s.chainA;
  page.chainB = s.chainB;
  page.flags = kLayoutTwoStreams;
  page.Reset(nullptr);
  std::uint8_t& display = app->modeSettings.bytes[0];
  // The display setting is kept in 1..3. A stored 0, or anything above 3, becomes 3.
  if (display == 0 || display > kDisplayBoth) display = kDisplayBoth;
  return 0;
}

void VocabularyView::CoursewareChanged(AppContext* app, int opened) {
  VocabularyViewState& s = State(app);
  // The quick list is closed both when a courseware opens and when it is let go.
  if (s.quickList) CloseQuickList(app, 0);
  CoursewareFile* file = File(app);
  s.word.record = nullptr;
  CursorOff(s);
  if (!opened) {
    FreePicture(&s.picture);
    VocabularyCourseware::Close(file);
    return;
  }
  // The review intervals are set before Open reads the records (Open's second argument 0 here, 1
  // in ClearRecords).
  VocabularyCourseware::SetReviewIntervals(file, kReviewMinutes);
  s.filterLabel = InterfaceText(kTextFilterLabels);
  if (VocabularyCourseware::Open(file, 0) != kRecordsOpened) {
    // Refused: nothing is asked or written, and the opening fails (the
    // opener reports it and takes the learner back).
    app->coursewareRefused = 1;
    return;
  }
  const VocabularyCourseware* v = Reader(app);
  // With due words, the learner is asked in a two-button box. A true answer starts the due filter,
  // and anything else starts the new-word filter.
  if (v->dueCount != 0 && ShowMessageBox(InterfaceText(kTextDuePrompt), 2)) {
    SetFilter(app, kFilterDue);
  } else {
    SetFilter(app, kFilterNew);
  }
}

int VocabularyView::SetFilter(AppContext* app, std::uint8_t filter) {
  VocabularyViewState& s = State(app);
  VocabularyCourseware* v = Reader(app);
  if (v && v->filter == filter) return 0;
  app->redrawMask |= kVocabularyRedrawHeader;
  const char16_t* labels = InterfaceText(kTextFilterLabels);
  // The label text is a run of two-character labels: new at offset 0, due at 2, and any other
  // filter at 4.
  s.filterLabel = labels + (filter == kFilterNew ? 0 : filter == kFilterDue ? 2 : 4);
  // SetMode failing leaves the page without a word, yet 1 is still returned because the filter did
  // change.
  if (VocabularyCourseware::SetMode(File(app), filter)) {
    NextWord(app);
  } else {
    s.word.record = nullptr;
  }
  return 1;
}

int VocabularyView::NextWord(AppContext* app) {
  VocabularyViewState& s = State(app);
  // Playback stops and the kept pronunciation is forgotten before loading, so the speaker button
  // cannot replay the previous word.
  SetPlayback(app, 0);
  ForgetPronunciation(app);
  CursorOff(s);
  if (!VocabularyCourseware::LoadWordWithChoices(File(app), &s.word)) {
    s.word.record = nullptr;
    return 0;
  }
  app->redrawMask |= kVocabularyRedrawButtons;
  BuildQuestion(app);
  return 1;
}

void VocabularyView::ClearRecords(AppContext* app) {
  app->redrawMask = kRedrawAll;
  CoursewareFile* file = File(app);
  // The reset Open reads from the start of the data. The second seek puts the file back at the
  // start for the Open inside CoursewareChanged.
  CoursewareFile::SeekData(file, 0);
  const bool reset = VocabularyCourseware::Open(file, 1) == kRecordsOpened;
  if (!reset) ReportFailedRecords(app);
  CoursewareFile::SeekData(file, 0);
  // The courseware stays open here: records read back refused only leave
  // the page without a word, and are reported once.
  app->coursewareRefused = 0;
  CoursewareChanged(app, 1);
  // A refusal on reading back is reported only when the reset itself succeeded, so a single
  // failure is never reported twice.
  if (app->coursewareRefused && reset) ReportFailedRecords(app);
  app->coursewareRefused = 0;
}

// --- commands ----------------------------------------------------------------------

int VocabularyView::Command(AppContext* app, int id) {
  VocabularyViewState& s = State(app);
  // While the quick list is shown, it takes every command.
  if (s.quickList) return QuickCommand(app, id);
  switch (id) {
    // Null text with 1 plays the pronunciation kept by KeepPronunciation.
    case kVocabularySpeaker: PronounceWord(app, nullptr, 0, 1); return 1;
    case kCmdQuickAll: return OpenQuickList(app, kListAll);
    case kCmdQuickNew: return OpenQuickList(app, kListNew);
    case kCmdQuickDue: return OpenQuickList(app, kListDue);
    case kCmdQuickNotes: return OpenQuickList(app, kListNotes);
    // SetFilter returns 0 when the filter already runs, which becomes 1 here. A real change
    // becomes 2.
    case kCmdStudy: return SetFilter(app, kFilterNew) ? 2 : 1;
    case kCmdReview: return SetFilter(app, kFilterDue) ? 2 : 1;
    case kCmdNotesPass: return SetFilter(app, kFilterNotes) ? 2 : 1;
    case kCmdClearRecords:
      // The records are cleared only after the learner confirms. 2 is returned either way.
      if (ShowMessageBox(InterfaceText(kTextClearPrompt), 2)) ClearRecords(app);
      return 2;
    case kCmdAddNote:
      if (HasWord(s)) {
        // Reported as added also for a word that was in the notes already.
        VocabularyCourseware::AddToNotes(File(app), s.word.index);
        ShowMessageBox(InterfaceText(kTextNoteAdded), 0);
      }
      return 1;
    case kCmdVocabularyLookup: return ToggleLookup(app);
    case kCmdShowExplanation: return 1;
    case 0:
    case 1:
    case 2:
    case 3:
    // Commands 0 to 4 come from the toolbar digits. Answer returns 1 for command 0 in every case.
    case 4: return Answer(app, id);
    default:
      // RemoveNoteCommand is a function rather than a constant, so it is matched here and not as a
      // case label.
      if (id == RemoveNoteCommand()) return RemoveNote(app);
      return 1;  // the display choices of the quick list, and anything else
  }
}

int VocabularyView::MenuState(AppContext* app, MenuItemState* pairs) {
  VocabularyViewState& s = State(app);
  const VocabularyCourseware* v = Reader(app);
  const std::uint8_t filter = v ? v->filter : 0;
  const std::uint16_t newCount = v ? v->newCount : 0;
  const std::uint16_t dueCount = v ? v->dueCount : 0;
  const std::uint16_t notesCount = v ? v->notesCount : 0;
  // pass gives 1 for an empty category, 3 for the filter now running, and 4 otherwise. For
  // example, dueCount 5 while reviewing gives 3.
  auto pass = [&](std::uint16_t count, std::uint8_t f) -> std::uint16_t {
    return count == 0 ? 1 : filter == f ? 3 : 4;
  };
  const bool word = HasWord(s);
  const bool inNotesPass = filter == kFilterNotes;
  // Add note and remove note are exclusive: inNotesPass decides which of the two can get 2 when a
  // word is shown.
  const MenuItemState table[15] = {
      {kCmdStudy, pass(newCount, kFilterNew)},
      {kCmdReview, pass(dueCount, kFilterDue)},
      {kCmdNotesPass, pass(notesCount, kFilterNotes)},
      {kCmdAddNote, static_cast<std::uint16_t>(word && !inNotesPass ? 2 : 1)},
      {static_cast<std::uint16_t>(RemoveNoteCommand()), static_cast<std::uint16_t>(word && inNotesPass ? 2 : 1)},
      {kCmdVocabularyLookup, static_cast<std::uint16_t>(word && s.revealed && s.word.level < 3 ? 2 : 1)},
      {kCmdQuickAll, 2},
      {kCmdQuickNew, static_cast<std::uint16_t>(newCount ? 2 : 1)},
      {kCmdQuickDue, static_cast<std::uint16_t>(dueCount ? 2 : 1)},
      {kCmdQuickNotes, static_cast<std::uint16_t>(notesCount ? 2 : 1)},
      {kCmdShowExplanation, 1},
      {static_cast<std::uint16_t>(ShowWordCommand()), 1},
      {static_cast<std::uint16_t>(ShowAllCommand()), 1},
      {kCmdVocabularyBack, 2},
      {kCmdClearRecords, 2},
  };
  // Exactly 15 pairs are written, so pairs must have room for that many. The return value gives
  // the count.
  std::copy(std::begin(table), std::end(table), pairs);
  return 15;
}

// --- keys and taps -------------------------------------------------------------------

int VocabularyView::Key(AppContext* app, int key) {
  VocabularyViewState& s = State(app);
  if (!HasWord(s)) return 1;
  const int level = s.word.level;
  if (level == 0) {
    // At level 0, Enter with the cursor off answers through command 2. Other keys, or Enter with
    // the cursor on, move the word selection.
    if (!CursorOn(s) && key == kKeyEnter) return Command(app, 2);
    return MoveWordSelection(app, &app->mainPage, CursorOrNull(s), key);
  }
  if (level <= 2) {
    // Before the reveal at levels 1 and 2, only Enter (with the cursor off) does anything. Every
    // other key returns 0.
    if (!s.revealed) return (key == kKeyEnter && !CursorOn(s)) ? Command(app, 2) : 0;
    return MoveWordSelection(app, &app->mainPage, CursorOrNull(s), key);
  }
  if (!s.revealed) return 0;  // choices are made with the digit keys or the pen
  // A revealed choice question moves on with any key, with the same grade 0 as command 2 in
  // Answer.
  VocabularyCourseware::MarkAnswer(File(app), s.word.index, 0);
  NextWord(app);
  return 2;
}

int VocabularyView::Tap(AppContext* app, int x, int y, int penDown) {
  VocabularyViewState& s = State(app);
  if (!penDown || !HasWord(s)) return 1;
  const VocabularyGeometry& g = Geometry();
  const int level = s.word.level;
  if (y >= g.buttonRowTop) {
    // The speaker area reacts only while a pronunciation is kept.
    if (PronunciationAtHand(app) && g.tapSpeaker.Contains(x, y)) {
      return Command(app, kVocabularySpeaker);
    }
    if (level == 0 || (level >= 3 && s.revealed)) return g.tapNext.Contains(x, y) ? Command(app, 2) : 0;
    if (level <= 2 && !s.revealed) return g.tapShowAnswer.Contains(x, y) ? Command(app, 2) : 0;
    if (level <= 2 && g.tapGrades.Contains(x, y)) {
      // The grade column is (x - left) / gradeWidth. With left 10, width 40 and x 95, k is 2,
      // giving command 3. A k of 4 or more does nothing.
      const int k = (x - g.tapGrades.left) / g.gradeWidth;
      return k < 4 ? Command(app, k + 1) : 0;
    }
    return 0;
  }
  // While the word cursor is on, every tap on the page goes to it.
  if (CursorOn(s)) return TapWord(app, &app->mainPage, x, y, 0, &s.cursor);
  if (level < 3) {
    if (level != 0 && !s.revealed) return 0;
    // Scroll hits 1 and 2 are replayed as keys 0 and 1 through Key.
    switch (HitTestTextScroll(app, &app->mainPage, x, y)) {
      case 1: return Key(app, 0);
      case 2: return Key(app, 1);
      default: return 0;
    }
  }
  if (s.revealed || y < g.choiceTop) return 0;
  // Choices are rows below choiceTop, each choicePitch high. With top 100, pitch 30 and y 175, k
  // is 2, giving command 3.
  const int k = (y - g.choiceTop) / g.choicePitch;
  return k < 4 ? Command(app, k + 1) : 0;
}

}  // namespace lrx
