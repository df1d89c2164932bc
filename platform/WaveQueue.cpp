/*
 * Keeps the written wave buffers in order under one mutex and hands finished ones back through the
 * connected callback with the lock released. Write appends prepared buffers, each with a running
 * byte offset. Reset empties the queue and reports every buffer done. Close drops the queue
 * without reporting and waits until no hand-back is running.
 */
#include "platform/WaveQueue.h"

namespace lrx {

namespace {
// Clears the in-queue flag and sets done, leaving other flags such as prepared as they are.
void MarkDone(WaveHeader* h) { h->flags = (h->flags & ~WHDR_INQUEUE) | WHDR_DONE; }
}  // namespace

void WaveQueue::Connect(WaveOut* owner, WaveOutCallback callback, void* instance) {
  std::lock_guard<std::mutex> g(mutex_);
  owner_ = owner;
  callback_ = callback;
  instance_ = instance;
}

bool WaveQueue::PrepareHeader(WaveHeader* h) {
  std::lock_guard<std::mutex> g(mutex_);
  h->flags |= WHDR_PREPARED;
  return true;
}

bool WaveQueue::UnprepareHeader(WaveHeader* h) {
  std::lock_guard<std::mutex> g(mutex_);
  if (h->flags & WHDR_INQUEUE) return false;
  h->flags &= ~WHDR_PREPARED;
  return true;
}

bool WaveQueue::Write(WaveHeader* h) {
  std::lock_guard<std::mutex> g(mutex_);
  if (closed_ || !(h->flags & WHDR_PREPARED) || !AcceptWrite()) return false;
  h->flags = (h->flags | WHDR_INQUEUE) & ~WHDR_DONE;
  // queuedBytes_ never goes back to zero, so entries hold stream offsets: buffers of 100 then 50
  // bytes get ends 100 and 150.
  queuedBytes_ += h->bufferLength;
  queue_.push_back({h, queuedBytes_});
  return true;
}

void WaveQueue::Pause() {
  std::lock_guard<std::mutex> g(mutex_);
  paused_ = true;
}

void WaveQueue::Restart() {
  std::lock_guard<std::mutex> g(mutex_);
  paused_ = false;
}

void WaveQueue::Reset() {
  std::unique_lock<std::mutex> lock(mutex_);
  Stopping();
  std::deque<Entry> pending;
  pending.swap(queue_);
  // After Close, the pending buffers are dropped without being handed back.
  if (closed_) return;
  std::vector<WaveHeader*> done;
  for (Entry& e : pending) {
    MarkDone(e.header);
    done.push_back(e.header);
  }
  HandBack(lock, done);
}

void WaveQueue::Close() {
  std::unique_lock<std::mutex> lock(mutex_);
  Stopping();
  closed_ = true;
  queue_.clear();
  idle_.wait(lock, [&] { return inCallback_ == 0; });
}

bool WaveQueue::Paused() const {
  std::lock_guard<std::mutex> g(mutex_);
  return paused_;
}

bool WaveQueue::Closed() const {
  std::lock_guard<std::mutex> g(mutex_);
  return closed_;
}

std::size_t WaveQueue::Queued() const {
  std::lock_guard<std::mutex> g(mutex_);
  return queue_.size();
}

WaveHeader* WaveQueue::PopFront() {
  WaveHeader* h = queue_.front().header;
  queue_.pop_front();
  MarkDone(h);
  return h;
}

void WaveQueue::HandBack(std::unique_lock<std::mutex>& lock, const std::vector<WaveHeader*>& done) {
  // The counter lets Close wait out a callback that runs without the lock. Because the lock is
  // released, the callback may call Write.
  ++inCallback_;
  lock.unlock();
  for (WaveHeader* h : done) callback_(owner_, WOM_DONE, instance_, h);
  lock.lock();
  --inCallback_;
  idle_.notify_all();
}

}  // namespace lrx
