#include "engine/VocabularyCourseware.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/FileIO.h"
#include "engine/LittleEndian.h"
#include "engine/Random.h"

static_assert(std::endian::native == std::endian::little, "the record images are little-endian");

namespace lrx {

namespace {

constexpr std::uint16_t kFlagRecordsInitialised = 0x8000;
constexpr std::uint32_t kNever = 0xFFFFFFF0u;
constexpr std::size_t kPictureEntryBytes = 8;
constexpr std::uint16_t kWindowBefore = 15;   // records kept before the one asked for
constexpr std::uint16_t kWindowRecords = 60;  // records a window is placed for
// Draws of a wrong choice before the remaining ones are taken in order; a
// generator giving the program's odds takes a handful.
constexpr int kChoiceDrawAttempts = 1000;

void StoreU32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }

std::size_t AlignEven(std::size_t n) { return (n + 1) & ~static_cast<std::size_t>(1); }

// The texts of a record (L1, L2, T1, T2, E1, E2 units and L0 codes) lie
// inside its size.
bool RecordIsSound(const std::uint8_t* record, std::size_t size) {
  if (size < kWordRecordFixedBytes) return false;
  return WordRecordSize(record[4], record[5], record[6], record[8], record[9], record[10], record[11]) <= size;
}

std::uint8_t* SharedBuffer(CoursewareFile* file, const VocabularyCourseware* v) {
  return file->Area() + v->sharedOffset;
}

std::uint64_t DataPosition(const CoursewareFile* file, std::uint32_t dataOffset) {
  return static_cast<std::uint64_t>(file->base) + kCoursewareHeaderSize + dataOffset;
}

// The reader of an open courseware whose records are open.
VocabularyCourseware* Opened(CoursewareFile* file) {
  VocabularyCourseware* v = VocabularyCourseware::Of(file);
  return (v && v->opened && CoursewareFile::IsOpen(file)) ? v : nullptr;
}

bool HasFilterBitNotDone(std::uint8_t status, std::uint8_t filter) {
  return (status & filter) != 0 && (status & kStatusDone) == 0;
}

}  // namespace

std::size_t WordRecordSize(std::uint8_t word, std::uint8_t phonetic, std::uint8_t explanation, std::uint8_t example1,
                           std::uint8_t translation1, std::uint8_t example2, std::uint8_t translation2) {
  return kWordRecordFixedBytes +
         2 * (static_cast<std::size_t>(word) + explanation + example1 + translation1 + example2 + translation2) +
         phonetic;
}

VocabularyCourseware* VocabularyCourseware::Of(CoursewareFile* file) {
  static_assert(sizeof(VocabularyCourseware) == kVocabularyStateBytes, "reader fields as sized for the format");
  if (!file || !file->Area() || file->AreaSize() < kVocabularyStateBytes) return nullptr;
  return reinterpret_cast<VocabularyCourseware*>(file->Area());
}

std::uint16_t VocabularyCourseware::ListPosition(int list) const { return LoadU16(descriptor + 2 * list); }

void VocabularyCourseware::SetListPosition(int list, std::uint16_t wordIndex) {
  descriptor[2 * list] = static_cast<std::uint8_t>(wordIndex);
  descriptor[2 * list + 1] = static_cast<std::uint8_t>(wordIndex >> 8);
}

std::uint16_t VocabularyCourseware::Flags() const { return LoadU16(descriptor + 8); }
std::uint16_t VocabularyCourseware::WordCount() const { return LoadU16(descriptor + 10); }
std::uint32_t VocabularyCourseware::RecordsOffset() const { return LoadU32(descriptor + 16); }
std::uint32_t VocabularyCourseware::WordsOffset() const { return LoadU32(descriptor + 20); }

