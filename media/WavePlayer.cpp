/*
 * Plays an AudioSource through the wave output device. SetSource stores the source and allocates
 * the buffer ring, Open opens the device paused, seeks and fills the ring, and Play restarts the
 * device. The device's completion callback then refills each returned buffer from the source and
 * writes it again. One mutex guards the state; it is released before notifications are posted and
 * before Open or ReleaseSource are called, as they take it themselves.
 */
#include "media/WavePlayer.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "media/AudioSource.h"
#include "platform/Messages.h"
#include "platform/Platform.h"

namespace lrx {

namespace {
AudioDevices* Devices() { return HasPlatform() ? Sys().Audio() : nullptr; }
}  // namespace

WavePlayer::WavePlayer(std::int16_t bufferCount) : bufferCount_(bufferCount) {}

WavePlayer::~WavePlayer() {
  Close();
  std::lock_guard<std::mutex> guard(lock_);
  delete[] buffers_;
  buffers_ = nullptr;
  source_ = nullptr;
}

// The device rate moves by a percentage of the source rate: 8000 at +25 gives 10000, and at -50
// gives 4000. At -100 the rate is 0, and Open refuses it.
std::uint32_t WavePlayer::ChangedRate(std::uint32_t rate, std::int16_t speedPercent) {
  if (speedPercent > 0) return rate + (rate * static_cast<std::uint32_t>(speedPercent)) / 100;
  if (speedPercent < 0) return rate - (rate * static_cast<std::uint32_t>(-speedPercent)) / 100;
  return rate;
}

std::uint32_t WavePlayer::Position() const {
  std::lock_guard<std::mutex> guard(lock_);
  return position_;
}

WavePlayer::State WavePlayer::GetState() const {
  std::lock_guard<std::mutex> guard(lock_);
  return state_;
}

bool WavePlayer::IsCurrentNotify(std::intptr_t lParam) const {
  std::lock_guard<std::mutex> guard(lock_);
  // The generation sits in the high 32 bits of lParam, as NotifyParam packs it.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(lParam) >> 32) == generation_;
}

std::uint32_t WavePlayer::Generation() const {
  std::lock_guard<std::mutex> guard(lock_);
  return generation_;
}

void WavePlayer::PostNotify(std::uint32_t code, std::uint32_t ms, std::uint32_t generation) {
  if (!HasPlatform()) return;
  Sys().PostMessage(Message{WM_AUDIO_NOTIFY, code, NotifyParam(generation, ms)});
}

void WavePlayer::SetSource(AudioSource* source, std::int16_t speedPercent) {
  Close();
  std::lock_guard<std::mutex> guard(lock_);
  // The buffer block is allocated once and kept across sources; only ReleaseSource frees it.
  if (!buffers_ && bufferCount_ > 0) buffers_ = new (std::nothrow) WaveBuffer[bufferCount_];
  source_ = source;
  speedPercent_ = speedPercent;
}

void WavePlayer::ReleaseSource() {
  Close();
  std::lock_guard<std::mutex> guard(lock_);
  delete[] buffers_;
  buffers_ = nullptr;
  source_ = nullptr;
}

int WavePlayer::Open(std::uint32_t startMs, std::uint32_t endMs) {
  // Close takes the lock itself, and std::mutex is not recursive, so the lock is taken only
  // afterwards.
  Close();
  std::unique_lock<std::mutex> lock(lock_);
  deviceOpenFailed_ = false;
  // Nothing to play from, or no buffers to play with.
  if (!source_ || !buffers_) return 0;
  AudioDevices* devices = Devices();
  WaveFormat format;
  format.formatTag = WAVE_FORMAT_PCM;
  format.channels = source_->channels;
  format.bitsPerSample = source_->bitsPerSample;
  format.samplesPerSec = ChangedRate(source_->rate, speedPercent_);
  // For example, 2 channels of 16 bits give a blockAlign of 4 and, at 44100 Hz, 176400 bytes a
  // second.
  format.blockAlign = static_cast<std::uint16_t>(format.channels * (format.bitsPerSample / 8));
  format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
  if (format.blockAlign == 0 || format.samplesPerSec == 0) return 0;  // a source not opened
  std::unique_ptr<WaveOut> device;
  if (devices) device = devices->OpenWaveOut(format, &WavePlayer::OnWaveOutDone, this);
  if (!device) {
    deviceOpenFailed_ = true;
    return 0;
  }
  // Opened paused, so the buffers queued below wait until Play restarts the device.
  device->Pause();
  device_ = std::move(device);

  // The end limit is set before the seek and the reads, since Read stops on it.
  source_->endLimit = endMs;
  position_ = source_->SeekMs(startMs);
  submitted_ = 0;
  outstanding_ = 0;
  // Zeroed headers have no data pointer, which is how Close tells which buffers it must unprepare.
  std::memset(static_cast<void*>(buffers_), 0, sizeof(WaveBuffer) * bufferCount_);
  // A new generation, so notifications posted before this Open no longer count as current.
  ++generation_;
  const std::uint32_t generation = generation_;
  for (int i = 0; i < bufferCount_; ++i) {
    WaveBuffer& b = buffers_[i];
    std::uint32_t bytes = source_->Read(b.data, &b.start, &b.end);
    // The ring is filled until the source runs dry or every buffer is out.
    if (bytes == 0) break;
    b.header.data = b.data;
    b.header.bufferLength = bytes;
    submitted_ += 1;
    b.sequence = submitted_;
    if (!device_->PrepareHeader(&b.header) || !device_->Write(&b.header)) {
      // Unlocked first because ReleaseSource takes the lock. It closes the device and forgets the
      // source, so a later Open needs SetSource again.
      lock.unlock();
      ReleaseSource();
      return 0;
    }
    ++outstanding_;
  }
  const bool nothing = submitted_ == 0;
  const std::uint32_t position = position_;
  state_ = kReady;
  lock.unlock();
  // An empty segment still opens, and its end is reported at once, after unlocking.
  if (nothing) PostNotify(AUDIO_NOTIFY_END, position, generation);
  return 1;
}

int WavePlayer::Play() {
  std::unique_lock<std::mutex> lock(lock_);
  if (state_ == kReady) {
    state_ = kPlaying;
    device_->Restart();
    return 1;
  }
  if (state_ == kPlaying) return 1;
  // Closed: nothing to resume without a source.
  if (!source_) return 0;
  // Closed: the device is opened again at the kept position and end limit. The lock is released
  // across the call because Open takes it.
  const std::uint32_t position = position_;
  const std::uint32_t end = source_->endLimit;
  lock.unlock();
  if (Open(position, end) == 0) return 0;
  lock.lock();
  // Another thread may have closed the player between Open and here.
  if (state_ != kReady || !device_) return 0;
  state_ = kPlaying;
  device_->Restart();
  return 1;
}

void WavePlayer::Pause() {
  std::lock_guard<std::mutex> guard(lock_);
  if (state_ != kPlaying) return;
  state_ = kReady;
  device_->Pause();
}

int WavePlayer::Close() {
  std::unique_ptr<WaveOut> device;
  {
    std::lock_guard<std::mutex> guard(lock_);
    state_ = kClosed;
    ++generation_;
    // The generation changes even when no device is open.
    if (!device_) return 0;
    // The device is moved out and reset without the lock, because the buffers it hands back reach
    // OnDone, which takes the lock.
    device = std::move(device_);
  }
  // Buffers the reset hands back meet the closed state and are left alone.
  device->Reset();
  if (buffers_) {
    for (int i = 0; i < bufferCount_; ++i)
      if (buffers_[i].header.data) device->UnprepareHeader(&buffers_[i].header);
  }
  device->Close();
  return 1;
}

// Static entry for the device; instance is the player that Open passed to OpenWaveOut.
void WavePlayer::OnWaveOutDone(WaveOut* device, std::uint32_t message, void* instance, WaveHeader* header) {
  if (message != WOM_DONE || !instance || !header) return;
  static_cast<WavePlayer*>(instance)->OnDone(header);
  (void)device;
}

void WavePlayer::OnDone(WaveHeader* header) {
  std::uint32_t code = 0;
  std::uint32_t position = 0;
  std::uint32_t generation = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (state_ != kPlaying || !buffers_ || !device_ || !source_) return;
    // Only the player's own buffers.
    auto* first = reinterpret_cast<std::uint8_t*>(buffers_);
    auto* p = reinterpret_cast<std::uint8_t*>(header);
    if (p < first) return;
    // The header must be the header field of one of the bufferCount_ buffers. An offset of two
    // buffer sizes plus offsetof(WaveBuffer, header), for example, is buffer 2.
    const std::size_t offset = static_cast<std::size_t>(p - first);
    if (offset / sizeof(WaveBuffer) >= static_cast<std::size_t>(bufferCount_) ||
        offset % sizeof(WaveBuffer) != offsetof(WaveBuffer, header))
      return;
    WaveBuffer& b = buffers_[offset / sizeof(WaveBuffer)];
    if (outstanding_ > 0) --outstanding_;
    // The finished buffer's end time becomes the position, and the same buffer is refilled from
    // the source and written again.
    position_ = b.end;
    std::uint32_t bytes = source_->Read(b.data, &b.start, &b.end);
    b.header.bufferLength = bytes;
    if (bytes > 0) {
      submitted_ += 1;
      b.sequence = submitted_;
      // A buffer the device refuses is lost to the ring; when it was the
      // last one out, the end is reported now, as nothing else comes back.
      if (device_->Write(&b.header)) {
        ++outstanding_;
        code = AUDIO_NOTIFY_PROGRESS;
      } else {
        code = outstanding_ == 0 ? AUDIO_NOTIFY_END : AUDIO_NOTIFY_PROGRESS;
      }
    } else {
      // The source is out of data: the end is reported only once the last outstanding buffer has
      // come back, otherwise progress.
      code = outstanding_ == 0 ? AUDIO_NOTIFY_END : AUDIO_NOTIFY_PROGRESS;
    }
    position = position_;
    generation = generation_;
  }
  PostNotify(code, position, generation);
}

