#pragma once
// The courseware container: plain coursewares and coursewares appended to an
// MP3 file, the 292-byte header with its checks, and the open-courseware
// record that every kind reader works in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/FileIO.h"
#include "engine/PageCache.h"

namespace lrx {

enum CoursewareKind : std::uint8_t {
  kKindNone = 0,
  kKindListening = 1,
  kKindReading = 2,
  kKindDictionary = 3,
  kKindVocabulary = 4,
  kKindSentences = 5,
  kKindExam = 6,
  kKindWordVoice = 7,
};

constexpr std::size_t kCoursewareHeaderSize = 292;
constexpr std::size_t kCoursewareFixedFieldsSize = 96;  // fixed fields of the record
constexpr std::uint32_t kMainCoursewareRecordSize = 65536;
inline constexpr char kTrailerMagic[11] = {'W', 'Y', 'N', '_', 'L', 'R', 'X', '_', 'K', 'J', '\0'};

// The header bytes as stored in the file.
struct CoursewareHeader {
  std::uint8_t bytes[kCoursewareHeaderSize] = {};
  std::uint8_t Kind() const { return bytes[0]; }
  std::uint8_t Version() const { return bytes[1]; }
  std::uint8_t Encoding() const { return bytes[2]; }
  std::uint8_t TitleLength() const { return bytes[3]; }
  std::uint32_t Number() const;
  std::uint32_t ContextSize() const;
};

// The open-courseware record. The reader area holds, right after loading, a
// copy of the header; the kind reader then keeps its own state in it.
struct CoursewareFile {
  std::uint32_t allocatedSize = 0;  // bytes, counting the 96 fixed bytes
  std::uint32_t base = 0;           // file offset of the header
  std::uint8_t scriptKind = 0;
  std::uint8_t reserved = 0;
  std::uint8_t titleLength = 0;
  std::uint8_t encoding = 0;
  char16_t title[40] = {};
  FileHandle handle = kInvalidFile;
  std::unique_ptr<std::uint8_t[]> area;  // allocatedSize - 96 bytes
  // The word index's cache (its upper levels and the leaves read last), for
  // the readers that only read; none for the others. Emptied when the file
  // is closed.
  std::unique_ptr<PageCache> pageCache;

  std::size_t AreaSize() const {
    return allocatedSize > kCoursewareFixedFieldsSize ? allocatedSize - kCoursewareFixedFieldsSize : 0;
  }
  std::uint8_t* Area() { return area.get(); }

  static CoursewareFile* Allocate(std::uint32_t size);  // null on failure
  static void Destroy(CoursewareFile* record);          // null allowed
  // 0 ok, 1 no valid trailer, a short header read or a title length or
  // context size the record cannot hold, 2 out of memory. A record that is
  // too small is replaced only once its successor is allocated: when that
  // allocation fails the caller keeps its old record and gets 2.
  static int LoadHeader(FileHandle h, bool appended, CoursewareFile** record_inout);
  static bool IsOpen(const CoursewareFile* record);
  static std::int64_t SeekData(CoursewareFile* record, std::uint32_t data_offset);
  static void ReadText(CoursewareFile* record, char16_t* buffer, std::size_t n);
  static void Close(CoursewareFile* record);

  // Test hook: allocations of more than this many bytes fail (0: no limit).
  static void SetAllocationLimit(std::uint32_t bytes);
};

// Returns 1 and leaves the position at C when the trailer is found (or, with
// no base_out, seeks to 0 and returns 1); 0 otherwise.
int CheckCoursewareTrailer(FileHandle h, std::uint32_t* base_out);
int ReadCoursewareHeader(FileHandle h, CoursewareHeader* header);
// 1 valid; -1 unreadable or no trailer; -2 field out of range or wrong kind;
// -3 version above 16; -4 unknown encoding.
int CheckCoursewareHeader(FileHandle h, std::uint8_t* expected_kind_inout, std::uint32_t* base_out,
                          CoursewareHeader* header);
// -1 when the file cannot be opened, else CheckCoursewareHeader's result.
int ValidateCoursewareFile(const std::string& path, std::uint8_t* expected_kind_inout, std::uint32_t* base_out,
                           CoursewareHeader* header);
// 0 ok, 1 cannot be opened or read, 2 out of memory. The file is opened for
// reading and writing, shared for reading (see OpenFileForWriting).
int OpenCoursewareFile(const std::string& path, bool appended, CoursewareFile** record_inout);
// As OpenCoursewareFile, for coursewares that are only read (dictionaries and
// word-voice libraries): the file is opened for reading only, takes no lock,
// and must hold a valid header of the expected kind (CheckCoursewareHeader);
// -2 for any other header or kind.
int OpenCoursewareFileForReading(const std::string& path, bool appended, std::uint8_t expectedKind,
                                 CoursewareFile** record_inout);

// Text helpers; each returns a pointer to the terminating NUL it wrote.
char16_t* AppendNumber(char16_t* out, std::uint32_t value, int kind);
char16_t* CopyWide(char16_t* out, const char16_t* text, std::size_t n);
char16_t* AppendAscii(char16_t* out, const char* text8);
std::size_t FormatArgs(char16_t* out, const char16_t* format, const std::uint32_t* args);
void WidenInPlace(void* buffer, std::size_t n);

}  // namespace lrx
