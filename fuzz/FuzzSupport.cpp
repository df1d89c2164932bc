/*
 * Holds what the fuzz targets share. InputFile puts each input into an anonymous memory file and
 * hands out a /proc/self/fd path, so the program's readers open it by name; Read pulls the bytes
 * back, and FirstChangeOutside compares them with the original. ScratchFolder creates one
 * temporary folder on first use and removes it at exit. Platform installs a FakePlatform and the
 * program shell on first use, unless InstallPlatform ran before. Fail and FUZZ_CHECK abort, so
 * libFuzzer keeps the failing input.
 */
#include "fuzz/FuzzSupport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/CoursewareFile.h"
#include "engine/LineLayout.h"
#include "media/AudioSource.h"
#include "platform/Platform.h"
#include "shell/ProgramShell.h"

namespace lrx::fuzz {

InputFile::InputFile(const char* name) {
  // MFD_CLOEXEC keeps the descriptor out of programs started with exec.
  fd_ = memfd_create(name, MFD_CLOEXEC);
  if (fd_ < 0) Fail(__FILE__, __LINE__, "memfd_create");
  // This path reaches the same memory file only while fd_ is open, that is for the object's
  // lifetime.
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

InputFile::~InputFile() {
  if (fd_ >= 0) close(fd_);
}

const std::string& InputFile::Write(const std::uint8_t* data, std::size_t size) {
  // Truncating first means a shorter input leaves no bytes of the previous one behind.
  if (ftruncate(fd_, 0) != 0) Fail(__FILE__, __LINE__, "ftruncate");
  std::size_t done = 0;
  while (done < size) {
    // pwrite can write fewer bytes than asked, hence the loop. A result of 0 or an error aborts
    // instead of looping forever.
    const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) Fail(__FILE__, __LINE__, "pwrite");
    done += static_cast<std::size_t>(n);
  }
  return path_;
}

Bytes InputFile::Read() const {
  Bytes out;
  std::uint8_t buffer[65536];
  off_t at = 0;
  for (;;) {
    // pread at explicit offsets neither uses nor moves the descriptor's file position. It stops at
    // end of file or on an error.
    const ssize_t n = pread(fd_, buffer, sizeof buffer, at);
    if (n <= 0) break;
    out.insert(out.end(), buffer, buffer + n);
    at += n;
  }
  return out;
}

namespace {

// Empty until the folder has been created.
std::string g_scratch;

void RemoveScratch() {
  if (g_scratch.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(g_scratch, ec);
}

FakePlatform* g_platform = nullptr;

}  // namespace

const std::string& ScratchFolder() {
  if (g_scratch.empty()) {
    std::error_code ec;
    // /dev/shm, a memory-backed folder, is preferred; otherwise the system's temporary folder is
    // used.
    const std::string base = std::filesystem::is_directory("/dev/shm", ec)
                                 ? std::string("/dev/shm")
                                 : std::filesystem::temp_directory_path(ec).string();
    std::string tmpl = base + "/lrx-fuzz-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, which std::string::data() allows.
    if (!mkdtemp(tmpl.data())) Fail(__FILE__, __LINE__, "mkdtemp");
    g_scratch = tmpl + "/";
    // Registered once, together with the first creation.
    std::atexit(RemoveScratch);
  }
  return g_scratch;
}

void EmptyFolder(const std::string& folder) {
  std::error_code ec;
  // Errors are ignored: a missing folder gives an empty iteration, and entries that cannot be
  // removed stay.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void InstallPlatform(FakePlatform* platform) {
  g_platform = platform;
  SetPlatform(platform);
  InstallProgramShell();
}

FakePlatform& Platform() {
  // The default platform is never freed; it lasts the whole run.
  if (!g_platform) InstallPlatform(new FakePlatform());
  return *g_platform;
}

void Fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

// Bytes past the end of the shorter image count as changed. Example: 10 bytes before, 12 after,
// and allowed {8, 11} with bytes 0 to 9 equal: offset 10 is allowed, so 11 is returned.
std::int64_t FirstChangeOutside(const Bytes& before, const Bytes& after, const std::vector<ByteRange>& allowed) {
  const std::size_t n = std::max(before.size(), after.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool same = i < before.size() && i < after.size() && before[i] == after[i];
    if (same) continue;
    bool inside = false;
    for (const ByteRange& r : allowed) inside = inside || (i >= r.begin && i < r.end);
    if (!inside) return static_cast<std::int64_t>(i);
  }
  return -1;
}

CoursewareFile* OpenCourseware(const std::string& path, std::uint8_t kind, std::uint32_t* base, bool mayBeAppended) {
  bool appended = false;
  *base = 0;
  std::uint8_t expected = kind;
  if (ValidateCoursewareFile(path, &expected, nullptr, nullptr) != 1) {
    if (!mayBeAppended) return nullptr;
    // expected is passed by address, so it is set back to the kind before the second check, which
    // also fills *base.
    expected = kind;
    if (ValidateCoursewareFile(path, &expected, base, nullptr) != 1) return nullptr;
    appended = true;
  }
  CoursewareFile* cw = CoursewareFile::Allocate(kMainCoursewareRecordSize);
  // The open gets the record by address. When it fails, the record is destroyed and null is
  // returned.
  if (OpenCoursewareFile(path, appended, &cw) != 0) {
    CoursewareFile::Destroy(cw);
    return nullptr;
  }
  return cw;
}

void SetUpPage(LineLayout& page) {
  page.Init(kMainPageLineBytes);
  page.left = 3;
  page.top = 49;
  page.width = 430;
  page.height = 480;
  page.linePitch = 20;
  page.linesPerPage = 24;
  page.fillWidth = 16;
  page.wrapWidth = 8;
}

std::uint64_t ReadSourceToEnd(AudioSource& source, std::uint32_t frameBytes, std::uint32_t fromMs) {
  std::uint8_t piece[kAudioPieceBytes];
  std::uint32_t last = fromMs;
  std::uint64_t total = 0;
  // The cap stops a source that never reports its end; reaching it returns the total without
  // failing.
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t start = 0, end = 0;
    const std::uint32_t n = source.Read(piece, &start, &end);
    if (n == 0) {
      // One more read after the end must also deliver nothing.
      if (source.Read(piece, &start, &end) != 0) Fail(__FILE__, __LINE__, "the end did not stay the end");
      return total;
    }
    // frameBytes 0 skips the frame check. With 4-byte frames, a 1022-byte piece fails.
    if (n > kAudioPieceBytes || (frameBytes && n % frameBytes != 0)) Fail(__FILE__, __LINE__, "piece size");
    // Each piece must start no earlier than the previous piece's end, and the first piece no
    // earlier than fromMs.
    if (start > end || start < last) Fail(__FILE__, __LINE__, "time ran backwards");
    last = end;
    total += n;
  }
  return total;
}

}  // namespace lrx::fuzz
