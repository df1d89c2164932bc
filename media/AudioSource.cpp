#include "media/AudioSource.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace lrx {

AudioSource::~AudioSource() { CloseFile(); }

void AudioSource::CloseFile() {
  if (file != kInvalidFile) {
    ::close(file);
    file = kInvalidFile;
  }
}

int AudioSource::OpenFile(std::u16string_view path) {
  std::string bytes;
  if (!PathFromUtf16(path, &bytes)) {
    CloseFile();
    return 0;
  }
  return OpenFileUtf8(bytes);
}

int AudioSource::OpenFileUtf8(const std::string& path) {
  CloseFile();
  if (path.empty()) return 0;
  // A regular file only, opened without waiting: a FIFO in place of the
  // audio would hold the program until some writer came.
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return 0;
  file = fd;
  endLimit = kNoEndLimit;
  if (Open() != 1) {
    CloseFile();
    return 0;
  }
  return 1;
}

int BytesToMilliseconds(std::uint32_t bytes, std::uint32_t bytesPerSecond) {
  if (bytesPerSecond == 0) return 0;
  // A data size and byte rate from a damaged header can make a time beyond
  // an int: it is held at the largest one.
  const double ms = (bytes * 1000.0) / bytesPerSecond;
  return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

std::size_t ReadFully(FileHandle file, void* buffer, std::size_t n) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(file, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

}  // namespace lrx
