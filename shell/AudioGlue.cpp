// The learning modes' way to the global wave player and the recording
// session.
#include <new>
#include <string>

#include "media/Mp3Source.h"
#include "media/RecordingSession.h"
#include "media/WavePlayer.h"
#include "modes/AppContext.h"
#include "modes/CoursewareRef.h"
#include "modes/Glue.h"
#include "platform/Audio.h"
#include "platform/Messages.h"
#include "shell/ProgramShell.h"

namespace lrx {

namespace {

// Shown when no sound can be played at all (no audio device or sound server).
constexpr char16_t kNoAudioDeviceText[] = u"无法打开音频设备！";

// Warns once when the device cannot be opened; again only after a
// successful open, so that a listening session does not raise a box for
// every sentence.
void ReportPlayerResult(int result) {
  static bool warned = false;
  if (result != 0) {
    warned = false;
    return;
  }
  if (GlobalPlayer().DeviceOpenFailed() && !warned) {
    warned = true;
    ShowWarningBox(kNoAudioDeviceText);
  }
}

}  // namespace

AudioSource* ProgramShell::OpenMp3Source(AppContext*, CoursewareRef* ref) {
  if (!ref || ref->kind == 0) return nullptr;
  std::u16string path;
  for (int i = 0; i < kCoursewareRefMaxPath && i < 92 && ref->path[i]; ++i) path += ref->path[i];
  if (ref->kind == 1) {
    // The companion audio: the same name with the extension "mp3". The
    // reference itself is left as it is.
    if (path.size() < 3) return nullptr;
    path.replace(path.size() - 3, 3, u"mp3");
  }
  auto* source = new (std::nothrow) Mp3Source;
  if (!source) return nullptr;
  if (!source->HasDecoder() || source->OpenFile(path) != 1) {
    delete source;
    return nullptr;
  }
  return source;
}

AudioSource* ProgramShell::PreparePlayer(AudioSource* source, int speedPercent) {
  if (!source) return nullptr;
  GlobalPlayer().SetSource(source, static_cast<std::int16_t>(speedPercent));
  return source;
}

int ProgramShell::CuePlayerSegment(AppContext*, AudioSource* source, std::uint32_t startMs, std::uint32_t endMs) {
  if (!source) return 0;
  int r = GlobalPlayer().Open(startMs, endMs);
  ReportPlayerResult(r);
  return r;
}

int ProgramShell::PauseOrResumePlayer(AppContext*, AudioSource* source, int resume) {
  if (!resume) return GlobalPlayer().Close();
  if (!source) return 0;
  int r = GlobalPlayer().Play();
  ReportPlayerResult(r);
  return r;
}

void ProgramShell::StopPlayerAndReleaseSource(AppContext*, AudioSource* source) {
  GlobalPlayer().Close();
  if (!source) return;
  GlobalPlayer().ReleaseSource();
  delete source;
}

int ProgramShell::GetOrSetVolume(int value) {
  if (value < 0) {
    std::uint32_t percent = 0;
    if (!GetWaveVolume(&percent, 1)) return -1;
    return percent > 100 ? 100 : static_cast<int>(percent);
  }
  if (value > 100) value = 100;
  SetWaveVolume(static_cast<std::uint32_t>(value), 1);
  return value;
}

bool ProgramShell::AcceptAudioNotify(std::uintptr_t wParam, std::intptr_t lParam, std::uint32_t* dataMs) {
  if ((wParam == AUDIO_NOTIFY_PROGRESS || wParam == AUDIO_NOTIFY_END) && !GlobalPlayer().IsCurrentNotify(lParam))
    return false;
  if (dataMs) *dataMs = WavePlayer::NotifyMs(lParam);
  return true;
}

void ProgramShell::StopRecording(RecordingSession* session) {
  if (!session) return;
  session->recorder.Stop();
  session->recorder.Close();
}

int ProgramShell::PlayRecording(RecordingSession* session) {
  if (!session) return 0;
  session->recorder.Close();
  if (session->recorder.GetRecordedMs() == 0) return 0;
  if (session->playbackSource.OpenFileUtf8(session->path) != 1) return 0;
  session->playingBack = 1;
  GlobalPlayer().Close();
  GlobalPlayer().SetSource(&session->playbackSource, 0);
  return 1;
}

void ProgramShell::PlayRecordingFrom(RecordingSession* session, int play) {
  if (!play || !session) {
    GlobalPlayer().Close();
    return;
  }
  if (session->playbackSource.file == kInvalidFile) {
    GlobalPlayer().Close();
    return;
  }
  // The recording always plays from its beginning to its end, whatever
  // segment the player played before.
  session->playbackSource.SeekMs(0);
  GlobalPlayer().SetSource(&session->playbackSource, 0);
  int r = GlobalPlayer().Open(0, kNoEndLimit);
  if (r) r = GlobalPlayer().Play();
  ReportPlayerResult(r);
}

void ProgramShell::ForwardRecorderMessage(AppContext* app, std::uint32_t message, std::uintptr_t wParam,
                                          std::intptr_t lParam) {
  if (!app || app->learningMode != kModeListening) return;
  if (message != MM_WIM_DATA && message != MM_WIM_CLOSE) return;
  int state = 0;
  RecordingSession* session = ListeningRecordingSession(app, &state);
  if (!session || state >= 2) return;
  bool own = false;
  WaveHeader* header = session->recorder.HeaderFromMessage(message, wParam, lParam, &own);
  if (!own) return;  // a device closed since, or not ours
  if (message == MM_WIM_CLOSE) {
    session->recorder.OnBufferFilled(nullptr);
  } else if (header) {
    session->recorder.OnBufferFilled(header);
  }
}

}  // namespace lrx
