#pragma once
// The wave player: streams an AudioSource to the wave output device through
// a ring of small buffers, between a start and an end time, at a speed
// changed by a percentage, and posts WM_AUDIO_NOTIFY progress and end to the
// main window.
//
// Every notification carries in lParam the time in ms (low 32 bits) and the
// player's generation (high 32 bits). The generation changes on every Open
// and every Close, so a notification posted for a segment that has since
// been closed or cued again can be told from the current ones
// (WavePlayer::IsCurrentNotify).
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/Audio.h"

namespace lrx {

class AudioSource;

constexpr std::uint32_t kWaveBufferBytes = 1024;

struct WaveBuffer {
  WaveHeader header;
  std::uint32_t sequence = 0;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint8_t data[kWaveBufferBytes];
};

class WavePlayer {
 public:
  enum State : std::uint16_t { kClosed = 0, kReady = 1, kPlaying = 3 };

  explicit WavePlayer(std::int16_t bufferCount);
  ~WavePlayer();
  WavePlayer(const WavePlayer&) = delete;
  WavePlayer& operator=(const WavePlayer&) = delete;

  // Closes, allocates the buffer block when there is none, stores the
  // source and the speed. The position stays.
  void SetSource(AudioSource* source, std::int16_t speedPercent);
  // Opens the device paused for the segment and queues the first buffers;
  // 1 success, 0 failure.
  int Open(std::uint32_t startMs, std::uint32_t endMs);
  // Starts or resumes; 1 success, 0 failure.
  int Play();
  // Stops and closes the device, keeping the position; 1 when a device was open.
  int Close();
  void Pause();
  // Frees the buffer block and forgets the source (after Close).
  void ReleaseSource();

  // The device's callback.
  static void OnWaveOutDone(WaveOut* device, std::uint32_t message, void* instance, WaveHeader* header);

  // The rate the device is opened at for a source rate and a speed.
  static std::uint32_t ChangedRate(std::uint32_t rate, std::int16_t speedPercent);

  // Whether a WM_AUDIO_NOTIFY lParam of this player belongs to the segment
  // now open.
  bool IsCurrentNotify(std::intptr_t lParam) const;
  static std::uint32_t NotifyMs(std::intptr_t lParam) { return static_cast<std::uint32_t>(lParam & 0xFFFFFFFF); }
  // The lParam of a notification of the generation at the time.
  static std::intptr_t NotifyParam(std::uint32_t generation, std::uint32_t ms) {
    return static_cast<std::intptr_t>((static_cast<std::uint64_t>(generation) << 32) | ms);
  }
  // The generation of the segment now open.
  std::uint32_t Generation() const;

  // Whether the last Open failed because the device could not be opened.
  bool DeviceOpenFailed() const { return deviceOpenFailed_; }

  AudioSource* Source() const { return source_; }
  std::uint32_t Position() const;
  State GetState() const;
  bool HasBufferBlock() const { return buffers_ != nullptr; }

 private:
  void PostNotify(std::uint32_t code, std::uint32_t ms, std::uint32_t generation);
  void OnDone(WaveHeader* header);

  std::int16_t bufferCount_;
  std::int16_t speedPercent_ = 0;
  std::uint32_t position_ = 0;
  std::unique_ptr<WaveOut> device_;
  AudioSource* source_ = nullptr;
  WaveBuffer* buffers_ = nullptr;
  std::uint32_t submitted_ = 0;
  // Buffers handed to the device and not back yet.
  std::uint32_t outstanding_ = 0;
  State state_ = kClosed;
  std::uint32_t generation_ = 0;
  bool deviceOpenFailed_ = false;
  mutable std::mutex lock_;
};

// The one player of the program, with 50 buffers.
WavePlayer& GlobalPlayer();

// Wave output volume of the device; asPercent turns levels into percent.
// GetWaveVolume returns 1 with the value set, 0 when the level cannot be read.
int GetWaveVolume(std::uint32_t* value, int asPercent);
int SetWaveVolume(std::uint32_t value, int asPercent);

}  // namespace lrx
