/*
 * Checks and opens courseware files, whose courseware may sit at offset 0 or be appended to
 * another file and found through a trailer. OpenCoursewareFile and OpenCoursewareFileForReading
 * open a handle and pass it to LoadHeader, which locates the header, checks its title length and
 * context size, and copies it into a heap record. The record then owns the handle and the base
 * offset, grown to the context size if needed. SeekData, ReadText and Close all work on that
 * record. The text helpers write NUL-terminated UTF-16 and return the end so that calls can be
 * chained.
 */
#include "engine/CoursewareFile.h"

#include <cstring>
#include <new>

#include "engine/LittleEndian.h"

namespace lrx {

namespace {

constexpr std::uint32_t kMinimumRecordSize = kCoursewareFixedFieldsSize + kCoursewareHeaderSize;  // 388
constexpr std::uint32_t kMaxContextSize = 0x100000;
constexpr std::uint32_t kMaxCoursewareNumber = 100000;
constexpr std::uint8_t kMaxVersion = 16;
constexpr std::uint8_t kMaxTitleLength = 40;
constexpr std::size_t kTitleOffset = 212;

// Zero means no limit; otherwise Allocate refuses any size above it.
std::uint32_t g_allocationLimit = 0;

// Positions the file at the header: behind the trailer when appended, else 0.
bool LocateHeader(FileHandle h, bool appended, std::uint32_t* base) {
  // For an appended courseware, the trailer check leaves the file positioned at C, the header's
  // start, and stores C as the base.
  if (appended) return CheckCoursewareTrailer(h, base) == 1;
  *base = 0;
  return SeekFile(h, 0) == 0;
}

}  // namespace

std::uint32_t CoursewareHeader::Number() const { return LoadU32(bytes + 4); }
std::uint32_t CoursewareHeader::ContextSize() const { return LoadU32(bytes + 8); }

// ---------------------------------------------------------------------------
// Container and header checks

int CheckCoursewareTrailer(FileHandle h, std::uint32_t* base_out) {
  // With no out-pointer, the courseware is taken to start at 0: the file is only rewound and no
  // trailer is looked for.
  if (!base_out) return SeekFile(h, 0) == 0 ? 1 : 0;
  std::int64_t size = FileSizeOf(h);
  if (size <= 15) return 0;
  std::uint8_t tail[4];
  if (SeekFile(h, size - 4) < 0 || ReadBytes(h, tail, 4) != 4) return 0;
  // The last four bytes hold C, the little-endian offset where the courseware starts. The magic
  // lies just before C, so C must be at least the magic's length and, for a 1000-byte file, below
  // 985.
  std::uint32_t c = LoadU32(tail);
  if (c == 0 || c < sizeof kTrailerMagic || static_cast<std::int64_t>(c) >= size - 15) return 0;
  std::uint8_t magic[sizeof kTrailerMagic];
  if (SeekFile(h, c - sizeof kTrailerMagic) < 0 || ReadBytes(h, magic, sizeof magic) != sizeof magic) return 0;
  if (std::memcmp(magic, kTrailerMagic, sizeof magic) != 0) return 0;
  *base_out = c;  // the position is now C
  return 1;
}

int ReadCoursewareHeader(FileHandle h, CoursewareHeader* header) {
  return ReadBytes(h, header->bytes, kCoursewareHeaderSize) == kCoursewareHeaderSize ? 1 : 0;
}

int CheckCoursewareHeader(FileHandle h, std::uint8_t* expected_kind_inout, std::uint32_t* base_out,
                          CoursewareHeader* header) {
  CoursewareHeader local;
  if (!header) header = &local;
  // Results: -1 for no trailer or a short header read, -3 for a version above 16, -4 for an
  // encoding nibble other than 2 or 3, and -2 for a zero or out-of-range field or the wrong kind.
  if (CheckCoursewareTrailer(h, base_out) != 1) return -1;
  if (ReadCoursewareHeader(h, header) != 1) return -1;
  if (header->Version() > kMaxVersion) return -3;
  // ReadText treats nibble 3 as two little-endian bytes per character and nibble 2 as one byte
  // widened.
  std::uint8_t nibble = header->Encoding() & 0x0F;
  if (nibble != 2 && nibble != 3) return -4;
  if (header->TitleLength() == 0 || header->Kind() == 0 || header->Version() == 0 || header->Number() == 0 ||
      header->ContextSize() == 0 || header->Kind() > kKindWordVoice || header->TitleLength() > kMaxTitleLength ||
      header->Number() > kMaxCoursewareNumber || header->ContextSize() > kMaxContextSize) {
    return -2;
  }
  // An expected kind of 0, or no pointer, accepts any kind and reports it back through the
  // pointer.
  std::uint8_t expected = expected_kind_inout ? *expected_kind_inout : 0;
  if (expected == 0) {
    if (expected_kind_inout) *expected_kind_inout = header->Kind();
    return 1;
  }
  return expected == header->Kind() ? 1 : -2;
}

int ValidateCoursewareFile(const std::string& path, std::uint8_t* expected_kind_inout, std::uint32_t* base_out,
                           CoursewareHeader* header) {
  FileHandle h = OpenFileForReading(path);
  if (h == kInvalidFile) return -1;
  int result = CheckCoursewareHeader(h, expected_kind_inout, base_out, header);
  CloseFile(h);
  return result;
}

int OpenCoursewareFile(const std::string& path, bool appended, CoursewareFile** record_inout) {
  FileHandle h = OpenFileForWriting(path);
  // Returns 1 when the file can't be opened, else LoadHeader's code. On success the handle belongs
  // to the record; on failure it is closed here.
  if (h == kInvalidFile) return 1;
  int result = CoursewareFile::LoadHeader(h, appended, record_inout);
  if (result != 0) CloseFile(h);
  return result;
}

int OpenCoursewareFileForReading(const std::string& path, bool appended, std::uint8_t expectedKind,
                                 CoursewareFile** record_inout) {
  FileHandle h = OpenFileForReading(path);
  if (h == kInvalidFile) return 1;
  std::uint8_t kind = expectedKind;
  std::uint32_t base = 0;
  // Unlike OpenCoursewareFile, the header is validated first and any failure or kind mismatch
  // gives -2. With a null base pointer the check reads at offset 0, and LoadHeader locates the
  // header again itself.
  if (CheckCoursewareHeader(h, &kind, appended ? &base : nullptr, nullptr) != 1 || kind != expectedKind) {
    CloseFile(h);
    return -2;
  }
  int result = CoursewareFile::LoadHeader(h, appended, record_inout);
  if (result != 0) CloseFile(h);
  return result;
}

// ---------------------------------------------------------------------------
// The open-courseware record

void CoursewareFile::SetAllocationLimit(std::uint32_t bytes) { g_allocationLimit = bytes; }

CoursewareFile* CoursewareFile::Allocate(std::uint32_t size) {
  if (g_allocationLimit != 0 && size > g_allocationLimit) return nullptr;
  auto* record = new (std::nothrow) CoursewareFile;
  if (!record) return nullptr;
  record->allocatedSize = size;
  std::size_t area = record->AreaSize();
  if (area) {
    // The value-initialising new[] zero-fills the area.
    record->area.reset(new (std::nothrow) std::uint8_t[area]());
    if (!record->area) {
      delete record;
      return nullptr;
    }
  }
  record->handle = kInvalidFile;
  return record;
}

// Destroy closes the handle before freeing, so a destroyed record never keeps its file open.
void CoursewareFile::Destroy(CoursewareFile* record) {
  if (!record) return;
  Close(record);
  delete record;
}

int CoursewareFile::LoadHeader(FileHandle h, bool appended, CoursewareFile** record_inout) {
  // Returns 0 when loaded. It returns 1 when the header can't be located, read or accepted, and 2
  // for a null out-pointer or a failed allocation.
  if (!record_inout) return 2;
  std::uint32_t base = 0;
  if (!LocateHeader(h, appended, &base)) return 1;

  // A record made here stays in *record_inout even when a later step returns 1, so the caller must
  // destroy it.
  if (!*record_inout) {
    *record_inout = Allocate(kMinimumRecordSize);
    if (!*record_inout) return 2;
  }

  // The header is read into a buffer of its own so that neither a short
  // read nor a record too small for a header copy can overrun the area.
  CoursewareHeader header;
  if (ReadCoursewareHeader(h, &header) != 1) return 1;

  // Callers check the header first; what the record is about to copy is
  // still checked here, since dictionaries are opened without that check.
  std::uint8_t titleLength = header.TitleLength();
  std::uint32_t contextSize = header.ContextSize();
  if (titleLength == 0 || titleLength > kMaxTitleLength || contextSize > kMaxContextSize) return 1;

  CoursewareFile* record = *record_inout;
  // For example, a context size of 0x80000 needs a record of 0x80000 bytes, while a context size
  // of 100 still gets the 388-byte minimum.
  std::uint32_t needed = contextSize < kMinimumRecordSize ? kMinimumRecordSize : contextSize;
  if (record->allocatedSize < needed) {
    // Allocate the successor first; the caller keeps its record on failure.
    CoursewareFile* bigger = Allocate(needed);
    if (!bigger) return 2;
    // Destroy closes the record's handle; clearing it first keeps h open when the old record
    // already held it.
    if (record->handle == h) record->handle = kInvalidFile;  // the handle passes to the new record
    Destroy(record);
    record = bigger;
    *record_inout = record;
    // The header is read again into the new record.
    if (!LocateHeader(h, appended, &base) || ReadCoursewareHeader(h, &header) != 1) return 1;
    titleLength = header.TitleLength();
    // On this path, a context size larger than the new record is refused.
    if (titleLength == 0 || titleLength > kMaxTitleLength || header.ContextSize() > record->allocatedSize) return 1;
  }

  // The header copy sits at the start of the area. The file is left positioned just after the
  // header, where the data begins.
  std::memcpy(record->Area(), header.bytes, kCoursewareHeaderSize);
  record->handle = h;
  record->titleLength = titleLength;
  record->encoding = header.Encoding();
  record->scriptKind = 0;
  record->base = base;
  // Title characters are 16-bit little-endian from offset 212; the rest of the 40-character title
  // is zeroed.
  for (std::size_t i = 0; i < titleLength; ++i) {
    const std::uint8_t* p = header.bytes + kTitleOffset + 2 * i;
    record->title[i] = static_cast<char16_t>(LoadU16(p));
  }
  for (std::size_t i = titleLength; i < 40; ++i) record->title[i] = 0;

  // The script tag counts only where it lies wholly inside the header.
  std::size_t tag = kTitleOffset + 2 * static_cast<std::size_t>(titleLength);
  // For example, a 5-character title puts the tag at bytes 222 to 225: 'd', 'h', 'R', then the
  // script kind.
  if (tag + 4 <= kCoursewareHeaderSize && header.bytes[tag] == 'd' && header.bytes[tag + 1] == 'h' &&
      header.bytes[tag + 2] == 'R') {
    record->scriptKind = header.bytes[tag + 3];
  }
  return 0;
}

bool CoursewareFile::IsOpen(const CoursewareFile* record) { return record && record->handle != kInvalidFile; }

std::int64_t CoursewareFile::SeekData(CoursewareFile* record, std::uint32_t data_offset) {
  if (!record) return -1;
  // Data offsets count from the end of the header, so the position is base + header size + offset;
  // a null record gives -1.
  std::int64_t position = static_cast<std::int64_t>(record->base) + static_cast<std::int64_t>(kCoursewareHeaderSize) +
                          static_cast<std::int64_t>(data_offset);
  return SeekFile(record->handle, position);
}

void CoursewareFile::ReadText(CoursewareFile* record, char16_t* buffer, std::size_t n) {
  if (!buffer || n == 0) return;
  FileHandle h = record ? record->handle : kInvalidFile;
  if (record && (record->encoding & 0x0F) == 3) {
    std::size_t got = ReadBytes(h, buffer, 2 * n);
    auto* bytes = reinterpret_cast<std::uint8_t*>(buffer);
    // A short read is padded with zeros before decoding, so the characters past the end of the
    // file read as 0.
    std::memset(bytes + got, 0, 2 * n - got);  // what the file did not hold reads as NUL
    for (std::size_t i = 0; i < n; ++i) {
      buffer[i] = static_cast<char16_t>(LoadU16(bytes + 2 * i));
    }
  } else {
    std::size_t got = ReadBytes(h, buffer, n);
    std::memset(reinterpret_cast<std::uint8_t*>(buffer) + got, 0, n - got);
    // One byte per character is read into the front of the buffer and then spread to 16 bits in
    // place.
    WidenInPlace(buffer, n);
  }
}

void CoursewareFile::Close(CoursewareFile* record) {
  if (!record) return;
  if (record->handle != kInvalidFile) CloseFile(record->handle);
  record->handle = kInvalidFile;
  // The record stays allocated with its area, so LoadHeader can reuse it for another file.
  if (record->pageCache) record->pageCache->Clear();
}

// ---------------------------------------------------------------------------
// Text helpers

char16_t* AppendNumber(char16_t* out, std::uint32_t value, int kind) {
  // 12 digits are enough: a 32-bit value has at most 10 decimal or 8 hex digits.
  char16_t digits[12];
  int n = 0;
  bool negative = false;
  std::uint32_t v = value;
  unsigned radix = 10;
  // Kind 0 is unsigned decimal, kind 1 signed decimal and kind 2 lowercase hex. For example,
  // 0xFFFFFFFF writes -1 with kind 1 and ffffffff with kind 2.
  if (kind == 2) {
    radix = 16;
  } else if (kind != 0 && static_cast<std::int32_t>(value) < 0) {
    negative = true;
    v = 0u - value;  // magnitude, also for INT32_MIN
  }
  do {
    unsigned d = v % radix;
    digits[n++] = static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + (d - 10));
    v /= radix;
  } while (v != 0);
  if (negative) *out++ = u'-';
  while (n > 0) *out++ = digits[--n];
  *out = 0;
  return out;
}

