/*
 * Wave output and input devices built on Qt Multimedia, each run by a QThread worker of its own.
 * Opening a device goes through StartWorker, which blocks until the worker reports whether its
 * QAudioSink or QAudioSource started. The worker then runs its own event loop, where a timer feeds
 * queued buffers to the sink (OutCore::Tick) or reads captured bytes into queued headers (InCore),
 * always under the core's mutex. Played output buffers go back through the WaveQueue's HandBack;
 * filled input buffers and the close go to the main window as MM_WIM_DATA and MM_WIM_CLOSE through
 * the poster set by QtAudioWithPoster. QtAudioDevices keeps lists of the open devices so that
 * CloseAllDevices can reach any still open.
 */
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

#include <deque>
#include <future>
#include <mutex>

#include "platform/Messages.h"
#include "platform/WaveQueue.h"

namespace lrx {

namespace {

// Period of each output worker's timer; input workers use 10 ms.
constexpr int kTickMs = 5;

// Only PCM, mono or stereo, 8-bit unsigned or 16-bit signed; anything else, or a zero rate,
// returns false and leaves *out untouched. For example, 22050 Hz, 2 channels, 16 bits gives Int16
// stereo at 22050 Hz.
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

// Null until QtAudioWithPoster stores a function; until then PostToWindow drops the message. It is
// atomic because the workers read it from their own threads.
std::atomic<AudioPoster> g_poster{nullptr};

void PostToWindow(std::uint32_t id, std::uintptr_t w, std::intptr_t l) {
  if (AudioPoster post = g_poster.load()) post(Message{id, w, l});
}

// --- output ------------------------------------------------------------------

// Starts a device's worker thread and waits until it reports whether the
// device opened. On failure the thread has ended and the core is closed.
template <typename Core, typename Body>
bool StartWorker(QThread*& thread, Core& core, Body body) {
  // The promise moves into the worker's lambda, and result.get() blocks until Run calls set_value.
  // On false, Run has already returned, so wait() only joins a thread that is ending; Fail then
  // marks the core closed.
  std::promise<bool> opened;
  auto result = opened.get_future();
  thread = QThread::create([body, p = std::move(opened)]() mutable { body(p); });
  thread->start();
  if (result.get()) return true;
  thread->wait();
  delete thread;
  thread = nullptr;
  core.Fail();
  return false;
}

// The queue of one output, with what the worker has handed to the sink.
class OutCore : public WaveQueue {
 public:
  // Kept for the byte rate in Heard and the sink's buffer size in Run.
  explicit OutCore(const WaveFormat& f) : format(f) {}
  const WaveFormat format;

  // One round of feeding the sink and handing back what has been heard;
  // false once the device is closed. On the worker thread.
  bool Tick(QAudioSink* sink, QIODevice* io, const QtAudioDevices* devices, std::uint32_t* level);
  // Ends a worker that could not open its device.
  void Fail() {
    std::lock_guard<std::mutex> g(mutex_);
    closed_ = true;
  }

 private:
  // Once Stopping has been called, every later write is refused, and Tick resets the sink each
  // round instead of feeding it.
  bool AcceptWrite() override { return !stopping_; }
  void Stopping() override { stopping_ = true; }
  void Feed(QAudioSink* sink, QIODevice* io);
  std::uint64_t Heard(QAudioSink* sink) const;

  // Running total of bytes the sink accepted; Heard never reports more than this.
  std::uint64_t writtenBytes_ = 0;  // stream offset handed to the sink
  bool stopping_ = false;           // reset or closed: write nothing more
};

class QtWaveOut : public QueuedWaveOut {
 public:
  QtWaveOut(std::shared_ptr<OutCore> core, QtAudioDevices* devices)
      : QueuedWaveOut(core), core_(std::move(core)), devices_(devices) {}
  // Taken off the devices' lists before closing, so a later CloseAllDevices does not reach this
  // object.
  ~QtWaveOut() override {
    devices_->Gone(this);
    Close();
  }

  bool Start(const QAudioDevice& device, const QAudioFormat& format) {
    return StartWorker(thread_, *core_, [this, device, format](std::promise<bool>& p) { Run(device, format, p); });
  }

