// The instance channel: one program per data folder. The start that takes
// the per-user lock file runs the program; a later start hands what it was
// asked to open to that program, over a local socket of this user's only.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/HandOver.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"

namespace lrx {

int QtPlatform::TakeInstanceLock() {
  if (instanceLockFd_ >= 0) return 1;
  const std::string folder = DataFolder();
  if (folder.empty()) return -1;
  const int fd = ::open((folder + "lrx.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  // Held until this process ends, however it ends: a lock left by a program
  // that did not end cleanly is no lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? 0 : -1;
  }
  instanceLockFd_ = fd;
  return 1;
}

namespace {

// A start without the lock tries the running program this long.
constexpr int kForwardWaitMs = 2000;
// A start that finds the lock held waits this long for the program holding
// it to take its text; that program takes it once its first frame is shown.
constexpr int kStartWaitMs = 30000;
// Between two looks for the program holding the lock.
constexpr int kRetryMs = 20;

using Clock = std::chrono::steady_clock;

std::string InstanceSocketPath(const std::string& dataFolder) {
  return dataFolder.empty() ? std::string() : dataFolder + "lrx.instance";
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  *address = sockaddr_un{};
  address->sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// True when the process at the other end of the connected local socket runs
// as the same user as this one.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
  return peer.uid == ::getuid();
}

// Waits until the descriptor is ready for the events, or has an error or
// lost its peer, or the deadline passes; false only when the time is up.
bool WaitReady(int fd, short events, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const int n = ::poll(&p, 1, static_cast<int>(std::clamp<long long>(left, 0, 60000)));
    if (n < 0 && errno == EINTR) continue;
    if (n != 0) return true;
    if (left <= 0) return false;
  }
}

enum class HandOverResult {
  kTaken,     // the program answered that it took the text
  kNobody,    // nobody listens, or the program went without taking it
  kTimedOut,  // the text went over but no answer came in time
};

// Hands the text over on the instance socket: one frame, then one byte of
// answer. Only a program of this user may be handed anything.
HandOverResult HandOver(const sockaddr_un& address, std::u16string_view text, Clock::time_point deadline) {
  // Non-blocking: a full queue of connections is a refusal, never a wait
  // without end.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return HandOverResult::kNobody;
  HandOverResult result = HandOverResult::kNobody;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && PeerIsThisUser(fd)) {
    std::vector<std::uint8_t> frame = EncodeHandOver(text);
    if (frame.empty()) frame = EncodeHandOver(std::u16string_view());  // too long: only come to the front
    std::size_t sent = 0;
    bool timedOut = false;
    while (sent < frame.size()) {
      const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!WaitReady(fd, POLLOUT, deadline)) {
          timedOut = true;
          break;
        }
      } else {
        break;  // the program went
      }
    }
    if (sent == frame.size()) {
      // The answer says that the program took the text; it comes once the
      // program accepts later starts.
      if (!WaitReady(fd, POLLIN, deadline)) {
        timedOut = true;
      } else {
        char answer = 0;
        ssize_t n;
        do {
          n = ::read(fd, &answer, 1);
        } while (n < 0 && errno == EINTR);
        if (n == 1) result = HandOverResult::kTaken;
      }
    }
    if (timedOut) result = HandOverResult::kTimedOut;
  }
  ::close(fd);
  return result;
}

}  // namespace

// One connection of a later start: its bytes until a whole frame is there.
class QtForwardedStart : public QObject {
 public:
  QtForwardedStart(QtPlatform* platform, int fd) : platform_(platform), fd_(fd) {
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
    // A sender that never finishes its frame is let go.
    QTimer::singleShot(kForwardWaitMs * 2, this, [this] { Finish(); });
  }
  ~QtForwardedStart() override { ::close(fd_); }

