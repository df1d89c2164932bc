#pragma once
// The wave devices on Qt Multimedia (PulseAudio or PipeWire underneath).
// Each opened device runs a worker thread of its own that owns the
// QAudioSink or QAudioSource and feeds or drains it; the callers never touch
// a Qt object, and no Qt object is left once a device is closed.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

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

  // Closes every device still open (each worker stops and releases its sink
  // or source, then ends), for the end of the process. Normally the owners
  // have closed them all at shut-down and there is nothing to do.
  void CloseAllDevices();
  // Bookkeeping of the open devices, for CloseAllDevices.
  void Opened(WaveOut* out);
  void Opened(WaveIn* in);
  void Gone(const void* device);

 private:
  std::atomic<std::uint32_t> volume_{0xFFFFFFFF};
  std::mutex openMutex_;
  std::vector<WaveOut*> openOutputs_;
  std::vector<WaveIn*> openInputs_;
};

// The devices of the real back-end; the Qt platform's Audio() returns this.
QtAudioDevices* QtAudio();

}  // namespace lrx
