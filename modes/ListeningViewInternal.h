#pragma once
// What the listening view's files share (modes/ListeningView.cpp,
// ListeningPlayback.cpp, ListeningPaint.cpp): the toolbar buttons, the texts
// of the recording bar, the countdown values, the small helpers over the
// reader and the settings, and the playing and recording steps the handlers
// call.
#include <cstdint>

#include "engine/ListeningCourseware.h"
#include "modes/AppContext.h"
#include "modes/ListeningView.h"
#include "modes/Profile.h"

namespace lrx::listening {

// Where everything is drawn on this screen.
inline const ListeningLayout& Geometry() { return CurrentProfile().listening; }

// Buttons.
constexpr int kButtonPicture = 0;
constexpr int kButtonPlay = 1;
constexpr int kButtonExplanation = 2;
constexpr int kButtonRepeat = 3;
constexpr int kButtonPrevious = 4;
constexpr int kButtonContent = 5;
constexpr int kButtonNext = 6;
constexpr int kButtonLoop = 7;
constexpr int kButtonRecord = 8;

// Interface texts of the recording.
constexpr int kTextRecording = 35;
constexpr int kTextPlayingRecording = 36;
constexpr int kTextStopped = 37;
constexpr int kTextCannotRecord = 38;
constexpr int kTextNoRecording = 39;
constexpr int kTextPlayingSentence = 48;

constexpr std::int32_t kCountdownMarker = -100;
constexpr std::int32_t kNoCountdown = -1;

inline ListeningCourseware* Reader(AppContext* app) { return ListeningCourseware::Of(app->coursewareFile); }

// The reader with a unit loaded, or null.
inline ListeningCourseware* LoadedUnit(AppContext* app) {
  ListeningCourseware* l = Reader(app);
  return (l && l->valid && l->unitIndex != kNoUnit) ? l : nullptr;
}

inline int UnitCount(AppContext* app) {
  ListeningCourseware* l = Reader(app);
  return (l && l->valid) ? l->unitCount : 0;
}

inline std::uint8_t& Setting(AppContext* app, int i) { return app->modeSettings.bytes[i]; }

inline int FontIndex(AppContext* app) { return Setting(app, kSetLargeFont) ? 1 : 0; }

inline bool PictureHeld(const ListeningViewState& s) { return s.picture.width != 0; }
inline bool PictureShown(const ListeningViewState& s) { return PictureHeld(s) && (s.display & kShowPicture); }
inline bool ForeignWithLines(AppContext* app, const ListeningViewState& s) {
  return (s.display & kShowForeign) && app->mainPage.lineCount > 0;
}
// The translation box is shown when the translation is, or when the foreign
// text is hidden or empty.
inline bool TranslationInView(AppContext* app, const ListeningViewState& s) {
  return (s.display & kShowTranslation) || !ForeignWithLines(app, s);
}

inline void ResetWordCursor(ListeningViewState& s) {
  if (s.wordSpans) s.wordSpans->line = kNoWordLine;
  s.wordSelection = nullptr;
}

inline void RedrawToolbar(AppContext* app) { app->redrawMask |= kRedrawToolbar; }

// Playing and recording (modes/ListeningPlayback.cpp).

// Pauses the player when the play/pause button shows playing.
void PausePlayer(AppContext* app);
int PlayPause(AppContext* app);
int Restart(AppContext* app);
int AdvanceSentence(AppContext* app);
void LoadUnitAndSentence(AppContext* app, std::uint16_t unit, int autoplay);
int StartRecording(AppContext* app);
int RecordingCommand(AppContext* app, int id);

}  // namespace lrx::listening
