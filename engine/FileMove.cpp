/*
 * Moves a regular file to a new name without ever replacing a file there, trying a rename that
 * refuses to replace, then a hard link followed by removing the old name, then a copy.
 * MoveFileNoReplace works on paths; when the two ends are on different file systems, CopyAcross
 * writes the bytes to a ".lrx-move-" temporary in the destination folder and syncs it.
 * NameWithoutReplacing then names that temporary, repeating the same rename, link and copy ladder
 * inside one open folder. The two refusal flags set by SetNamingRefusals make both ladders skip
 * the rename or link step. RemoveMoveLeftovers deletes temporaries that a copy cut short left
 * behind.
 */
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

// Returns 0 or -1 with errno set; where the headers have no renameat2 call number it reports
// ENOSYS, so callers go on to their link fallback.
int RenameNoReplace(const char* from, const char* to) {
#ifdef SYS_renameat2
  return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

constexpr char kTempPrefix[] = ".lrx-move-";
// The length without the terminating NUL; with the eight digits a temporary's name is 18
// characters.
constexpr std::size_t kTempPrefixLength = sizeof kTempPrefix - 1;
constexpr std::size_t kTempDigits = 8;

// A name CreateMoveTemp makes: the prefix and eight lower-case hex digits.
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

// EEXIST is the only error that means a file holds the name; every other errno is a plain failure.
int ResultOf(int error) { return error == EEXIST ? kMoveTargetExists : kMoveFailed; }

bool g_refuseRenames = false;
bool g_refuseLinks = false;

// The file system has no such call (or the test hook says so).
bool Unsupported(int error) {
  // These errors send the caller on to its next way of naming instead of ending the move; EPERM is
  // also what the refused-links hook stands in with.
  return error == EINVAL || error == ENOSYS || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

// Each read chunk is written out in full, continuing after short writes and retrying on EINTR;
// false on any read error or a write that returns 0 or fails, true at end of file.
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

// The last way to name a file without replacing one: a copy under the new
// name, created with O_EXCL. The copy goes when it falls short.
int CopyToNewName(int dir, const std::string& temp, const std::string& name) {
  const int in = openat(dir, temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return kMoveFailed;
  struct stat st;
  int out = -1;
  if (fstat(in, &st) == 0)
    out = openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
  if (out < 0) {
    const int error = errno;
    close(in);
    return ResultOf(error);
  }
  // The copy is synced before temp is unlinked, so the only complete copy is never removed before
  // the new one is on disk.
  bool ok = CopyAll(in, out) && fsync(out) == 0;
  close(in);
  if (close(out) != 0) ok = false;
  if (!ok) {
    // Only the partial copy under the new name is removed; temp stays as it was.
    unlinkat(dir, name.c_str(), 0);
    return kMoveFailed;
  }
  unlinkat(dir, temp.c_str(), 0);
  return kMoved;
}

int OpenFolderOf(const std::string& path) {
  // The folder keeps its trailing slash, e.g. "a/b/c.txt" gives "a/b/"; with no '/' npos + 1 wraps
  // to 0, the folder is empty and "." is opened.
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  return open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// "a/b/c.txt" gives "c.txt"; a path without '/' is returned whole.
std::string NameIn(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

int CopyAcross(const std::string& from, const std::string& to) {
  const int in = OpenRegularFile(from, O_RDONLY | O_NOFOLLOW);
  if (in < 0) return kMoveFailed;
  struct stat st;
  const int dir = fstat(in, &st) == 0 ? OpenFolderOf(to) : -1;
  std::string temp;
  // The temporary lives in the destination folder, so naming it afterwards stays within one file
  // system.
  const int out = dir >= 0 ? CreateMoveTemp(dir, st.st_mode & 0777, &temp) : -1;
  if (out < 0) {
    close(in);
    if (dir >= 0) close(dir);
    return kMoveFailed;
  }
  bool ok = CopyAll(in, out) && fsync(out) == 0;
  close(in);
  if (close(out) != 0) ok = false;
  const int result = ok ? NameWithoutReplacing(dir, temp, NameIn(to)) : kMoveFailed;
  // NameWithoutReplacing leaves temp in place when it fails, so it is removed here; the source is
  // unlinked only once the new name exists.
  if (result != kMoved) unlinkat(dir, temp.c_str(), 0);
  close(dir);
  if (result == kMoved) unlink(from.c_str());
  return result;
}

}  // namespace

int CreateMoveTemp(int dir, unsigned mode, std::string* name) {
  std::random_device seed;
  // Up to 16 random names; a collision (EEXIST) or EINTR tries a new one, any other error stops at
  // once.
  for (int attempt = 0; attempt < 16; ++attempt) {
    char candidate[32];
    std::snprintf(candidate, sizeof candidate, "%s%08x", kTempPrefix, static_cast<unsigned>(seed()));
    const int fd = openat(dir, candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      *name = candidate;
      return fd;
    }
    if (errno != EEXIST && errno != EINTR) break;
  }
  return -1;
}

int NameWithoutReplacing(int dir, const std::string& temp, const std::string& name) {
  // Starting from ENOSYS makes an absent or refused rename count as unsupported, so the link step
  // follows.
  int error = ENOSYS;
#ifdef SYS_renameat2
  if (!g_refuseRenames) {
    if (syscall(SYS_renameat2, dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE) == 0) return kMoved;
    error = errno;
  }
#endif
  // A real rename error such as EEXIST or ENOENT ends here; only an unsupported call falls
  // through.
  if (!Unsupported(error)) return ResultOf(error);
  // link() never replaces either: the name appears whole or not at all.
  error = EPERM;
  if (!g_refuseLinks) {
    if (linkat(dir, temp.c_str(), dir, name.c_str(), 0) == 0) {
      // Both names now point to the file; removing temp completes the naming.
      unlinkat(dir, temp.c_str(), 0);
      return kMoved;
    }
    error = errno;
  }
  if (!Unsupported(error)) return ResultOf(error);
  return CopyToNewName(dir, temp, name);
}

void SetNamingRefusals(bool renames, bool links) {
  g_refuseRenames = renames;
  g_refuseLinks = links;
}

int MoveFileNoReplace(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return kMoveFailed;
  struct stat st;
  // lstat, not stat: a symbolic link at the source fails even when it points to a regular file.
  if (lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kMoveFailed;
  int error = g_refuseRenames ? ENOSYS : RenameNoReplace(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  if (error == 0) return kMoved;
  // Different file systems: neither rename nor link can work, so the bytes are copied.
  if (error == EXDEV) return CopyAcross(from, to);
  if (Unsupported(error)) {
    // No RENAME_NOREPLACE on this file system: link, then unlink.
    error = g_refuseLinks ? EPERM : link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    if (error == 0) {
      unlink(from.c_str());
      return kMoved;
    }
    // No links either (or another file system): a copy.
    if (error == EXDEV || Unsupported(error)) return CopyAcross(from, to);
  }
  return ResultOf(error);
}

int RemoveMoveLeftovers(const std::string& folder, std::chrono::system_clock::time_point before) {
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(before.time_since_epoch()).count();
  // The limit kept at nanosecond precision to compare with st_mtim, e.g. 1.5 s since the epoch
  // gives {1, 500000000}.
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
    // AT_SYMLINK_NOFOLLOW with S_ISREG skips symbolic links, folders and devices that merely carry
    // a temporary's name.
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    // Only files owned by the real user id of this process are touched.
    if (st.st_uid != getuid()) continue;
    // One being written now (by a program of another data folder) is newer.
    const bool older =
        st.st_mtim.tv_sec < limit.tv_sec || (st.st_mtim.tv_sec == limit.tv_sec && st.st_mtim.tv_nsec < limit.tv_nsec);
    // Only successful unlinks are counted.
    if (older && unlinkat(dirfd(dir), entry->d_name, 0) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace lrx
