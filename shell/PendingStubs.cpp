// Stand-ins for operations whose modules are not in the program yet. Each one
// fails safely: nothing is drawn, played or opened. A module that provides
// the operation removes its stand-in from this file.
#include "modes/AppContext.h"
#include "modes/InterfaceTexts.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
#include "shell/Glue.h"

namespace lrx {

void LoadPictureFromResource(LoadedPicture* picture, int resourceId) {
  *picture = LoadedPicture{};
  auto bytes = FindResource("JPG", resourceId);
  if (bytes.empty() || !HasPlatform()) return;
  auto surface = std::make_shared<Surface>();
  if (!Sys().DecodeImage(bytes, *surface) || surface->Empty()) return;
  picture->width = surface->width;
  picture->height = surface->height;
  picture->pixels = std::move(surface);
}
void LoadPictureFromCourseware(AppContext*, LoadedPicture* picture, std::uint32_t, std::uint32_t) {
  *picture = LoadedPicture{};
}
void DrawPicturePart(Canvas* dest, int x, int y, int width, int height, const LoadedPicture* picture,
                     int sourceX, int sourceY) {
  if (dest == nullptr || picture == nullptr || !picture->Loaded()) return;
  dest->Blit(x, y, width, height, *picture->pixels, sourceX, sourceY);
}
void FreePicture(LoadedPicture* picture) { *picture = LoadedPicture{}; }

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
