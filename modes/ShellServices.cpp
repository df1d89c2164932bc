// The free functions of modes/Glue.h and modes/ShellOperations.h, each
// handing its call to the installed shell.
#include "modes/ShellServices.h"

#include <cstdio>
#include <cstdlib>

namespace lrx {

namespace {
// The one installed shell, null until SetShellServices stores a pointer; it is only stored here,
// never created or deleted.
ShellServices* g_shell = nullptr;
}

// Every forwarder below goes through this lookup, so any glue or shell call made before a shell is
// installed, or after it is removed, prints "lrx: no shell installed" to stderr and aborts rather
// than dereferencing null.
ShellServices& InstalledShell() {
  if (!g_shell) {
    std::fputs("lrx: no shell installed\n", stderr);
    std::abort();
  }
  return *g_shell;
}

// Replaces the pointer outright; null makes the next forwarded call abort, and a second install
// simply wins over the first.
void SetShellServices(ShellServices* shell) { g_shell = shell; }

// Each forwarder passes its arguments unchanged to the virtual of the same name and returns its
// result unchanged; nothing is checked, cached or converted on the way.
Canvas* BeginTextMeasure(AppContext* app, FontHandle font) { return InstalledShell().BeginTextMeasure(app, font); }
int MeasureTextWidth(const char16_t* text, int count, Canvas* canvas) {
  return InstalledShell().MeasureTextWidth(text, count, canvas);
}
void EndTextMeasure(AppContext* app, Canvas* canvas) { InstalledShell().EndTextMeasure(app, canvas); }
// The font handle comes from the shell and goes back to it through DeleteRotatedFont; this file
// keeps no record of handles it has passed on.
FontHandle CreateRotatedFont(int height, int clockwise) {
  return InstalledShell().CreateRotatedFont(height, clockwise);
}
void DeleteRotatedFont(FontHandle font) { InstalledShell().DeleteRotatedFont(font); }
void PlaceScrollBar(AppContext* app, int top, int height) { InstalledShell().PlaceScrollBar(app, top, height); }
void UpdateScrollBar(int newMaximum, int newPosition) { InstalledShell().UpdateScrollBar(newMaximum, newPosition); }
// Both the scroll request reading and the last request setting live in the shell; this side only
// relays them.
int GetScrollRequest() { return InstalledShell().GetScrollRequest(); }
void SetLastScrollRequest(std::uint32_t wParam) { InstalledShell().SetLastScrollRequest(wParam); }
void ShowWarningBox(const char16_t* text) { InstalledShell().ShowWarningBox(text); }
// Unlike ShowWarningBox, this one returns the shell's bool answer to the caller.
bool ShowMessageBox(const char16_t* text, int type) { return InstalledShell().ShowMessageBox(text, type); }
void OpenUrlInBrowser(AppContext* app, const char16_t* url) { InstalledShell().OpenUrlInBrowser(app, url); }
int FormatDeviceIdHex(AppContext* app, std::u16string& out) { return InstalledShell().FormatDeviceIdHex(app, out); }
// The picture structure is filled and later freed by the shell; FreePicture is the matching
// release for both loaders here.
void LoadPictureFromResource(LoadedPicture* picture, int resourceId) {
  InstalledShell().LoadPictureFromResource(picture, resourceId);
}
void LoadPictureFromCourseware(AppContext* app, LoadedPicture* picture, std::uint32_t offset, std::uint32_t size) {
  InstalledShell().LoadPictureFromCourseware(app, picture, offset, size);
}
void DrawPicturePart(Canvas* dest, int x, int y, int width, int height, const LoadedPicture* picture, int sourceX,
                     int sourceY) {
  InstalledShell().DrawPicturePart(dest, x, y, width, height, picture, sourceX, sourceY);
}
void BlitPicture(const Picture* picture, Canvas* dest, int x, int y, int width, int height, int sourceX, int sourceY) {
  InstalledShell().BlitPicture(picture, dest, x, y, width, height, sourceX, sourceY);
}
void FreePicture(LoadedPicture* picture) { InstalledShell().FreePicture(picture); }
// The audio source pointers are made and released by the shell; the caller only holds them between
// OpenMp3Source or PreparePlayer and StopPlayerAndReleaseSource.
AudioSource* OpenMp3Source(AppContext* app, CoursewareRef* ref) { return InstalledShell().OpenMp3Source(app, ref); }
AudioSource* PreparePlayer(AudioSource* source, int speedPercent) {
  return InstalledShell().PreparePlayer(source, speedPercent);
}
int CuePlayerSegment(AppContext* app, AudioSource* source, std::uint32_t startMs, std::uint32_t endMs) {
  return InstalledShell().CuePlayerSegment(app, source, startMs, endMs);
}
int PauseOrResumePlayer(AppContext* app, AudioSource* source, int resume) {
  return InstalledShell().PauseOrResumePlayer(app, source, resume);
}
void StopPlayerAndReleaseSource(AppContext* app, AudioSource* source) {
  InstalledShell().StopPlayerAndReleaseSource(app, source);
}
int GetOrSetVolume(int value) { return InstalledShell().GetOrSetVolume(value); }
bool AcceptAudioNotify(std::uintptr_t wParam, std::intptr_t lParam, std::uint32_t* dataMs) {
  return InstalledShell().AcceptAudioNotify(wParam, lParam, dataMs);
}
// The slot is a pointer to the caller's pointer, so the shell may write the opened courseware file
// into it.
int OpenWordIndexCourseware(CoursewareFile** slot, int mode, CoursewareRef* ref) {
  return InstalledShell().OpenWordIndexCourseware(slot, mode, ref);
}
// The tick timer is started and stopped only through the shell; the interval is passed in
// milliseconds unchanged.
void StartTickTimer(std::uint32_t intervalMs) { InstalledShell().StartTickTimer(intervalMs); }
void StopTickTimer() { InstalledShell().StopTickTimer(); }
void StopRecording(RecordingSession* session) { InstalledShell().StopRecording(session); }
int PlayRecording(RecordingSession* session) { return InstalledShell().PlayRecording(session); }
void PlayRecordingFrom(RecordingSession* session, int play) { InstalledShell().PlayRecordingFrom(session, play); }
// The window message is relayed raw, with its wParam and lParam as received.
void ForwardRecorderMessage(AppContext* app, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  InstalledShell().ForwardRecorderMessage(app, message, wParam, lParam);
}
// From here on the forwarders serve modes/ShellOperations.h, in the same manner as the glue above.
int ShowModeChrome(AppContext* app, int show) { return InstalledShell().ShowModeChrome(app, show); }
void UpdateMenuBarButtons(AppContext* app, int which) { InstalledShell().UpdateMenuBarButtons(app, which); }
int OpenLookupEdit(AppContext* app, const char16_t* text, int n) {
  return InstalledShell().OpenLookupEdit(app, text, n);
}
void UpdateTitle(AppContext* app) { InstalledShell().UpdateTitle(app); }
void SetFullScreen(bool on) { InstalledShell().SetFullScreen(on); }
void PostExitCommand() { InstalledShell().PostExitCommand(); }
int RunChapterListDialog(AppContext* app) { return InstalledShell().RunChapterListDialog(app); }
int RunBookmarkListDialog(AppContext* app) { return InstalledShell().RunBookmarkListDialog(app); }
int RunSearchDialog(AppContext* app) { return InstalledShell().RunSearchDialog(app); }
int RunTestPaperListDialog(AppContext* app) { return InstalledShell().RunTestPaperListDialog(app); }
int RunListeningChapterListDialog(AppContext* app) { return InstalledShell().RunListeningChapterListDialog(app); }
int RunCoursewareListDialog(AppContext* app, int kind) { return InstalledShell().RunCoursewareListDialog(app, kind); }
void RunDictionarySettingsDialog(AppContext* app) { InstalledShell().RunDictionarySettingsDialog(app); }
int RunListeningSettingsDialog(AppContext* app) { return InstalledShell().RunListeningSettingsDialog(app); }
int RunReadingSettingsDialog(AppContext* app) { return InstalledShell().RunReadingSettingsDialog(app); }
// The name is a view, so it only has to stay valid for the length of this call as far as the
// forwarder is concerned.
void RunUnpackingDialog(AppContext* app, PackageUnpacking* unpacking, std::u16string_view packageName) {
  InstalledShell().RunUnpackingDialog(app, unpacking, packageName);
}
void OpenPathOnceStarted(const std::string& path) { InstalledShell().OpenPathOnceStarted(path); }

}  // namespace lrx
