#include "platform/qt/audio/QtAudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

#include "platform/Messages.h"

namespace lrx {

namespace {

constexpr int kTickMs = 5;

bool ToQtFormat(const WaveFormat& f, QAudioFormat* out) {
  if (f.formatTag != WAVE_FORMAT_PCM || f.channels < 1 || f.channels > 2 || f.samplesPerSec == 0) return false;
  QAudioFormat q;
  q.setSampleRate(static_cast<int>(f.samplesPerSec));
  q.setChannelCount(f.channels);
  if (f.bitsPerSample == 8) q.setSampleFormat(QAudioFormat::UInt8);
  else if (f.bitsPerSample == 16) q.setSampleFormat(QAudioFormat::Int16);
  else return false;
  *out = q;
  return true;
}

std::atomic<AudioPoster> g_poster{nullptr};

void PostToWindow(std::uint32_t id, std::uintptr_t w, std::intptr_t l) {
  if (AudioPoster post = g_poster.load()) post(Message{id, w, l});
}

// --- output ------------------------------------------------------------------

// Starts a device's worker thread and waits until it reports whether the
// device opened. On failure the thread has ended and the core is closed.
template <typename Core, typename Body>
bool StartWorker(QThread*& thread, Core& core, Body body) {
  std::promise<bool> opened;
  auto result = opened.get_future();
  thread = QThread::create([body, p = std::move(opened)]() mutable { body(p); });
  thread->start();
  if (result.get()) return true;
  thread->wait();
  delete thread;
  thread = nullptr;
  std::lock_guard<std::mutex> g(core.mutex);
  core.closed = true;
  return false;
}

struct OutCore {
  struct Entry {
    WaveHeader* header;
    std::uint64_t end;       // stream offset after its last byte
    std::uint32_t written;   // bytes handed to the sink
  };
  std::mutex mutex;
  std::condition_variable idle;
  std::deque<Entry> queue;
  std::uint64_t queuedBytes = 0;   // stream offset behind the last queued byte
  std::uint64_t writtenBytes = 0;  // stream offset handed to the sink
  bool paused = false;
  bool stopping = false;  // reset or closed: write nothing more
  bool closed = false;
  int inCallback = 0;
  WaveOutCallback callback = nullptr;
  void* instance = nullptr;
  WaveOut* owner = nullptr;
  WaveFormat format;
};

class QtWaveOut : public WaveOut {
 public:
  QtWaveOut(std::shared_ptr<OutCore> core, QtAudioDevices* devices) : core_(std::move(core)), devices_(devices) {}
  ~QtWaveOut() override {
    devices_->Gone(this);
    Close();
  }

  bool Start(const QAudioDevice& device, const QAudioFormat& format) {
    return StartWorker(thread_, *core_, [this, device, format](std::promise<bool>& p) { Run(device, format, p); });
  }

  bool PrepareHeader(WaveHeader* h) override {
    h->flags |= WHDR_PREPARED;
    return true;
  }
  bool UnprepareHeader(WaveHeader* h) override {
    std::lock_guard<std::mutex> g(core_->mutex);
    if (h->flags & WHDR_INQUEUE) return false;
    h->flags &= ~WHDR_PREPARED;
    return true;
  }
  bool Write(WaveHeader* h) override {
    std::lock_guard<std::mutex> g(core_->mutex);
    if (core_->closed || core_->stopping || !(h->flags & WHDR_PREPARED)) return false;
    h->flags = (h->flags | WHDR_INQUEUE) & ~WHDR_DONE;
    core_->queuedBytes += h->bufferLength;
    core_->queue.push_back({h, core_->queuedBytes, 0});
    return true;
  }
  void Pause() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    core_->paused = true;
  }
  void Restart() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    core_->paused = false;
  }
  void Reset() override {
    std::unique_lock<std::mutex> lock(core_->mutex);
    core_->stopping = true;
    std::deque<OutCore::Entry> pending;
    pending.swap(core_->queue);
    if (core_->closed) return;
    for (auto& e : pending) e.header->flags = (e.header->flags & ~WHDR_INQUEUE) | WHDR_DONE;
    ++core_->inCallback;
    lock.unlock();
    for (auto& e : pending) core_->callback(this, WOM_DONE, core_->instance, e.header);
    lock.lock();
    --core_->inCallback;
    core_->idle.notify_all();
  }
  void Close() override {
    {
      std::unique_lock<std::mutex> lock(core_->mutex);
      core_->stopping = true;
      core_->closed = true;
      core_->queue.clear();
      core_->idle.wait(lock, [&] { return core_->inCallback == 0; });
    }
    if (thread_) {
      thread_->wait();
      delete thread_;
      thread_ = nullptr;
    }
  }

