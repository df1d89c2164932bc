// The listening view's playing and recording: pausing and playing the
// sentence, the pauses and repeats after it, the A-B loop, the follow-along
// recording, and the handlers of the tick timer and the audio events.
#include <algorithm>

#include "engine/ListeningCourseware.h"
#include "media/RecordingSession.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ListeningView.h"
#include "modes/ListeningViewInternal.h"
#include "modes/ModeFramework.h"
#include "modes/ShellOperations.h"

namespace lrx {

namespace {

using namespace listening;

// The current segment again.
void PlayCurrentSegment(AppContext* app, int play) { PlaySegment(app, &app->audioRanges.current, play); }

// --- recording -------------------------------------------------------------------

void LeaveRecording(AppContext* app, int command) {
  // Takes the view out of recording: playback is stopped, the session is destroyed and its pointer
  // cleared, and the seconds shown before recording (saved by StartRecording) come back.
  ListeningViewState& s = ListeningView::State(app);
  s.recordingState = kNotRecording;
  SetPlayback(app, 0);
  DestroyRecordingSession(app, s.session);
  s.session = nullptr;
  s.shownSeconds = s.savedShownSeconds;
  // With a loaded unit the sentence's audio is set up again; command 11 leaves it unplayed, and
  // every other command id plays it.
  if (LoadedUnit(app)) ListeningView::PrepareSentenceAudio(app, command == 11 ? 0 : 1);
  s.buttons[kButtonPlay] = app->playbackState;
  // StartRecording set this to 1; on leaving it becomes 1 only when dictionaryState is 1,
  // otherwise 2.
  app->lookupItemState = app->dictionaryState == 1 ? 1 : 2;
  app->redrawMask |= kRedrawToolbar | kRedrawStatus;
}

// Runs when the recorder stops. It always returns 2. When the recording can be played, the state
// becomes stopped and the command with id 1 starts the comparison playback. Otherwise a message is
// shown and the command with id 2 leaves recording.
int RecordingFinished(AppContext* app) {
  ListeningViewState& s = ListeningView::State(app);
  if (PlayRecording(s.session)) {
    s.recordingState = kRecordingStopped;
    s.shownSeconds = 0;
    // With the state now kRecordingStopped, id 1 takes the default branch: the sentence plays
    // first when there is courseware audio and a loaded unit, otherwise the recording plays.
    RecordingCommand(app, 1);
  } else {
    ShowMessageBox(InterfaceText(kTextNoRecording), 1);
    RecordingCommand(app, 2);
  }
  return 2;
}

// --- pausing and playing -----------------------------------------------------------

// The end of the loop: back to A, playing.
int JumpToLoopStart(AppContext* app) {
  // The countdown is cleared before pausing so that no pause still pending fires after the jump;
  // unit loopA is then loaded with autoplay.
  ListeningViewState& s = ListeningView::State(app);
  s.countdown = kNoCountdown;
  PausePlayer(app);
  LoadUnitAndSentence(app, s.loopA, 1);
  return 2;
}

// Chooses what follows the end of a sentence, in this order: inside the loop before B, at B, extra
// plays left, a pause, endless repeat, and otherwise the next sentence. It returns 1 when no unit
// is loaded.
int SentenceEnded(AppContext* app) {
  ListeningViewState& s = ListeningView::State(app);
  ListeningCourseware* l = LoadedUnit(app);
  if (!l) return 1;
  const std::uint16_t unit = l->unitIndex;
  const int pause = Setting(app, kSetPause);
  int result = 1;
  // A marker that every branch starting or clearing its own countdown overwrites; one that
  // survives is turned into no countdown below.
  s.countdown = kCountdownMarker;
  // For example, with loopA 3, loopB 5 and unit 4: when both the loop pause setting and the pause
  // are non-zero, the pause (say 2) becomes the countdown. Otherwise the next sentence follows at
  // once.
  if (s.abState == 2 && unit >= s.loopA && unit < s.loopB) {
    if (Setting(app, kSetLoopPause) != 0 && pause != 0) {
      s.countdown = pause;
    } else {
      result = AdvanceSentence(app);
    }
  } else if (s.abState == 2 && unit == s.loopB) {
    return JumpToLoopStart(app);
  } else if (s.repeatsLeft > 0) {
    s.countdown = kNoCountdown;
    PausePlayer(app);
    --s.repeatsLeft;
    PlayCurrentSegment(app, 1);
  } else if (pause > 0) {
    s.countdown = kNoCountdown;
    PausePlayer(app);
    // The countdown is set only after PausePlayer, because PlayPause can clear it while the play
    // button is out of step with playback.
    s.countdown = pause;
  } else if (s.buttons[kButtonRepeat]) {
    s.countdown = kNoCountdown;
    PausePlayer(app);
    PlayCurrentSegment(app, 1);
  } else {
    result = AdvanceSentence(app);
  }
  if (s.countdown == kCountdownMarker) s.countdown = kNoCountdown;
  // Only while no countdown runs does the play button follow the playback state. During a pause
  // the button is left alone.
  if (s.countdown < 0) {
    s.buttons[kButtonPlay] = app->playbackState;
    RedrawToolbar(app);
  }
  return result;
}

// Whole seconds only, with the status redrawn just on a change; for example 12,345 ms shows 12.
void UpdateShownSeconds(AppContext* app, std::uint32_t ms) {
  ListeningViewState& s = ListeningView::State(app);
  if (ms / 1000 != s.shownSeconds) {
    s.shownSeconds = ms / 1000;
    app->redrawMask |= kRedrawStatus;
  }
}

}  // namespace

namespace listening {

// --- the steps the view's handlers call -----------------------------------------------

void LoadUnitAndSentence(AppContext* app, std::uint16_t unit, int autoplay) {
  // The sentence is loaded only when LoadUnit succeeds; a failed load leaves the view as it was.
  if (ListeningCourseware::LoadUnit(app->coursewareFile, unit)) ListeningView::LoadSentence(app, autoplay);
}

// Starts recording: the pending countdown and the player are stopped, and the word cursor is
// cleared. Then a session is created. If creation fails, a message is shown and the state stays
// not recording. Either way it returns 2.
int StartRecording(AppContext* app) {
  ListeningViewState& s = ListeningView::State(app);
  s.countdown = kNoCountdown;
  PausePlayer(app);
  // The look-up cursor would let the overlay open while the recorder runs.
  if (s.wordSelection) {
    ResetWordCursor(s);
    app->redrawMask |= kRedrawText;
  }
  RecordingSession* session = CreateRecordingSession();
  if (!session) {
    ShowMessageBox(InterfaceText(kTextCannotRecord), 1);
    return 2;
  }
  s.session = session;
  // Kept for LeaveRecording to put back.
  s.savedShownSeconds = s.shownSeconds;
  s.shownSeconds = 0;
  s.recordingState = kRecording;
  app->lookupItemState = 1;
  app->redrawMask |= kRedrawToolbar | kRedrawStatus;
  return 2;
}

// Id 1 cycles the recorder. Stopping a recording hands over to RecordingFinished. Stopping either
// playback goes to the stopped state. From the stopped state the sentence plays, and AudioEvent
// moves on to the recording at the sentence's end, or the recording plays directly. Ids 3 and 8
// record again. Every other id leaves recording.
int RecordingCommand(AppContext* app, int id) {
  ListeningViewState& s = ListeningView::State(app);
  app->redrawMask |= kRedrawToolbar | kRedrawStatus;
  if (id == 1) {
    switch (s.recordingState) {
      case kRecording:
        s.recordingState = kRecordingStopped;
        StopRecording(s.session);
        return RecordingFinished(app);
      case kPlayingRecording:
        // As in AudioEvent, the call with 0 goes with the stopped state and the one with 1 with
        // starting playback.
        PlayRecordingFrom(s.session, 0);
        s.recordingState = kRecordingStopped;
        return 2;
      case kPlayingSentence:
        SetPlayback(app, 0);
        s.recordingState = kRecordingStopped;
        return 2;
      default:
        if (app->coursewareAudio && LoadedUnit(app)) {
          s.recordingState = kPlayingSentence;
          ListeningView::PrepareSentenceAudio(app, 1);
        } else {
          s.recordingState = kPlayingRecording;
          PlayRecordingFrom(s.session, 1);
        }
        return 2;
    }
  }
  if (id == 3 || id == 8) {
    // A new take is refused while one is still recording.
    if (s.recordingState == kRecording) return 1;
    // LeaveRecording plays the sentence for these ids, and StartRecording then pauses it again.
    LeaveRecording(app, id);
    return StartRecording(app);
  }
  LeaveRecording(app, id);
  return 2;
}

// Toggles only when the play button's state is 1. It leaves the countdown untouched, so callers
// clear it first.
void PausePlayer(AppContext* app) {
  if (ListeningView::State(app).buttons[kButtonPlay] == 1) PlayPause(app);
}

int Restart(AppContext* app) {
  ListeningViewState& s = ListeningView::State(app);
  s.countdown = kNoCountdown;
  PausePlayer(app);
  LoadUnitAndSentence(app, 0, 1);
  return 2;
}

// A button state of 0 means nothing happens. When the button is out of step with playbackState it
// is only brought back in step, with no toggle. When paused and there is no next sentence, playing
// restarts from unit 0.
int PlayPause(AppContext* app) {
  ListeningViewState& s = ListeningView::State(app);
  std::uint8_t& button = s.buttons[kButtonPlay];
  if (button == 0) return 1;
  if (button != app->playbackState) {
    if (button == 1) s.countdown = kNoCountdown;
    button = app->playbackState;
    RedrawToolbar(app);
    return 2;
  }
  if (app->playbackState == kPlaybackPaused) {
    if (s.buttons[kButtonNext] == 0) return Restart(app);
    // A running pause is shortened rather than skipped: for example, countdown 3 becomes 1, the
    // immediate Tick takes it to 0, and the next timer tick ends the pause.
    if (s.countdown > 1) {
      s.countdown = 1;
      return ListeningView::Tick(app, ID_TICK_TIMER);
    }
    if (s.wordSelection) {
      ResetWordCursor(s);
      app->redrawMask |= kRedrawText;
    }
  }
  SetPlayback(app, 2);
  s.countdown = kNoCountdown;
  button = app->playbackState;
  RedrawToolbar(app);
  return 2;
}

// Moves to the next unit with autoplay when the next button is enabled and navigation succeeds.
// Past the last unit it goes back to unit 0 without playing. Already at unit 0 it does nothing and
// returns 1; for example, a 5-unit courseware at unit 4 loads unit 0 paused.
int AdvanceSentence(AppContext* app) {
  ListeningViewState& s = ListeningView::State(app);
  ListeningCourseware* l = LoadedUnit(app);
  if (!l) return 1;
  if (s.buttons[kButtonNext] == 1 && ListeningCourseware::NavigateUnit(app->coursewareFile, 1)) {
    ListeningView::LoadSentence(app, 1);
    return 2;
  }
  if (l->unitIndex == 0) return 1;
  s.countdown = kNoCountdown;
  PausePlayer(app);
  LoadUnitAndSentence(app, 0, 0);
  return 2;
}

}  // namespace listening

// --- the sentence's audio and the events of the player and the timer ---------------------

void ListeningView::PrepareSentenceAudio(AppContext* app, int play) {
  ListeningCourseware* l = LoadedUnit(app);
  if (!l) return;
  AudioSegment& seg = app->audioRanges.current;
  // Unit times are in tenths of a second: unitStart 123 gives 12,300 ms. kToEndOfAudio becomes the
  // largest value, so the segment runs to the end.
  seg.startMs = l->unitStart * 100u;
  seg.endMs = l->unitEnd == kToEndOfAudio ? 0xFFFFFFFFu : l->unitEnd * 100u;
  app->audioRanges.lastPositionMs = seg.startMs;
  if (app->coursewareAudio) {
    // The player is prepared again each time, so it takes the current speed.
    app->playerSource = PreparePlayer(app->coursewareAudio, app->speed);
    PlaySegment(app, &seg, play);
  } else {
    app->playbackState = kPlaybackNone;
  }
}

// Counts a pause down once per tick of the tick timer, ignoring other timers and doing nothing
// while no countdown runs. When the count drops below zero: endless repeat plays the sentence
// again, the unit at B jumps back to A, and otherwise the view advances through Command.
int ListeningView::Tick(AppContext* app, std::uint32_t timerId) {
  if (timerId != ID_TICK_TIMER) return 0;
  ListeningViewState& s = State(app);
  if (s.countdown < 0) return 0;
  --s.countdown;
  if (s.countdown >= 0) return 0;
  // The pause is over.
  ListeningCourseware* l = LoadedUnit(app);
  if (s.buttons[kButtonRepeat]) {
    PlayCurrentSegment(app, 1);
    return 1;
  }
  if (l && s.abState == 2 && l->unitIndex == s.loopB) return JumpToLoopStart(app);
  return Command(app, CMD_ADVANCE_SENTENCE);
}

// While any recording state is active, events drive the recorder. A stop event finishes the take,
// an end event chains sentence, recording, then stopped, and other events update the shown time.
// It returns 2 whenever a redraw is pending.
int ListeningView::AudioEvent(AppContext* app, int type, std::uint32_t data) {
  ListeningViewState& s = State(app);
  if (s.recordingState != kNotRecording) {
    if (type == kAudioRecordingStopped) return RecordingFinished(app);
    if (type == kAudioEnd) {
      if (s.recordingState == kPlayingSentence) {
        RedrawToolbar(app);
        s.recordingState = kPlayingRecording;
        PlayRecordingFrom(s.session, 1);
      } else if (s.recordingState == kPlayingRecording) {
        s.recordingState = kRecordingStopped;
        PlayRecordingFrom(s.session, 0);
        RedrawToolbar(app);
      }
      // While the sentence or the recording plays the time shown is theirs.
      if (s.recordingState != kRecording) UpdateShownSeconds(app, data);
    } else {
      UpdateShownSeconds(app, data);
    }
    return app->redrawMask ? 2 : 1;
  }
  ListeningCourseware* l = LoadedUnit(app);
  // Remembered so that a change of unit caused by this event can be seen afterwards; kNoUnit when
  // none is loaded.
  const std::uint16_t before = l ? l->unitIndex : kNoUnit;
  if (type == kAudioEnd) {
    const int r = SentenceEnded(app);
    // A jump back to A returns at once.
    if (r == 2 && s.abState == 2 && l && before == s.loopB && l->unitIndex == s.loopA) return 2;
  } else if (type != kAudioProgress) {
    // Events other than progress resync the play button, unless a pause countdown is running.
    if (s.countdown < 0) {
      s.buttons[kButtonPlay] = app->playbackState;
      RedrawToolbar(app);
    }
  }
  // The event's time belongs to the sentence that played: when the event
  // brought another sentence (the next one, or the first after the last),
  // that sentence's start time stays shown.
  if (type != kAudioRecordingStopped && (!l || l->unitIndex == before)) UpdateShownSeconds(app, data);
  return app->redrawMask ? 2 : 1;
}

}  // namespace lrx
