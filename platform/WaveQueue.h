#pragma once
// The buffer queue of a wave output, as every back-end keeps it: the buffers
// in the order they were written with their flags, pause, reset and close,
// and the hand-back of each finished buffer through the device's callback,
// called without the lock held so that it may Write (see platform/Audio.h).
// A back-end derives its device state from it and plays the queue: under
// the lock it takes bytes from the entries front first, pops the finished
// ones (PopFront) and hands them back (HandBack).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Audio.h"

namespace lrx {

class WaveQueue {
 public:
  struct Entry {
    WaveHeader* header;
    std::uint64_t end;        // stream offset behind its last byte
    std::uint32_t taken = 0;  // bytes the device has taken from it
    bool AllTaken() const { return taken >= header->bufferLength; }
  };

  virtual ~WaveQueue() = default;

  // The device the callback is called for, the callback and its instance.
  void Connect(WaveOut* owner, WaveOutCallback callback, void* instance);

  // The WaveOut operations.
  bool PrepareHeader(WaveHeader* header);
  bool UnprepareHeader(WaveHeader* header);
  bool Write(WaveHeader* header);
  void Pause();
  void Restart();
  // Hands every queued buffer back, unless closed.
  void Reset();
  // Takes nothing more and drops the queue; returns once no callback runs.
  void Close();

  bool Paused() const;
  bool Closed() const;
  std::size_t Queued() const;

 protected:
  // Called under the lock for a prepared buffer on an open device; false
  // refuses it.
  virtual bool AcceptWrite() { return true; }
  // Called under the lock as Reset or Close begins.
  virtual void Stopping() {}

  // Under the lock: removes the front entry and marks its buffer done.
  WaveHeader* PopFront();
  // Called with the lock held: calls the callback for each buffer without
  // it, then takes it again.
  void HandBack(std::unique_lock<std::mutex>& lock, const std::vector<WaveHeader*>& done);

  mutable std::mutex mutex_;
  std::deque<Entry> queue_;
  bool paused_ = false;
  bool closed_ = false;

 private:
  std::condition_variable idle_;
  int inCallback_ = 0;
  std::uint64_t queuedBytes_ = 0;  // stream offset behind the last queued byte
  WaveOut* owner_ = nullptr;
  WaveOutCallback callback_ = nullptr;
  void* instance_ = nullptr;
};

// A device object over a queue it shares (with a test's view of it, or with
// a worker thread): the WaveOut operations go to the queue.
class QueuedWaveOut : public WaveOut {
 public:
  explicit QueuedWaveOut(std::shared_ptr<WaveQueue> queue) : queue_(std::move(queue)) {}

  bool PrepareHeader(WaveHeader* h) override { return queue_->PrepareHeader(h); }
  bool UnprepareHeader(WaveHeader* h) override { return queue_->UnprepareHeader(h); }
  bool Write(WaveHeader* h) override { return queue_->Write(h); }
  void Pause() override { queue_->Pause(); }
  void Restart() override { queue_->Restart(); }
  void Reset() override { queue_->Reset(); }
  void Close() override { queue_->Close(); }

 private:
  std::shared_ptr<WaveQueue> queue_;
};

}  // namespace lrx