 private:
  void Read() {
    if (done_) return;
    char chunk[1024];
    for (;;) {
      const ssize_t n = ::read(fd_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (n <= 0) {  // gone before its frame was whole
        Finish();
        return;
      }
      bytes_.insert(bytes_.end(), chunk, chunk + n);
      if (bytes_.size() > kHandOverHeaderBytes + kHandOverMaxBytes) break;
    }
    std::u16string text;
    std::size_t used = 0;
    switch (ParseHandOver(bytes_, &text, &used)) {
      case HandOverParse::kIncomplete: return;
      case HandOverParse::kBad: Finish(); return;
      case HandOverParse::kDone: break;
    }
    // A program whose window has gone does not take it: the later start
    // then waits for the lock.
    if (!platform_->MainWidget()) {
      Finish();
      return;
    }
    // The text is answered here and delivered from the event loop: opening
    // it may show a box, whose event loop runs while this connection goes.
    // A sender that gave up meanwhile is no signal to end this program.
    [[maybe_unused]] const ssize_t answered = ::send(fd_, "1", 1, MSG_NOSIGNAL);
    Finish();
    QMetaObject::invokeMethod(
        platform_->Receiver(), [p = platform_, text = std::move(text)] { p->DeliverForwardedStart(text); },
        Qt::QueuedConnection);
  }
  void Finish() {
    done_ = true;
    notifier_->setEnabled(false);
    deleteLater();
  }

  QtPlatform* platform_;
  int fd_;
  QSocketNotifier* notifier_ = nullptr;
  std::vector<std::uint8_t> bytes_;
  bool done_ = false;
};

StartClaim QtPlatform::ClaimStart(std::u16string_view text) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kStartWaitMs);
  sockaddr_un address;
  const bool addressable = SocketAddress(InstanceSocketPath(DataFolder()), &address);
  for (;;) {
    const int lock = TakeInstanceLock();
    if (lock < 0) return StartClaim::kNoLock;
    if (lock == 1) {
      // Later starts queue on the socket from now on; they are answered
      // once the program accepts them.
      ListenForLaterStarts();
      return StartClaim::kFirst;
    }
    // The program holding the lock listens as soon as it has it, but may
    // not have its socket yet, or be ending and have closed it.
    const HandOverResult result = addressable ? HandOver(address, text, deadline) : HandOverResult::kTimedOut;
    if (result == HandOverResult::kTaken) return StartClaim::kHandedOver;
    if (result == HandOverResult::kTimedOut || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
  std::fprintf(stderr, "lrx: the program already running did not take \"%s\"\n", ToQString(text).toUtf8().constData());
  return StartClaim::kNotTaken;
}

bool QtPlatform::ForwardToRunningInstance(std::u16string_view text) {
  sockaddr_un address;
  if (!SocketAddress(InstanceSocketPath(DataFolder()), &address)) return false;
  return HandOver(address, text, Clock::now() + std::chrono::milliseconds(kForwardWaitMs)) == HandOverResult::kTaken;
}

void QtPlatform::ListenForLaterStarts() {
  if (instanceFd_ >= 0) return;
  const std::string path = InstanceSocketPath(DataFolder());
  sockaddr_un address;
  if (!SocketAddress(path, &address)) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  const auto* a = reinterpret_cast<const sockaddr*>(&address);
  if (::bind(fd, a, sizeof address) != 0) {
    // Only the program holding the lock listens (and a start without the
    // lock only after nobody answered it), so a file there is left by a
    // program that did not end cleanly.
    if (errno != EADDRINUSE || ::unlink(path.c_str()) != 0 || ::bind(fd, a, sizeof address) != 0) {
      ::close(fd);
      return;
    }
  }
  // Open to this user only (the data folder is private too); room for every
  // start that a desktop may make at once.
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, SOMAXCONN) != 0) {
    ::unlink(path.c_str());
    ::close(fd);
    return;
  }
  instanceFd_ = fd;
  instancePath_ = path;
}

void QtPlatform::AcceptForwardedStarts() {
  if (instanceNotifier_) return;
  ListenForLaterStarts();
  if (instanceFd_ < 0) return;
  instanceNotifier_ = std::make_unique<QSocketNotifier>(instanceFd_, QSocketNotifier::Read);
  QObject::connect(instanceNotifier_.get(), &QSocketNotifier::activated, Receiver(), [this] {
    for (;;) {
      const int connection = ::accept4(instanceFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (connection < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (!PeerIsThisUser(connection)) {
        ::close(connection);
        continue;
      }
      new QtForwardedStart(this, connection);  // deletes itself
    }
  });
}

void QtPlatform::StopAcceptingForwardedStarts() {
  instanceNotifier_.reset();
  if (instanceFd_ < 0) return;
  ::close(instanceFd_);
  instanceFd_ = -1;
  ::unlink(instancePath_.c_str());
  instancePath_.clear();
}

}  // namespace lrx
