#pragma once
// Small file, clock and text helpers shared by the whole program.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lrx {

// A POSIX file descriptor; kInvalidFile when no file is open.
using FileHandle = int;
constexpr FileHandle kInvalidFile = -1;

// Opens a file that comes from outside (a courseware, its audio, a
// dictionary, a package, "lrx.cfg") with open(2)'s flags and mode: the open
// never waits (O_NONBLOCK, so a FIFO or a device cannot hold the program
// until some writer comes), the descriptor is kept only when it is a regular
// file (fstat on the opened descriptor), and then blocks as usual again.
// kInvalidFile on failure, errno telling why (EINVAL for what is not a
// regular file).
FileHandle OpenRegularFile(const std::string& path, int flags, unsigned mode = 0);

// Opens an existing regular file for reading only. kInvalidFile on failure.
FileHandle OpenFileForReading(const std::string& path);
// Opens an existing file for reading and writing, shared for reading only:
// the open takes an exclusive advisory lock (flock) and fails while another
// read-write opening holds it; read-only openings are not affected.
FileHandle OpenFileForWriting(const std::string& path);
// As OpenFileForWriting, but creates the file (mode 0644 before the umask)
// when it does not exist.
FileHandle OpenOrCreateFileForWriting(const std::string& path);

// Number of bytes written (0 when the write fails).
std::size_t WriteBytes(FileHandle h, const void* data, std::size_t n);
// Number of bytes read (0 when the read fails).
std::size_t ReadBytes(FileHandle h, void* buffer, std::size_t n);
// Reads or writes exactly n bytes at an absolute position without moving the
// file position; false when fewer bytes could be transferred.
bool ReadFileAt(FileHandle h, std::uint64_t position, void* buffer, std::size_t n);
bool WriteFileAt(FileHandle h, std::uint64_t position, const void* data, std::size_t n);
// As ReadFileAt, but returns how many bytes were read (fewer at the end of the file).
std::size_t ReadFileAtMost(FileHandle h, std::uint64_t position, void* buffer, std::size_t n);
// Absolute seek; returns the new position or -1.
std::int64_t SeekFile(FileHandle h, std::int64_t offset);
std::int64_t FileSizeOf(FileHandle h);
// Waits until the data written so far has reached the disk (fdatasync).
// Learning records and the settings file call it before they report a write
// as done. False when the file is not open or the sync fails.
bool SyncFile(FileHandle h);
// Writes one record of a learner's records or of the settings file: the n
// bytes at the offset in one positioned write of the whole record (the file
// position is left alone), then SyncFile; a record is never written in parts
// that a killed program could leave half done. A record the file already
// holds, byte for byte, is neither written nor synced again (leaving a mode
// saves every record, most of them unchanged), unless a record's write or a
// sync has failed since the program started: from then on every record is
// written and synced. True when every byte was written and has reached the
// disk, or was there already. When the write fails part way, what it had
// changed is put back as far as the file lets it (the bytes it held, its
// size), so the records the file holds stay whole; and every failure (of the
// write or of the sync) is handed to the failure handler.
bool WriteRecord(FileHandle h, std::int64_t offset, const void* data, std::size_t n);

// Called on the writing thread for every record WriteRecord could not write
// or sync, with the file's descriptor and the user value given here; the
// program tells the learner which file it is. Null: nobody is told.
using RecordWriteFailureHandler = void (*)(FileHandle h, void* user);
void SetRecordWriteFailureHandler(RecordWriteFailureHandler handler, void* user);

// Test hook: called around every write WriteRecord makes (none for a record
// the file already holds), with the stage kRecordWriting before the write,
// kRecordWritten after it and kRecordSynced after the sync (only the stages
// reached are reported). Null: no observer.
enum RecordWriteStage : int { kRecordWriting = 0, kRecordWritten = 1, kRecordSynced = 2 };
using RecordWriteObserver = void (*)(FileHandle h, std::int64_t offset, const void* data, std::size_t n,
                                     RecordWriteStage stage);
void SetRecordWriteObserver(RecordWriteObserver observer);
// Test hook: asked before every write WriteRecord makes, with the record's
// file, offset and size. A result k from 0 to n - 1 lets only the first k
// bytes reach the file, and the write then fails as on a full disk (ENOSPC);
// any other result lets the write go on as usual. Null: no fault.
using RecordWriteFault = std::int64_t (*)(FileHandle h, std::int64_t offset, std::size_t n);
void SetRecordWriteFault(RecordWriteFault fault);
// Test hook: forgets that a record's write or sync has failed, as at the
// program's start (records the file holds are again left alone).
void ForgetRecordWriteFailures();
void CloseFile(FileHandle h);

// UTF-16 <-> UTF-8 at the boundary to the file system and the platform.
// Lossy: what cannot be converted becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// A path travels as the bytes the file system knows and is kept as UTF-16
// only in a courseware reference ("lrx.cfg") and the hand-over of a later
// start. A path is used only when it survives the round trip unchanged: the
// lossy conversion would turn two different names (one not UTF-8) into the
// same reference and open, reset or delete the other file.
// True when the path's bytes are UTF-8 without a NUL: a reference can keep it.
bool IsUtf8Path(std::string_view path);
// The UTF-16 form of a path's bytes; false when a reference cannot keep
// them (IsUtf8Path).
bool PathToUtf16(std::string_view path, std::u16string* out);
// The bytes of a path kept as UTF-16; false when it holds an unpaired
// surrogate or a NUL (it names no file, or another one).
bool PathFromUtf16(std::u16string_view path, std::string* out);
// For the text a later start hands over (its command line): as PathToUtf16,
// except that each byte that is not part of a UTF-8 sequence becomes the
// unpaired surrogate U+DC80 to U+DCFF, so that PathFromUtf16 refuses it
// instead of naming another file.
std::u16string ArgumentToUtf16(std::string_view text);
// The text of a path for a message: unpaired surrogates shown as U+FFFD.
std::u16string PathForDisplay(std::u16string_view path);

// The clock the learning records' times come from: UTC in 100 ns units since
// 1601-01-01. Installing a platform (platform/Platform.h) installs its clock;
// null (the default) is the system clock.
using FileClock = std::uint64_t (*)();
void SetFileClock(FileClock clock);
// UTC minutes since 1601-01-01 on that clock, truncated to 32 bits.
std::uint32_t GetClockMinutes();
// Seeds the program's random generator (engine/Random.h) from the clock:
// bits 16-31 of the low word of the clock's 100 ns count.
void SeedRandomFromClock();

}  // namespace lrx
