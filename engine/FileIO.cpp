#include "engine/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

#include "engine/Random.h"

namespace lrx {

namespace {

// Read-write openings are exclusive among themselves ("shared for reading").
FileHandle LockOrClose(int fd) {
  if (fd < 0) return kInvalidFile;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    close(fd);
    return kInvalidFile;
  }
  return fd;
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kUnixEpochFileTime = 116444736000000000ull;

FileClock g_fileClock = nullptr;

std::uint64_t FileTimeNow() {
  if (g_fileClock) return g_fileClock();
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return kUnixEpochFileTime + static_cast<std::uint64_t>(ticks);
}

}  // namespace

FileHandle OpenRegularFile(const std::string& path, int flags, unsigned mode) {
  if (path.empty()) {
    errno = ENOENT;
    return kInvalidFile;
  }
  const int fd = OpenRetrying(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return kInvalidFile;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return kInvalidFile;
  }
  // O_NONBLOCK only kept the open from waiting; reads of a regular file never
  // wait, but the flag is taken off so that nothing relies on it.
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || ((status & O_NONBLOCK) && fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)) {
    close(fd);
    return kInvalidFile;
  }
  return fd;
}

FileHandle OpenFileForReading(const std::string& path) { return OpenRegularFile(path, O_RDONLY); }

FileHandle OpenFileForWriting(const std::string& path) { return LockOrClose(OpenRegularFile(path, O_RDWR)); }

FileHandle OpenOrCreateFileForWriting(const std::string& path) {
  return LockOrClose(OpenRegularFile(path, O_RDWR | O_CREAT, 0644));
}

std::size_t WriteBytes(FileHandle h, const void* data, std::size_t n) {
  if (h < 0 || (!data && n)) return 0;
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < n) {
    ssize_t k = write(h, p + done, n - done);
    if (k < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (k == 0) break;
    done += static_cast<std::size_t>(k);
  }
  return done;
}

namespace {

// Reads until n bytes, the end of the file or an error; `read` transfers
// from the byte count done so far.
template <typename Read>
std::size_t ReadAll(void* buffer, std::size_t n, Read read) {
  auto* p = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    ssize_t k = read(p + done, n - done, done);
    if (k < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (k == 0) break;  // end of file
    done += static_cast<std::size_t>(k);
  }
  return done;
}

}  // namespace

std::size_t ReadBytes(FileHandle h, void* buffer, std::size_t n) {
  if (h < 0 || (!buffer && n)) return 0;
  return ReadAll(buffer, n, [h](std::uint8_t* p, std::size_t want, std::size_t) { return read(h, p, want); });
}

std::size_t ReadFileAtMost(FileHandle h, std::uint64_t position, void* buffer, std::size_t n) {
  if (h < 0 || (!buffer && n)) return 0;
  return ReadAll(buffer, n, [h, position](std::uint8_t* p, std::size_t want, std::size_t done) {
    return pread(h, p, want, static_cast<off_t>(position + done));
  });
}

bool ReadFileAt(FileHandle h, std::uint64_t position, void* buffer, std::size_t n) {
  return ReadFileAtMost(h, position, buffer, n) == n;
}

bool WriteFileAt(FileHandle h, std::uint64_t position, const void* data, std::size_t n) {
  if (h < 0 || (!data && n)) return false;
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t done = 0;
  while (done < n) {
    ssize_t k = pwrite(h, p + done, n - done, static_cast<off_t>(position + done));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    done += static_cast<std::size_t>(k);
  }
  return true;
}

std::int64_t SeekFile(FileHandle h, std::int64_t offset) {
  if (h < 0 || offset < 0) return -1;
  off_t r = lseek(h, static_cast<off_t>(offset), SEEK_SET);
  return r < 0 ? -1 : static_cast<std::int64_t>(r);
}

