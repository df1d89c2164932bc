#pragma once
// The vocabulary view: forced memorisation of the words of a vocabulary
// courseware, one question at a time on the review schedule, with the three
// filters 学习 (new words), 复习 (words due for review) and 笔记 (words in the
// notes), and the quick memorisation list that shows the words of one
// category as a scrolling list.
#include <cstdint>

#include "engine/LineLayout.h"
#include "engine/VocabularyCourseware.h"
#include "media/Picture.h"
#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct MenuItemState;
struct WordList;
struct VocabularyGeometry;

// Installs the vocabulary handlers (6 toolbar buttons: digit keys 0 to 5
// arrive as commands 0 to 5).
void InstallVocabularyView(AppContext* app);
// How a line of the vocabulary page is drawn: 2 centred in the large page
// font (the word), 1 centred in the small one (the explanation), 0 left-aligned.
// 0 outside the vocabulary mode and while the look-up overlay is open.
int IsHiddenWordLine(AppContext* app, int pageLine);

constexpr int kVocabularyButtons = 6;

// Commands of the vocabulary view.
enum VocabularyCommand : int {
  kQuickListBack = 3,  // the quick list's back button: to the word card
  kVocabularySpeaker = 5,
  kCmdQuickAll = 40099,
  kCmdQuickNew = 40100,
  kCmdQuickDue = 40101,
  kCmdQuickNotes = 40102,
  kCmdStudy = 32781,
  kCmdReview = 32782,
  kCmdNotesPass = 32783,
  kCmdClearRecords = 32784,
  kCmdAddNote = 32785,
  kCmdVocabularyLookup = 32789,
  kCmdVocabularyBack = 32776,
  kCmdShowExplanation = 40103,
};
// Commands whose ids differ in the Smartphone program's menus (the shell
// translates them, Profile::commandIds).
int RemoveNoteCommand();  // 40017 ("删除笔记")
int ShowWordCommand();    // 40067 ("显示单词")
int ShowAllCommand();     // 40066 ("显示全部")

// Redraw bits of this view's Paint.
constexpr std::int32_t kVocabularyRedrawTitle = 0x01;
constexpr std::int32_t kVocabularyRedrawHeader = 0x02;
constexpr std::int32_t kVocabularyRedrawButtons = 0x04;

// Sections of the question page: the first page line of each (kNoSection: absent).
constexpr std::uint32_t kNoSection = 0xFFFFFFFFu;
enum QuestionSection : int {
  kSectionWord = 0,
  kSectionPhonetic = 1,
  kSectionExplanation = 2,
  kSectionPicture = 3,   // choice 1 in choice questions
  kSectionExamples = 4,  // choice 2
  kSectionCount = 7,
};

// The vocabulary view's layout of the mode-state area.
struct VocabularyViewState {
  std::uint8_t revealed;     // the hidden part of the question is shown
  std::uint8_t rightChoice;  // position 0..3 of the right choice
  std::uint32_t rightChoiceLine;
  const char16_t* filterLabel;  // two characters of interface text 13
  ColorRef pen;
  ColorRef brush;
  std::uint32_t sectionLines[kSectionCount];
  LoadedPicture picture;
  TextSegment chainA[5];
  TextSegment chainB[5];
  VocabularyWord word;  // a null record: no word (end of the pass)
  WordSpans cursor;     // line kNoWordLine: the word cursor is off
  WordList* quickList;  // while the quick memorisation list is shown
};

struct VocabularyView {
  static VocabularyViewState& State(AppContext* app);
  static const VocabularyGeometry& Geometry();

  // Handler slots of forced memorisation.
  static int Init(AppContext* app, int enter);
  static void Paint(AppContext* app);
  static int Key(AppContext* app, int key);
  static void CoursewareChanged(AppContext* app, int opened);
  static int Command(AppContext* app, int id);
  static int MenuState(AppContext* app, MenuItemState* pairs);
  static int Tap(AppContext* app, int x, int y, int penDown);

  // Handler slots while the quick memorisation list is shown.
  static int QuickKey(AppContext* app, int key);
  static int QuickTap(AppContext* app, int x, int y, int penDown);
  static int QuickMenuState(AppContext* app, MenuItemState* pairs);

  // 0 when the reader already runs the filter, else 1.
  static int SetFilter(AppContext* app, std::uint8_t filter);
  // 1 a word is shown, 0 none.
  static int NextWord(AppContext* app);
  static void BuildQuestion(AppContext* app);
  static void FillChoices(VocabularyViewState& state, LineLayout& layout, const VocabularyWord& word,
                          bool wordsAsChoices);
  static void ClearRecords(AppContext* app);

  // The quick memorisation list: opening or switching its category, its
  // commands, closing it (restartPass 0 when the courseware is let go), and
  // the list part of Paint.
  static int OpenQuickList(AppContext* app, std::uint8_t category);
  static int QuickCommand(AppContext* app, int id);
  static void CloseQuickList(AppContext* app, int restartPass);
  static void PaintQuickList(AppContext* app, bool all);
};

}  // namespace lrx