  // Closes the queue, then ends the worker's loop at once (rather than at
  // its next tick) and waits for it to release the sink and end.
  void Close() override {
    QueuedWaveOut::Close();
    if (thread_) {
      thread_->quit();
      thread_->wait();
      delete thread_;
      thread_ = nullptr;
    }
  }

 private:
  void Run(QAudioDevice device, QAudioFormat format, std::promise<bool>& opened) {
    auto* sink = new QAudioSink(device, format);
    const WaveFormat& f = core_->format;
    // A fifth of a second of sound plus one block: at 88200 bytes per second with 4-byte blocks,
    // 17640 + 4 = 17644 bytes.
    sink->setBufferSize(static_cast<qsizetype>(f.avgBytesPerSec / 5 + f.blockAlign));
    std::uint32_t level = devices_->Level();
    // The level 0..65535 maps onto Qt's 0.0..1.0, so 32768 gives about 0.5. The level variable is
    // shared with Tick, which updates it when the devices' level changes.
    sink->setVolume(level / 65535.0);
    QIODevice* io = sink->start();
    // The sink was created on this thread and is deleted here; the thread ends right after
    // reporting false.
    if (!io || sink->error() != QAudio::NoError) {
      delete sink;
      opened.set_value(false);
      return;
    }
    opened.set_value(true);
    // The timer's lambda captures these locals by reference; they outlive it because loop.exec()
    // returns only after quit.
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(kTickMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (!core_->Tick(sink, io, devices_, &level)) loop.quit();
    });
    timer.start();
    loop.exec();
    timer.stop();
    sink->stop();
    delete sink;
  }

  std::shared_ptr<OutCore> core_;
  QtAudioDevices* devices_;
  QThread* thread_ = nullptr;
};

// Each round, in order: closed ends the loop; stopping resets the sink; a changed level is
// applied; pause suspends; otherwise the sink is resumed, fed, and finished buffers are handed
// back.
bool OutCore::Tick(QAudioSink* sink, QIODevice* io, const QtAudioDevices* devices, std::uint32_t* level) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (closed_) return false;
  if (stopping_) {
    if (sink->state() != QAudio::StoppedState) sink->reset();
    return true;
  }
  // Compared with the level last applied, so setVolume is called only on a change.
  if (devices->Level() != *level) {
    *level = devices->Level();
    sink->setVolume(*level / 65535.0);
  }
  if (paused_) {
    if (sink->state() == QAudio::ActiveState || sink->state() == QAudio::IdleState) sink->suspend();
    return true;
  }
  if (sink->state() == QAudio::SuspendedState) sink->resume();
  Feed(sink, io);
  const std::uint64_t played = Heard(sink);
  std::vector<WaveHeader*> done;
  while (!queue_.empty() && queue_.front().end <= played && queue_.front().AllTaken()) done.push_back(PopFront());
  if (!done.empty()) HandBack(lock, done);
  return true;
}

// Writes what the sink takes.
void OutCore::Feed(QAudioSink* sink, QIODevice* io) {
  // Writes entries in queue order as far as bytesFree allows. A failed or short write ends the
  // round; e.taken keeps the partial progress for the next tick.
  qsizetype room = sink->bytesFree();
  for (Entry& e : queue_) {
    if (room <= 0) break;
    if (e.AllTaken()) continue;
    qsizetype n = std::min<qsizetype>(room, e.header->bufferLength - e.taken);
    qint64 w = io->write(reinterpret_cast<const char*>(e.header->data + e.taken), n);
    if (w <= 0) break;
    e.taken += static_cast<std::uint32_t>(w);
    writtenBytes_ += static_cast<std::uint64_t>(w);
    room -= w;
    if (w < n) break;
  }
}

// What has been heard: the sink's played time, or everything once it has
// run dry.
std::uint64_t OutCore::Heard(QAudioSink* sink) const {
  // The product is formed before the division: 500000 µs at 88200 bytes per second gives 44100
  // bytes. An idle sink with everything written counts all bytes written, so the last buffers are
  // handed back even when the processed time lags.
  std::uint64_t played = static_cast<std::uint64_t>(sink->processedUSecs()) * format.avgBytesPerSec / 1000000;
  const bool allWritten = queue_.empty() || queue_.back().AllTaken();
  if (sink->state() == QAudio::IdleState && allWritten) played = writtenBytes_;
  return std::min(played, writtenBytes_);
}