std::int64_t FileSizeOf(FileHandle h) {
  if (h < 0) return -1;
  struct stat st;
  if (fstat(h, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

namespace {
RecordWriteObserver g_recordWriteObserver = nullptr;
RecordWriteFault g_recordWriteFault = nullptr;
RecordWriteFailureHandler g_recordWriteFailureHandler = nullptr;
void* g_recordWriteFailureUser = nullptr;
// Set for good once a record's write or a sync has failed: what a file holds
// may then never have reached the disk, so WriteRecord writes and syncs every
// record again, held already or not.
std::atomic<bool> g_recordFailed{false};

// Writes the n bytes at the position, adding up in *written how many reached
// the file; false when not all of them did.
bool WriteCounting(FileHandle h, std::uint64_t position, const std::uint8_t* data, std::size_t n,
                   std::size_t* written) {
  while (*written < n) {
    ssize_t k = pwrite(h, data + *written, n - *written, static_cast<off_t>(position + *written));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    *written += static_cast<std::size_t>(k);
  }
  return true;
}

// The record's write, or what the test hook lets through of it.
bool WriteOrFail(FileHandle h, std::uint64_t position, const std::uint8_t* data, std::size_t n, std::size_t* written) {
  const RecordWriteFault fault = g_recordWriteFault;
  const std::int64_t allowed = fault ? fault(h, static_cast<std::int64_t>(position), n) : -1;
  if (allowed >= 0 && static_cast<std::uint64_t>(allowed) < n) {
    WriteCounting(h, position, data, static_cast<std::size_t>(allowed), written);
    errno = ENOSPC;
    return false;
  }
  return WriteCounting(h, position, data, n, written);
}

// What a record's position held before it was written: compared with the
// record (one the file holds is not written again) and put back when the
// write fails part way. Small records use the buffer on the stack.
class HeldBytes {
 public:
  HeldBytes(FileHandle h, std::uint64_t position, std::size_t n) {
    if (n > sizeof small_) {
      large_.reset(new (std::nothrow) std::uint8_t[n]);
      if (!large_) return;  // compared page by page, nothing to put back
    }
    bytes_ = large_ ? large_.get() : small_;
    held_ = ReadFileAtMost(h, position, bytes_, n);
    // Where the file ended inside the record, its old size.
    if (held_ < n) oldSize_ = FileSizeOf(h);
  }
  bool Known() const { return bytes_ != nullptr; }
  bool Equal(const std::uint8_t* data, std::size_t n) const {
    return held_ == n && (n == 0 || std::memcmp(bytes_, data, n) == 0);
  }
  // Puts back what a write of `written` bytes changed: the bytes that were
  // there, and the size when the write made the file longer.
  void PutBack(FileHandle h, std::uint64_t position, std::size_t written) const {
    if (!bytes_ || written == 0) return;
    std::size_t back = 0;
    WriteCounting(h, position, bytes_, std::min(written, held_), &back);
    if (oldSize_ >= 0 && FileSizeOf(h) > oldSize_) {
      while (ftruncate(h, static_cast<off_t>(oldSize_)) != 0 && errno == EINTR) {
      }
    }
  }

 private:
  std::uint8_t small_[4096];
  std::unique_ptr<std::uint8_t[]> large_;
  std::uint8_t* bytes_ = nullptr;
  std::size_t held_ = 0;
  std::int64_t oldSize_ = -1;
};

// Whether the n bytes at the position read back as the record (a few pages
// at a time; the records lie in the page cache, so this costs microseconds
// where a write and its sync cost milliseconds).
bool FileHolds(FileHandle h, std::uint64_t position, const std::uint8_t* data, std::size_t n) {
  std::uint8_t chunk[4096];
  for (std::size_t done = 0; done < n;) {
    const std::size_t want = std::min(n - done, sizeof chunk);
    if (!ReadFileAt(h, position + done, chunk, want) || std::memcmp(chunk, data + done, want) != 0) return false;
    done += want;
  }
  return true;
}

void RecordFailed(FileHandle h) {
  g_recordFailed.store(true, std::memory_order_relaxed);
  if (const RecordWriteFailureHandler tell = g_recordWriteFailureHandler) tell(h, g_recordWriteFailureUser);
}

bool Sync(FileHandle h) {
  while (::fdatasync(h) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}
}  // namespace

bool SyncFile(FileHandle h) {
  if (h == kInvalidFile) return false;
  if (Sync(h)) return true;
  g_recordFailed.store(true, std::memory_order_relaxed);
  return false;
}

void SetRecordWriteObserver(RecordWriteObserver observer) { g_recordWriteObserver = observer; }
void SetRecordWriteFault(RecordWriteFault fault) { g_recordWriteFault = fault; }
void ForgetRecordWriteFailures() { g_recordFailed.store(false, std::memory_order_relaxed); }

void SetRecordWriteFailureHandler(RecordWriteFailureHandler handler, void* user) {
  g_recordWriteFailureHandler = handler;
  g_recordWriteFailureUser = user;
}

bool WriteRecord(FileHandle h, std::int64_t offset, const void* data, std::size_t n) {
  if (h < 0 || offset < 0 || (!data && n)) return false;
  const auto position = static_cast<std::uint64_t>(offset);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  const HeldBytes before(h, position, n);
  // A record the file already holds is neither written nor synced again
  // (leaving a mode saves every record, changed or not).
  if (!g_recordFailed.load(std::memory_order_relaxed) &&
      (before.Known() ? before.Equal(bytes, n) : FileHolds(h, position, bytes, n))) {
    return true;
  }
  const RecordWriteObserver observe = g_recordWriteObserver;
  if (observe) observe(h, offset, data, n, kRecordWriting);
  std::size_t written = 0;
  if (!WriteOrFail(h, position, bytes, n, &written)) {
    // The file keeps the record it held, not a part of each.
    before.PutBack(h, position, written);
    RecordFailed(h);
    return false;
  }
  if (observe) observe(h, offset, data, n, kRecordWritten);
  if (!Sync(h)) {
    RecordFailed(h);
    return false;
  }
  if (observe) observe(h, offset, data, n, kRecordSynced);
  return true;
}

void CloseFile(FileHandle h) {
  if (h >= 0) close(h);  // closing also drops the advisory lock
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // unpaired surrogate
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

namespace {

// The UTF-8 sequence at text[i]: its length and its character in c; 0 when
// the byte there begins no sequence (a stray continuation, an invalid lead
// byte, a cut, overlong or surrogate sequence, or one beyond U+10FFFF).
std::size_t DecodeUtf8At(std::string_view text, std::size_t i, std::uint32_t* c) {
  const std::uint8_t b = static_cast<std::uint8_t>(text[i]);
  std::size_t len = 0;
  std::uint32_t min = 0;
  if (b < 0x80) {
    *c = b;
    return 1;
  }
  if ((b & 0xE0) == 0xC0) {
    len = 2, *c = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, *c = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, *c = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > text.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const std::uint8_t t = static_cast<std::uint8_t>(text[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    *c = (*c << 6) | (t & 0x3F);
  }
  if (*c < min || *c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) return 0;
  return len;
}

// Each byte that does not belong to a UTF-8 sequence becomes U+FFFD, or with
// markBytes the unpaired surrogate U+DC00 + byte.
std::u16string DecodeUtf8(std::string_view text, bool markBytes) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::uint32_t c = 0;
    std::size_t len = DecodeUtf8At(text, i, &c);
    if (len == 0) {
      c = markBytes ? 0xDC00u | static_cast<std::uint8_t>(text[i]) : 0xFFFDu;
      len = 1;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += len;
  }
  return out;
}

}  // namespace

std::u16string FromUtf8(std::string_view text) { return DecodeUtf8(text, false); }

bool IsUtf8Path(std::string_view path) {
  std::uint32_t c = 0;
  for (std::size_t i = 0, len = 0; i < path.size(); i += len) {
    len = DecodeUtf8At(path, i, &c);
    if (len == 0 || c == 0) return false;
  }
  return true;
}

bool PathToUtf16(std::string_view path, std::u16string* out) {
  if (!IsUtf8Path(path)) return false;
  *out = FromUtf8(path);
  return true;
}

bool PathFromUtf16(std::u16string_view path, std::string* out) {
  std::string bytes = ToUtf8(path);
  if (path.find(u'\0') != std::u16string_view::npos || FromUtf8(bytes) != path) return false;
  *out = std::move(bytes);
  return true;
}

std::u16string ArgumentToUtf16(std::string_view text) { return DecodeUtf8(text, true); }

std::u16string PathForDisplay(std::u16string_view path) {
  std::u16string out(path);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char16_t c = out[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out[i] = u'\uFFFD';
    }
  }
  return out;
}

void SetFileClock(FileClock clock) { g_fileClock = clock; }

std::uint32_t GetClockMinutes() { return static_cast<std::uint32_t>(FileTimeNow() / 600000000ull); }

void SeedRandomFromClock() {
  std::uint32_t low = static_cast<std::uint32_t>(FileTimeNow());
  SeedRandom(low >> 16);
}

}  // namespace lrx
