// Stand-ins for operations whose modules are not in the program yet. Each one
// fails safely: nothing is drawn, played or opened. A module that provides
// the operation removes its stand-in from this file.
#include "modes/AppContext.h"
#include "modes/InterfaceTexts.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "shell/Glue.h"

namespace lrx {


AudioSource* OpenMp3Source(AppContext*, CoursewareRef*) { return nullptr; }
AudioSource* PreparePlayer(AudioSource*, int) { return nullptr; }
int CuePlayerSegment(AppContext*, AudioSource*, std::uint32_t, std::uint32_t) { return 0; }
int PauseOrResumePlayer(AppContext*, AudioSource*, int) { return 0; }
void StopPlayerAndReleaseSource(AppContext*, AudioSource*) {}
int GetOrSetVolume(int value) { return value < 0 ? 100 : (value > 100 ? 100 : value); }

void StopRecording(RecordingSession*) {}
int PlayRecording(RecordingSession*) { return 0; }
void PlayRecordingFrom(RecordingSession*, int) {}

}  // namespace lrx
