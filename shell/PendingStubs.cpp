// Stand-ins for operations whose modules are not in the program yet. Each one
// fails safely: nothing is drawn, played or opened. A module that provides
// the operation removes its stand-in from this file.
#include "modes/AppContext.h"
#include "modes/InterfaceTexts.h"
#include "platform/Platform.h"
#include "platform/Resources.h"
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

// The boxes go to the platform as they are; the modal flag counts open boxes.
namespace {
int ShowBox(const char16_t* text, std::uint32_t style) {
  if (!HasPlatform()) return IDOK;
  ++App().modalFlag;
  const int answer = Sys().MessageBox(text ? text : u"", kProductTitle, style);
  if (App().modalFlag > 0) --App().modalFlag;
  return answer;
}
}  // namespace
void ShowWarningBox(const char16_t* text) { ShowBox(text, MB_ICONEXCLAMATION); }
bool ShowMessageBox(const char16_t* text, int type) {
  const std::uint32_t style = type == 0   ? MB_ICONINFORMATION
                              : type == 1 ? MB_ICONEXCLAMATION
                              : type == 2 ? (MB_YESNO | MB_ICONQUESTION)
                                          : MB_OK;
  return ShowBox(text, style) == IDYES;
}

void OpenUrlInBrowser(AppContext*, const char16_t*) {}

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

void StartTickTimer(std::uint32_t) {}
void StopTickTimer() {}

void StopRecording(RecordingSession*) {}
int PlayRecording(RecordingSession*) { return 0; }
void PlayRecordingFrom(RecordingSession*, int) {}

}  // namespace lrx