bool VocabularyCourseware::Picture(CoursewareFile* file, std::uint16_t i, std::uint32_t* offset,
                                   std::uint32_t* size) const {
  if (i >= PictureCount()) return false;
  const std::uint8_t* entry = file->Area() + kVocabularyStateBytes + kPictureEntryBytes * i;
  if (offset) *offset = LoadU32(entry);
  if (size) *size = LoadU32(entry + 4);
  return true;
}

void VocabularyCourseware::SetReviewIntervals(CoursewareFile* file, const std::uint32_t minutes[6]) {
  VocabularyCourseware* v = Of(file);
  if (!v) return;
  for (int k = 0; k < 6; ++k) v->intervals[k] = minutes[k] << 4;
  v->intervals[6] = kNever;
}

std::uint32_t VocabularyCourseware::Open(CoursewareFile* file, int mode) {
  VocabularyCourseware* v = Of(file);
  if (!v) return 0;
  std::uint32_t intervals[7];
  std::memcpy(intervals, v->intervals, sizeof intervals);
  std::memset(v, 0, sizeof *v);
  std::memcpy(v->intervals, intervals, sizeof intervals);
  v->windowFirst = kNoWord;
  v->filter = kFilterOpened;
  if (!CoursewareFile::IsOpen(file)) return 0;
  const FileHandle h = file->handle;

  // Descriptor and picture table; everything must fit the record and the file.
  if (!ReadFileAt(h, DataPosition(file, 0), v->descriptor, kVocabularyDescriptorSize)) return 0;
  const std::size_t p = v->PictureCount();
  const std::size_t n = v->WordCount();
  const std::size_t area = file->AreaSize();
  const std::size_t statusAt = kVocabularyStateBytes + kPictureEntryBytes * p;
  const std::size_t sharedAt = statusAt + (n & ~static_cast<std::size_t>(3)) + 4;
  if (sharedAt + 4 * n > area) return 0;  // the schedule array must fit the shared buffer
  if (p != 0 && !ReadFileAt(h, DataPosition(file, kVocabularyDescriptorSize), file->Area() + kVocabularyStateBytes,
                            kPictureEntryBytes * p)) {
    return 0;
  }
  // The records are written in place: they must lie inside the file, behind
  // the header, the descriptor and the picture table, which a write of the
  // records would otherwise overwrite.
  const std::int64_t fileSize = FileSizeOf(h);
  const std::uint64_t r = v->RecordsOffset();
  if (fileSize < 0 || r + 4 + 5 * static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(fileSize)) return 0;
  if (r < DataPosition(file, static_cast<std::uint32_t>(kVocabularyDescriptorSize + kPictureEntryBytes * p))) return 0;

  v->statusOffset = static_cast<std::uint32_t>(statusAt);
  v->sharedOffset = static_cast<std::uint32_t>(sharedAt);
  v->windowCapacity = static_cast<std::uint32_t>(area - sharedAt);
  v->windowFileOffset = v->WordsOffset();
  v->now = v->base = GetClockMinutes();
  SeedRandomFromClock();

  std::uint8_t* status = v->Status(file);
  std::uint8_t* schedule = SharedBuffer(file, v);
  if (mode == 0 && (v->Flags() & kFlagRecordsInitialised)) {
    std::uint8_t baseBytes[4];
    if (!ReadFileAt(h, r, baseBytes, 4) || !ReadFileAt(h, r + 4, status, n) ||
        !ReadFileAt(h, r + 4 + n, schedule, 4 * n)) {
      return 0;
    }
    v->base = LoadU32(baseBytes);
    // A clock earlier than the base time marks nothing due.
    const bool clockBehind = v->now < v->base;
    const std::uint32_t m = (v->now - v->base) << 4;
    std::size_t changed = 0;  // one past the last changed word
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t s = status[i];
      if (s & kStatusNotes) ++v->notesCount;
      if (s & kStatusNew) {
        ++v->newCount;
        continue;
      }
      if (s & kStatusDue) {
        ++v->dueCount;
        continue;
      }
      if (clockBehind) continue;
      std::uint32_t hv = LoadU32(schedule + 4 * i);
      const std::uint32_t stage = hv & 15;
      if (hv == 0 || hv >= m || stage >= 7 || m - hv < v->intervals[stage]) continue;
      if (stage + 1 < 7 && m - hv >= v->intervals[stage + 1]) hv = m - v->intervals[stage];
      StoreU32(schedule + 4 * i, (hv & ~15u) | (stage + 1));
      status[i] = static_cast<std::uint8_t>((s & kStatusNotes) | kStatusDue | 1);
      ++v->dueCount;
      changed = i + 1;
    }
    if (changed != 0) WriteRecord(h, static_cast<std::int64_t>(r + 4 + n), schedule, 4 * changed);
    v->opened = 1;
    return kRecordsOpened;
  }

  // Reset: base time now, every word new, every schedule word 0.
  std::uint8_t baseBytes[4];
  StoreU32(baseBytes, v->now);
  std::memset(status, kStatusNew, n);
  std::memset(schedule, 0, 4 * n);
  // The base time, the status bytes and the schedule words lie end to end:
  // one record, written whole before the flags mark it initialised.
  std::vector<std::uint8_t> block(4 + 5 * n);
  std::memcpy(block.data(), baseBytes, 4);
  std::memcpy(block.data() + 4, status, n);
  const bool written = WriteRecord(h, static_cast<std::int64_t>(r), block.data(), block.size());
  if (!written) {
    // The file still holds the old records: report it rather than pretend.
    return 0;
  }
  const std::uint16_t flags = static_cast<std::uint16_t>(v->Flags() | kFlagRecordsInitialised);
  v->descriptor[8] = static_cast<std::uint8_t>(flags);
  v->descriptor[9] = static_cast<std::uint8_t>(flags >> 8);
  v->opened = 1;
  if (!WriteFlags(file)) {
    v->opened = 0;
    return 0;
  }
  v->newCount = static_cast<std::uint16_t>(n);
  return kRecordsOpened;
}