// --- input -------------------------------------------------------------------

std::atomic<std::uintptr_t> g_nextInputToken{1};

struct InCore {
  std::mutex mutex;
  std::deque<WaveHeader*> queue;
  // Each header keeps the position it was first seen at; the list never shrinks and is searched
  // linearly. That number is the lParam of MM_WIM_DATA.
  std::vector<WaveHeader*> known;  // index = position of first AddBuffer
  bool started = false;
  bool closed = false;
  // Set from g_nextInputToken, so the first input opened gets 1; it is the wParam of every message
  // the input posts.
  std::uintptr_t token = 0;

  void Fail() {
    std::lock_guard<std::mutex> g(mutex);
    closed = true;
  }
  std::intptr_t IndexOf(WaveHeader* h) {
    for (std::size_t i = 0; i < known.size(); ++i)
      if (known[i] == h) return static_cast<std::intptr_t>(i);
    known.push_back(h);
    return static_cast<std::intptr_t>(known.size() - 1);
  }
  void HandBackFront() {
    WaveHeader* h = queue.front();
    queue.pop_front();
    // Called with the mutex held; the header leaves the queue marked done before the window hears
    // of it.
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
    // Rejects a closed device, null data and zero length; re-adding a header clears its recorded
    // count.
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
    // Hands back only a partly filled front buffer; empty buffers stay queued for the next Start.
    if (!core_->queue.empty() && core_->queue.front()->bytesRecorded > 0) core_->HandBackFront();
  }
  // Unlike Stop, returns every queued header, empty ones included.
  void Reset() override {
    std::lock_guard<std::mutex> g(core_->mutex);
    core_->started = false;
    while (!core_->queue.empty()) core_->HandBackFront();
  }
  // Only the first call posts MM_WIM_CLOSE, and only after the worker has ended; the queue is
  // cleared without handing the headers back.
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
      thread_->quit();  // the worker's loop ends now, not at its next tick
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
    // Sound read while not recording is dropped into this buffer, 4096 bytes at a time.
    std::vector<char> scratch(4096);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      std::lock_guard<std::mutex> g(core_->mutex);
      if (core_->closed) {
        loop.quit();
        return;
      }
      // Reads until the source has nothing more. A header fills over as many rounds as needed and
      // is handed back when full, and the next front header takes the following bytes.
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
  // Needs the application object, a callback, a convertible format and a default output that
  // supports it; otherwise null.
  if (!QCoreApplication::instance() || !callback) return nullptr;
  QAudioFormat q;
  if (!ToQtFormat(format, &q)) return nullptr;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !device.isFormatSupported(q)) return nullptr;
  // The core is shared by the device and its worker, and is connected to the callback before the
  // worker starts.
  auto core = std::make_shared<OutCore>(format);
  auto out = std::make_unique<QtWaveOut>(core, this);
  core->Connect(out.get(), callback, instance);
  // On failure the device is destroyed here; its destructor removes it from the lists and closes
  // it with no thread left.
  if (!out->Start(device, q)) return nullptr;
  Opened(out.get());
  return out;
}

// Always succeeds and reports the whole stored value; outputs apply only its low 16 bits, so
// 0x8000FFFF plays at 0xFFFF.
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
  // A device passes its own pointer, so it is erased from whichever list holds it.
  std::erase_if(openOutputs_, [device](WaveOut* d) { return d == device; });
  std::erase_if(openInputs_, [device](WaveIn* d) { return d == device; });
}

void QtAudioDevices::CloseAllDevices() {
  std::vector<WaveOut*> outputs;
  std::vector<WaveIn*> inputs;
  {
    std::lock_guard<std::mutex> g(openMutex_);
    // The lists are copied under the lock, and the devices are closed after it is released.
    outputs = openOutputs_;
    inputs = openInputs_;
  }
  // Output first: the player may be playing the recording back.
  for (WaveOut* out : outputs) out->Close();
  for (WaveIn* in : inputs) in->Close();
}

// Each call replaces the poster and returns the same static set of devices.
QtAudioDevices* QtAudioWithPoster(AudioPoster post) {
  static QtAudioDevices devices;
  g_poster.store(post);
  return &devices;
}

}  // namespace lrx
