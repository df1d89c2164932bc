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
