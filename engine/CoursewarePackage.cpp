#include "engine/CoursewarePackage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "engine/FileMove.h"
#include "engine/LittleEndian.h"

namespace lrx {
namespace {

// How much of an entry is written before it is sent on to the disk.
constexpr std::uint64_t kWritebackBytes = 8u << 20;

// The entry name as the program shows it: each byte widened with sign
// extension, as the package format has always been read.
std::u16string WidenName(const char* name) {
  std::u16string out;
  for (std::size_t i = 0; i < kPackageNameSize && name[i]; ++i)
    out.push_back(static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(name[i]))));
  return out;
}

bool NamesCourseware(const char* name) {
  const char* dot = static_cast<const char*>(std::memchr(name, '.', kPackageNameSize));
  if (!dot) return false;
  std::size_t at = static_cast<std::size_t>(dot - name);
  if (std::memchr(name, 0, at)) return false;  // the dot lies behind the terminator
  if (at + 3 >= kPackageNameSize) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(dot[1]) == 'l' && lower(dot[2]) == 'r' && lower(dot[3]) == 'x';
}

std::uint64_t g_freeSpaceLimit = 0;

// The entries' data lie behind the entry table and inside the package, and
// no two of them share a byte: what is unpacked is never more than the
// package holds. An empty entry unpacks nothing and is not looked at.
bool EntriesLieApart(FileHandle h, int count, std::uint64_t packageSize) {
  std::vector<std::uint8_t> table(kPackageEntrySize * static_cast<std::size_t>(count));
  if (!ReadFileAt(h, kPackageHeaderSize, table.data(), table.size())) return false;
  const std::uint64_t dataStart = kPackageHeaderSize + table.size();
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;  // [start, end)
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* e = table.data() + kPackageEntrySize * static_cast<std::size_t>(i);
    const std::uint64_t size = LoadU32(e), offset = LoadU32(e + 4);
    if (size == 0) continue;
    if (offset < dataStart || offset + size > packageSize) return false;
    ranges.emplace_back(offset, offset + size);
  }
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i].first < ranges[i - 1].second) return false;
  return true;
}

