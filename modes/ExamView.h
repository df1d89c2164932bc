#pragma once
// The exam view: one test paper of the open exam courseware as a scrollable
// page of text with pictures. The learner selects a question with keys or the
// pen and answers it with the toolbar (or the digit keys), hears the
// question's listening section, shows the answers marked right or wrong with a
// score summary, reads a question's explanation, looks words of the page up
// and switches papers from a list.
#include <cstdint>

#include "engine/ExamCourseware.h"
#include "engine/LineLayout.h"
#include "media/Picture.h"
#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct MenuItemState;

// Installs the exam handlers (9 toolbar buttons, courseware audio, scroll bar).
AppContext* InstallExamView(AppContext* app);

constexpr int kExamButtons = 9;
constexpr int kExamPictureSlots = 10;

// Toolbar buttons; they reach the view as commands of the same number.
enum ExamButton : int {
  kExamScore = 0,
  kExamChoiceA = 1,  // 1-4: A to D
  kExamTrue = 5,
  kExamFalse = 6,
  kExamAudio = 7,
  kExamExplanation = 8,
};
constexpr int kCommandExamLookup = 32789;  // "查词/撤销"
constexpr int kCommandTestPapers = 32795;  // "选卷子"

// Redraw bits of this view.
constexpr std::int32_t kExamRedrawHeader = 0x01;
constexpr std::int32_t kExamRedrawToolbar = 0x02;

// One slot of the picture cache: pictures of the paper decoded once and drawn
// from here while they stay cached.
struct ExamPictureSlot {
  std::uint16_t counter;  // counts down by one at every use
  std::uint16_t number;   // picture number in the courseware
  LoadedPicture picture;
};

// The exam view's layout of the mode-state area.
struct ExamViewState {
  std::uint8_t resultsShown;     // answer marks coloured right / wrong
  std::uint8_t audioCuePending;  // the audio button plays the section from its start
  std::uint8_t lookupMode;       // keys and taps move a word cursor over the page
  std::uint8_t titleLength;
  // Per button: 0 greyed and ignored. The audio button holds the playback
  // state: 1 playing, 2 cued or paused (drawn with its stopped image).
  std::uint8_t buttons[kExamButtons + 1];
  std::uint16_t currentQuestion;  // kNoQuestion: none
  ColorRef framePen;
  const char16_t* title;  // the current paper's title in the courseware's title table
  ExamPictureSlot pictures[kExamPictureSlots];
  // Question mode: the current question's label; look-up mode: the word cursor.
  WordSpans spans;
  QuestionResult result;  // of the current question
};

namespace ExamView {

ExamViewState& State(AppContext* app);

// Handler slots.
int Init(AppContext* app, int enter);
void Paint(AppContext* app);
int Key(AppContext* app, int key);
int AudioEvent(AppContext* app, int type, std::uint32_t data);
void CoursewareChanged(AppContext* app, int opened);
int Command(AppContext* app, int id);
int MenuState(AppContext* app, MenuItemState* pairs);
int Tap(AppContext* app, int x, int y, int penDown);

}  // namespace ExamView

// Opens paper i of the exam courseware on the page; 0 when it is the paper
// already open. Used by the test paper list.
int OpenTestPaper(AppContext* app, int i);
// Makes the first question at or after n that lies on the visible page the
// current one (n past the last question starts at the first); 0 when none.
int SelectExamQuestion(AppContext* app, int n);
// The cache slot of a picture, decoded into it unless only looking; null when
// looking for a picture that is not cached.
ExamPictureSlot* GetCachedExamPicture(AppContext* app, int number, int lookOnly);
// Draws the cached pictures of the visible lines (draw 1), or decodes those
// of the visible lines into the cache (draw 0).
void DrawVisibleExamPictures(AppContext* app, int draw);
// The pictures of the page, then the answer marks, coloured by result while
// results are shown.
void DrawAnswerMarks(AppContext* app, int resultsShown);
// Keys and taps of the view: 0 not handled, 1 handled, 2 handled and repaint.
int MoveExamSelection(AppContext* app, int key);
int HitTestExamView(AppContext* app, int x, int y, int penDown);

}  // namespace lrx
