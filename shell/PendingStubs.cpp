// Stand-ins for operations whose modules are not in the program yet. Each one
// fails safely: nothing is drawn, played or opened. A module that provides
// the operation removes its stand-in from this file.
#include "platform/Platform.h"
#include "shell/Glue.h"

namespace lrx {

Canvas* BeginTextMeasure(AppContext*, FontHandle) { return nullptr; }
int MeasureTextWidth(const char16_t*, int, Canvas*) { return 0; }
void EndTextMeasure(AppContext*, Canvas*) {}
std::span<const std::uint8_t> LoadWynFontResource() { return {}; }

void PlaceScrollBar(AppContext*, int, int) {}
void UpdateScrollBar(int, int) {}
int GetScrollRequest() { return 0; }
void SetLastScrollRequest(std::uint32_t) {}

void OpenUrlInBrowser(AppContext*, const char16_t*) {}

void LoadPictureFromResource(LoadedPicture* picture, int) { *picture = LoadedPicture{}; }
void LoadPictureFromCourseware(AppContext*, LoadedPicture* picture, std::uint32_t, std::uint32_t) {
  *picture = LoadedPicture{};
}
void DrawPicturePart(Canvas*, int, int, int, int, const LoadedPicture*, int, int) {}
void FreePicture(LoadedPicture* picture) { *picture = LoadedPicture{}; }

AudioSource* OpenMp3Source(AppContext*, CoursewareRef*) { return nullptr; }
AudioSource* PreparePlayer(AudioSource*, int) { return nullptr; }
int CuePlayerSegment(AppContext*, AudioSource*, std::uint32_t, std::uint32_t) { return 0; }
int PauseOrResumePlayer(AppContext*, AudioSource*, int) { return 0; }
void StopPlayerAndReleaseSource(AppContext*, AudioSource*) {}
int GetOrSetVolume(int value) { return value < 0 ? 100 : (value > 100 ? 100 : value); }

void StartTickTimer(std::uint32_t) {}
void StopTickTimer() {}

void StopRecording(RecordingSession*) {}
int PlayRecording(RecordingSession*) { return 0; }
void PlayRecordingFrom(RecordingSession*, int) {}

}  // namespace lrx
