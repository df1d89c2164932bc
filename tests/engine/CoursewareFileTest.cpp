/*
 * Tests the courseware file layer against files built on the fly. It covers header validation and
 * the order of its result codes, and the trailer that locates a courseware appended after MP3
 * data. It also covers loading headers into records that grow but never shrink, opening with its
 * failure codes and file sharing, the script tag, and reading text in 8-bit and UTF-16 encodings.
 * Each test writes its files into a TempDir. Out-of-memory cases set an allocation limit and reset
 * it to 0 afterwards, so that later tests allocate freely.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "engine/CoursewareFile.h"
#include "fixtures/CoursewareBuilder.h"
#include "fixtures/TempFiles.h"

namespace lrx {
namespace {

using test::Bytes;
using test::ByteWriter;
using test::HeaderFields;

// Filler standing for MP3 audio: byte i is the low byte of 0xFF - i, so 0xFF, 0xFE and on down to
// 0x00, then 0xFF again.
Bytes Mp3Bytes(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(0xFF - i);
  return b;
}

// One header variation: edit changes the default fields, expectedKind is the kind passed in (0
// accepts any kind), and result is the code validation must return.
struct HeaderCase {
  const char* name;
  void (*edit)(HeaderFields&);
  std::uint8_t expectedKind;
  int result;
};

// Ordered to show which check runs first: the version fault gives -3, the encoding fault -4, then
// range and kind faults -2; 1 means valid.
const HeaderCase kHeaderCases[] = {
    {"valid", [](HeaderFields&) {}, 2, 1},
    {"limits accepted",
     [](HeaderFields& f) {
       // Each at its upper limit: number 100000, context size 0x100000, version 16 and a
       // 40-character title all pass.
       f.number = 100000;
       f.contextSize = 0x100000;
       f.version = 16;
       f.title = std::u16string(40, u'x');
     },
     2, 1},
    {"8-bit encoding with flag bits", [](HeaderFields& f) { f.encoding = 0xF2; }, 2, 1},
    {"version 17 beats every other fault",
     [](HeaderFields& f) {
       // Four faults at once; -3 shows that the version is judged before the encoding, kind and
       // number.
       f.version = 17;
       f.encoding = 4;
       f.kind = 0;
       f.number = 0;
     },
     2, -3},
    {"encoding 4 with version 16",
     [](HeaderFields& f) {
       // Encoding 4 is refused even with a version at its limit, so the result is -4.
       f.version = 16;
       f.encoding = 4;
     },
     2, -4},
    {"encoding beats range faults",
     [](HeaderFields& f) {
       // Both a bad encoding and kind 9, yet the result is -4, so the encoding check comes before
       // the kind range.
       f.encoding = 0x31;
       f.kind = 9;
     },
     2, -4},
    {"title length 0", [](HeaderFields& f) { f.titleLength = 0; }, 2, -2},
    {"title length 41", [](HeaderFields& f) { f.titleLength = 41; }, 2, -2},
    {"kind 0", [](HeaderFields& f) { f.kind = 0; }, 0, -2},
    {"kind 8", [](HeaderFields& f) { f.kind = 8; }, 0, -2},
    {"version 0", [](HeaderFields& f) { f.version = 0; }, 2, -2},
    {"number 0", [](HeaderFields& f) { f.number = 0; }, 2, -2},
    {"number 100001", [](HeaderFields& f) { f.number = 100001; }, 2, -2},
    {"context size 0", [](HeaderFields& f) { f.contextSize = 0; }, 2, -2},
    {"context size 0x100001", [](HeaderFields& f) { f.contextSize = 0x100001; }, 2, -2},
    {"reading against sentences", [](HeaderFields&) {}, 5, -2},
    {"word-voice kind 7 accepted", [](HeaderFields& f) { f.kind = 7; }, 7, 1},
};

// Each case is checked twice, as a plain file and appended after 100 bytes of MP3 data, and both
// forms must give the same code.
TEST(CoursewareHeaderCheck, ResultCodesInOrderOfChecks) {
  test::TempDir dir;
  for (const HeaderCase& c : kHeaderCases) {
    SCOPED_TRACE(c.name);
    HeaderFields f;
    c.edit(f);
    Bytes body = test::BuildCourseware(f, Bytes(16, 0xAA));
    std::string plain = dir.Write("plain.lrx", body);
    // 100 bytes of MP3 plus the 11-byte magic put the courseware's first byte at offset 111.
    std::string appended = dir.Write("song.mp3", test::AppendCourseware(Mp3Bytes(100), body));

    // The kind is passed in and may be written back, so it is reset before each call.
    std::uint8_t kind = c.expectedKind;
    CoursewareHeader header;
    // A null base asks for a plain file with no trailer.
    EXPECT_EQ(ValidateCoursewareFile(plain, &kind, nullptr, &header), c.result);

    kind = c.expectedKind;
    std::uint32_t base = 0;
    EXPECT_EQ(ValidateCoursewareFile(appended, &kind, &base, &header), c.result);
    // The trailer is read before the header is judged, so the base is 111 even for cases the
    // header check refuses.
    EXPECT_EQ(base, 111u);
    if (c.result == 1) {
      EXPECT_EQ(header.Number(), f.number);
    }
  }
}

// A kind of 0 passed in accepts any kind and comes back as the header's kind, here 6.
TEST(CoursewareHeaderCheck, AnyKindReceivesTheHeadersKind) {
  test::TempDir dir;
  HeaderFields f;
  f.kind = 6;
  std::string path = dir.Write("exam.lrx", test::BuildCourseware(f));
  std::uint8_t kind = 0;
  EXPECT_EQ(ValidateCoursewareFile(path, &kind, nullptr, nullptr), 1);
  EXPECT_EQ(kind, 6);
}

TEST(CoursewareHeaderCheck, UnopenableOrShortFiles) {
  test::TempDir dir;
  std::uint8_t kind = 0;
  EXPECT_EQ(ValidateCoursewareFile(dir.File("missing.lrx"), &kind, nullptr, nullptr), -1);
  // A folder cannot be read as a file and gives -1, like a missing file.
  EXPECT_EQ(ValidateCoursewareFile(dir.Path(), &kind, nullptr, nullptr), -1);  // a folder
  Bytes full = test::BuildCourseware(HeaderFields{});
  // Cut to 291 bytes, the header no longer fits, and the result is -1.
  full.resize(291);
  EXPECT_EQ(ValidateCoursewareFile(dir.Write("short.lrx", full), &kind, nullptr, nullptr), -1);
  // A plain file carries no trailer; asked for one it is refused.
  std::uint32_t base = 0;
  // Asking for a base on a file without a trailer is refused with -1.
  EXPECT_EQ(ValidateCoursewareFile(dir.Write("plain.lrx", test::BuildCourseware(HeaderFields{})), &kind, &base,
                                   nullptr),
            -1);
  // An appended courseware whose header is cut short by the final u32.
  Bytes cut = test::AppendCourseware(Mp3Bytes(40), Bytes(100, 2));
  // The trailer is found, but the 100-byte courseware cannot hold a header before the final u32,
  // so the result is -1.
  EXPECT_EQ(ValidateCoursewareFile(dir.Write("cut.mp3", cut), &kind, &base, nullptr), -1);
}

// File size S, the final u32 C, and whether the magic stands before C.
struct TrailerCase {
  const char* name;
  std::size_t size;
  std::uint32_t c;
  // When true, the full 11-byte magic is written to end exactly at C; when false, a damaged magic
  // is written wherever C leaves room.
  bool magic;
  int result;
};

// CheckCoursewareTrailer reads the final u32 as C and accepts it only when 11 <= C < S - 15 and
// the magic ends at C. For S 64, C 48 passes and C 49 fails. On 1 it stores C and leaves the file
// at C; otherwise the base is untouched.
TEST(CoursewareTrailer, SearchLimits) {
  const TrailerCase cases[] = {
      {"15 bytes is too short", 15, 11, true, 0},
      {"16 bytes, C 0", 16, 0, false, 0},
      {"C below 11", 64, 10, false, 0},
      {"C equal to S - 15", 64, 49, true, 0},
      {"C just below S - 15", 64, 48, true, 1},
      {"C 11, magic at the start", 64, 11, true, 1},
      {"bad magic", 64, 20, false, 0},
      {"C past the end of the file", 64, 0xFFFFFFF0u, false, 0},
  };
  test::TempDir dir;
  for (const TrailerCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    w.Fill(c.size, 0x33);
    // The final four bytes hold C.
    if (c.size >= 4) w.PutU32At(c.size - 4, c.c);
    // The magic fills offsets C - 11 to C - 1, so C is the courseware's first byte.
    if (c.magic && c.c >= 11) w.PutRawAt(c.c - 11, kTrailerMagic, sizeof kTrailerMagic);
    if (!c.magic && c.c >= 11 && c.c < c.size) {  // all but the NUL of the magic
      w.PutRawAt(c.c - 11, kTrailerMagic, 10);
      w.PutU8At(c.c - 1, 'X');
    }
    std::string path = dir.Write("t.mp3", w.Data());
    FileHandle h = OpenFileForReading(path);
    ASSERT_NE(h, kInvalidFile);
    // A sentinel: a refused trailer must leave the base as it was.
    std::uint32_t base = 0xDEAD;
    EXPECT_EQ(CheckCoursewareTrailer(h, &base), c.result);
    if (c.result == 1) {
      EXPECT_EQ(base, c.c);
      // On success the handle is left positioned at the courseware's start.
      EXPECT_EQ(lseek(h, 0, SEEK_CUR), static_cast<off_t>(c.c));
    } else {
      EXPECT_EQ(base, 0xDEADu);
    }
    CloseFile(h);
  }
}

// Writes the bytes to a fresh file and opens it for reading and writing.
FileHandle OpenBytes(const test::TempDir& dir, const char* name, const Bytes& bytes) {
  return OpenFileForWriting(dir.Write(name, bytes));
}

// With appended set, a context size of 100000 sizes the record. Base, handle, title, encoding,
// script kind and a raw copy of the header all come from the file.
TEST(CoursewareLoad, GrowsToTheContextSizeAndTakesTheSecondRead) {
  test::TempDir dir;
  HeaderFields f;
  f.contextSize = 100000;
  f.title = u"Grown title";
  f.scriptTag = 4;
  f.encoding = 0x82;
  Bytes mp3 = Mp3Bytes(300);
  FileHandle h = OpenBytes(dir, "g.mp3", test::AppendCourseware(mp3, test::BuildCourseware(f, Bytes(10, 1))));
  ASSERT_NE(h, kInvalidFile);

  CoursewareFile* record = nullptr;
  // 0 is success; the pointer was null, so LoadHeader allocates the record.
  ASSERT_EQ(CoursewareFile::LoadHeader(h, true, &record), 0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->allocatedSize, 100000u);
  EXPECT_EQ(record->base, test::AppendedBase(mp3));
  EXPECT_EQ(record->handle, h);
  EXPECT_EQ(record->titleLength, 11);
  EXPECT_EQ(record->encoding, 0x82);
  EXPECT_EQ(record->scriptKind, 4);
  EXPECT_EQ(std::u16string(record->title, record->titleLength), u"Grown title");
  // The record's area begins with the header bytes exactly as they were written.
  EXPECT_EQ(std::memcmp(record->Area(), test::BuildHeader(f).data(), kCoursewareHeaderSize), 0);
  EXPECT_TRUE(CoursewareFile::IsOpen(record));

  // A smaller context size keeps the record; records never shrink.
  FileHandle h2 = OpenBytes(dir, "small.lrx", test::BuildCourseware(HeaderFields{}));
  // Closing the file keeps the record, so the next load can reuse it.
  CoursewareFile::Close(record);
  CoursewareFile* before = record;
  // The default header asks for a smaller context, so the same 100000-byte record is reused, with
  // base 0 for a plain file.
  ASSERT_EQ(CoursewareFile::LoadHeader(h2, false, &record), 0);
  EXPECT_EQ(record, before);
  EXPECT_EQ(record->allocatedSize, 100000u);
  EXPECT_EQ(record->base, 0u);
  // The default header carries no script tag, so the kind is 0.
  EXPECT_EQ(record->scriptKind, 0);
  CoursewareFile::Destroy(record);
}

// The record passed in is smaller than the 70000 the header asks for, so LoadHeader replaces it
// with one of that size.
TEST(CoursewareLoad, ReplacesAnExistingSmallRecord) {
  test::TempDir dir;
  HeaderFields f;
  f.contextSize = 70000;
  f.title = u"Second";
  FileHandle h = OpenBytes(dir, "a.lrx", test::BuildCourseware(f));
  CoursewareFile* record = CoursewareFile::Allocate(kMainCoursewareRecordSize);
  ASSERT_EQ(CoursewareFile::LoadHeader(h, false, &record), 0);
  EXPECT_EQ(record->allocatedSize, 70000u);
  EXPECT_EQ(std::u16string(record->title, record->titleLength), u"Second");
  CoursewareFile::Destroy(record);  // closes h
}

// With allocations capped at the record's current size, growing to 200000 fails with 2, and the
// caller keeps its own record, sized as before and not open.
TEST(CoursewareLoad, FailedGrowthKeepsTheCallersRecord) {
  test::TempDir dir;
  HeaderFields f;
  f.contextSize = 200000;
  FileHandle h = OpenBytes(dir, "big.lrx", test::BuildCourseware(f));
  CoursewareFile* record = CoursewareFile::Allocate(kMainCoursewareRecordSize);
  CoursewareFile* original = record;
  CoursewareFile::SetAllocationLimit(kMainCoursewareRecordSize);
  EXPECT_EQ(CoursewareFile::LoadHeader(h, false, &record), 2);
  // A limit of 0 lifts the cap again, so later allocations are not affected.
  CoursewareFile::SetAllocationLimit(0);
  EXPECT_EQ(record, original);
  EXPECT_EQ(record->allocatedSize, kMainCoursewareRecordSize);
  EXPECT_FALSE(CoursewareFile::IsOpen(record));
  CoursewareFile::Destroy(record);
  // A failed load leaves the handle open, so the test closes it.
  CloseFile(h);

  // With no record and no memory at all the pointer stays null.
  FileHandle h2 = OpenBytes(dir, "small.lrx", test::BuildCourseware(HeaderFields{}));
  CoursewareFile* none = nullptr;
  // A limit of 100 leaves no room for a record, so even the first allocation fails and the pointer
  // stays null.
  CoursewareFile::SetAllocationLimit(100);
  EXPECT_EQ(CoursewareFile::LoadHeader(h2, false, &none), 2);
  CoursewareFile::SetAllocationLimit(0);
  EXPECT_EQ(none, nullptr);
  CloseFile(h2);
}

// Each of these files is refused with 1, and the record passed in comes back the same size and not
// open.
TEST(CoursewareLoad, RefusesWhatTheRecordCannotHold) {
  struct Case {
    const char* name;
    Bytes file;
    // True asks for a trailer, which a plain build lacks.
    bool appended;
    int result;
  };
  HeaderFields longTitle;
  // Far beyond the 40 characters a title may have.
  longTitle.titleLength = 200;
  HeaderFields hugeContext;
  // Refused with 1, not the out-of-memory 2, while the record keeps its original size.
  hugeContext.contextSize = 0x7FFFFFFF;
  HeaderFields noTitle;
  noTitle.titleLength = 0;
  Bytes shortHeader = test::BuildCourseware(HeaderFields{});
  shortHeader.resize(100);
  const Case cases[] = {
      {"title length 200", test::BuildCourseware(longTitle), false, 1},
      {"title length 0", test::BuildCourseware(noTitle), false, 1},
      {"context size 2 GiB", test::BuildCourseware(hugeContext), false, 1},
      {"short header", shortHeader, false, 1},
      {"no trailer", test::BuildCourseware(HeaderFields{}), true, 1},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.Write("bad.lrx", c.file);
    CoursewareFile* record = CoursewareFile::Allocate(kMainCoursewareRecordSize);
    EXPECT_EQ(OpenCoursewareFile(path, c.appended, &record), c.result);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(CoursewareFile::IsOpen(record));
    EXPECT_EQ(record->allocatedSize, kMainCoursewareRecordSize);
    CoursewareFile::Destroy(record);
  }
}

TEST(CoursewareOpen, ResultCodes) {
  test::TempDir dir;
  CoursewareFile* record = nullptr;
  // A missing file gives 1 and leaves the null pointer null.
  EXPECT_EQ(OpenCoursewareFile(dir.File("missing.lrx"), false, &record), 1);
  EXPECT_EQ(record, nullptr);

  // The header is not range-checked here: a version of 200 still opens.
  HeaderFields f;
  f.version = 200;
  std::string path = dir.Write("v.lrx", test::BuildCourseware(f));
  ASSERT_EQ(OpenCoursewareFile(path, false, &record), 0);
  ASSERT_NE(record, nullptr);
  // A default header gets a 65536-byte record.
  EXPECT_EQ(record->allocatedSize, 65536u);

  // Shared for reading: a second read-write opening fails while the first
  // holds the file, reading is still possible.
  CoursewareFile* second = nullptr;
  // While record holds the file, a second read-write open fails with 1. Validation still reads it
  // and returns -3, the version check's refusal of 200.
  EXPECT_EQ(OpenCoursewareFile(path, false, &second), 1);
  std::uint8_t kind = 0;
  EXPECT_EQ(ValidateCoursewareFile(path, &kind, nullptr, nullptr), -3);
  CoursewareFile::Close(record);
  // Once the first holder has closed, the same file opens again.
  EXPECT_EQ(OpenCoursewareFile(path, false, &second), 0);
  CoursewareFile::Close(second);

  // Out of memory: 2, and the file is not left open (a writer may open it).
  HeaderFields big;
  big.contextSize = 300000;
  std::string bigPath = dir.Write("big.lrx", test::BuildCourseware(big));
  // The cap is below the 300000-byte record this header asks for.
  CoursewareFile::SetAllocationLimit(100000);
  EXPECT_EQ(OpenCoursewareFile(bigPath, false, &record), 2);
  CoursewareFile::SetAllocationLimit(0);
  // The failed open leaves the existing record not open and releases the file.
  EXPECT_FALSE(CoursewareFile::IsOpen(record));
  // With the cap lifted, the same file opens at once at its full context size.
  EXPECT_EQ(OpenCoursewareFile(bigPath, false, &second), 0);
  EXPECT_EQ(second->allocatedSize, 300000u);
  CoursewareFile::Destroy(second);
  CoursewareFile::Destroy(record);
}

// The tag counts only when the header holds all of it. Up to 38 title characters it reads as 3; at
// 39 and 40 it reads as 0, although the data area continues it.
TEST(CoursewareScriptTag, OnlyWhereItFitsInTheHeader) {
  struct Case {
    std::size_t titleChars;
    std::uint8_t expected;
  };
  const Case cases[] = {{1, 3}, {38, 3}, {39, 0}, {40, 0}};
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titleChars);
    HeaderFields f;
    f.title = std::u16string(c.titleChars, u'T');
    f.scriptTag = 3;  // partly written for 39 characters, not at all for 40
    // The data area continues the tag that the header cut off.
    Bytes rest;
    if (c.titleChars == 39) rest = {'R', 3};
    if (c.titleChars == 40) rest = {'d', 'h', 'R', 3};
    Bytes file = test::BuildCourseware(f, rest);
    CoursewareFile* record = nullptr;
    ASSERT_EQ(OpenCoursewareFile(dir.Write("s.lrx", file), false, &record), 0);
    // 0 for 39 and 40 characters shows that the bytes placed in the data area are not read for the
    // tag.
    EXPECT_EQ(record->scriptKind, c.expected);
    CoursewareFile::Destroy(record);
  }
}

TEST(CoursewareText, SeekDataAndReadText) {
  test::TempDir dir;
  // 8-bit: 5 characters, the high ones zero-extended.
  HeaderFields narrow;
  narrow.encoding = 2;
  ByteWriter data8;
  // Seven filler bytes, then five characters, so the text starts at data offset 7.
  data8.Fill(7, 0).Raw({'H', 'e', 0x80, 0xE9, 0xFF});
  Bytes mp3 = Mp3Bytes(50);
  std::string p8 = dir.Write("n.mp3", test::AppendCourseware(mp3, test::BuildCourseware(narrow, data8.Data())));
  CoursewareFile* record = nullptr;
  ASSERT_EQ(OpenCoursewareFile(p8, true, &record), 0);
  // SeekData returns the absolute position: the base after the MP3, plus the 292-byte header, plus
  // the data offset.
  EXPECT_EQ(CoursewareFile::SeekData(record, 7), static_cast<std::int64_t>(test::AppendedBase(mp3) + 292 + 7));
  char16_t buf[8];
  // Every slot is marked, so slots that ReadText does not touch can be seen.
  std::fill(std::begin(buf), std::end(buf), u'?');
  CoursewareFile::ReadText(record, buf, 5);
  EXPECT_EQ(std::u16string(buf, 5), std::u16string(u"He\u0080\u00E9\u00FF"));
  EXPECT_EQ(buf[5], u'?');  // 2n bytes at most are touched

  // Reading past the end of the file yields NULs for the missing characters.
  CoursewareFile::SeekData(record, 10);
  // From offset 10 only two characters exist, at offsets 10 and 11; the test checks just those
  // two.
  CoursewareFile::ReadText(record, buf, 4);
  EXPECT_EQ(buf[0], 0xE9);
  EXPECT_EQ(buf[1], 0xFF);
  CoursewareFile::Destroy(record);
  record = nullptr;

  // UTF-16LE.
  HeaderFields wide;
  wide.encoding = 0x83;
  ByteWriter data16;
  // Three UTF-16LE characters take 6 bytes, so data offset 2 is the second character.
  data16.Utf16(u"语言A");
  ASSERT_EQ(OpenCoursewareFile(dir.Write("w.lrx", test::BuildCourseware(wide, data16.Data())), false, &record), 0);
  CoursewareFile::SeekData(record, 2);
  CoursewareFile::ReadText(record, buf, 3);
  // Only two characters remain after offset 2, so the third comes back as NUL.
  EXPECT_EQ(std::u16string(buf, 3), std::u16string(u"言A\0", 3));
  // A data offset far past the end reads nothing and never fails hard.
  EXPECT_GT(CoursewareFile::SeekData(record, 0xFFFFFFFFu), 0xFFFFFFFFll);
  CoursewareFile::ReadText(record, buf, 2);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 0);
  CoursewareFile::Destroy(record);
}

}  // namespace
}  // namespace lrx
