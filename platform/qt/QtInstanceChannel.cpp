// The instance channel: one program per data folder. A later start hands
// what it was asked to open to the program already running, over a local
// socket of this user's only; the dialog start keeps to one instance by a
// lock file.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>

#include "platform/HandOver.h"
#include "platform/qt/QtPlatform.h"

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

constexpr int kForwardWaitMs = 2000;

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

// Waits until the descriptor is ready for the events or the time is up.
bool WaitReady(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int n = ::poll(&p, 1, ms);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & events);
  }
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
    // The text is answered here and delivered from the event loop: opening
    // it may show a box, whose event loop runs while this connection goes.
    [[maybe_unused]] const ssize_t answered = ::write(fd_, "1", 1);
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

bool QtPlatform::ForwardToRunningInstance(std::u16string_view text) {
  sockaddr_un address;
  if (!SocketAddress(InstanceSocketPath(DataFolder()), &address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool taken = false;
  // Only a program of this user may be handed anything.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && PeerIsThisUser(fd)) {
    std::vector<std::uint8_t> frame = EncodeHandOver(text);
    if (frame.empty()) frame = EncodeHandOver(std::u16string_view());  // too long: only come to the front
    std::size_t sent = 0;
    while (sent < frame.size()) {
      if (!WaitReady(fd, POLLOUT, kForwardWaitMs)) break;
      const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    // The answer says that the running program took the text.
    char answer = 0;
    taken = sent == frame.size() && WaitReady(fd, POLLIN, kForwardWaitMs) && ::read(fd, &answer, 1) == 1;
  }
  ::close(fd);
  return taken;
}

void QtPlatform::AcceptForwardedStarts() {
  if (instanceNotifier_) return;
  const std::string path = InstanceSocketPath(DataFolder());
  sockaddr_un address;
  if (!SocketAddress(path, &address)) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  const auto* a = reinterpret_cast<const sockaddr*>(&address);
  if (::bind(fd, a, sizeof address) != 0) {
    // Nobody answered on it (ForwardToRunningInstance ran first), so it is
    // left from a program that did not end cleanly.
    if (errno != EADDRINUSE || ::unlink(path.c_str()) != 0 || ::bind(fd, a, sizeof address) != 0) {
      ::close(fd);
      return;
    }
  }
  // Open to this user only (the data folder is private too).
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
    ::unlink(path.c_str());
    ::close(fd);
    return;
  }
  instanceFd_ = fd;
  instancePath_ = path;
  instanceNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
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
  if (!instanceNotifier_) return;
  instanceNotifier_.reset();
  ::close(instanceFd_);
  instanceFd_ = -1;
  ::unlink(instancePath_.c_str());
  instancePath_.clear();
}


}  // namespace lrx
