#pragma once
// The follow-along recording: the recorder, the source that plays the
// recording back and the recording file's path.
#include <cstdint>
#include <string>

#include "media/WaveFileSource.h"
#include "media/WaveRecorder.h"

namespace lrx {

struct AppContext;

struct RecordingSession {
  WaveRecorder recorder;
  WaveFileSource playbackSource;
  std::string path;  // "lrx_rec.wav" in the data folder
  std::uint32_t playingBack = 0;

  ~RecordingSession();
};

// Starts recording into "lrx_rec.wav" in the data folder; null when the
// recording cannot be started (nothing is left behind).
RecordingSession* CreateRecordingSession();
// Stops everything, takes the recording away from the player and deletes the file.
void DestroyRecordingSession(AppContext* app, RecordingSession* session);

}  // namespace lrx
