// The look-up overlay: the dictionary view laid over the current mode for a
// word of its text. The mode's handlers, text rendering and audio ranges are
// put aside while the overlay is open and put back when it closes; the
// mode's Tick and AudioEvent keep running the whole time.
#include "modes/LookupOverlay.h"

#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/DictionaryView.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ModeFramework.h"
#include "modes/ShellOperations.h"

namespace lrx {

namespace {

constexpr int kTextNoDictionaryConfigured = 19;

enum : std::uint8_t { kOverlayClosed = 0, kOverlayOpening = 1, kOverlayOpen = 2 };

void RestoreText(AppContext* app, DictionaryViewState* state) {
  if (app->coursewareFile) app->bitmapFont.Select(app->coursewareFile->scriptKind);
  if (!state) return;
  app->bitmapFont.rotation = BitmapFont::InitDrawOps(&app->bitmapFont.draw, state->savedRotation);
  app->bitmapFont.dropTrailingControl = state->savedDropFlag;
}

}  // namespace

int OpenLookupOverlay(AppContext* app, const char16_t* word, int length) {
  // One overlay at a time: a second opening would save the dictionary's own
  // handlers as the mode's.
  if (!app || app->lookupOverlayState != kOverlayClosed) return 0;
  app->redrawMask = kRedrawAll;
  if (app->dictionaryState == 1) {
    ShowMessageBox(InterfaceText(kTextNoDictionaryConfigured), 0);
    return 0;
  }
  if (!InstallDictionaryView(app, 0)) return 0;
  DictionaryViewState* state = DictionaryState(app);
  state->savedRanges = app->audioRanges;
  app->lookupOverlayState = kOverlayOpening;
  BitmapFont& font = app->bitmapFont;
  state->savedDropFlag = font.dropTrailingControl;
  state->savedRotation = font.rotation;
  font.rotation = BitmapFont::InitDrawOps(&font.draw, 0);
  font.dropTrailingControl = 0;
  DictionaryView::Init(app, 1);
  LookupTypedText(app, word, length);
  OpenLookupEdit(app, word, length);
  if (app->dictionaryState == 2) {
    app->lookupOverlayState = kOverlayOpen;
    return 1;
  }
  // No dictionary could be opened: every step is undone, without a message.
  app->lookupOverlayState = kOverlayClosed;
  DictionaryView::Init(app, 0);
  RestoreText(app, state);
  app->audioRanges = state->savedRanges;
  FreeDictionaryState(app, 0);
  return 0;
}

void CloseLookupOverlay(AppContext* app, int forced) {
  if (!app) return;
  if (!forced && SwitchToWordList(app) == 0) return;
  app->redrawMask = kRedrawAll;
  DictionaryViewState* state = DictionaryState(app);
  DictionaryView::Init(app, 0);
  RestoreText(app, state);
  // A pronunciation switched the player to the word voices: the mode's audio
  // comes back, cued at its current segment and not playing.
  if (app->coursewareAudio && app->playerSource != app->coursewareAudio) {
    SetPlayback(app, 0);
    app->playerSource = PreparePlayer(app->coursewareAudio, app->speed);
    if (state) app->audioRanges = state->savedRanges;
    if (app->playerSource) PlaySegment(app, &app->audioRanges.current, 0);
  }
  if (state) app->audioRanges = state->savedRanges;
  app->lookupOverlayState = kOverlayClosed;
}

}  // namespace lrx
