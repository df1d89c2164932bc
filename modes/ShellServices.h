/*
 * One abstract interface gathers every service the modes take from the shell: text measuring,
 * rotated fonts, the scroll bar, message boxes, pictures, audio playback, the tick timer,
 * recording, and the chrome, caption, display, exit and dialogs. A shell derives from it,
 * overrides each pure virtual and is installed through SetShellServices; the free functions in
 * ShellServices.cpp fetch it with InstalledShell and forward each call unchanged. Adding an
 * operation therefore takes a pure virtual here, an override in the shell and a forwarder beside
 * the others.
 */
#pragma once
// What the modes ask of the shell, as one interface that the modes own and
// the shell implements (shell/ProgramShell.h). The program's start installs
// the shell's implementation, as it installs the platform; the free functions
// of modes/Glue.h and modes/ShellOperations.h hand each call to it.
#include <cstdint>
#include <string>

#include "modes/Glue.h"
#include "modes/ShellOperations.h"

namespace lrx {

// Every member is pure virtual, so the shell must override all of them before it can be
// instantiated and installed.
class ShellServices {
 public:
  // The glue (modes/Glue.h).
  virtual Canvas* BeginTextMeasure(AppContext* app, FontHandle font) = 0;
  // The canvas measured on is the one the caller passes; the text is counted in UTF-16 units, not
  // terminated.
  virtual int MeasureTextWidth(const char16_t* text, int count, Canvas* canvas) = 0;
  virtual void EndTextMeasure(AppContext* app, Canvas* canvas) = 0;
  virtual FontHandle CreateRotatedFont(int height, int clockwise) = 0;
  virtual void DeleteRotatedFont(FontHandle font) = 0;
  virtual void PlaceScrollBar(AppContext* app, int top, int height) = 0;
  virtual void UpdateScrollBar(int newMaximum, int newPosition) = 0;
  virtual int GetScrollRequest() = 0;
  virtual void SetLastScrollRequest(std::uint32_t wParam) = 0;
  virtual void ShowWarningBox(const char16_t* text) = 0;
  virtual bool ShowMessageBox(const char16_t* text, int type) = 0;
  virtual void OpenUrlInBrowser(AppContext* app, const char16_t* url) = 0;
  // The hex text is written into out; the int result is the shell's own.
  virtual int FormatDeviceIdHex(AppContext* app, std::u16string& out) = 0;
  virtual void LoadPictureFromResource(LoadedPicture* picture, int resourceId) = 0;
  virtual void LoadPictureFromCourseware(AppContext* app, LoadedPicture* picture, std::uint32_t offset,
                                         std::uint32_t size) = 0;
  virtual void DrawPicturePart(Canvas* dest, int x, int y, int width, int height, const LoadedPicture* picture,
                               int sourceX, int sourceY) = 0;
  virtual void BlitPicture(const Picture* picture, Canvas* dest, int x, int y, int width, int height, int sourceX,
                           int sourceY) = 0;
  virtual void FreePicture(LoadedPicture* picture) = 0;
  virtual AudioSource* OpenMp3Source(AppContext* app, CoursewareRef* ref) = 0;
  // Takes a source and returns a source pointer, which the shell chooses; the speed is a
  // percentage.
  virtual AudioSource* PreparePlayer(AudioSource* source, int speedPercent) = 0;
  virtual int CuePlayerSegment(AppContext* app, AudioSource* source, std::uint32_t startMs, std::uint32_t endMs) = 0;
  virtual int PauseOrResumePlayer(AppContext* app, AudioSource* source, int resume) = 0;
  virtual void StopPlayerAndReleaseSource(AppContext* app, AudioSource* source) = 0;
  virtual int GetOrSetVolume(int value) = 0;
  // The milliseconds value is written through the pointer, and the bool tells the caller whether
  // the shell accepted the notification.
  virtual bool AcceptAudioNotify(std::uintptr_t wParam, std::intptr_t lParam, std::uint32_t* dataMs) = 0;
  // A pointer to the caller's file pointer lets the override store the courseware file it opens.
  virtual int OpenWordIndexCourseware(CoursewareFile** slot, int mode, CoursewareRef* ref) = 0;
  virtual void StartTickTimer(std::uint32_t intervalMs) = 0;
  virtual void StopTickTimer() = 0;
  virtual void StopRecording(RecordingSession* session) = 0;
  virtual int PlayRecording(RecordingSession* session) = 0;
  virtual void PlayRecordingFrom(RecordingSession* session, int play) = 0;
  // The message and its parameters arrive as raw integer words, as the window procedure received
  // them.
  virtual void ForwardRecorderMessage(AppContext* app, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
  // The dialogs, the chrome, the caption, the display and the exit (modes/ShellOperations.h).
  virtual int ShowModeChrome(AppContext* app, int show) = 0;
  virtual void UpdateMenuBarButtons(AppContext* app, int which) = 0;
  virtual int OpenLookupEdit(AppContext* app, const char16_t* text, int n) = 0;
  virtual void UpdateTitle(AppContext* app) = 0;
  virtual void SetFullScreen(bool on) = 0;
  virtual void PostExitCommand() = 0;
  virtual int RunChapterListDialog(AppContext* app) = 0;
  virtual int RunBookmarkListDialog(AppContext* app) = 0;
  virtual int RunSearchDialog(AppContext* app) = 0;
  virtual int RunTestPaperListDialog(AppContext* app) = 0;
  virtual int RunListeningChapterListDialog(AppContext* app) = 0;
  virtual int RunCoursewareListDialog(AppContext* app, int kind) = 0;
  virtual void RunDictionarySettingsDialog(AppContext* app) = 0;
  virtual int RunListeningSettingsDialog(AppContext* app) = 0;
  virtual int RunReadingSettingsDialog(AppContext* app) = 0;
  virtual void RunUnpackingDialog(AppContext* app, PackageUnpacking* unpacking, std::u16string_view packageName) = 0;
  // The path is taken by reference; an override that acts later must keep its own copy.
  virtual void OpenPathOnceStarted(const std::string& path) = 0;

 protected:
  // Protected and non-virtual, so no code outside a derived class can delete a shell through a
  // ShellServices pointer; its owner destroys it by its concrete type.
  ~ShellServices() = default;
};

// The installed shell; ends the program with a message when none is.
ShellServices& InstalledShell();
// Installs the shell (null removes it).
void SetShellServices(ShellServices* shell);

}  // namespace lrx
