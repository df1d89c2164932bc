#pragma once
// The small operations through which the learning modes and the media reach
// the main window, the scroll bar, message boxes, the tick timer, pictures
// and the global wave player. Each hands its call to the installed shell
// (modes/ShellServices.h), except ListeningRecordingSession, which the
// listening view provides.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "media/Picture.h"
#include "platform/Canvas.h"

namespace lrx {

struct AppContext;
struct CoursewareFile;
struct CoursewareRef;
class AudioSource;
struct RecordingSession;  // media/RecordingSession.h

// --- text measurement and resources ---------------------------------------
// The canvas to measure on with the font selected; EndTextMeasure restores.
Canvas* BeginTextMeasure(AppContext* app, FontHandle font);
int MeasureTextWidth(const char16_t* text, int count, Canvas* canvas);
void EndTextMeasure(AppContext* app, Canvas* canvas);

// The page font turned a quarter turn with the page ("宋体" of the pixel
// height; clockwise 1 or counterclockwise 0): the font the turned text
// drawers write with. kNoFont when none can be made.
FontHandle CreateRotatedFont(int height, int clockwise);
void DeleteRotatedFont(FontHandle font);

// --- scroll bar (Pocket PC) --------------------------------------------------
void PlaceScrollBar(AppContext* app, int top, int height);
void UpdateScrollBar(int newMaximum, int newPosition);
int GetScrollRequest();
void SetLastScrollRequest(std::uint32_t wParam);

// --- message boxes; captioned with the product title -------------------------
void ShowWarningBox(const char16_t* text);
// type 0 information, 1 exclamation, 2 question (Yes/No); true when the answer is Yes.
bool ShowMessageBox(const char16_t* text, int type);

// --- browser and device ---------------------------------------------------
void OpenUrlInBrowser(AppContext* app, const char16_t* url);
// This program's id of the device in hexadecimal (GetAppDeviceId); the
// number of characters, taken in 8 bits.
int FormatDeviceIdHex(AppContext* app, std::u16string& out);

// --- pictures ---------------------------------------------------------------
void LoadPictureFromResource(LoadedPicture* picture, int resourceId);
void LoadPictureFromCourseware(AppContext* app, LoadedPicture* picture, std::uint32_t offset, std::uint32_t size);
void DrawPicturePart(Canvas* dest, int x, int y, int width, int height, const LoadedPicture* picture, int sourceX,
                     int sourceY);
void BlitPicture(const Picture* picture, Canvas* dest, int x, int y, int width, int height, int sourceX, int sourceY);
void FreePicture(LoadedPicture* picture);

// --- the wave player --------------------------------------------------------
AudioSource* OpenMp3Source(AppContext* app, CoursewareRef* ref);
AudioSource* PreparePlayer(AudioSource* source, int speedPercent);
int CuePlayerSegment(AppContext* app, AudioSource* source, std::uint32_t startMs, std::uint32_t endMs);
int PauseOrResumePlayer(AppContext* app, AudioSource* source, int resume);
void StopPlayerAndReleaseSource(AppContext* app, AudioSource* source);
int GetOrSetVolume(int value);
// WM_AUDIO_NOTIFY of the player or the recorder: false for a notification of
// a segment that has been closed or cued again since it was posted (drop
// it); else true with the time in ms in *dataMs.
bool AcceptAudioNotify(std::uintptr_t wParam, std::intptr_t lParam, std::uint32_t* dataMs);

// --- dictionaries and word-voice libraries ---------------------------------
// Opens the courseware of the reference into the slot (read only; its header
// must be valid and of kind 3 for mode 1, kind 7 for mode 0) and initialises
// its word index; 1 when both succeed. Otherwise (also without a reference)
// the slot's record is closed, freed and the slot set to null; 0.
int OpenWordIndexCourseware(CoursewareFile** slot, int mode, CoursewareRef* ref);

// --- the tick timer (ID_TICK_TIMER) ----------------------------------------
void StartTickTimer(std::uint32_t intervalMs);
void StopTickTimer();

// --- recording ----------------------------------------------------------------
void StopRecording(RecordingSession* session);
int PlayRecording(RecordingSession* session);
void PlayRecordingFrom(RecordingSession* session, int play);
// MM_WIM_DATA and MM_WIM_CLOSE of the main window, handed to the recorder
// while the listening view records.
void ForwardRecorderMessage(AppContext* app, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// The listening view's recording session and recording state (0 idle,
// 1 recording, 2 playing the recording, 3 playing the sentence, 4 stopped);
// null when it has none. Provided by the listening view.
RecordingSession* ListeningRecordingSession(AppContext* app, int* recordingState);

}  // namespace lrx