// Bytes the entries that are not in the folder yet will take there, each
// rounded up to whole blocks; entries whose names are not plain are not
// written and not counted.
std::uint64_t SpaceToUnpack(CoursewarePackage* package, int dir, std::uint64_t block) {
  std::uint64_t total = 0;
  std::uint8_t raw[kPackageEntrySize];
  std::vector<std::string> counted;
  for (int i = 0; i < package->header[0]; ++i) {
    if (!ReadFileAt(package->handle, kPackageHeaderSize + kPackageEntrySize * i, raw, sizeof raw)) return UINT64_MAX;
    char name[kPackageNameSize];
    std::memcpy(name, raw + 8, kPackageNameSize);
    if (!CoursewarePackage::IsPlainEntryName(name)) continue;
    const std::string plain = ToUtf8(WidenName(name));  // the file's name, as ExtractEntry makes it
    struct stat st;
    if (fstatat(dir, plain.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;         // left as it is
    if (std::find(counted.begin(), counted.end(), plain) != counted.end()) continue;  // written once
    counted.push_back(plain);
    const std::uint64_t size = LoadU32(raw);
    total += (size + block - 1) / block * block;
  }
  return total;
}

// Free bytes of the folder's file system for this user (statvfs), at most the
// test limit; 0 when they cannot be found out.
std::uint64_t FreeSpaceOf(int dir, std::uint64_t* block) {
  struct statvfs vfs;
  if (fstatvfs(dir, &vfs) != 0) return 0;
  *block = vfs.f_frsize ? vfs.f_frsize : (vfs.f_bsize ? vfs.f_bsize : 1);
  std::uint64_t free = static_cast<std::uint64_t>(vfs.f_bavail) * *block;
  if (g_freeSpaceLimit != 0 && free > g_freeSpaceLimit) free = g_freeSpaceLimit;
  return free;
}

int OpenFolder(const std::string& folder) {
  int dir;
  do {
    dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (dir < 0 && errno == EINTR);
  return dir;
}

}  // namespace

void CoursewarePackage::SetFreeSpaceLimit(std::uint64_t bytes) { g_freeSpaceLimit = bytes; }

namespace {

bool FitsInFolder(CoursewarePackage* package, int dir) {
  std::uint64_t block = 1;
  const std::uint64_t free = FreeSpaceOf(dir, &block);
  return SpaceToUnpack(package, dir, block) <= free;
}

}  // namespace

bool CoursewarePackage::FitsIn(CoursewarePackage* package, const std::string& folder) {
  if (!package) return false;
  const int dir = OpenFolder(folder);
  if (dir < 0) return false;
  const bool fits = FitsInFolder(package, dir);
  close(dir);
  return fits;
}

bool CoursewarePackage::IsPlainEntryName(const char (&name)[kPackageNameSize]) {
  const void* end = std::memchr(name, 0, kPackageNameSize);
  if (!end) return false;
  std::size_t n = static_cast<std::size_t>(static_cast<const char*>(end) - name);
  if (n == 0) return false;
  if ((n == 1 && name[0] == '.') || (n == 2 && name[0] == '.' && name[1] == '.')) return false;
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

int CoursewarePackage::CheckHeader(FileHandle h, std::uint8_t* header) {
  if (!ReadFileAt(h, 0, header, kPackageHeaderSize)) return 0;
  const std::uint8_t n = header[0];
  if (n == 0 || header[1] == 0 || header[2] == 0 || header[3] != 0) return 0;
  if (header[12] != ('W' | n) || header[13] != ('y' | n) || header[14] != ('N' | n)) return 0;
  if (LoadU32(header + 56) == 0) return 0;
  return 1;
}

CoursewarePackage* OpenCoursewarePackage(const std::string& path) {
  if (path.empty()) return nullptr;
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return nullptr;
  auto* package = new (std::nothrow) CoursewarePackage;
  if (!package) {
    close(fd);
    return nullptr;
  }
  package->handle = fd;
  if (!CoursewarePackage::CheckHeader(fd, package->header) ||
      static_cast<std::int64_t>(LoadU32(package->header + 56)) != FileSizeOf(fd) ||
      !EntriesLieApart(fd, package->header[0], LoadU32(package->header + 56))) {
    CloseCoursewarePackage(package);
    return nullptr;
  }
  return package;
}

void CloseCoursewarePackage(CoursewarePackage* package) {
  if (!package) return;
  if (package->handle != kInvalidFile) CloseFile(package->handle);
  delete package;
}

int CopyFileBytes(FileHandle from, FileHandle to, std::uint32_t n, std::uint8_t* buffer) {
  while (n > 0) {
    std::size_t chunk = n < kPackageCopyChunk ? n : kPackageCopyChunk;
    if (ReadBytes(from, buffer, chunk) != chunk) return 0;
    if (WriteBytes(to, buffer, chunk) != chunk) return 0;
    n -= static_cast<std::uint32_t>(chunk);
  }
  return 1;
}

const std::string& CoursewarePackage::BuildEntryPath(CoursewarePackage* package, const std::string& folder) {
  package->path.clear();
  if (!IsPlainEntryName(package->entry.name)) return package->path;
  std::u16string name = WidenName(package->entry.name);
  if (FromUtf8(folder).size() + name.size() + 1 > kPackagePathChars) return package->path;
  package->path = folder + ToUtf8(name);
  return package->path;
}

int CoursewarePackage::ExtractAll(CoursewarePackage* package, const std::string& folder, bool findCourseware) {
  PackageUnpacking unpacking;
  if (!unpacking.Begin(package, folder, findCourseware)) return 0;
  return unpacking.Continue(UINT64_MAX) == PackageUnpacking::State::kDone ? 1 : 0;
}

// --- unpacking a piece at a time -------------------------------------------------

PackageUnpacking::~PackageUnpacking() {
  Stop();
  if (out_ >= 0) close(out_);
  if (dir_ >= 0) close(dir_);
}

bool PackageUnpacking::Begin(CoursewarePackage* package, const std::string& folder, bool findCourseware) {
  if (!package || state_ != State::kNotStarted) return false;
  std::memset(package->coursewareName, 0, kPackageNameSize);
  dir_ = OpenFolder(folder);
  if (dir_ < 0) return false;
  // Nothing is unpacked when it will not fit.
  if (!FitsInFolder(package, dir_)) {
    close(dir_);
    dir_ = -1;
    return false;
  }
  package_ = package;
  folder_ = folder;
  findCourseware_ = findCourseware;
  toWrite_ = SpaceToUnpack(package, dir_, 1);
  state_ = State::kRunning;
  return true;
}

// Reads the next entry and creates its file; an entry whose file exists is
// left as it is and finished at once.
bool PackageUnpacking::StartEntry() {
  CoursewarePackage* p = package_;
  std::uint8_t raw[kPackageEntrySize];
  if (!ReadFileAt(p->handle, kPackageHeaderSize + kPackageEntrySize * next_, raw, sizeof raw)) return false;
  ++next_;
  PackageEntry& e = p->entry;
  e.size = LoadU32(raw);
  e.offset = LoadU32(raw + 4);
  std::memcpy(e.name, raw + 8, kPackageNameSize);
  // Only a plain file name is ever joined to the folder.
  if (CoursewarePackage::BuildEntryPath(p, folder_).empty()) return false;
  const std::string name = p->path.substr(folder_.size());

  struct stat st;
  if (fstatat(dir_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return FinishEntry();  // left as it is
  // The entry is written under a temporary name and takes its own only when
  // whole: a program killed half way (or a lost display) never leaves a cut
  // file under the entry's name. A later start removes the temporary file.
  std::string temp;
  const int out = CreateMoveTemp(dir_, 0644, &temp);
  if (out < 0) return false;
  if (fstat(out, &st) != 0) {
    close(out);
    unlinkat(dir_, temp.c_str(), 0);
    return false;
  }
  temp_ = Created{temp, st.st_dev, st.st_ino};
  entryName_ = name;
  entryWritten_ = writebackFrom_ = waitedTo_ = 0;
  out_ = out;
  from_ = e.offset;
  left_ = e.size;
  return true;
}

// What was written since the last call goes to the disk now, and what went
// before it is waited for: an entry never has more than two parts unwritten,
// so the sync that ends it (or the close that stops it) does not keep the
// program waiting for gigabytes. Where the file system cannot (EINVAL), the
// sync at the end does it all.
void PackageUnpacking::Writeback() {
  sync_file_range(out_, static_cast<off_t>(writebackFrom_), static_cast<off_t>(entryWritten_ - writebackFrom_),
                  SYNC_FILE_RANGE_WRITE);
  if (writebackFrom_ > waitedTo_) {
    sync_file_range(out_, static_cast<off_t>(waitedTo_), static_cast<off_t>(writebackFrom_ - waitedTo_),
                    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  }
  waitedTo_ = writebackFrom_;
  writebackFrom_ = entryWritten_;
}

// The entry is written (or was there): its file is synced, closed and
// named, and it may be the courseware. False, with its temporary file gone,
// when that fails.
bool PackageUnpacking::FinishEntry() {
  if (out_ >= 0) {
    const int out = out_;
    out_ = -1;
    // A sync or close that fails may have lost data: the file is not kept.
    bool whole = fsync(out) == 0;
    if (close(out) != 0) whole = false;
    const int named = whole ? NameWithoutReplacing(dir_, temp_.name, entryName_) : kMoveFailed;
    if (named != kMoved) RemoveCreated(temp_);
    // A file given the name meanwhile is left alone, like any existing one.
    if (named == kMoveFailed) return false;
    struct stat st;
    if (named == kMoved && fstatat(dir_, entryName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      created_.push_back(Created{entryName_, st.st_dev, st.st_ino});
  }
  CoursewarePackage* p = package_;
  if (findCourseware_ && p->coursewareName[0] == 0 && NamesCourseware(p->entry.name))
    std::memcpy(p->coursewareName, p->entry.name, kPackageNameSize);
  return true;
}

// An entry failed: its partial file goes, the entries before it stay.
void PackageUnpacking::Fail() {
  if (out_ >= 0) {
    close(out_);
    out_ = -1;
    RemoveCreated(temp_);
  }
  state_ = State::kFailed;
}

void PackageUnpacking::RemoveCreated(const Created& file) {
  // Only the file this unpacking made: one moved there under the same name
  // since is someone else's.
  struct stat st;
  if (fstatat(dir_, file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (st.st_dev != file.device || st.st_ino != file.inode) return;
  unlinkat(dir_, file.name.c_str(), 0);
}

PackageUnpacking::State PackageUnpacking::Continue(std::uint64_t maxBytes) {
  std::uint64_t copied = 0;
  while (state_ == State::kRunning) {
    if (out_ < 0) {
      if (next_ >= package_->header[0]) {
        package_->path.clear();
        if (findCourseware_ && package_->coursewareName[0] != 0) {
          std::memcpy(package_->entry.name, package_->coursewareName, kPackageNameSize);
          CoursewarePackage::BuildEntryPath(package_, folder_);
        }
        created_.clear();
        state_ = State::kDone;
        break;
      }
      // Every entry's file is made, however many bytes it holds.
      if (!StartEntry()) {
        Fail();
        break;
      }
      continue;
    }
    if (left_ == 0) {
      if (!FinishEntry()) {
        state_ = State::kFailed;
        break;
      }
      continue;
    }
    if (copied >= maxBytes) break;
    const std::size_t chunk = left_ < kPackageCopyChunk ? left_ : kPackageCopyChunk;
    if (!ReadFileAt(package_->handle, from_, package_->buffer, chunk) ||
        WriteBytes(out_, package_->buffer, chunk) != chunk) {
      Fail();
      break;
    }
    from_ += chunk;
    left_ -= static_cast<std::uint32_t>(chunk);
    copied += chunk;
    written_ += chunk;
    entryWritten_ += chunk;
    if (entryWritten_ - writebackFrom_ >= kWritebackBytes) Writeback();
  }
  return state_;
}

void PackageUnpacking::Stop() {
  if (state_ != State::kRunning) return;
  if (out_ >= 0) {
    close(out_);
    out_ = -1;
    RemoveCreated(temp_);
  }
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) RemoveCreated(*it);
  created_.clear();
  state_ = State::kStopped;
}

}  // namespace lrx
