#pragma once
// Courseware packages (".lrp"): several files in one, only ever unpacked.
// A 60-byte header, then N 28-byte entries {u32 size, u32 absolute offset,
// 20-byte NUL-terminated name}.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/FileIO.h"

namespace lrx {

constexpr std::size_t kPackageHeaderSize = 60;
constexpr std::size_t kPackageEntrySize = 28;
constexpr std::size_t kPackageNameSize = 20;
constexpr std::size_t kPackagePathChars = 512;  // folder, name and terminator, UTF-16
constexpr std::size_t kPackageCopyChunk = 1024;

struct PackageEntry {
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
  char name[kPackageNameSize] = {};
};

struct CoursewarePackage {
  FileHandle handle = kInvalidFile;
  std::uint8_t header[kPackageHeaderSize] = {};
  PackageEntry entry;
  char coursewareName[kPackageNameSize] = {};  // first courseware entry; empty when none
  std::string path;                            // the entry path last built
  std::uint8_t buffer[kPackageCopyChunk] = {};

  // 1 when the header read from the start of the file follows the rules
  // (count, flag bytes, reserved byte, magic, non-zero size), else 0.
  static int CheckHeader(FileHandle h, std::uint8_t* header);
  // Extracts every entry in table order into folder (ending in '/'); 0
  // before anything is written when it will not fit (FitsIn), and 0 at the
  // first entry that fails. With findCourseware, `path` then
  // holds folder + the first courseware entry's name (empty when none).
  static int ExtractAll(CoursewarePackage* package, const std::string& folder, bool findCourseware);
  // folder + the current entry's name into `path`; empty when the name is
  // not a plain file name or the path is too long.
  static const std::string& BuildEntryPath(CoursewarePackage* package, const std::string& folder);
  // True when what the package still has to write into folder (the entries
  // whose files are not there yet, in whole blocks) fits the free space of
  // the folder's file system. ExtractAll asks before it writes anything.
  static bool FitsIn(CoursewarePackage* package, const std::string& folder);
  // Test hook: the free space is taken as at most this many bytes (0: as the
  // file system reports it).
  static void SetFreeSpaceLimit(std::uint64_t bytes);
  // True when the 20 name bytes hold a plain file name: terminated within
  // them, not empty, not "." or "..", no separator, no control character.
  static bool IsPlainEntryName(const char (&name)[kPackageNameSize]);
};

// Null when the file is missing or not a regular file, breaks a header rule,
// differs in size from the header's package size, or has an entry whose data
// lie outside the package's data (before the end of the entry table or past
// the end of the file) or share bytes with another entry's.
CoursewarePackage* OpenCoursewarePackage(const std::string& path);
void CloseCoursewarePackage(CoursewarePackage* package);  // null allowed
// Unpacking a package into a folder a piece at a time, so that the program
// stays responsive between the pieces, can show how far it is and lets the
// learner stop it. The entries are written in table order: only plain names
// are joined to the folder, an existing file is left as it is, and each entry
// is written to a new temporary file (CreateMoveTemp) that takes the entry's
// name only when whole, never replacing a file (NameWithoutReplacing).
// Stopping removes every file this unpacking created.
class PackageUnpacking {
 public:
  enum class State { kNotStarted, kRunning, kDone, kFailed, kStopped };

  PackageUnpacking() = default;
  // An unpacking still running is stopped (Stop).
  ~PackageUnpacking();
  PackageUnpacking(const PackageUnpacking&) = delete;
  PackageUnpacking& operator=(const PackageUnpacking&) = delete;

  // Starts unpacking the package (which must stay open until the unpacking
  // ends) into folder (ending in '/'). False, with nothing written, when the
  // folder cannot be opened or what the package has to write will not fit
  // (CoursewarePackage::FitsIn).
  bool Begin(CoursewarePackage* package, const std::string& folder, bool findCourseware);
  // Writes the entries on until at least maxBytes more of their data are
  // written or the unpacking ends; the state after it. kDone: every entry is
  // unpacked and, with findCourseware, the package's `path` holds folder +
  // the first courseware entry's name (empty when none), as after
  // ExtractAll. kFailed: an entry failed; its partial file is removed, the
  // entries written before it stay.
  State Continue(std::uint64_t maxBytes);
  // Stops an unpacking that is still running: the file being written and
  // every file this unpacking created are removed (a file moved in under the
  // same name meanwhile, another device and inode, is left alone). Nothing
  // otherwise.
  void Stop();

  State state() const { return state_; }
  // The bytes of the entries still to be written when the unpacking began,
  // and how many of them are written now.
  std::uint64_t BytesToWrite() const { return toWrite_; }
  std::uint64_t BytesWritten() const { return written_; }

 private:
  struct Created {
    std::string name;
    dev_t device;
    ino_t inode;
  };
  bool StartEntry();
  void Writeback();
  bool FinishEntry();
  void Fail();
  void RemoveCreated(const Created& file);

  CoursewarePackage* package_ = nullptr;
  std::string folder_;
  bool findCourseware_ = false;
  State state_ = State::kNotStarted;
  int dir_ = -1;
  int next_ = 0;            // the next entry to start
  int out_ = -1;            // the temporary file being written, -1 between entries
  Created temp_{};          // which it is
  std::string entryName_;   // and the name it takes when whole
  std::uint64_t from_ = 0;  // where its next bytes lie in the package
  std::uint32_t left_ = 0;  // and how many are still to copy
  // The entry's bytes written, sent to the disk (Writeback) and waited for.
  std::uint64_t entryWritten_ = 0, writebackFrom_ = 0, waitedTo_ = 0;
  std::uint64_t toWrite_ = 0;
  std::uint64_t written_ = 0;
  std::vector<Created> created_;  // the files this unpacking created, in order
};

// Copies n bytes from the current position of one file to the current
// position of the other in chunks through the buffer (kPackageCopyChunk
// bytes); 0 as soon as a read or write falls short.
int CopyFileBytes(FileHandle from, FileHandle to, std::uint32_t n, std::uint8_t* buffer);

}  // namespace lrx
