/*
 * Reads a listening courseware record whose reader state sits at the start of the file's area,
 * followed by a copy of the directory and then a buffer holding one unit record. Open reads the
 * descriptor and directory, checks that the tables and the largest unit fit, and loads the saved
 * unit. LoadUnit finds a unit's data offset by summing directory sizes, and ReadUnit checks the
 * record and stores offsets of its texts relative to the unit buffer. The accessors resolve texts
 * and tables through those offsets, PictureInForce searches earlier units for a picture, and Close
 * writes the loaded unit index back when it changed.
 */
#include "engine/ListeningCourseware.h"

#include <algorithm>
#include <cstring>

#include "engine/LineLayout.h"
#include "engine/LittleEndian.h"

namespace lrx {

namespace {

// Descriptor flag bit: the directory and every unit record carry a WYN sub-block behind their
// tables.
constexpr std::uint8_t kFlagSubBlocks = 0x10;
// Fixed unit header: bytes 0, 1 and 2 give the lengths a, b and e, bytes 4 and 5 give f1 and f2,
// bytes 6-7 the picture and bytes 8-9 the explanation length x.
constexpr std::size_t kUnitFixedBytes = 10;
constexpr std::size_t kSubBlockMinBytes = 4;

// The directory copy begins right behind the reader state in the file's area.
std::uint8_t* DirectoryOf(CoursewareFile* file) { return file->Area() + kListeningStateBytes; }

// The unit buffer starts behind the directory copy, on an even byte so that
// its UTF-16 texts are aligned.
std::size_t UnitBufferOffset(std::uint16_t directorySize) {
  // For example, directorySize 101 gives (102 & ~1) = 102, so the buffer starts 102 bytes behind
  // the state.
  return kListeningStateBytes + ((directorySize + 1u) & ~1u);
}

// Directory entry i is four bytes: the unit's start (u16) and then its record size (u16).
std::uint16_t UnitSizeAt(const ListeningCourseware* s, const std::uint8_t* dir, std::uint16_t i) {
  return LoadU16(dir + 4u * i + 2);
}
std::uint16_t UnitStartAt(const std::uint8_t* dir, std::uint16_t i) { return LoadU16(dir + 4u * i); }

// Reads the unit record at the data offset into the unit buffer and checks
// that its texts lie inside the record. 1 on success.
int ReadUnit(CoursewareFile* file, ListeningCourseware* s, std::uint16_t index, std::uint32_t offset) {
  const std::uint8_t* dir = DirectoryOf(file);
  const std::uint16_t size = UnitSizeAt(s, dir, index);
  std::uint8_t* buffer = file->Area() + UnitBufferOffset(s->directorySize);
  if (size < kUnitFixedBytes) return 0;
  CoursewareFile::SeekData(file, offset);
  if (ReadBytes(file->handle, buffer, size) != size) return 0;
  // a, b, x, f1 and f2 count UTF-16 characters (two bytes each) and e counts paragraph-length
  // bytes; a=5, b=3, x=10, f1=f2=0, e=2 gives 10 + 2*18 + 2 = 48.
  const std::size_t a = buffer[0], b = buffer[1], e = buffer[2], f1 = buffer[4], f2 = buffer[5];
  const std::size_t x = LoadU16(buffer + 8);
  std::size_t end = kUnitFixedBytes + 2 * (a + b + x + f1 + f2) + e;
  // With sub-blocks the record must also hold at least the four signature bytes.
  if (s->flags & kFlagSubBlocks) end += kSubBlockMinBytes;
  if (end > size) return 0;
  // The explanation paragraphs must add up to the explanation length.
  std::size_t paragraphs = 0;
  const std::uint8_t* lengths = buffer + kUnitFixedBytes + 2 * (a + b + x + f1 + f2);
  for (std::size_t k = 0; k < e; ++k) paragraphs += lengths[k];
  // The check only refuses a sum larger than x, so a sum below x passes.
  if (paragraphs > x) return 0;

  s->unitIndex = index;
  s->unitOffset = offset;
  s->unitSize = size;
  s->unitStart = UnitStartAt(dir, index);
  // The last unit has no next start, so it runs to the end of the audio.
  s->unitEnd = (index + 1 < s->unitCount) ? UnitStartAt(dir, index + 1) : kToEndOfAudio;
  // Offsets into the unit buffer, laid out in order: sentence, translation, explanation, reserved
  // run, paragraph lengths.
  s->sentence = kUnitFixedBytes;
  s->translation = static_cast<std::uint16_t>(kUnitFixedBytes + 2 * a);
  s->explanation = static_cast<std::uint16_t>(kUnitFixedBytes + 2 * (a + b));
  s->reservedRun = static_cast<std::uint16_t>(kUnitFixedBytes + 2 * (a + b + x));
  s->paragraphLengths = static_cast<std::uint16_t>(kUnitFixedBytes + 2 * (a + b + x + f1 + f2));
  s->unitSubBlock = kNoOffset;
  if (s->flags & kFlagSubBlocks) {
    const std::size_t at = s->paragraphLengths + e;
    // The sub-block follows the paragraph-length table; when its signature does not match,
    // unitSubBlock stays kNoOffset.
    const std::uint8_t* content = CheckWynSubBlock(buffer + at, size - at);
    if (content) s->unitSubBlock = static_cast<std::uint16_t>(content - buffer);
  }
  return 1;
}

}  // namespace

ListeningCourseware* ListeningCourseware::Of(CoursewareFile* file) {
  // The directory copy starts at kListeningStateBytes, so the state must fit in front of it.
  static_assert(sizeof(ListeningCourseware) <= kListeningStateBytes, "reader state too large");
  if (!file || file->AreaSize() < kListeningStateBytes) return nullptr;
  return reinterpret_cast<ListeningCourseware*>(file->Area());
}

// Byte 0 is the header length l, and bytes 1-3 are 'W', 'Y' and 'N' each ORed with l; the content
// starts l bytes in and must lie within available.
const std::uint8_t* CheckWynSubBlock(const std::uint8_t* block, std::size_t available) {
  if (!block || available < kSubBlockMinBytes) return nullptr;
  const std::uint8_t l = block[0];
  if (block[1] != ('W' | l) || block[2] != ('Y' | l) || block[3] != ('N' | l)) return nullptr;
  if (l > available) return nullptr;
  return block + l;
}

int ListeningCourseware::Open(CoursewareFile* file) {
  ListeningCourseware* s = Of(file);
  if (!s) return 0;
  // Zeroing clears every field before the "none" sentinels are set.
  std::memset(s, 0, sizeof *s);
  s->unitIndex = kNoUnit;
  s->viewPicture = kNoUnit;
  s->pictureUnit = kNoUnit;
  s->directorySubBlock = kNoOffset;

  std::uint8_t d[kListeningDescriptorSize];
  CoursewareFile::SeekData(file, 0);
  if (ReadBytes(file->handle, d, sizeof d) != sizeof d) return 0;
  s->savedUnit = LoadU16(d);
  s->unitCount = LoadU16(d + 2);
  s->flags = d[4];
  s->chapterCount = d[5];
  s->directorySize = LoadU16(d + 6);
  s->pictureCount = LoadU16(d + 14);
  s->reservedCount = d[23];
  // Unit 0 follows the descriptor and the directory in the data.
  s->unit0Offset = kListeningDescriptorSize + s->directorySize;

  // The directory's tables must fit in the directory, and the directory with
  // the largest unit must fit in the record the header asked for.
  const std::size_t n = s->unitCount, p = s->pictureCount, r = s->reservedCount, c = s->chapterCount;
  // Entries take 4 bytes per unit, 8 per picture, 2 per reserved entry and 4 per chapter; n=10,
  // p=2, r=0, c=3 needs 40 + 16 + 12 = 68.
  std::size_t needed = 4 * n + 8 * p + 2 * r + 4 * c;
  if (needed > s->directorySize) return 0;
  // Checked before reading, so the directory copy cannot pass the end of the area.
  if (UnitBufferOffset(s->directorySize) > file->AreaSize()) return 0;
  std::uint8_t* dir = DirectoryOf(file);
  if (ReadBytes(file->handle, dir, s->directorySize) != s->directorySize) return 0;
  s->pictureTable = static_cast<std::uint16_t>(4 * n);
  s->reservedTable = static_cast<std::uint16_t>(4 * n + 8 * p);
  s->chapterTable = static_cast<std::uint16_t>(4 * n + 8 * p + 2 * r);
  s->chapterNames = static_cast<std::uint16_t>(needed);
  // Chapter names follow the tables back to back, each as long as the UTF-16 count in its chapter
  // entry.
  for (std::size_t k = 0; k < c; ++k) needed += 2u * LoadU16(dir + s->chapterTable + 4 * k);
  if (needed > s->directorySize) return 0;
  std::uint16_t largest = 0;
  for (std::size_t k = 0; k < n; ++k) largest = std::max(largest, LoadU16(dir + 4 * k + 2));
  // Because every unit size is at most largest, ReadUnit's read of any unit stays inside the area.
  if (UnitBufferOffset(s->directorySize) + largest > file->AreaSize()) return 0;
  s->largestUnit = largest;
  if (s->flags & kFlagSubBlocks) {
    const std::uint8_t* content = CheckWynSubBlock(dir + needed, s->directorySize - needed);
    if (content) s->directorySubBlock = static_cast<std::uint16_t>(content - dir);
  }
  s->valid = 1;
  // A saved unit past the last (0xFFFF among them) opens at the first. The
  // field keeps the file's value, so that leaving on the first unit writes
  // it there.
  if (s->unitCount > 0) LoadUnit(file, s->savedUnit < s->unitCount ? s->savedUnit : 0);
  return 1;
}

void ListeningCourseware::Close(CoursewareFile* file) {
  ListeningCourseware* s = Of(file);
  // Only writes when a unit is loaded and it differs from the value already saved.
  if (s && s->valid && CoursewareFile::IsOpen(file) && s->unitIndex != kNoUnit && s->unitIndex != s->savedUnit) {
    std::uint8_t b[2] = {static_cast<std::uint8_t>(s->unitIndex & 0xFF), static_cast<std::uint8_t>(s->unitIndex >> 8)};
    // The saved unit is the descriptor's first two bytes, at the start of the data.
    const std::int64_t at = static_cast<std::int64_t>(file->base) + static_cast<std::int64_t>(kCoursewareHeaderSize);
    if (WriteRecord(file->handle, at, b, 2)) s->savedUnit = s->unitIndex;
  }
  if (s) s->valid = 0;
  CoursewareFile::Close(file);
}

int ListeningCourseware::LoadUnit(CoursewareFile* file, std::uint16_t index) {
  ListeningCourseware* s = Of(file);
  if (!s || !s->valid || index >= s->unitCount) return 0;
  // Loading the same index again does not reread it.
  if (index == s->unitIndex) return 1;
  const std::uint8_t* dir = DirectoryOf(file);
  std::uint16_t from = 0;
  std::uint32_t offset = s->unit0Offset;
  // Forward moves sum from the current unit; otherwise the sum starts at unit 0. From unit 5 at
  // offset O, unit 7 lies at O + size5 + size6.
  if (s->unitIndex != kNoUnit && index > s->unitIndex) {
    from = s->unitIndex;
    offset = s->unitOffset;
  }
  for (std::uint16_t k = from; k < index; ++k) offset += UnitSizeAt(s, dir, k);

  // ReadUnit reads into the shared buffer before checking, so a failed read leaves it overwritten
  // and the old unit must be read again.
  const std::uint16_t oldIndex = s->unitIndex;
  const std::uint32_t oldOffset = s->unitOffset;
  if (ReadUnit(file, s, index, offset)) return 1;
  // The new unit could not be read: keep showing the old one.
  if (oldIndex == kNoUnit || !ReadUnit(file, s, oldIndex, oldOffset)) s->unitIndex = kNoUnit;
  return 0;
}

int ListeningCourseware::NavigateUnit(CoursewareFile* file, int how) {
  ListeningCourseware* s = Of(file);
  if (!s || !s->valid || s->unitIndex == kNoUnit) return 0;
  // unitCount is at least 1 here because a unit is loaded.
  const std::uint16_t last = static_cast<std::uint16_t>(s->unitCount - 1);
  // how: 1 next, -1 previous, -2 first, 2 last; 0 when the unit is already at that end or how is
  // unknown.
  switch (how) {
    case 1:
      if (s->unitIndex >= last) return 0;
      return LoadUnit(file, static_cast<std::uint16_t>(s->unitIndex + 1));
    case -1:
      if (s->unitIndex == 0) return 0;
      return LoadUnit(file, static_cast<std::uint16_t>(s->unitIndex - 1));
    case -2:
      if (s->unitIndex == 0) return 0;
      return LoadUnit(file, 0);
    case 2:
      if (s->unitIndex >= last) return 0;
      return LoadUnit(file, last);
    default: return 0;
  }
}

std::uint16_t ListeningCourseware::PictureInForce(CoursewareFile* file) {
  ListeningCourseware* s = Of(file);
  if (!s || !s->valid || s->unitIndex == kNoUnit) return kNoPicture;
  std::uint16_t found = kNoPicture;
  // The unit's own picture field wins when it names an existing picture.
  if (s->PictureIndex() < s->pictureCount) {
    found = s->PictureIndex();
  } else if (s->pictureCount != 0) {
    // Played on unit by unit, only the units since the last answer are read.
    std::uint16_t stop = 0;
    // A cached answer from an earlier unit limits the search to the units after it and is the
    // fallback.
    if (s->pictureUnit != kNoUnit && s->pictureUnit < s->unitIndex) {
      stop = static_cast<std::uint16_t>(s->pictureUnit + 1);
      found = s->pictureOfUnit;
    }
    // The records lie one after another: their picture fields are read a
    // few kilobytes at a time, backwards from the loaded unit.
    const std::uint8_t* dir = DirectoryOf(file);
    const std::uint64_t data = std::uint64_t{file->base} + kCoursewareHeaderSize;
    const std::uint64_t floor = data + s->unit0Offset;
    std::uint8_t chunk[4096];
    std::uint64_t chunkStart = 0, chunkEnd = 0;
    std::uint32_t offset = s->unitOffset;
    // k runs from unitIndex-1 down to stop, and offset steps back to each record's start.
    for (std::uint16_t k = s->unitIndex; k-- > stop;) {
      const std::uint16_t size = UnitSizeAt(s, dir, k);
      offset -= size;
      if (size < kUnitFixedBytes) continue;  // never loads: it shows nothing
      // The picture field is at byte 6 of each record.
      const std::uint64_t at = data + offset + 6;
      if (at < chunkStart || at + 2 > chunkEnd) {
        chunkEnd = at + 2;
        // The chunk ends just past the field and reaches back up to 4096 bytes, never before unit
        // 0: a field at 10000 gives 5906..10002.
        chunkStart = std::max(floor, chunkEnd > sizeof chunk ? chunkEnd - sizeof chunk : 0);
        // A failed read returns kNoPicture without updating the cache.
        if (chunkStart > at || !ReadFileAt(file->handle, chunkStart, chunk, chunkEnd - chunkStart)) return kNoPicture;
      }
      const std::uint16_t picture = LoadU16(chunk + (at - chunkStart));
      if (picture < s->pictureCount) {
        found = picture;
        break;
      }
    }
  }
  // The answer is cached even when no picture was found.
  s->pictureUnit = s->unitIndex;
  s->pictureOfUnit = found;
  return found;
}

const std::uint8_t* ListeningCourseware::Directory() const {
  return reinterpret_cast<const std::uint8_t*>(this) + kListeningStateBytes;
}

const std::uint8_t* ListeningCourseware::UnitRecord() const {
  return reinterpret_cast<const std::uint8_t*>(this) + UnitBufferOffset(directorySize);
}

std::uint16_t ListeningCourseware::PictureIndex() const { return LoadU16(UnitRecord() + 6); }
int ListeningCourseware::ExplanationLength() const { return LoadU16(UnitRecord() + 8); }

const char16_t* ListeningCourseware::SentenceText() const {
  return reinterpret_cast<const char16_t*>(UnitRecord() + sentence);
}
const char16_t* ListeningCourseware::TranslationText() const {
  return reinterpret_cast<const char16_t*>(UnitRecord() + translation);
}
const char16_t* ListeningCourseware::ExplanationText() const {
  return reinterpret_cast<const char16_t*>(UnitRecord() + explanation);
}
const std::uint8_t* ListeningCourseware::ParagraphLengthTable() const { return UnitRecord() + paragraphLengths; }

int ListeningCourseware::ChapterNameLength(int chapter) const {
  if (chapter < 0 || chapter >= chapterCount) return 0;
  return LoadU16(Directory() + chapterTable + 4 * chapter);
}

std::uint16_t ListeningCourseware::ChapterFirstUnit(int chapter) const {
  if (chapter < 0 || chapter >= chapterCount) return 0;
  return LoadU16(Directory() + chapterTable + 4 * chapter + 2);
}

const char16_t* ListeningCourseware::ChapterName(int chapter) const {
  std::size_t at = chapterNames;
  // Sums the lengths of the names before this one; a chapter past the count yields the end of all
  // names.
  for (int k = 0; k < chapter && k < chapterCount; ++k) at += 2u * ChapterNameLength(k);
  return reinterpret_cast<const char16_t*>(Directory() + at);
}

bool ListeningCourseware::Picture(int i, std::uint32_t* offset, std::uint32_t* size) const {
  if (i < 0 || i >= pictureCount) return false;
  // Picture entry: a u32 offset followed by a u32 size.
  const std::uint8_t* e = Directory() + pictureTable + 8 * i;
  *offset = LoadU32(e);
  *size = LoadU32(e + 4);
  return true;
}

const char16_t* MakeCloze(const ListeningCourseware* unit, char16_t* scratch, std::uint16_t percent) {
  const char16_t* sentence = unit->SentenceText();
  const int a = unit->SentenceLength();
  if (percent == 0 || a == 0) return sentence;
  // scratch must hold the sentence copy and, behind it, up to kClozeMaxWords word spans.
  auto* spans = reinterpret_cast<WordSpan*>(scratch + a);
  const int words = SplitWords(sentence, a, spans, kClozeMaxWords);
  // 7 words at 30% hides 2; 2 words at 30% gives 0 and returns the sentence; 4 words at 20% gives
  // 0 and is raised to 1.
  int hide = words * percent / 100;
  if (hide == 0) {
    if (words < 3) return sentence;
    hide = 1;
  }
  std::memcpy(scratch, sentence, sizeof(char16_t) * a);
  bool hidden[kClozeMaxWords] = {};
  // Each round hides the longest word not yet hidden; on equal lengths the earlier word wins
  // because the comparison is strict.
  for (int h = 0; h < hide; ++h) {
    int best = -1;
    for (int w = 0; w < words; ++w) {
      if (!hidden[w] && (best < 0 || spans[w].length > spans[best].length)) best = w;
    }
    if (best < 0) break;
    hidden[best] = true;
    // The hidden word becomes underscores, clipped at the sentence length.
    for (int k = 0; k < spans[best].length && spans[best].start + k < a; ++k) scratch[spans[best].start + k] = u'_';
  }
  return scratch;
}

}  // namespace lrx