// With n of 0, the copy runs to text's NUL instead; a null text with n of 0 writes only the
// terminator.
char16_t* CopyWide(char16_t* out, const char16_t* text, std::size_t n) {
  if (n > 0) {
    for (std::size_t i = 0; i < n; ++i) *out++ = text[i];
  } else if (text) {
    while (*text) *out++ = *text++;
  }
  *out = 0;
  return out;
}

char16_t* AppendAscii(char16_t* out, const char* text8) {
  if (text8) {
    while (*text8) {
      // Widened with sign extension: 0x80..0xFF become U+FF80..U+FFFF.
      *out++ = static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(*text8)));
      ++text8;
    }
  }
  *out = 0;
  return out;
}

// Only %u, %d and %x are replaced, each taking the next argument, and any other % is copied as it
// stands. For example, "%u of %x" with 3 and 255 writes "3 of ff" and returns 7.
std::size_t FormatArgs(char16_t* out, const char16_t* format, const std::uint32_t* args) {
  char16_t* end = out;
  *end = 0;
  // A null format leaves out as an empty string and returns 0.
  if (!format) return 0;
  const char16_t* run = format;
  const char16_t* p = format;
  while (*p) {
    if (p[0] == u'%' && (p[1] == u'u' || p[1] == u'd' || p[1] == u'x')) {
      // An empty pending run copies nothing (CopyWide's 0 would mean "to the NUL").
      if (p > run) end = CopyWide(end, run, static_cast<std::size_t>(p - run));
      int kind = p[1] == u'u' ? 0 : (p[1] == u'd' ? 1 : 2);
      end = AppendNumber(end, *args++, kind);
      p += 2;
      run = p;
    } else {
      ++p;
    }
  }
  // The text after the last placeholder, or the whole format when it has none, is copied here.
  if (p > run) end = CopyWide(end, run, static_cast<std::size_t>(p - run));
  return static_cast<std::size_t>(end - out);
}

void WidenInPlace(void* buffer, std::size_t n) {
  // Turns the n bytes at the buffer's start into n char16_t values in native byte order; the
  // buffer must hold 2n bytes.
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  // From the last character to the first: character i moves to bytes 2i, 2i+1,
  // which are never below byte i, so nothing is overwritten before it is read.
  for (std::size_t i = n; i-- > 0;) {
    char16_t c = bytes[i];
    std::memcpy(bytes + 2 * i, &c, sizeof c);
  }
}

}  // namespace lrx