bool VocabularyCourseware::WriteFlags(CoursewareFile* file) {
  VocabularyCourseware* v = Opened(file);
  if (!v) return false;
  const std::uint16_t flags = static_cast<std::uint16_t>(v->Flags() | kFlagRecordsInitialised);
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>(flags >> 8)};
  return WriteRecord(file->handle, static_cast<std::int64_t>(DataPosition(file, 8)), bytes, 2);
}

int VocabularyCourseware::SaveRecords(CoursewareFile* file) {
  VocabularyCourseware* v = Opened(file);
  if (!v) return 0;
  const FileHandle h = file->handle;
  const std::size_t n = v->WordCount();
  const std::uint64_t r = v->RecordsOffset();
  const std::uint8_t* status = v->Status(file);
  bool ok = WriteRecord(h, static_cast<std::int64_t>(DataPosition(file, 0)), v->descriptor, 8);
  ok = WriteRecord(h, static_cast<std::int64_t>(r + 4), status, n) && ok;

  // The schedule array takes the shared buffer back: the window is lost.
  std::uint8_t* schedule = SharedBuffer(file, v);
  v->windowFirst = kNoWord;
  v->windowFileOffset = v->WordsOffset();
  if (!ReadFileAt(h, r + 4 + n, schedule, 4 * n)) {
    // Buffer bytes must never pass for schedule words: stamp nothing.
    return 0;
  }
  // A word learnt in the base time's minute gets stamp 1, not 0 (no stamp);
  // so does every word when the clock runs behind the base time.
  const std::uint32_t minutes = (v->now <= v->base) ? 1 : v->now - v->base;
  const std::uint32_t stamp = minutes << 4;
  std::size_t first = n, last = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (LoadU32(schedule + 4 * i) != 0 || (status[i] & kStatusNew)) continue;
    StoreU32(schedule + 4 * i, stamp);
    first = std::min(first, i);
    last = i;
  }
  if (first < n) {
    ok = WriteRecord(h, static_cast<std::int64_t>(r + 4 + n + 4 * first), schedule + 4 * first,
                     4 * (last - first + 1)) &&
         ok;
  }
  return ok ? 1 : 0;
}

