#pragma once
// What every fuzz target shares: the input as a file that the program's own
// readers open by path, a scratch folder, the fake platform, and checks that
// stop the run (libFuzzer keeps the input) when a property does not hold.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/fake/FakePlatform.h"

namespace lrx {
class AudioSource;
struct CoursewareFile;
struct LineLayout;
}  // namespace lrx

namespace lrx::fuzz {

using Bytes = std::vector<std::uint8_t>;

// An anonymous in-memory file, written afresh for every input and opened by
// the readers through its path like any file on disk. Syncing it costs
// nothing, so records written back into it do not slow the run.
class InputFile {
 public:
  explicit InputFile(const char* name = "lrx-fuzz-input");
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Replaces the file's bytes; returns the path.
  const std::string& Write(const std::uint8_t* data, std::size_t size);
  const std::string& Write(std::span<const std::uint8_t> data) { return Write(data.data(), data.size()); }
  const std::string& Path() const { return path_; }
  Bytes Read() const;

 private:
  int fd_ = -1;
  std::string path_;
};

// A folder of this process for files a target creates, on /dev/shm when
// there is one; removed when the process ends. Ends in '/'.
const std::string& ScratchFolder();
// Removes everything inside a folder (the folder stays).
void EmptyFolder(const std::string& folder);

// The fake platform, installed once for the whole run.
FakePlatform& Platform();
// Installs a platform of the target's own instead (call before Platform()).
void InstallPlatform(FakePlatform* platform);

// Reports the failed property and aborts, so that the input is kept.
[[noreturn]] void Fail(const char* file, int line, const char* what);

// Bytes that differ between two images, outside the ranges a reader may
// write; the first such offset, or -1 when there is none.
struct ByteRange {
  std::uint64_t begin;
  std::uint64_t end;  // exclusive
};
std::int64_t FirstChangeOutside(const Bytes& before, const Bytes& after, const std::vector<ByteRange>& allowed);

// Checks the file as the catalogue does (as a plain courseware, else, for
// kinds that come appended to MP3 audio, as one appended to an MP3 file) for
// the kind given and opens it into a record of the program's size, as
// opening a courseware does. Null when the program would not open it; *base
// receives the header's offset.
CoursewareFile* OpenCourseware(const std::string& path, std::uint8_t kind, std::uint32_t* base,
                               bool mayBeAppended = true);
// Gives the page the reading views' geometry (480x536 Pocket PC page).
void SetUpPage(LineLayout& page);

// Reads an audio source as the wave player does until it delivers nothing
// (at most 20000 pieces), checking every piece: at most 1024 bytes, a whole
// number of sample frames of `frameBytes`, times that never run backwards
// (from `fromMs` on), and the end that stays the end. The bytes delivered.
std::uint64_t ReadSourceToEnd(AudioSource& source, std::uint32_t frameBytes, std::uint32_t fromMs);

}  // namespace lrx::fuzz

#define FUZZ_CHECK(condition)                                            \
  do {                                                                   \
    if (!(condition)) ::lrx::fuzz::Fail(__FILE__, __LINE__, #condition); \
  } while (0)