 private:
  void Run(QAudioDevice device, QAudioFormat format, std::promise<bool>& opened) {
    auto* sink = new QAudioSink(device, format);
    const WaveFormat& f = core_->format;
    sink->setBufferSize(static_cast<qsizetype>(f.avgBytesPerSec / 5 + f.blockAlign));
    std::uint32_t level = devices_->Level();
    sink->setVolume(level / 65535.0);
    QIODevice* io = sink->start();
    if (!io || sink->error() != QAudio::NoError) {
      delete sink;
      opened.set_value(false);
      return;
    }
    opened.set_value(true);
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(kTickMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (!Tick(sink, io, &level)) loop.quit();
    });
    timer.start();
    loop.exec();
    timer.stop();
    sink->stop();
    delete sink;
  }

  // One round of feeding and handing back; false once the device is closed.
  bool Tick(QAudioSink* sink, QIODevice* io, std::uint32_t* level) {
    std::vector<WaveHeader*> done;
    {
      std::lock_guard<std::mutex> g(core_->mutex);
      if (core_->closed) return false;
      if (core_->stopping) {
        if (sink->state() != QAudio::StoppedState) sink->reset();
        return true;
      }
      if (devices_->Level() != *level) {
        *level = devices_->Level();
        sink->setVolume(*level / 65535.0);
      }
      if (core_->paused) {
        if (sink->state() == QAudio::ActiveState || sink->state() == QAudio::IdleState) sink->suspend();
        return true;
      }
      if (sink->state() == QAudio::SuspendedState) sink->resume();
      // Feed what the sink takes.
      qsizetype room = sink->bytesFree();
      for (auto& e : core_->queue) {
        if (room <= 0) break;
        if (e.written >= e.header->bufferLength) continue;
        qsizetype n = std::min<qsizetype>(room, e.header->bufferLength - e.written);
        qint64 w = io->write(reinterpret_cast<const char*>(e.header->data + e.written), n);
        if (w <= 0) break;
        e.written += static_cast<std::uint32_t>(w);
        core_->writtenBytes += static_cast<std::uint64_t>(w);
        room -= w;
        if (w < n) break;
      }
      // What has been heard: the sink's played time, or everything once it
      // has run dry.
      std::uint64_t played = static_cast<std::uint64_t>(sink->processedUSecs()) * core_->format.avgBytesPerSec / 1000000;
      const bool allWritten = core_->queue.empty() || core_->queue.back().written >= core_->queue.back().header->bufferLength;
      if (sink->state() == QAudio::IdleState && allWritten) played = core_->writtenBytes;
      if (played > core_->writtenBytes) played = core_->writtenBytes;
      while (!core_->queue.empty() && core_->queue.front().end <= played &&
             core_->queue.front().written >= core_->queue.front().header->bufferLength) {
        WaveHeader* h = core_->queue.front().header;
        core_->queue.pop_front();
        h->flags = (h->flags & ~WHDR_INQUEUE) | WHDR_DONE;
        done.push_back(h);
      }
      if (done.empty()) return true;
      ++core_->inCallback;
    }
    for (WaveHeader* h : done) core_->callback(core_->owner, WOM_DONE, core_->instance, h);
    std::lock_guard<std::mutex> g(core_->mutex);
    --core_->inCallback;
    core_->idle.notify_all();
    return true;
  }

  std::shared_ptr<OutCore> core_;
  QtAudioDevices* devices_;
  QThread* thread_ = nullptr;
};

// --- input -------------------------------------------------------------------

std::atomic<std::uintptr_t> g_nextInputToken{1};

struct InCore {
  std::mutex mutex;
  std::deque<WaveHeader*> queue;
  std::vector<WaveHeader*> known;  // index = position of first AddBuffer
  bool started = false;
  bool closed = false;
  std::uintptr_t token = 0;

  std::intptr_t IndexOf(WaveHeader* h) {
    for (std::size_t i = 0; i < known.size(); ++i)
      if (known[i] == h) return static_cast<std::intptr_t>(i);
    known.push_back(h);
    return static_cast<std::intptr_t>(known.size() - 1);
  }
  void HandBackFront() {
    WaveHeader* h = queue.front();
    queue.pop_front();
    h->flags = (h->flags & ~WHDR_INQUEUE) | WHDR_DONE;
    PostToWindow(MM_WIM_DATA, token, IndexOf(h));
  }
};

class QtWaveIn : public WaveIn {
 public:
  QtWaveIn(std::shared_ptr<InCore> core, QtAudioDevices* devices) : core_(std::move(core)), devices_(devices) {}
  ~QtWaveIn() override {
    devices_->Gone(this);
    Close();
  }

  bool Open(const QAudioDevice& device, const QAudioFormat& format) {
    return StartWorker(thread_, *core_, [this, device, format](std::promise<bool>& p) { Run(device, format, p); });
  }