void VocabularyCourseware::Close(CoursewareFile* file) {
  if (!CoursewareFile::IsOpen(file)) return;
  SaveRecords(file);
  if (VocabularyCourseware* v = Of(file)) v->opened = 0;
  CoursewareFile::Close(file);
}

std::uint16_t VocabularyCourseware::CountByMode(CoursewareFile* file, std::uint8_t filter) {
  VocabularyCourseware* v = Of(file);
  if (!v) return 0;
  switch (filter) {
    case kFilterNew: return v->newCount;
    case kFilterNotes: return v->notesCount;
    case kFilterDue: return v->dueCount;
    default: return v->WordCount();
  }
}

void VocabularyCourseware::GetModeCounts(CoursewareFile* file, std::uint32_t counts[2]) {
  VocabularyCourseware* v = Of(file);
  counts[0] = v ? CountByMode(file, v->filter) : 0;
  counts[1] = v ? v->left : 0;
}

int VocabularyCourseware::SetMode(CoursewareFile* file, std::uint8_t filter) {
  VocabularyCourseware* v = Opened(file);
  if (!v) return 0;
  if (filter == v->filter) return 1;
  if (filter == kFilterNew || filter == kFilterDue) {
    v->keepMask = kStatusNotes;
  } else if (filter == kFilterNotes) {
    v->keepMask = kStatusNotes | kStatusNew | kStatusDue;
  } else {
    return 0;
  }
  // The filter being left keeps, as its count, the words it did not finish.
  if (v->filter == kFilterDue) v->dueCount = v->left;
  if (v->filter == kFilterNew) v->newCount = v->left;
  v->filter = filter;
  v->newInARow = 0;
  v->left = 0;
  const std::uint8_t* status = v->Status(file);
  const std::size_t n = v->WordCount();
  const std::uint8_t mask = static_cast<std::uint8_t>(filter | kStatusDone);
  std::size_t first = n;
  std::uint16_t left = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if ((status[i] & mask) != filter) continue;
    if (first == n) first = i;
    ++left;
  }
  if (first == n) return 0;
  v->start = static_cast<std::uint16_t>(first);
  v->left = left;
  VocabularyWord scratch;
  if (!LoadWord(file, &scratch, v->start)) return 0;
  v->randomIndex = v->start;
  v->frontier = v->start;
  v->frontierFlag = 1;
  return 1;
}

const std::uint8_t* VocabularyCourseware::FindWordRecord(CoursewareFile* file, std::uint16_t index) {
  VocabularyCourseware* v = Of(file);
  if (!v || v->windowFirst == kNoWord || index < v->windowFirst || index > v->windowLast) return nullptr;
  const std::uint8_t* buffer = SharedBuffer(file, v);
  std::size_t pos = 0;
  for (std::uint32_t k = v->windowFirst; k < index; ++k) pos = AlignEven(pos + LoadU16(buffer + pos));
  return buffer + pos;
}

