/*
 * Declares the shell's side of ShellServices: one final class whose overrides give the modes text
 * measurement, rotated fonts, the scroll bar, message boxes, pictures, audio, timers, recording,
 * the title, full screen and the dialogs. InstallProgramShell registers one instance. Each
 * override lives in the shell source that handles its area. The shown definitions keep their state
 * in Shell() or in the dialog objects they create.
 */
#pragma once
// The shell's implementation of what the modes ask of it
// (modes/ShellServices.h). Each function is defined beside the part of the
// shell it works on.
#include <cstdint>
#include <string>

#include "modes/ShellServices.h"

namespace lrx {

// Declares no fields of its own; what the shown methods must remember across calls, such as the
// last scroll request or the caption, is kept in Shell().
class ProgramShell final : public ShellServices {
 public:
  // shell/PlatformGlue.cpp, ScrollBarGlue.cpp, PictureGlue.cpp, AudioGlue.cpp, WordIndexGlue.cpp.
  Canvas* BeginTextMeasure(AppContext* app, FontHandle font) override;
  int MeasureTextWidth(const char16_t* text, int count, Canvas* canvas) override;
  void EndTextMeasure(AppContext* app, Canvas* canvas) override;
  FontHandle CreateRotatedFont(int height, int clockwise) override;
  void DeleteRotatedFont(FontHandle font) override;
  // Moves the bar to the right edge of the back buffer at the profile's scroll-bar width, over the
  // given top and height; without a platform bar, or with a width of zero or less, it does
  // nothing.
  void PlaceScrollBar(AppContext* app, int top, int height) override;
  // A newMaximum of 0 keeps the bar's current maximum; the bar is written back only when the
  // maximum or position actually differs from what GetInfo reported.
  void UpdateScrollBar(int newMaximum, int newPosition) override;
  // Translates the stored request from its low word: a thumb position returns the high word,
  // SB_TOP 0, SB_BOTTOM -1, line up and down -2 and -3, page up and down -4 and -5, and any other
  // request -6.
  int GetScrollRequest() override;
  // Keeps the whole wParam, high word included, so that a later GetScrollRequest can take a thumb
  // position from it.
  void SetLastScrollRequest(std::uint32_t wParam) override;
  void ShowWarningBox(const char16_t* text) override;
  bool ShowMessageBox(const char16_t* text, int type) override;
  void OpenUrlInBrowser(AppContext* app, const char16_t* url) override;
  int FormatDeviceIdHex(AppContext* app, std::u16string& out) override;
  void LoadPictureFromResource(LoadedPicture* picture, int resourceId) override;
  void LoadPictureFromCourseware(AppContext* app, LoadedPicture* picture, std::uint32_t offset,
                                 std::uint32_t size) override;
  void DrawPicturePart(Canvas* dest, int x, int y, int width, int height, const LoadedPicture* picture, int sourceX,
                       int sourceY) override;
  void BlitPicture(const Picture* picture, Canvas* dest, int x, int y, int width, int height, int sourceX,
                   int sourceY) override;
  void FreePicture(LoadedPicture* picture) override;
  AudioSource* OpenMp3Source(AppContext* app, CoursewareRef* ref) override;
  AudioSource* PreparePlayer(AudioSource* source, int speedPercent) override;
  int CuePlayerSegment(AppContext* app, AudioSource* source, std::uint32_t startMs, std::uint32_t endMs) override;
  int PauseOrResumePlayer(AppContext* app, AudioSource* source, int resume) override;
  void StopPlayerAndReleaseSource(AppContext* app, AudioSource* source) override;
  int GetOrSetVolume(int value) override;
  bool AcceptAudioNotify(std::uintptr_t wParam, std::intptr_t lParam, std::uint32_t* dataMs) override;
  // Returns 1 with *slot open and indexed; a null ref, a ref of kind 0, or a failed open or index
  // init destroys *slot, nulls it and returns 0. A nonzero mode asks for a dictionary, zero for a
  // word-voice library.
  int OpenWordIndexCourseware(CoursewareFile** slot, int mode, CoursewareRef* ref) override;
  void StartTickTimer(std::uint32_t intervalMs) override;
  void StopTickTimer() override;
  void StopRecording(RecordingSession* session) override;
  int PlayRecording(RecordingSession* session) override;
  void PlayRecordingFrom(RecordingSession* session, int play) override;
  void ForwardRecorderMessage(AppContext* app, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
  // shell/MenuBars.cpp, Title.cpp, FullScreen.cpp, MainWindow.cpp and the dialogs.
  int ShowModeChrome(AppContext* app, int show) override;
  void UpdateMenuBarButtons(AppContext* app, int which) override;
  int OpenLookupEdit(AppContext* app, const char16_t* text, int n) override;
  // Rebuilds Shell().caption from the learning mode and its courseware, then shows it; does
  // nothing without an app or on profiles that do not compose the caption.
  void UpdateTitle(AppContext* app) override;
  void SetFullScreen(bool on) override;
  void PostExitCommand() override;
  int RunChapterListDialog(AppContext* app) override;
  int RunBookmarkListDialog(AppContext* app) override;
  int RunSearchDialog(AppContext* app) override;
  int RunTestPaperListDialog(AppContext* app) override;
  int RunListeningChapterListDialog(AppContext* app) override;
  int RunCoursewareListDialog(AppContext* app, int kind) override;
  void RunDictionarySettingsDialog(AppContext* app) override;
  int RunListeningSettingsDialog(AppContext* app) override;
  // Edits app->modeSettings in a modal box and returns what DoModal returns.
  int RunReadingSettingsDialog(AppContext* app) override;
  // A null unpacking returns at once; when DoModal reports failure (below 0), the unpacking is
  // carried to its end without the box.
  void RunUnpackingDialog(AppContext* app, PackageUnpacking* unpacking, std::u16string_view packageName) override;
  void OpenPathOnceStarted(const std::string& path) override;
};

// Installs the shell's implementation for the modes (SetShellServices);
// every start of the program runs it, as do the test, benchmark and fuzz
// programs that drive the modes without a start.
void InstallProgramShell();

}  // namespace lrx
