#pragma once
// Records the learner's voice from the wave input device at 8000 Hz, 8-bit
// mono into a WAV file. The filled buffers come back as window messages, so
// all of its work runs on the UI thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/FileIO.h"
#include "platform/Audio.h"

namespace lrx {

constexpr int kRecorderBuffers = 4;
constexpr std::uint32_t kRecorderBufferBytes = 8192;
constexpr std::uint32_t kRecordingHeaderBytes = 46;

class WaveRecorder {
 public:
  WaveRecorder();
  ~WaveRecorder();
  WaveRecorder(const WaveRecorder&) = delete;
  WaveRecorder& operator=(const WaveRecorder&) = delete;

  // 0 success; 1 no wave input device; 2 no memory for the buffers; 3 the
  // file cannot be created; 4 the device cannot be opened; 6 it cannot be started.
  int Start(const std::string& path);
  // A filled buffer (MM_WIM_DATA) or the device's close (null header).
  void OnBufferFilled(WaveHeader* header);
  void Stop();
  // 1 done, 0 not done because a buffer still holds data and forced is 0.
  int Finish(int forced);
  void Close();
  int GetRecordedMs() const;

  // The header a device message names: MM_WIM_DATA of this recorder's open
  // device with one of its own buffers. Null for anything else, including
  // messages of a device closed since. isOwn tells whether the message came
  // from the open device at all (for MM_WIM_CLOSE).
  WaveHeader* HeaderFromMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam, bool* isOwn) const;

  WaveFormat format;
  FileHandle file = kInvalidFile;
  std::uint32_t dataBytes = 0;
  std::uint32_t recording = 0;
  bool HasDevice() const { return device_ != nullptr; }

 private:
  struct Buffer {
    WaveHeader header;
    std::uint8_t data[kRecorderBufferBytes];
  };
  std::unique_ptr<WaveIn> device_;
  Buffer* buffers_ = nullptr;
};

// The 46-byte header of a recording file of total length fileLength.
void BuildRecordingHeader(std::uint32_t fileLength, std::uint8_t out[kRecordingHeaderBytes]);

}  // namespace lrx
