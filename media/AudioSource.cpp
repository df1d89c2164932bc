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

int AudioSource::OpenFile(std::u16string_view path) { return OpenFileUtf8(PathToUtf8(path)); }

int AudioSource::OpenFileUtf8(const std::string& path) {
  CloseFile();
  if (path.empty()) return 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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

std::string PathToUtf8(std::u16string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    char32_t c = path[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (path[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace lrx
