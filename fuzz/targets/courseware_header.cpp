// The courseware container and header: plain files and coursewares appended
// to an MP3 file, checked as the catalogue checks them and loaded into the
// open-courseware record as the program loads them, in a record that must
// grow and in one that is already large enough, and opened read only as
// dictionaries and word-voice libraries are.
// Covers: engine/CoursewareFile.cpp
// Besides: AppendNumber CopyWide AppendAscii FormatArgs SetAllocationLimit
#include <cstring>

#include "engine/CoursewareFile.h"
#include "fuzz/FuzzSupport.h"

using namespace lrx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input;
  const std::string& path = input.Write(data, size);
  const fuzz::Bytes before(data, data + size);

  for (const bool appended : {false, true}) {
    std::uint8_t kind = 0;
    std::uint32_t base = 0;
    CoursewareHeader header;
    const int check = ValidateCoursewareFile(path, &kind, appended ? &base : nullptr, &header);
    FUZZ_CHECK(check == 1 || check == -1 || check == -2 || check == -3 || check == -4);
    if (check == 1) {
      FUZZ_CHECK(kind >= 1 && kind <= 7);
      FUZZ_CHECK(static_cast<std::uint64_t>(base) + kCoursewareHeaderSize <= size);
    }

    for (const std::uint32_t start : {388u, kMainCoursewareRecordSize}) {
      CoursewareFile* record = CoursewareFile::Allocate(start);
      FUZZ_CHECK(record != nullptr);
      const int loaded = OpenCoursewareFile(path, appended, &record);
      FUZZ_CHECK(loaded == 0 || loaded == 1 || loaded == 2);
      FUZZ_CHECK(record != nullptr || loaded == 2);
      if (loaded == 0) {
        FUZZ_CHECK(CoursewareFile::IsOpen(record));
        FUZZ_CHECK(record->titleLength >= 1 && record->titleLength <= 40);
        FUZZ_CHECK(record->allocatedSize >= start && record->AreaSize() >= kCoursewareHeaderSize);
        // The header copy is what lies at the base.
        if (check == 1) FUZZ_CHECK(std::memcmp(record->Area(), header.bytes, kCoursewareHeaderSize) == 0);
        // Text read anywhere in the data area, also past its end.
        char16_t text[64];
        for (const std::uint32_t offset : {0u, 1u, 508u, 0xFFFFFFF0u}) {
          CoursewareFile::SeekData(record, offset);
          CoursewareFile::ReadText(record, text, 64);
        }
      } else {
        FUZZ_CHECK(!CoursewareFile::IsOpen(record));
      }
      CoursewareFile::Destroy(record);
    }
    // Opened read only as dictionaries and word-voice libraries are: only a
    // header of the kind asked for opens.
    for (const std::uint8_t expected : {std::uint8_t{3}, std::uint8_t{7}}) {
      CoursewareFile* record = nullptr;
      const int opened = OpenCoursewareFileForReading(path, appended, expected, &record);
      if (opened == 0) {
        FUZZ_CHECK(check == 1 && kind == expected && CoursewareFile::IsOpen(record));
      }
      CoursewareFile::Destroy(record);
    }
  }
  // Checking and loading never write.
  FUZZ_CHECK(input.Read() == before);
  return 0;
}
