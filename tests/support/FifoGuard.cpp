#include "tests/support/FifoGuard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace lrx::test {

bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool ReturnsWithoutWaitingOn(const std::string& fifo, const std::function<void()>& call, int seconds) {
  std::future<void> done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) {
    done.get();
    return true;
  }
  // An open for reading waits for a writer, a read for data and an open for
  // writing for a reader: give all three.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int writer = -1;
  static const char zeros[4096] = {};
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() > giveUp) {
      std::fprintf(stderr, "FifoGuard: the call still waits on %s\n", fifo.c_str());
      std::_Exit(1);
    }
    if (writer < 0) writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0 && ::write(writer, zeros, sizeof zeros) < 0) {
      // full or no reader any more: try again on the next round
    }
  }
  if (writer >= 0) ::close(writer);
  if (reader >= 0) ::close(reader);
  done.get();
  return false;
}

}  // namespace lrx::test
