// The running program's side of a hand-over: the Qt platform accepts later
// starts on its instance socket, and a later start connects and sends the
// input in pieces (their size from the first byte), the program's event loop
// running after each piece, then stops sending. The connection's read loop
// gathers the pieces and reads the frame.
// Properties: the running program answers and hands the window the text
// exactly when the bytes begin with a whole, well-formed frame (the text as
// ParseHandOver reads it; an empty text only brings the window to the
// front); otherwise it answers nothing and hands over nothing; either way
// the connection is let go.
// Covers: platform/qt/QtPlatform.cpp platform/HandOver.cpp
// Only: QtForwardedStart AcceptForwardedStarts DeliverForwardedStart ParseHandOver
// Links: Qt
// Max input: 20000
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/HandOver.h"
#include "platform/qt/QtPlatform.h"

using namespace lrx;

namespace {

struct Running {
  QtPlatform* platform = nullptr;
  std::string socketPath;
  std::vector<std::u16string> received;
};

Running& Program() {
  static Running* running = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", (fuzz::ScratchFolder() + "config").c_str(), 1);
    static int argc = 1;
    static char name[] = "lrx-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    auto* r = new Running();
    r->platform = new QtPlatform();
    FUZZ_CHECK(r->platform->CreateMainWindow(u"lrx", 480, 536, [r](const Message& m) {
      if (m.id == WM_COPYDATA) {
        const auto* d = reinterpret_cast<const CopyData*>(m.lParam);
        FUZZ_CHECK(d->tag == COPYDATA_TAG_OPEN_PATH);
        r->received.emplace_back(d->text, d->length);
      }
      return std::intptr_t{0};
    }));
    r->platform->AcceptForwardedStarts();
    r->socketPath = r->platform->DataFolder() + "lrx.instance";
    return r;
  }();
  return *running;
}

void RunEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Running& running = Program();
  RunEvents();
  const int descriptors = OpenDescriptors();
  running.received.clear();
  const std::size_t piece = 1 + data[0] % 64;
  const std::span<const std::uint8_t> stream(data + 1, size - 1);

  std::u16string text;
  std::size_t frameBytes = 0;
  const HandOverParse expected = ParseHandOver(stream, &text, &frameBytes);

  // The later start: connects, sends its pieces, stops sending.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  FUZZ_CHECK(fd >= 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, running.socketPath.c_str(), running.socketPath.size() + 1);
  FUZZ_CHECK(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
  RunEvents();
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    const std::size_t n = std::min(piece, stream.size() - at);
    // A program that already answered may have let the connection go.
    if (::send(fd, stream.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) break;
    RunEvents();
  }
  ::shutdown(fd, SHUT_WR);

  // Until the running program has let the connection go.
  std::string answer;
  for (int round = 0; round < 1000; ++round) {
    RunEvents();
    char buffer[16];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      answer.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) break;
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, round < 10 ? 0 : 1);
  }
  ::close(fd);
  // What the connection's end posted (its deletion among them) is handled
  // before the input ends.
  for (int i = 0; i < 3; ++i) RunEvents();

  if (expected == HandOverParse::kDone) {
    FUZZ_CHECK(answer == "1");
    if (text.empty()) {
      FUZZ_CHECK(running.received.empty());
    } else {
      FUZZ_CHECK(running.received.size() == 1 && running.received[0] == text);
    }
  } else {
    FUZZ_CHECK(answer.empty() && running.received.empty());
  }
  FUZZ_CHECK(OpenDescriptors() == descriptors);
  return 0;
}
