/*
 * Fake wave devices that run on a virtual clock for tests. OpenWaveOut creates a FakeOutputCore
 * that a FakeWaveOut shares, and keeps it in outputs_ so a test can still read it after the device
 * is gone; Advance then plays every open core and hands finished buffers back. OpenWaveIn creates
 * a FakeInputCore that a FakeWaveIn and the devices object both hold. The FakeWaveIn queues
 * headers, and Feed copies bytes into them. Input events reach the main window as posted
 * MM_WIM_DATA and MM_WIM_CLOSE messages, and only while a platform exists.
 */
#include "platform/fake/FakeAudio.h"

#include <algorithm>

#include "platform/Messages.h"
#include "platform/Platform.h"

namespace lrx {

namespace {

// With no platform the message is dropped, so the cores also work in tests that never create one.
void PostToWindow(std::uint32_t id, std::uintptr_t w, std::intptr_t l) {
  if (HasPlatform()) Sys().PostMessage(Message{id, w, l});
}

class FakeWaveOut : public QueuedWaveOut {
 public:
  using QueuedWaveOut::QueuedWaveOut;
  // Closing in the destructor shuts a device that is dropped without a call to Close.
  ~FakeWaveOut() override { Close(); }
};

class FakeWaveIn : public WaveIn {
 public:
  explicit FakeWaveIn(std::shared_ptr<FakeInputCore> core) : core_(std::move(core)) {}
  // The closed flag checked in Close means MM_WIM_CLOSE is posted at most once, whether Close is
  // called directly or here.
  ~FakeWaveIn() override { Close(); }
  std::uintptr_t Token() const override { return core_->token; }
  bool AddBuffer(WaveHeader* h) override {
    std::lock_guard<std::mutex> g(core_->mutex);
    if (core_->closed || !h->data || h->bufferLength == 0) return false;
    // Each header gets a fixed index the first time it is added: the first header is 0, the second
    // 1. Adding it again keeps its index. That index is the lParam of its MM_WIM_DATA message.
    if (!core_->indexOf.count(h)) core_->indexOf[h] = static_cast<std::intptr_t>(core_->indexOf.size());
    h->bytesRecorded = 0;
    h->flags = (h->flags | WHDR_INQUEUE) & ~WHDR_DONE;
    core_->queue.push_back(h);
    return true;
  }
  bool Start() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    // failStart is copied from FakeAudioDevices::failStartIn when the input is opened.
    if (core_->closed || core_->failStart) return false;
    core_->started = true;
    return true;
  }
  void Stop() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    core_->started = false;
    // Stop hands back only the front buffer, and only when Feed has put bytes in it. Empty buffers
    // stay queued for the next Start.
    if (!core_->queue.empty() && core_->queue.front()->bytesRecorded > 0) HandBack();
  }
  void Reset() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    // Reset hands back every queued buffer, empty ones included, and posts one MM_WIM_DATA for
    // each in queue order.
    core_->started = false;
    while (!core_->queue.empty()) HandBack();
  }
  void Close() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    if (core_->closed) return;
    core_->closed = true;
    core_->started = false;
    // The queue is dropped without any hand-back, so no MM_WIM_DATA follows a Close.
    core_->queue.clear();
    PostToWindow(MM_WIM_CLOSE, core_->token, 0);
  }

 private:
  // Callers hold core_->mutex and have checked that the queue is not empty.
  void HandBack() {
    WaveHeader* h = core_->queue.front();
    core_->queue.pop_front();
    h->flags = (h->flags & ~WHDR_INQUEUE) | WHDR_DONE;
    PostToWindow(MM_WIM_DATA, core_->token, core_->indexOf[h]);
  }
  std::shared_ptr<FakeInputCore> core_;
};

}  // namespace

int FakeOutputCore::Advance(std::uint32_t ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (closed_ || paused_ || format.avgBytesPerSec == 0) return 0;
  runMs_ += ms;
  // The target comes from the total run time rather than from each step, so rounding does not add
  // up. At 22050 B/s, three Advance(10) calls give targets of 220, 441 and 661 bytes.
  const std::uint64_t target = runMs_ * format.avgBytesPerSec / 1000;
  int handedBack = 0;
  while (bytesPlayed_ < target && !queue_.empty() && !closed_ && !paused_) {
    Entry& e = queue_.front();
    const WaveHeader* h = e.header;
    // The min keeps the subtraction from wrapping if taken ever exceeds the buffer length.
    const std::uint64_t left = h->bufferLength - std::min(e.taken, h->bufferLength);
    const std::uint64_t take = std::min<std::uint64_t>(left, target - bytesPlayed_);
    if (keepPlayed_) played_.insert(played_.end(), h->data + e.taken, h->data + e.taken + take);
    e.taken += static_cast<std::uint32_t>(take);
    bytesPlayed_ += take;
    // A buffer still short of its end means the target has been reached, so the loop stops and
    // keeps it at the front.
    if (!e.AllTaken()) break;
    // The loop condition rechecks closed_ and paused_ after each hand-back, so a change made then
    // stops playback at once.
    HandBack(lock, {PopFront()});
    ++handedBack;
  }
  // With nothing queued, the clock's bytes count as played. A buffer written after 100 ms of idle
  // time therefore starts playing from that moment, not 100 ms early.
  if (queue_.empty()) bytesPlayed_ = target;  // idle time plays nothing
  // When a pause interrupts the loop, the clock is set back to the time of the bytes actually
  // played. At 1000 B/s with 300 bytes played, runMs_ becomes 300.
  if (paused_ && format.avgBytesPerSec) runMs_ = bytesPlayed_ * 1000 / format.avgBytesPerSec;
  return handedBack;
}