int VocabularyCourseware::LoadWord(CoursewareFile* file, VocabularyWord* word, std::uint16_t index) {
  VocabularyCourseware* v = Opened(file);
  if (!v || !word) return 0;
  const std::uint32_t n = v->WordCount();
  if (index >= n) return 0;
  if (v->windowFirst == kNoWord || index < v->windowFirst || index > v->windowLast) {
    // Place the window: 15 records before the one asked for, or earlier near
    // the end of the list, so that up to 60 records follow its start.
    std::uint32_t e = 0;
    if (index > kWindowBefore) {
      e = index - kWindowBefore;
      if (e + kWindowRecords > n) e = n <= kWindowRecords ? 0 : n - kWindowRecords;
    }
    std::uint8_t* buffer = SharedBuffer(file, v);
    std::uint64_t offset;
    std::uint32_t k;
    if (v->windowFirst == kNoWord || e < v->windowFirst) {
      offset = v->WordsOffset();
      k = 0;
    } else {
      // Forward: the sizes of the records in memory are known.
      offset = v->windowFileOffset;
      k = v->windowFirst;
      const std::uint32_t stop = std::min<std::uint32_t>(e, v->windowLast);
      std::size_t pos = 0;
      for (; k < stop; ++k) {
        const std::uint16_t size = LoadU16(buffer + pos);
        offset += size;
        pos = AlignEven(pos + size);
      }
    }
    // The sizes of the records not in memory, read from the file a buffer at
    // a time (the buffer is about to receive the window anyway).
    std::size_t chunk = 0, at = 0;
    for (; k < e; ++k) {
      if (at + 2 > chunk) {
        offset += at;
        at = 0;
        chunk = ReadFileAtMost(file->handle, offset, buffer, v->windowCapacity);
      }
      const std::uint16_t size = at + 2 <= chunk ? LoadU16(buffer + at) : 0;
      if (size < kWordRecordFixedBytes) {
        v->windowFirst = kNoWord;
        return 0;
      }
      at += size;
    }
    offset += at;

    // Read, then count the complete records. Each record is kept at an even
    // place of the buffer, so that its UTF-16 texts are aligned; the one
    // padding byte an odd-sized record leaves comes out of the window.
    const std::size_t capacity = v->windowCapacity;
    const std::size_t got = ReadFileAtMost(file->handle, offset, buffer, capacity);
    std::size_t raw = 0, aligned = 0, shift = 0;
    std::uint32_t count = 0;
    while (e + count < n && raw + 2 <= got) {
      const std::size_t size = LoadU16(buffer + raw);
      if (raw + size > got || aligned + size > capacity || !RecordIsSound(buffer + raw, size)) break;
      shift = aligned - raw;  // grows by one after each odd-sized record
      raw += size;
      aligned = AlignEven(aligned + size);
      ++count;
    }
    if (count == 0) {
      v->windowFirst = kNoWord;
      return 0;
    }
    if (shift > 0) {
      // Shift the records right by the padding the last one needs (it then
      // ends where its aligned place ends), then move each one left to its
      // place, never past a record not yet moved.
      std::memmove(buffer + shift, buffer, raw);
      std::size_t from = shift, to = 0;
      for (std::uint32_t c = 0; c < count; ++c) {
        const std::size_t size = LoadU16(buffer + from);
        if (to != from) std::memmove(buffer + to, buffer + from, size);
        from += size;
        to = AlignEven(to + size);
      }
    }
    v->windowFirst = static_cast<std::uint16_t>(e);
    v->windowLast = static_cast<std::uint16_t>(e + count - 1);
    v->windowFileOffset = static_cast<std::uint32_t>(offset);
    if (index > v->windowLast) return 0;
  }

  const std::uint8_t* record = FindWordRecord(file, index);
  const std::uint8_t status = v->Status(file)[index];
  *word = VocabularyWord{};
  word->notes = status & kStatusNotes;
  word->level = status & kStatusLevelMask;
  word->status = status;
  word->index = index;
  word->record = record;
  const auto* text = reinterpret_cast<const char16_t*>(record + kWordRecordFixedBytes);
  word->word = text;
  word->explanation = text + record[4];
  word->translations = word->explanation + record[6];
  word->examples = word->translations + record[9] + record[11];
  word->phonetic = reinterpret_cast<const std::uint8_t*>(word->examples + record[8] + record[10]);
  return 1;
}

void VocabularyCourseware::SkipDoneWords(CoursewareFile* file) {
  VocabularyCourseware* v = Opened(file);
  if (!v) return;
  std::uint8_t* status = v->Status(file);
  const std::uint32_t n = v->WordCount();
  std::uint32_t i = v->start;
  while (i < v->frontier && i < n) {
    if (status[i] & v->filter) {
      if (!(status[i] & kStatusDone)) break;
      status[i] &= v->keepMask;
    }
    ++i;
  }
  if (i != v->start) {
    v->start = static_cast<std::uint16_t>(i);
    if (i != n && i > v->randomIndex) v->randomIndex = static_cast<std::uint16_t>(i);
  }
}

