// The exam view's listening sections: the audio button's playing and pausing
// of the current question's section, and the player's events.
#include "engine/CoursewareFile.h"
#include "modes/AppContext.h"
#include "modes/ExamView.h"
#include "modes/ExamViewInternal.h"
#include "modes/Glue.h"
#include "modes/ModeFramework.h"

namespace lrx {

namespace exam {

int PlayOrPauseSection(AppContext* app) {
  ExamViewState& s = ExamView::State(app);
  if (s.audioCuePending) {
    s.audioCuePending = 0;
    // A word pronounced in the meantime may have taken the player.
    if (app->coursewareAudio && app->playerSource != app->coursewareAudio) {
      app->playerSource = PreparePlayer(app->coursewareAudio, 0);
    }
    AudioSegment& segment = app->audioRanges.current;
    segment.startMs = s.result.audioStart * 100u;
    segment.endMs = s.result.audioEnd * 100u;
    app->audioRanges.lastPositionMs = segment.startMs;
    PlaySegment(app, &segment, 1);
  } else if (SetPlayback(app, 2) == 0) {
    return 1;
  }
  s.buttons[kExamAudio] = app->playbackState;
  RedrawToolbar(app);
  return 2;
}

}  // namespace exam

namespace {
using namespace exam;
}  // namespace

int ExamView::AudioEvent(AppContext* app, int type, std::uint32_t) {
  ExamViewState& s = State(app);
  if (type == kAudioProgress || s.buttons[kExamAudio] == 0) return 0;
  if (type == kAudioEnd) s.audioCuePending = 1;
  s.buttons[kExamAudio] = app->playbackState;
  RedrawToolbar(app);
  return 2;
}

}  // namespace lrx