std::vector<std::uint8_t> FakeOutputCore::Played() const {
  std::lock_guard<std::mutex> g(mutex_);
  return played_;
}
std::uint64_t FakeOutputCore::BytesPlayed() const {
  std::lock_guard<std::mutex> g(mutex_);
  return bytesPlayed_;
}
void FakeOutputCore::KeepPlayed(bool keep) {
  std::lock_guard<std::mutex> g(mutex_);
  keepPlayed_ = keep;
}
void FakeOutputCore::FailWrites(int n) {
  std::lock_guard<std::mutex> g(mutex_);
  failWrites_ = n;
}
// This counts failWrites_ down. After FailWrites(2), the next two calls return false and the third
// returns true.
bool FakeOutputCore::AcceptWrite() {
  if (failWrites_ <= 0) return true;
  --failWrites_;
  return false;
}

std::unique_ptr<WaveOut> FakeAudioDevices::OpenWaveOut(const WaveFormat& format, WaveOutCallback callback,
                                                       void* instance) {
  std::lock_guard<std::mutex> g(mutex_);
  if (failOpenOut || !callback) return nullptr;
  // Only 1 or 2 channels, 8 or 16 bits and a non-zero rate are accepted. avgBytesPerSec is not
  // checked; if it is 0, Advance plays nothing.
  if (format.channels < 1 || format.channels > 2 || (format.bitsPerSample != 8 && format.bitsPerSample != 16) ||
      format.samplesPerSec == 0)
    return nullptr;
  auto core = std::make_shared<FakeOutputCore>();
  core->format = format;
  core->KeepPlayed(keepPlayed);
  auto device = std::make_unique<FakeWaveOut>(core);
  core->Connect(device.get(), callback, instance);
  outputs_.push_back(core);
  return device;
}

bool FakeAudioDevices::GetWaveOutVolume(std::uint32_t* value) {
  std::lock_guard<std::mutex> g(mutex_);
  if (failVolume) return false;
  *value = volume;
  return true;
}

bool FakeAudioDevices::SetWaveOutVolume(std::uint32_t value) {
  std::lock_guard<std::mutex> g(mutex_);
  if (failVolume) return false;
  volume = value;
  return true;
}

std::unique_ptr<WaveIn> FakeAudioDevices::OpenWaveIn(const WaveFormat& format) {
  std::lock_guard<std::mutex> g(mutex_);
  // Setting inputDevices to 0 makes every open fail, as does failOpenIn.
  if (failOpenIn || inputDevices == 0) return nullptr;
  auto core = std::make_shared<FakeInputCore>();
  core->format = format;
  // Tokens start at 1 and grow, so each input opened gets its own MM_WIM_* wParam.
  core->token = nextToken_++;
  core->failStart = failStartIn;
  // Only the newest input is kept, so Feed and LastInput always act on it.
  input_ = core;
  return std::make_unique<FakeWaveIn>(core);
}

int FakeAudioDevices::Advance(std::uint32_t ms) {
  // The open cores are copied under mutex_ and then advanced after it is released, so hand-back
  // callbacks run without the devices lock held.
  std::vector<std::shared_ptr<FakeOutputCore>> open;
  {
    std::lock_guard<std::mutex> g(mutex_);
    for (auto& o : outputs_)
      if (!o->Closed()) open.push_back(o);
  }
  int n = 0;
  for (auto& o : open) n += o->Advance(ms);
  return n;
}

std::vector<std::shared_ptr<FakeOutputCore>> FakeAudioDevices::Outputs() const {
  std::lock_guard<std::mutex> g(mutex_);
  return outputs_;
}

std::uint64_t FakeAudioDevices::BytesPlayed() const {
  // Closed outputs count too, since every core stays in outputs_.
  std::uint64_t n = 0;
  for (const auto& out : Outputs()) n += out->BytesPlayed();
  return n;
}

std::shared_ptr<FakeOutputCore> FakeAudioDevices::LastOutput() const {
  std::lock_guard<std::mutex> g(mutex_);
  return outputs_.empty() ? nullptr : outputs_.back();
}

void FakeAudioDevices::FailNextWrites(int n) {
  auto o = LastOutput();
  // Does nothing when no output has been opened.
  if (o) o->FailWrites(n);
}

std::shared_ptr<FakeInputCore> FakeAudioDevices::LastInput() const {
  std::lock_guard<std::mutex> g(mutex_);
  return input_;
}

std::size_t FakeAudioDevices::Feed(const std::uint8_t* bytes, std::size_t n) {
  auto core = LastInput();
  if (!core) return 0;
  std::lock_guard<std::mutex> g(core->mutex);
  std::size_t taken = 0;
  // Bytes beyond the queued room are dropped; the return value says how many were taken. With two
  // 100-byte buffers queued, Feed of 250 bytes fills both, posts two MM_WIM_DATA and returns 200.
  while (taken < n && core->started && !core->closed && !core->queue.empty()) {
    WaveHeader* h = core->queue.front();
    std::size_t room = h->bufferLength - h->bytesRecorded;
    std::size_t take = std::min(room, n - taken);
    std::copy(bytes + taken, bytes + taken + take, h->data + h->bytesRecorded);
    h->bytesRecorded += static_cast<std::uint32_t>(take);
    taken += take;
    if (h->bytesRecorded == h->bufferLength) {
      core->queue.pop_front();
      h->flags = (h->flags & ~WHDR_INQUEUE) | WHDR_DONE;
      PostToWindow(MM_WIM_DATA, core->token, core->indexOf[h]);
    }
  }
  return taken;
}

}  // namespace lrx