  std::uintptr_t Token() const override { return core_->token; }
  bool AddBuffer(WaveHeader* h) override {
    std::lock_guard<std::mutex> g(core_->mutex);
    if (core_->closed || !h->data || h->bufferLength == 0) return false;
    core_->IndexOf(h);
    h->bytesRecorded = 0;
    h->flags = (h->flags | WHDR_INQUEUE) & ~WHDR_DONE;
    core_->queue.push_back(h);
    return true;
  }
  bool Start() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    if (core_->closed) return false;
    core_->started = true;
    return true;
  }
  void Stop() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    core_->started = false;
    if (!core_->queue.empty() && core_->queue.front()->bytesRecorded > 0) core_->HandBackFront();
  }
  void Reset() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    core_->started = false;
    while (!core_->queue.empty()) core_->HandBackFront();
  }
  void Close() override {
    bool post = false;
    {
      std::lock_guard<std::mutex> g(core_->mutex);
      if (!core_->closed) {
        core_->closed = true;
        core_->started = false;
        core_->queue.clear();
        post = true;
      }
    }
    if (thread_) {
      thread_->wait();
      delete thread_;
      thread_ = nullptr;
    }
    if (post) PostToWindow(MM_WIM_CLOSE, core_->token, 0);
  }

 private:
  void Run(QAudioDevice device, QAudioFormat format, std::promise<bool>& opened) {
    auto* source = new QAudioSource(device, format);
    QIODevice* io = source->start();
    if (!io || source->error() != QAudio::NoError) {
      delete source;
      opened.set_value(false);
      return;
    }
    opened.set_value(true);
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    std::vector<char> scratch(4096);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      std::lock_guard<std::mutex> g(core_->mutex);
      if (core_->closed) {
        loop.quit();
        return;
      }
      for (;;) {
        if (core_->started && !core_->queue.empty()) {
          WaveHeader* h = core_->queue.front();
          qint64 n = io->read(reinterpret_cast<char*>(h->data + h->bytesRecorded), h->bufferLength - h->bytesRecorded);
          if (n <= 0) break;
          h->bytesRecorded += static_cast<std::uint32_t>(n);
          if (h->bytesRecorded == h->bufferLength) core_->HandBackFront();
        } else {
          // Not recording, or no buffer: the sound is let go.
          if (io->read(scratch.data(), static_cast<qint64>(scratch.size())) <= 0) break;
        }
      }
    });
    timer.start();
    loop.exec();
    timer.stop();
    source->stop();
    delete source;
  }

  std::shared_ptr<InCore> core_;
  QtAudioDevices* devices_;
  QThread* thread_ = nullptr;
};

}  // namespace

std::unique_ptr<WaveOut> QtAudioDevices::OpenWaveOut(const WaveFormat& format, WaveOutCallback callback,
                                                     void* instance) {
  if (!QCoreApplication::instance() || !callback) return nullptr;
  QAudioFormat q;
  if (!ToQtFormat(format, &q)) return nullptr;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !device.isFormatSupported(q)) return nullptr;
  auto core = std::make_shared<OutCore>();
  core->callback = callback;
  core->instance = instance;
  core->format = format;
  auto out = std::make_unique<QtWaveOut>(core, this);
  core->owner = out.get();
  if (!out->Start(device, q)) return nullptr;
  Opened(out.get());
  return out;
}

bool QtAudioDevices::GetWaveOutVolume(std::uint32_t* value) {
  *value = volume_.load();
  return true;
}

bool QtAudioDevices::SetWaveOutVolume(std::uint32_t value) {
  volume_.store(value);
  return true;
}

int QtAudioDevices::WaveInDeviceCount() {
  if (!QCoreApplication::instance()) return 0;
  return static_cast<int>(QMediaDevices::audioInputs().size());
}

std::unique_ptr<WaveIn> QtAudioDevices::OpenWaveIn(const WaveFormat& format) {
  if (!QCoreApplication::instance()) return nullptr;
  QAudioFormat q;
  if (!ToQtFormat(format, &q)) return nullptr;
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull() || !device.isFormatSupported(q)) return nullptr;
  auto core = std::make_shared<InCore>();
  core->token = g_nextInputToken++;
  auto in = std::make_unique<QtWaveIn>(core, this);
  if (!in->Open(device, q)) return nullptr;
  Opened(in.get());
  return in;
}

void QtAudioDevices::Opened(WaveOut* out) {
  std::lock_guard<std::mutex> g(openMutex_);
  openOutputs_.push_back(out);
}

void QtAudioDevices::Opened(WaveIn* in) {
  std::lock_guard<std::mutex> g(openMutex_);
  openInputs_.push_back(in);
}

void QtAudioDevices::Gone(const void* device) {
  std::lock_guard<std::mutex> g(openMutex_);
  std::erase_if(openOutputs_, [device](WaveOut* d) { return d == device; });
  std::erase_if(openInputs_, [device](WaveIn* d) { return d == device; });
}

void QtAudioDevices::CloseAllDevices() {
  std::vector<WaveOut*> outputs;
  std::vector<WaveIn*> inputs;
  {
    std::lock_guard<std::mutex> g(openMutex_);
    outputs = openOutputs_;
    inputs = openInputs_;
  }
  // Output first: the player may be playing the recording back.
  for (WaveOut* out : outputs) out->Close();
  for (WaveIn* in : inputs) in->Close();
}

QtAudioDevices* QtAudioWithPoster(AudioPoster post) {
  static QtAudioDevices devices;
  g_poster.store(post);
  return &devices;
}

}  // namespace lrx
