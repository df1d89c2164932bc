#pragma once
// The application context: the one record that holds the whole learning
// state of the running program. Only the UI thread touches it.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/AudioSegment.h"
#include "engine/CoursewareFile.h"
#include "engine/LineLayout.h"
#include "media/BitmapFont.h"
#include "media/Picture.h"
#include "modes/CoursewareRef.h"
#include "modes/Profile.h"
#include "platform/FontEngine.h"
#include "platform/Types.h"

namespace lrx {

class AudioSource;           // media/AudioSource.h
class Canvas;                // platform/Canvas.h
struct DictionaryViewState;  // the dictionary view
struct AppContext;

enum LearningMode : std::uint8_t {
  kModeHome = 0,
  kModeListening = 1,
  kModeReading = 2,
  kModeDictionary = 3,
  kModeVocabulary = 4,
  kModeSentences = 5,
  kModeExam = 6,
};

enum PlaybackState : std::uint8_t { kPlaybackNone = 0, kPlaybackPlaying = 1, kPlaybackPaused = 2 };

// Types passed to the AudioEvent slot.
enum AudioEventType : int {
  kAudioStarted = 2,
  kAudioProgress = 3,
  kAudioPaused = 4,
  kAudioEnd = 5,
  kAudioRecording = 11,
  kAudioRecordingStopped = 12,
};

constexpr std::uint32_t ID_TICK_TIMER = 100;
constexpr std::int32_t kRedrawAll = -1;
constexpr std::int32_t kRedrawVolumeKnob = 0x800000;
constexpr std::int32_t kRedrawChanged = 0x1000;

struct MenuItemState {
  std::uint16_t command;
  std::uint16_t state;  // 1 greyed, 2 enabled, 3 checked, 4 unchecked
};

struct AudioRanges {
  AudioSegment current;
  std::uint32_t lastPositionMs = 0;
  AudioSegment pronunciation;  // end 0 = none
};

// The nine handler slots of a mode.
struct ModeHandlers {
  int (*Init)(AppContext*, int enter) = nullptr;
  void (*Paint)(AppContext*) = nullptr;
  int (*Key)(AppContext*, int key) = nullptr;
  int (*Tick)(AppContext*, std::uint32_t timerId) = nullptr;
  int (*AudioEvent)(AppContext*, int type, std::uint32_t data) = nullptr;
  void (*CoursewareChanged)(AppContext*, int opened) = nullptr;
  int (*Command)(AppContext*, int command) = nullptr;
  int (*MenuState)(AppContext*, MenuItemState* pairs) = nullptr;
  int (*Tap)(AppContext*, int x, int y, int penDown) = nullptr;
};

// The mode's 12-byte settings record, kept in "lrx.cfg".
struct ModeSettings {
  std::uint8_t bytes[12] = {};
};

// Private state of the current mode, zeroed on every mode switch. The
// record is 320 bytes in a 32-bit memory image; the view states hold
// pointers, so the area is sized for 64-bit pointers here.
constexpr std::size_t kModeStateBytes = 640;
struct ModeState {
  alignas(16) std::uint8_t bytes[kModeStateBytes] = {};
  template <typename T>
  T& As() {
    static_assert(sizeof(T) <= kModeStateBytes, "mode state too large");
    static_assert(std::is_trivially_copyable_v<T>, "mode state must be a plain record");
    return *reinterpret_cast<T*>(bytes);
  }
  void Clear() { std::memset(bytes, 0, sizeof bytes); }
};

struct AppContext {
  // The bitmap font starts with the program's font block.
  AppContext() { bitmapFont.loadResource = LoadWynFontResource; }

  ColorRef palette[7] = {};
  FontHandle smallPageFont = kNoFont;
  FontHandle largePageFont = kNoFont;
  FontHandle headerFont = kNoFont;      // the profile's, if it names one
  FontMetrics pageFontMetrics[2] = {};  // small, large; read through PageFontMetrics
  bool pageFontsUnmeasured = false;     // made, their metrics left for their first use
  ColorRef pageBrush = 0xFFFFFF;        // background of the current view's text page
  bool pageBrushSet = false;
  ColorRef whiteBrush = 0xFFFFFF;
  ColorRef highlightBrush = 0xFF0000;
  FileHandle configFile = kInvalidFile;
  std::int32_t redrawMask = 0;
  char deviceIdentity[32] = {};
  ModeSettings modeSettings;
  LoadedPicture skin;
  LoadedPicture volumeImage;
  LoadedPicture scrollArrows;
  ModeState modeState;
  std::uint8_t previousHomeItem = 0;
  std::uint8_t selectedHomeItem = 0;
  std::uint8_t homeItemCount = 0;
  std::uint8_t modalFlag = 0;  // nesting count of open message boxes and dialogs
  std::uint8_t wantsScrollBar = 0;
  std::uint8_t displayModeCopy = 0;
  std::uint8_t learningMode = kModeHome;
  std::uint8_t modeUsesAudio = 0;
  std::uint8_t playbackState = kPlaybackNone;
  std::uint8_t toolbarButtons = 0;
  std::uint8_t lookupItemState = 2;
  std::uint8_t dictionaryState = 0;
  std::uint8_t pronunciationLibraryTried = 0;
  std::uint8_t volume = 0;
  std::uint16_t highlightedWordWidth = 0;  // 16 bits: a long word in the large font passes 255 pixels
  std::uint16_t highlightedWordX = 0;
  CoursewareFile* coursewareFile = nullptr;
  LineLayout mainPage;
  CoursewareRef openCourseware;
  std::uint32_t coursewareNumber = 0;
  AudioSource* coursewareAudio = nullptr;
  std::int16_t speed = 0;
  AudioSource* playerSource = nullptr;
  AudioRanges audioRanges;
  ModeHandlers handlers;
  DictionaryViewState* dictionaryViewState = nullptr;
  CoursewareFile* pronunciationLibraryFile = nullptr;
  AudioSource* pronunciationAudio = nullptr;
  std::uint8_t lookupOverlayState = 0;
  // Set by a view's CoursewareChanged(opened) when the kind's reader refuses
  // the courseware just opened (its tables run past the file or the record):
  // the opening then fails and nothing of it is shown or recorded.
  std::uint8_t coursewareRefused = 0;
  BitmapFont bitmapFont;
  std::uint8_t selectedPageFont = 255;
  // The back buffer the views draw into while PaintView runs (null outside a
  // paint), and the size of the drawing area given at start-up.
  Canvas* paintCanvas = nullptr;
  Size drawingArea{};
};

// The one application context of the program.
AppContext& App();

}  // namespace lrx
