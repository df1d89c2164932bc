#pragma once
// The wave devices on Qt Multimedia (PulseAudio or PipeWire underneath).
// The programs load them as a module of their own (liblrx-qtaudio.so, see
// QtAudioModule.cpp) the first time sound is wanted, so that Qt Multimedia
// and the sound libraries are not loaded at start; the tests link them.
// Each opened device runs a worker thread of its own that owns the
// QAudioSink or QAudioSource and feeds or drains it; the callers never touch
// a Qt object, and no Qt object is left once a device is closed.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/Audio.h"
#include "platform/Messages.h"

namespace lrx {

class QtAudioDevices : public AudioDevices {
 public:
  std::unique_ptr<WaveOut> OpenWaveOut(const WaveFormat& format, WaveOutCallback callback, void* instance) override;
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

// How the devices post their notifications (MM_WIM_DATA, MM_WIM_CLOSE) to
// the main window; safe from any thread.
using AudioPoster = void (*)(const Message& m);

// The one set of devices, posting through the given function from now on.
QtAudioDevices* QtAudioWithPoster(AudioPoster post);

// The devices posting through the platform of the run (Sys()), for code that
// links them (the tests).
QtAudioDevices* QtAudio();

// What the module hands the programs: the devices, and the end-of-process
// close of every device still open.
struct QtAudioModule {
  AudioDevices* devices;
  void (*closeAllDevices)();
};

// The module's entry, looked up by name by the programs.
using QtAudioModuleEntry = const QtAudioModule* (*)(AudioPoster post);
inline constexpr char kQtAudioModuleEntry[] = "lrx_qt_audio_devices";
inline constexpr char kQtAudioModuleFile[] = "liblrx-qtaudio.so";

}  // namespace lrx
