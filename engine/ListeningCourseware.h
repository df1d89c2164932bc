#pragma once
// Reader of listening-and-speaking coursewares: units (one recorded sentence
// each, with translation, explanation and picture), chapters, and the saved
// unit that is the learner's record of this kind.
#include <cstddef>
#include <cstdint>

#include "engine/CoursewareFile.h"

namespace lrx {

struct WordSpan;

constexpr std::uint16_t kNoUnit = 0xFFFF;
constexpr std::uint16_t kNoPicture = 0xFFFF;
constexpr std::uint16_t kToEndOfAudio = 0xFFFF;
constexpr std::size_t kListeningDescriptorSize = 28;
// Bytes the reader's own fields take at the start of the record's reader
// area (their size in the file format's 32-bit layout); the directory copy and
// the unit buffer follow them.
constexpr std::size_t kListeningStateBytes = 92;
constexpr int kClozeMaxWords = 100;

// Offsets below are byte offsets into the directory copy or the unit buffer;
// kNoOffset stands for "none".
constexpr std::uint16_t kNoOffset = 0xFFFF;

struct ListeningCourseware {
  // The descriptor as read; savedUnit is the value last read or written.
  std::uint16_t savedUnit;
  std::uint16_t unitCount;
  std::uint8_t flags;
  std::uint8_t chapterCount;
  std::uint16_t directorySize;
  std::uint16_t pictureCount;
  std::uint8_t reservedCount;
  std::uint8_t pad0;
  // Inside the directory copy.
  std::uint16_t directorySubBlock;  // content of its sub-block, or kNoOffset
  std::uint16_t pictureTable;
  std::uint16_t reservedTable;
  std::uint16_t chapterTable;
  std::uint16_t chapterNames;
  std::uint16_t viewPicture;  // picture the view last loaded, 0xFFFF none
  // The loaded unit.
  std::uint16_t unitIndex;  // kNoUnit when none
  std::uint16_t unitStart;  // tenths of a second
  std::uint16_t unitEnd;    // tenths of a second; kToEndOfAudio for the last unit
  std::uint16_t unitSize;
  // Inside the unit buffer.
  std::uint16_t sentence;
  std::uint16_t translation;
  std::uint16_t explanation;
  std::uint16_t reservedRun;
  std::uint16_t paragraphLengths;
  std::uint16_t unitSubBlock;
  std::uint32_t unitOffset;   // data offset of the loaded unit
  std::uint32_t unit0Offset;  // 28 + directory size
  std::uint16_t largestUnit;  // size of the largest unit record
  std::uint8_t valid;         // 1 when the directory passed its checks
  std::uint8_t pad1;
  // The unit PictureInForce last answered for (kNoUnit: none) and its answer.
  std::uint16_t pictureUnit;
  std::uint16_t pictureOfUnit;

  // The reader's state in the courseware record (null when the record is too small).
  static ListeningCourseware* Of(CoursewareFile* file);

  // 1 when the courseware was read; 0 when its descriptor or directory is
  // damaged (nothing is loaded then, and Close writes nothing).
  static int Open(CoursewareFile* file);
  static void Close(CoursewareFile* file);
  static int LoadUnit(CoursewareFile* file, std::uint16_t index);
  static int NavigateUnit(CoursewareFile* file, int how);
  // The picture of the loaded unit: its own, else that of the nearest unit
  // before it that has one (read from those units' records, back to the
  // unit last asked about when that lies before); kNoPicture when none has.
  static std::uint16_t PictureInForce(CoursewareFile* file);

  // Accessors of the loaded unit (valid while unitIndex != kNoUnit).
  const std::uint8_t* Directory() const;
  const std::uint8_t* UnitRecord() const;
  int SentenceLength() const { return UnitRecord()[0]; }
  int TranslationLength() const { return UnitRecord()[1]; }
  int ParagraphCount() const { return UnitRecord()[2]; }
  std::uint16_t PictureIndex() const;
  int ExplanationLength() const;
  const char16_t* SentenceText() const;
  const char16_t* TranslationText() const;
  const char16_t* ExplanationText() const;
  const std::uint8_t* ParagraphLengthTable() const;
  // Chapters: name (length characters) and first unit.
  int ChapterNameLength(int chapter) const;
  std::uint16_t ChapterFirstUnit(int chapter) const;
  const char16_t* ChapterName(int chapter) const;
  // Picture entry i: absolute file offset and size; false when i is out of range.
  bool Picture(int i, std::uint32_t* offset, std::uint32_t* size) const;
};

// Returns the text to show for the loaded sentence: the sentence itself, or
// the scratch buffer (sentence length characters, then 200 bytes for spans)
// holding a copy with a share of its words replaced by underscores.
const char16_t* MakeCloze(const ListeningCourseware* unit, char16_t* scratch, std::uint16_t percent);
// Pointer to the sub-block content when its letters match; null otherwise.
// `available` is how many bytes may be read at the block.
const std::uint8_t* CheckWynSubBlock(const std::uint8_t* block, std::size_t available);

}  // namespace lrx
