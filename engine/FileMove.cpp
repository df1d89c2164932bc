#include "engine/FileMove.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "engine/FileIO.h"

namespace lrx {
namespace {

int RenameNoReplace(const char* from, const char* to) {
#ifdef SYS_renameat2
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

constexpr char kTempPrefix[] = ".lrx-move-";
constexpr std::size_t kTempPrefixLength = sizeof kTempPrefix - 1;
constexpr std::size_t kTempDigits = 8;

// A name CopyAcross makes: the prefix and eight lower-case hex digits.
bool IsMoveTempName(const char* name) {
  if (std::strncmp(name, kTempPrefix, kTempPrefixLength) != 0) return false;
  const char* digits = name + kTempPrefixLength;
  if (std::strlen(digits) != kTempDigits) return false;
  for (std::size_t i = 0; i < kTempDigits; ++i) {
    const char c = digits[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

int ResultOf(int error) { return error == EEXIST ? kMoveTargetExists : kMoveFailed; }

bool CopyAll(int in, int out) {
  char buffer[65536];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
  }
}

int CopyAcross(const std::string& from, const std::string& to) {
  const int in = OpenRegularFile(from, O_RDONLY | O_NOFOLLOW);
  if (in < 0) return kMoveFailed;
  struct stat st;
  if (fstat(in, &st) != 0) {
    close(in);
    return kMoveFailed;
  }
  std::string folder = to.substr(0, to.find_last_of('/') + 1);
  std::random_device seed;
  std::string temp;
  int out = -1;
  for (int attempt = 0; attempt < 16 && out < 0; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%08x", kTempPrefix, static_cast<unsigned>(seed()));
    temp = folder + name;
    out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) {
    close(in);
    return kMoveFailed;
  }
  bool ok = CopyAll(in, out) && fsync(out) == 0;
  close(in);
  if (close(out) != 0) ok = false;
  if (!ok) {
    unlink(temp.c_str());
    return kMoveFailed;
  }
  // link() never replaces: the destination appears whole or not at all.
  if (link(temp.c_str(), to.c_str()) != 0) {
    int error = errno;
    unlink(temp.c_str());
    return ResultOf(error);
  }
  unlink(temp.c_str());
  unlink(from.c_str());
  return kMoved;
}

}  // namespace

int MoveFileNoReplace(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return kMoveFailed;
  struct stat st;
  if (lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kMoveFailed;
  if (RenameNoReplace(from.c_str(), to.c_str()) == 0) return kMoved;
  int error = errno;
  if (error == EXDEV) return CopyAcross(from, to);
  if (error == EINVAL || error == ENOSYS || error == EPERM) {
    // No RENAME_NOREPLACE on this file system: link, then unlink.
    if (link(from.c_str(), to.c_str()) == 0) {
      unlink(from.c_str());
      return kMoved;
    }
    error = errno;
    if (error == EXDEV) return CopyAcross(from, to);
  }
  return ResultOf(error);
}

int RemoveMoveLeftovers(const std::string& folder, std::chrono::system_clock::time_point before) {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(before.time_since_epoch()).count();
  const timespec limit{static_cast<time_t>(sinceEpoch / 1000000000), static_cast<long>(sinceEpoch % 1000000000)};
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsMoveTempName(entry->d_name)) continue;
    struct stat st;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    if (st.st_uid != getuid()) continue;
    // One being written now (by a program of another data folder) is newer.
    const bool older =
        st.st_mtim.tv_sec < limit.tv_sec || (st.st_mtim.tv_sec == limit.tv_sec && st.st_mtim.tv_nsec < limit.tv_nsec);
    if (older && unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace lrx
