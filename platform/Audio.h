#pragma once
// Wave audio output and input: the devices the wave player and the recorder
// talk to. A buffer queue: buffers are queued in order and handed back one by one once they have been
// played (output) or filled (input).
//
// Output: the device calls the callback on its own thread with WOM_DONE for
// each buffer that has been heard, in the order the buffers were queued.
// Write may be called from inside the callback. Pause and Restart never wait
// for the device thread (the caller may hold a lock that the callback
// wants). Reset hands every pending buffer back (through the callback, from
// whatever thread) and Close returns only when no callback is running; no
// callback comes after Close.
//
// Input: each filled buffer is posted to the main window as MM_WIM_DATA with
// wParam = the device's token and lParam = the buffer's index in the order
// of AddBuffer since Open (never a pointer); Close posts MM_WIM_CLOSE with the
// token. Stop hands back the buffer being filled with what it holds; Reset
// hands back every queued buffer.
#include <cstdint>
#include <memory>

namespace lrx {

// Messages of the wave devices.
enum : std::uint32_t {
  WOM_OPEN = 0x3BB,
  WOM_CLOSE = 0x3BC,
  WOM_DONE = 0x3BD,
  MM_WIM_OPEN = 0x3BE,
  MM_WIM_CLOSE = 0x3BF,
  MM_WIM_DATA = 0x3C0,
};

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;
};

// A buffer header. The owner fills data and bufferLength; the device sets
// bytesRecorded on input and the flags.
struct WaveHeader {
  std::uint8_t* data = nullptr;
  std::uint32_t bufferLength = 0;
  std::uint32_t bytesRecorded = 0;
  std::uint32_t flags = 0;
};

enum : std::uint32_t {
  WHDR_DONE = 0x1,
  WHDR_PREPARED = 0x2,
  WHDR_INQUEUE = 0x10,
};

class WaveOut;
using WaveOutCallback = void (*)(WaveOut* device, std::uint32_t message, void* instance, WaveHeader* header);

class WaveOut {
 public:
  virtual ~WaveOut() = default;
  // Marks the header prepared; Write refuses headers that are not.
  virtual bool PrepareHeader(WaveHeader* header) = 0;
  virtual bool UnprepareHeader(WaveHeader* header) = 0;
  // Queues a prepared buffer behind the others.
  virtual bool Write(WaveHeader* header) = 0;
  virtual void Pause() = 0;
  virtual void Restart() = 0;
  // Stops the sound and hands every pending buffer back.
  virtual void Reset() = 0;
  // Releases the device; afterwards no callback runs. The object may then
  // only be destroyed.
  virtual void Close() = 0;
};

class WaveIn {
 public:
  virtual ~WaveIn() = default;
  // Token carried in wParam of this device's MM_WIM_* messages.
  virtual std::uintptr_t Token() const = 0;
  virtual bool AddBuffer(WaveHeader* header) = 0;
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual void Reset() = 0;
  virtual void Close() = 0;
};

class AudioDevices {
 public:
  virtual ~AudioDevices() = default;
  // Opens the default output at the format, paused or not as the device
  // starts; null when there is no device or the format is refused.
  virtual std::unique_ptr<WaveOut> OpenWaveOut(const WaveFormat& format, WaveOutCallback callback, void* instance) = 0;
  // The output level, left channel in the low 16 bits, right in the high;
  // it holds for every output opened afterwards too.
  virtual bool GetWaveOutVolume(std::uint32_t* value) = 0;
  virtual bool SetWaveOutVolume(std::uint32_t value) = 0;

  virtual int WaveInDeviceCount() = 0;
  virtual std::unique_ptr<WaveIn> OpenWaveIn(const WaveFormat& format) = 0;
};

}  // namespace lrx
