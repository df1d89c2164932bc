#pragma once
// The listening and speaking view: plays a listening courseware sentence by
// sentence with repeats, pauses, an A-B loop, endless repeat and hidden
// words; shows the translation, explanation and picture; records the
// learner's voice for comparison.
#include <cstdint>

#include "engine/LineLayout.h"
#include "media/Picture.h"
#include "platform/Types.h"

namespace lrx {

struct AppContext;
struct MenuItemState;
struct RecordingSession;

// Installs the listening and speaking handlers (9 toolbar buttons, courseware audio).
void InstallListeningView(AppContext* app);

constexpr int kListeningButtons = 9;
constexpr int CMD_ADVANCE_SENTENCE = 10000;
constexpr int kCommandRestart = 32798;  // "从头开始"
constexpr int kCommandChooseCourseware = 32772;
constexpr int kCommandLookup = 32789;
constexpr int kCommandChapters = 32794;
constexpr int kCommandSettings = 32797;

// Display flags.
constexpr std::uint8_t kShowPicture = 0x01;
constexpr std::uint8_t kShowForeign = 0x02;
constexpr std::uint8_t kShowTranslation = 0x04;
constexpr std::uint8_t kShowExplanation = 0x08;

// Redraw bits of this view.
constexpr std::int32_t kRedrawHeader = 0x01;
constexpr std::int32_t kRedrawStatus = 0x02;
constexpr std::int32_t kRedrawText = 0x04;
constexpr std::int32_t kRedrawToolbar = 0x08;
constexpr std::int32_t kRedrawPicture = 0x10;

// Recording states.
enum RecordingState : std::uint8_t {
  kNotRecording = 0,
  kRecording = 1,
  kPlayingRecording = 2,
  kPlayingSentence = 3,
  kRecordingStopped = 4,
};

// Settings bytes of the listening mode.
enum ListeningSetting : int {
  kSetMarker = 0,
  kSetLargeFont = 1,
  kSetExtraPlays = 2,
  kSetSpeed = 3,
  kSetPause = 4,
  kSetHiddenTenths = 5,
  kSetLoopPause = 6,
};

// The blocks the view allocates on entry: the translation, explanation and
// picture-text boxes, the word cursor and the scratch of the hidden words.
struct ListeningHeap {
  LineLayout translation;
  LineLayout explanation;
  LineLayout pictureText;
  WordSpans cursor;
  char16_t cloze[512];
};

// The listening view's layout of the mode-state area.
struct ListeningViewState {
  std::uint8_t display;
  std::uint8_t repeatsLeft;
  std::uint8_t abState;
  std::uint8_t spare;
  std::int32_t countdown;  // seconds still to wait; negative: none
  std::uint16_t loopA;
  std::uint16_t loopB;
  std::uint32_t shownSeconds;
  LoadedPicture picture;
  ColorRef framePen;
  char16_t* cloze;
  LineLayout* translationBox;
  LineLayout* explanationBox;
  LineLayout* pictureTextBox;
  WordSpans* wordSelection;
  WordSpans* wordSpans;
  std::uint8_t buttons[kListeningButtons];
  std::int16_t speedTable[5];
  std::uint8_t recordingState;
  std::uint32_t savedShownSeconds;
  RecordingSession* session;
  ListeningHeap* heap;
};

struct ListeningView {
  static ListeningViewState& State(AppContext* app);

  // Handler slots.
  static int Init(AppContext* app, int enter);
  static void Paint(AppContext* app);
  static int Key(AppContext* app, int key);
  static int Tick(AppContext* app, std::uint32_t timerId);
  static int AudioEvent(AppContext* app, int type, std::uint32_t data);
  static void CoursewareChanged(AppContext* app, int opened);
  static int Command(AppContext* app, int id);
  static int MenuState(AppContext* app, MenuItemState* pairs);
  static int Tap(AppContext* app, int x, int y, int penDown);

  // Used by the chapter list and the settings dialog.
  static void SelectChapter(AppContext* app, int chapter);
  static int ApplySettings(AppContext* app);

  // Internal steps, reachable for tests.
  static int Layout(AppContext* app);
  static void LoadSentence(AppContext* app, int autoplay);
  static int BuildCombinedText(AppContext* app);
  static void PrepareSentenceAudio(AppContext* app, int play);
};

}  // namespace lrx