int VocabularyCourseware::AdvanceToNewWord(CoursewareFile* file) {
  VocabularyCourseware* v = Opened(file);
  if (!v) return 0;
  const std::uint32_t n = v->WordCount();
  std::uint32_t j;
  if (v->frontierFlag) {
    v->frontierFlag = 0;
    j = v->frontier;  // the frontier word itself is handed out first
  } else {
    j = static_cast<std::uint32_t>(v->frontier) + 1;
    if (j >= n) {
      v->frontier = static_cast<std::uint16_t>(n);
      return 0;
    }
  }
  const std::uint8_t* status = v->Status(file);
  for (; j < n; ++j) {
    if (HasFilterBitNotDone(status[j], v->filter)) {
      v->frontier = static_cast<std::uint16_t>(j);
      ++v->newInARow;
      return 1;
    }
  }
  v->frontier = static_cast<std::uint16_t>(n);
  return 0;
}

void VocabularyCourseware::PickRandomWord(CoursewareFile* file, int r) {
  VocabularyCourseware* v = Opened(file);
  if (!v) return;
  const std::uint16_t span = static_cast<std::uint16_t>(v->frontier - v->start);
  if (span == 0) {
    v->randomIndex = v->start;
    return;
  }
  const std::uint32_t c = v->start + static_cast<std::uint32_t>(r) % span;
  if (c == v->randomIndex) {
    v->randomIndex = v->start;
    return;
  }
  const std::uint8_t* status = v->Status(file);
  const std::uint32_t end = std::min<std::uint32_t>(v->frontier, v->WordCount());
  for (std::uint32_t j = c; j < end; ++j) {
    if (HasFilterBitNotDone(status[j], v->filter)) {
      v->randomIndex = static_cast<std::uint16_t>(j);
      return;
    }
  }
  v->randomIndex = v->start;
}

std::uint16_t VocabularyCourseware::PickNextWord(CoursewareFile* file) {
  VocabularyCourseware* v = Opened(file);
  if (!v) return kNoWord;
  if (v->filter != kFilterNew && v->filter != kFilterDue && v->filter != kFilterNotes) return kNoWord;
  SkipDoneWords(file);
  if (v->start >= v->WordCount()) return kNoWord;
  const int r = NextRandom();
  const std::uint16_t d = static_cast<std::uint16_t>(v->frontier - v->start);
  if (d == 0) v->newInARow = 0;
  if (d < 15 && v->newInARow <= 3 && (d < 5 || r % 100 >= 80) && AdvanceToNewWord(file)) return v->frontier;
  v->newInARow = 0;
  PickRandomWord(file, r);
  return v->randomIndex;
}

