#include "media/RecordingSession.h"

#include <unistd.h>

#include <new>

#include "media/WavePlayer.h"
#include "platform/Platform.h"

namespace lrx {

RecordingSession::~RecordingSession() { playbackSource.CloseFile(); }

RecordingSession* CreateRecordingSession() {
  if (!HasPlatform()) return nullptr;
  std::string folder = Sys().DataFolder();
  if (folder.empty()) return nullptr;
  auto* session = new (std::nothrow) RecordingSession;
  if (!session) return nullptr;
  session->path = folder + "lrx_rec.wav";
  if (session->recorder.Start(session->path) != 0) {
    // Nothing of the failed start is left behind: no device, no file.
    session->recorder.Close();
    ::unlink(session->path.c_str());
    delete session;
    return nullptr;
  }
  session->playingBack = 0;
  return session;
}

void DestroyRecordingSession(AppContext*, RecordingSession* session) {
  if (!session) return;
  session->recorder.Close();
  // The player may hold the playback source: take it away first.
  GlobalPlayer().ReleaseSource();
  session->playbackSource.CloseFile();
  ::unlink(session->path.c_str());
  delete session;
}

}  // namespace lrx
