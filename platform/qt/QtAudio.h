#pragma once
// The wave devices on Qt Multimedia (PulseAudio or PipeWire underneath).
// Each opened device runs a worker thread of its own that owns the
// QAudioSink or QAudioSource and feeds or drains it; the callers never touch
// a Qt object, and no Qt object is left once a device is closed.
#include <atomic>

#include "platform/Audio.h"

namespace lrx {

class QtAudioDevices : public AudioDevices {
 public:
  std::unique_ptr<WaveOut> OpenWaveOut(const WaveFormat& format, WaveOutCallback callback,
                                       void* instance) override;
  bool GetWaveOutVolume(std::uint32_t* value) override;
  bool SetWaveOutVolume(std::uint32_t value) override;
  int WaveInDeviceCount() override;
  std::unique_ptr<WaveIn> OpenWaveIn(const WaveFormat& format) override;

  // The output level as the outputs apply it (0..65535, left channel).
  std::uint32_t Level() const { return volume_.load() & 0xFFFF; }

 private:
  std::atomic<std::uint32_t> volume_{0xFFFFFFFF};
};

// The devices of the real back-end; the Qt platform's Audio() returns this.
QtAudioDevices* QtAudio();

}  // namespace lrx