int VocabularyCourseware::LoadWordWithChoices(CoursewareFile* file, VocabularyWord* word) {
  VocabularyCourseware* v = Of(file);
  if (!word) return 0;
  const std::uint16_t k = PickNextWord(file);
  if (k == kNoWord || !v) {
    if (v && v->filter == kFilterDue) v->dueCount = 0;
    word->record = nullptr;
    return 0;
  }
  if (!LoadWord(file, word, k)) {
    word->record = nullptr;
    return 0;
  }
  if (word->level <= 2) return 1;

  // Three wrong choices from any other record of the window; a window of
  // fewer than four records leaves the missing choices empty.
  const std::uint32_t span = static_cast<std::uint32_t>(v->windowLast) - v->windowFirst + 1;
  const int wanted = static_cast<int>(std::min<std::uint32_t>(3, span - 1));
  std::uint16_t taken[3] = {};
  int count = 0;
  auto isTaken = [&](std::uint32_t c) {
    if (c == k) return true;
    for (int t = 0; t < count; ++t) {
      if (taken[t] == c) return true;
    }
    return false;
  };
  for (int attempt = 0; count < wanted && attempt < kChoiceDrawAttempts; ++attempt) {
    const std::uint32_t c = v->windowFirst + static_cast<std::uint32_t>(NextRandom()) % span;
    if (!isTaken(c)) taken[count++] = static_cast<std::uint16_t>(c);
  }
  for (std::uint32_t c = v->windowFirst; count < wanted && c <= v->windowLast; ++c) {
    if (!isTaken(c)) taken[count++] = static_cast<std::uint16_t>(c);
  }
  // The record pointers of the word stay valid: the window does not move here.
  for (int t = 0; t < count; ++t) {
    const std::uint8_t* record = FindWordRecord(file, taken[t]);
    const auto* text = reinterpret_cast<const char16_t*>(record + kWordRecordFixedBytes);
    if (word->level == 3) {
      word->choices[t] = text + record[4];
      word->choiceLengths[t] = record[6];
    } else {
      word->choices[t] = text;
      word->choiceLengths[t] = record[4];
    }
  }
  return 1;
}

void VocabularyCourseware::MarkAnswer(CoursewareFile* file, std::uint16_t index, int grade) {
  VocabularyCourseware* v = Opened(file);
  if (!v || index >= v->WordCount()) return;
  std::uint8_t& s = v->Status(file)[index];
  const int level = s & kStatusLevelMask;
  if (level == 0) {
    s = static_cast<std::uint8_t>((s & ~kStatusLevelMask) | 1);
    return;
  }
  if (grade == kGradePresented) return;
  if (grade == 0 || grade == 1) {
    s = static_cast<std::uint8_t>((s & ~(kStatusLevelMask | kStatusDone)) | grade);
    return;
  }
  if (grade == 3 || level >= 4) {
    // Finished: learnt or reviewed (new and due filters), or done in this
    // pass (notes filter).
    s = static_cast<std::uint8_t>(s & v->keepMask);
    if (v->filter == kFilterNotes) s |= kStatusDone;
    if (v->left > 0) --v->left;
    SkipDoneWords(file);
    return;
  }
  s = static_cast<std::uint8_t>((s & ~kStatusLevelMask) | (level + 1));
}

int VocabularyCourseware::AddToNotes(CoursewareFile* file, std::uint16_t index) {
  VocabularyCourseware* v = Opened(file);
  if (!v || index >= v->WordCount()) return 0;
  std::uint8_t& s = v->Status(file)[index];
  if (s & kStatusNotes) return 0;
  ++v->notesCount;
  s |= kStatusNotes;
  return 1;
}

int VocabularyCourseware::RemoveFromNotes(CoursewareFile* file, std::uint16_t index) {
  VocabularyCourseware* v = Opened(file);
  if (!v || index >= v->WordCount()) return 0;
  std::uint8_t& s = v->Status(file)[index];
  if (!(s & kStatusNotes)) return 0;
  if (v->notesCount > 0) --v->notesCount;
  if (v->filter == kFilterNotes) {
    s |= kStatusDone;
    if (v->left > 0) --v->left;
  }
  s &= static_cast<std::uint8_t>(~kStatusNotes);
  return 1;
}

bool VocabularyCourseware::ReadSchedule(CoursewareFile* file, std::uint16_t index, std::uint32_t* value) {
  VocabularyCourseware* v = Of(file);
  if (!v || !CoursewareFile::IsOpen(file) || index >= v->WordCount() || !value) return false;
  std::uint8_t bytes[4];
  const std::uint64_t at = static_cast<std::uint64_t>(v->RecordsOffset()) + 4 + v->WordCount() + 4ull * index;
  if (!ReadFileAt(file->handle, at, bytes, 4)) return false;
  *value = LoadU32(bytes);
  return true;
}

}  // namespace lrx