WavePlayer& GlobalPlayer() {
  // Made on first use, with 50 buffers of kWaveBufferBytes each.
  static WavePlayer player(50);
  return player;
}

int GetWaveVolume(std::uint32_t* value, int asPercent) {
  AudioDevices* devices = Devices();
  std::uint32_t level = 0;
  if (!devices || !devices->GetWaveOutVolume(&level)) return 0;
  // Only the low half of the level is kept; SetWaveVolume writes the same value into both halves.
  level &= 0xFFFF;
  // Rounded, so that a percentage set is read back unchanged.
  if (asPercent) level = (level * 100 + 32767) / 65535;
  *value = level;
  return 1;
}

int SetWaveVolume(std::uint32_t value, int asPercent) {
  // For example, 50% becomes 50 * 65535 / 100 = 32767, which GetWaveVolume reads back as (3276700
  // + 32767) / 65535 = 50. Without its rounding it would read back 49.
  std::uint32_t level = asPercent ? value * 65535 / 100 : value;
  level &= 0xFFFF;
  AudioDevices* devices = Devices();
  if (!devices) return 1;
  // Unlike GetWaveVolume, 0 means the level was set and 1 a failure; with no audio devices the
  // result is 1.
  return devices->SetWaveOutVolume(level | (level << 16)) ? 0 : 1;
}

}  // namespace lrx
