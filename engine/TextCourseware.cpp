// Text courseware reader: opening, chapters, windows, names, bookmarks, search
// and the contents tree. The operations that lay text out or move the page are
// in TextCoursewareLayout.cpp.
#include "engine/TextCourseware.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>

#include "engine/TextCoursewareInternal.h"

// The state block, the chapter entries and the window record are copied between file and memory as
// raw images, so memory order must match the file's little-endian order.
static_assert(std::endian::native == std::endian::little, "the record images are little-endian");

namespace lrx {
namespace textcw {

// 0 stands for an unknown size: a closed handle or a failed fstat makes every later check against
// the file size fail.
std::uint64_t FileSize(const CoursewareFile* cw) {
  struct stat st {};
  if (cw->handle == kInvalidFile || fstat(cw->handle, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool ReadAt(const CoursewareFile* cw, std::uint64_t pos, void* buffer, std::size_t n) {
  return ReadFileAt(cw->handle, pos, buffer, n);
}

// WriteRecord takes a signed position; a position beyond INT64_MAX fails here instead of turning
// negative.
bool WriteAt(CoursewareFile* cw, std::uint64_t pos, const void* data, std::size_t n) {
  return pos <= static_cast<std::uint64_t>(INT64_MAX) &&
         WriteRecord(cw->handle, static_cast<std::int64_t>(pos), data, n);
}

// One-byte text is read into the start of out and widened in place from the last character back:
// character i goes to bytes 2i..2i+1, which are never below byte i, so each byte is read before it
// is overwritten. On failure all n characters are zeroed.
bool ReadTextAt(const CoursewareFile* cw, std::uint64_t pos, char16_t* out, std::size_t n, int width) {
  if (n == 0) return true;
  bool ok;
  if (width == 2) {
    ok = ReadAt(cw, pos, out, 2 * n);
  } else {
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    ok = ReadAt(cw, pos, bytes, n);
    for (std::size_t i = n; i-- > 0;) out[i] = static_cast<char16_t>(bytes[i]);
  }
  if (!ok) std::memset(out, 0, 2 * n);
  return ok;
}

// Only encoding 3 in the low four bits makes stream A two bytes per character; stream B and all
// names are always two bytes.
int StreamAWidth(const CoursewareFile* cw) { return (cw->encoding & 0x0F) == 3 ? 2 : 1; }

// Data offsets count from the end of the courseware header; header offsets, such as a chapter's
// dataOffset, count from base.
std::uint64_t DataPos(const CoursewareFile* cw, std::uint64_t dataOffset) {
  return static_cast<std::uint64_t>(cw->base) + kCoursewareHeaderSize + dataOffset;
}

std::uint64_t HeaderPos(const CoursewareFile* cw, std::uint64_t offset) {
  return static_cast<std::uint64_t>(cw->base) + offset;
}

// 0 means no entry, as the fields struct itself occupies offset 0 of the area.
ChapterEntry* EntryAt(CoursewareFile* cw, std::uint32_t at) {
  return at ? reinterpret_cast<ChapterEntry*>(cw->Area() + at) : nullptr;
}

ChapterEntry* Entry(CoursewareFile* cw, int chapter) {
  TextCoursewareFields* f = TextCourseware::Fields(cw);
  // Entries are 24 bytes each, from chapterTableAt, as Open reads them; a chapter outside
  // 0..chapterCount-1 gives null.
  if (!f || chapter < 0 || chapter >= f->state.chapterCount) return nullptr;
  return reinterpret_cast<ChapterEntry*>(cw->Area() + f->chapterTableAt) + chapter;
}

ChapterEntry* CurrentEntry(CoursewareFile* cw) {
  TextCoursewareFields* f = TextCourseware::Fields(cw);
  return f ? EntryAt(cw, f->currentEntryAt) : nullptr;
}

std::uint64_t BufferBytes(const CoursewareFile* cw) {
  const TextCoursewareFields* f = TextCourseware::Fields(cw);
  if (!f || cw->AreaSize() <= f->bufferAt) return 0;
  return cw->AreaSize() - f->bufferAt;
}

// 50 bytes stay free after the characters. Example: with the characters at 1000 in a 5000-byte
// area, the window holds (5000 - 1000 - 50) / 2 = 1975 characters.
std::uint32_t WindowCapacity(const CoursewareFile* cw) {
  const TextCoursewareFields* f = TextCourseware::Fields(cw);
  if (!f) return 0;
  const std::uint64_t charsAt = std::uint64_t{f->bufferAt} + sizeof(TextWindow);
  if (cw->AreaSize() < charsAt + 50) return 0;
  return static_cast<std::uint32_t>((cw->AreaSize() - charsAt - 50) / 2);
}

// A long text lies in stream A when that has characters, otherwise in stream B, which is always
// two bytes per character.
std::uint32_t LongTextChars(const ChapterEntry& e) { return e.streamAChars ? e.streamAChars : e.streamBChars; }
bool LongTextInB(const ChapterEntry& e) { return e.streamAChars == 0; }

// Checks a chapter's record and data against the file and the buffer before
// anything of it is loaded: sizes that fit, pair sums that equal the stream
// counts, no translation behind an empty foreign sentence.
bool CheckChapter(CoursewareFile* cw, int chapter) {
  // Null entry (chapter out of range) fails the check before anything is read.
  const ChapterEntry* e = Entry(cw, chapter);
  if (!e) return false;
  const std::uint64_t fileSize = FileSize(cw);
  const int w = StreamAWidth(cw);
  const std::uint64_t start = HeaderPos(cw, e->dataOffset);
  // A long-text chapter is read piecewise through the window, so it only needs its text inside the
  // file and a window of at least 64 characters.
  if (e->pairCount == 0) {
    const std::uint64_t chars = LongTextChars(*e);
    const int width = LongTextInB(*e) ? 2 : w;
    if (start + chars * width > fileSize) return false;
    return WindowCapacity(cw) >= 64;
  }
  // A pair chapter's data is the pair table (A and B sentence lengths, one byte each), then stream
  // A at w bytes per character, then stream B at two; in the buffer stream A is widened, so
  // everything takes two bytes per unit.
  const std::uint64_t p = e->pairCount, a = e->streamAChars, b = e->streamBChars;
  if (2 * p + 2 * a + 2 * b > BufferBytes(cw)) return false;
  if (start + 2 * p + a * w + 2 * b > fileSize) return false;
  std::uint64_t sumA = 0, sumB = 0;
  std::uint8_t chunk[512];
  // The pair table is read 256 pairs at a time; example: 600 pairs are read as 256, 256 and 88.
  for (std::uint64_t done = 0; done < p;) {
    const std::size_t pairs = static_cast<std::size_t>(std::min<std::uint64_t>(p - done, sizeof chunk / 2));
    if (!ReadAt(cw, start + 2 * done, chunk, 2 * pairs)) return false;
    for (std::size_t k = 0; k < pairs; ++k) {
      // SearchNext skips a pair with an empty A sentence without advancing through stream B, so a
      // B length there would shift every later B sentence.
      if (chunk[2 * k] == 0 && chunk[2 * k + 1] != 0) return false;
      sumA += chunk[2 * k];
      sumB += chunk[2 * k + 1];
    }
    done += pairs;
  }
  // The lengths must add up exactly to the stream counts, so walking the pairs ends exactly at the
  // end of each stream.
  return sumA == a && sumB == b;
}

std::uint32_t AudioTableOffset(CoursewareFile* cw, const ChapterEntry& e) {
  if (!e.hasAudioTable || e.pairCount == 0) return 0;
  // The audio table follows stream B with 8 bytes per pair. Example: dataOffset 1000, 10 pairs,
  // 300 one-byte A characters and 200 B characters put it at 1000 + 20 + 300 + 400 = 1720, needing
  // 80 bytes in the file.
  const std::uint64_t off = std::uint64_t{e.dataOffset} + 2ull * e.pairCount +
                            std::uint64_t{e.streamAChars} * StreamAWidth(cw) + 2ull * e.streamBChars;
  if (off > 0xFFFFFFFFull || HeaderPos(cw, off) + 8ull * e.pairCount > FileSize(cw)) return 0;
  return static_cast<std::uint32_t>(off);
}

std::uint64_t NamesDataOffset(const TextCoursewareFields* f) {
  // After the chapter table (from data offset 508, where Open reads it) come the folder table at 2
  // bytes per folder and the folder names; the chapter names follow those.
  return 508ull + 24ull * f->state.chapterCount + 2ull * f->state.folderCount + 2ull * f->state.folderNameChars;
}

}  // namespace textcw

using namespace textcw;

TextCoursewareFields* TextCourseware::Fields(CoursewareFile* cw) {
  // The fields sit at the head of the record's area; an area too small for them gives null, which
  // every operation treats as nothing open.
  if (!cw || !cw->Area() || cw->AreaSize() < sizeof(TextCoursewareFields)) return nullptr;
  return reinterpret_cast<TextCoursewareFields*>(cw->Area());
}

const TextCoursewareFields* TextCourseware::Fields(const CoursewareFile* cw) {
  return Fields(const_cast<CoursewareFile*>(cw));
}

std::uint8_t TextCourseware::Open(CoursewareFile* cw) {
  TextCoursewareFields* f = Fields(cw);
  if (!f) return 0;
  // Each open starts from zeros; kStatusStateValid is cleared whenever the state could not be read
  // or had to be clamped, so Close never writes such a state back.
  std::memset(f, 0, sizeof *f);
  f->status = kStatusOpened | kStatusStateValid;
  f->chapterTableAt = sizeof(TextCoursewareFields);
  if (!ReadAt(cw, DataPos(cw, 0), &f->state, sizeof f->state)) {
    std::memset(&f->state, 0, sizeof f->state);
    f->status &= ~kStatusStateValid;
  }
  // The saved chapter is returned if it is in range, else 0; lastChapter itself becomes kNoChapter
  // because no chapter is loaded yet.
  const std::uint8_t last = f->state.lastChapter;
  // Clamped so the bookmark arrays are never indexed past kMaxBookmarks.
  if (f->state.bookmarkCount > kMaxBookmarks) {
    f->state.bookmarkCount = kMaxBookmarks;
    f->status &= ~kStatusStateValid;
  }
  const std::uint64_t tableBytes = 24ull * f->state.chapterCount;
  // A table that does not fit in the area after the fields, or cannot be read, leaves the
  // courseware with no chapters.
  if (f->chapterTableAt + tableBytes > cw->AreaSize() ||
      !ReadAt(cw, DataPos(cw, 508), cw->Area() + f->chapterTableAt, static_cast<std::size_t>(tableBytes))) {
    f->state.chapterCount = 0;
    f->status &= ~kStatusStateValid;
  }
  // The buffer for loaded text starts right after the chapter table.
  f->bufferAt = f->chapterTableAt + 24u * f->state.chapterCount;
  f->state.lastChapter = kNoChapter;
  return last < f->state.chapterCount ? last : 0;
}

void TextCourseware::Close(CoursewareFile* cw, LineLayout* layout) {
  // A handle already closed makes a second Close do nothing.
  if (!cw || cw->handle == kInvalidFile) return;
  TextCoursewareFields* f = Fields(cw);
  if (f && (f->status & kStatusOpened)) {
    SavePosition(cw, layout);
    if (f->status & kStatusStateValid) WriteAt(cw, DataPos(cw, 0), &f->state, sizeof f->state);
    // Clearing the status keeps later calls from treating the record as open.
    f->status = 0;
  }
  CoursewareFile::Close(cw);
}

int TextCourseware::CurrentChapter(const CoursewareFile* cw) {
  const TextCoursewareFields* f = Fields(cw);
  return f && (f->status & kStatusOpened) ? f->state.lastChapter : kNoChapter;
}

int TextCourseware::ChapterCount(const CoursewareFile* cw) {
  const TextCoursewareFields* f = Fields(cw);
  return f && (f->status & kStatusOpened) ? f->state.chapterCount : 0;
}

const ChapterEntry* TextCourseware::Chapter(const CoursewareFile* cw, int chapter) {
  return Entry(const_cast<CoursewareFile*>(cw), chapter);
}

bool TextCourseware::IsLongTextChapter(const CoursewareFile* cw, int chapter) {
  const ChapterEntry* e = Chapter(cw, chapter);
  return e && e->pairCount == 0;
}

bool TextCourseware::CurrentIsLongText(const CoursewareFile* cw) {
  const TextCoursewareFields* f = Fields(cw);
  // A non-zero windowAt is what marks the loaded chapter as long text.
  return f && (f->status & kStatusOpened) && f->windowAt != 0;
}

const TextWindow* TextCourseware::Window(const CoursewareFile* cw) {
  const TextCoursewareFields* f = Fields(cw);
  if (!f || !(f->status & kStatusOpened) || !f->windowAt) return nullptr;
  return reinterpret_cast<const TextWindow*>(const_cast<CoursewareFile*>(cw)->Area() + f->windowAt);
}

int TextCourseware::CurrentChapterName(const CoursewareFile* cw, const char16_t** name) {
  const TextCoursewareFields* f = Fields(cw);
  // Without a loaded chapter the name is empty and its length 0.
  if (!f || !(f->status & kStatusOpened) || !f->currentEntryAt) {
    *name = u"";
    return 0;
  }
  *name = f->name;
  return f->nameLength;
}

int TextCourseware::LoadChapterText(CoursewareFile* cw, int chapter) {
  TextCoursewareFields* f = Fields(cw);
  ChapterEntry* e = Entry(cw, chapter);
  // Long-text chapters are loaded through LoadWindow instead; a chapter too large for the buffer
  // returns 0 with nothing changed.
  if (!f || !e || e->pairCount == 0) return 0;
  const std::uint64_t p = e->pairCount, a = e->streamAChars, b = e->streamBChars;
  if (2 * p + 2 * a + 2 * b > BufferBytes(cw)) return 0;
  // The chapter becomes current before reading, so a failed read still leaves it current with
  // zeroed text.
  f->currentEntryAt = f->chapterTableAt + 24u * static_cast<std::uint32_t>(chapter);
  f->streamAAt = f->bufferAt + static_cast<std::uint32_t>(2 * p);
  f->streamBAt = f->streamAAt + static_cast<std::uint32_t>(2 * a);
  std::uint8_t* area = cw->Area();
  const std::uint64_t start = HeaderPos(cw, e->dataOffset);
  const int w = StreamAWidth(cw);
  // Each part that fails is zeroed but the other reads still run, so the buffer is fully defined;
  // 1 only when all three reads succeed.
  bool ok = ReadAt(cw, start, area + f->bufferAt, static_cast<std::size_t>(2 * p));
  if (!ok) std::memset(area + f->bufferAt, 0, static_cast<std::size_t>(2 * p));
  ok =
      ReadTextAt(cw, start + 2 * p, reinterpret_cast<char16_t*>(area + f->streamAAt), static_cast<std::size_t>(a), w) &&
      ok;
  ok = ReadTextAt(cw, start + 2 * p + a * w, reinterpret_cast<char16_t*>(area + f->streamBAt),
                  static_cast<std::size_t>(b), 2) &&
       ok;
  return ok ? 1 : 0;
}

int TextCourseware::ReadChapterName(CoursewareFile* cw, char16_t* out, int max, int chapter) {
  TextCoursewareFields* f = Fields(cw);
  const ChapterEntry* e = Entry(cw, chapter);
  if (!f || !e || max <= 0) return 0;
  std::uint64_t before = 0;
  // Names lie back to back in chapter order. Example: chapter 2 after names of 5 and 7 characters
  // starts 12 characters (24 bytes) in; the copy is cut to max characters and not terminated.
  for (int i = 0; i < chapter; ++i) before += Entry(cw, i)->nameLength;
  const int n = std::min<int>(max, e->nameLength);
  if (!ReadTextAt(cw, DataPos(cw, NamesDataOffset(f) + 2 * before), out, static_cast<std::size_t>(n), 2)) return 0;
  return n;
}

void TextCourseware::LoadWindow(CoursewareFile* cw, std::uint32_t start) {
  TextCoursewareFields* f = Fields(cw);
  ChapterEntry* e = CurrentEntry(cw);
  if (!f || !e || !f->windowAt) return;
  auto* window = reinterpret_cast<TextWindow*>(cw->Area() + f->windowAt);
  const std::uint32_t total = LongTextChars(*e);
  const std::uint32_t capacity = f->windowCapacity;
  // Example with 1000 characters and room for 300: start 200 shows 200..499; start 800 leaves only
  // 200, so the window is moved back to 700..999 to stay full and reaches the end; a 250-character
  // text is shown whole from 0.
  if (start > total) start = total;
  if (total - start > capacity) {
    window->firstChar = start;
    window->charCount = capacity;
    window->reachesEnd = 0;
  } else {
    window->reachesEnd = 1;
    if (start == 0 || total < capacity) {
      window->firstChar = 0;
      window->charCount = total;
    } else {
      window->firstChar = total - capacity;
      window->charCount = capacity;
    }
  }
  // The characters follow the window record directly, as WindowCapacity assumes.
  window->charsAt = f->windowAt + sizeof(TextWindow);
  const bool inB = LongTextInB(*e);
  const int width = inB ? 2 : StreamAWidth(cw);
  ReadTextAt(cw, HeaderPos(cw, e->dataOffset) + std::uint64_t{window->firstChar} * width,
             reinterpret_cast<char16_t*>(cw->Area() + window->charsAt), window->charCount, width);
}

// --- bookmarks -----------------------------------------------------------

int TextCourseware::BookmarkCount(const CoursewareFile* cw) {
  // Zero when nothing is open, so callers can loop without checking first.
  const TextCoursewareFields* f = Fields(cw);
  return f && (f->status & kStatusOpened) ? f->state.bookmarkCount : 0;
}

int TextCourseware::BookmarkChapter(const CoursewareFile* cw, int index) {
  const TextCoursewareFields* f = Fields(cw);
  if (!f || !(f->status & kStatusOpened) || index < 0 || index >= f->state.bookmarkCount) return kNoChapter;
  return f->state.bookmarkChapter[index];
}

void TextCourseware::DeleteBookmark(CoursewareFile* cw, int index) {
  TextCoursewareFields* f = Fields(cw);
  if (!f || !(f->status & kStatusOpened) || index < 0 || index >= f->state.bookmarkCount) return;
  TextCoursewareState& s = f->state;
  const int count = s.bookmarkCount;
  // Later bookmarks move down one place, keeping their order; the freed last entry is zeroed.
  for (int i = index; i + 1 < count; ++i) {
    s.bookmarkChapter[i] = s.bookmarkChapter[i + 1];
    s.bookmarkPosition[i] = s.bookmarkPosition[i + 1];
  }
  s.bookmarkChapter[count - 1] = 0;
  s.bookmarkPosition[count - 1] = 0;
  s.bookmarkCount = static_cast<std::uint8_t>(count - 1);
}

int TextCourseware::ReadBookmarkText(CoursewareFile* cw, int index, char16_t* out, int n) {
  TextCoursewareFields* f = Fields(cw);
  if (!f || !(f->status & kStatusOpened) || index < 0 || index >= f->state.bookmarkCount || n <= 0) return 0;
  const int chapter = f->state.bookmarkChapter[index];
  // The chapter is checked against the file first, since a bookmark may name any chapter, not only
  // the loaded one.
  if (!CheckChapter(cw, chapter)) return 0;
  const ChapterEntry* e = Entry(cw, chapter);
  const TextPosition position = f->state.bookmarkPosition[index];
  // The position holds a stream bit and a character offset; long-text chapters ignore the stream
  // bit.
  const std::uint32_t offset = position & kPositionOffsetMask;
  const int w = StreamAWidth(cw);
  const std::uint64_t start = HeaderPos(cw, e->dataOffset);
  std::uint64_t at;
  std::uint32_t total;
  int width;
  if (e->pairCount == 0) {
    total = LongTextChars(*e);
    width = LongTextInB(*e) ? 2 : w;
    at = start;
  } else if (position & kStreamBBit) {
    total = e->streamBChars;
    width = 2;
    // Stream B starts after the pair table and stream A, whose file width is w.
    at = start + 2ull * e->pairCount + std::uint64_t{e->streamAChars} * w;
  } else {
    total = e->streamAChars;
    width = w;
    at = start + 2ull * e->pairCount;
  }
  // An offset at or past the end gives 0; otherwise up to n characters are copied, unterminated.
  if (offset >= total) return 0;
  const int k = static_cast<int>(std::min<std::uint32_t>(static_cast<std::uint32_t>(n), total - offset));
  if (!ReadTextAt(cw, at + std::uint64_t{offset} * width, out, static_cast<std::size_t>(k), width)) return 0;
  return k;
}

// --- search ----------------------------------------------------------------

const char16_t* FindCarriageReturn(const char16_t* text, std::size_t n) {
  // Only the first n characters are looked at; null when none is a carriage return.
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == u'\r') return text + i;
  }
  return nullptr;
}

int FindCharSequence(const char16_t* text, std::size_t n, const char16_t* query, std::size_t m) {
  if (m == 0 || n < m) return -1;
  const char16_t first = query[0];
  for (std::size_t i = 0; i + m <= n; ++i) {
    // The first character is compared alone before the rest; the index is in characters. Example:
    // "abcabd" with "abd" gives 3.
    if (text[i] == first && std::memcmp(text + i + 1, query + 1, 2 * (m - 1)) == 0) return static_cast<int>(i);
  }
  return -1;
}

void TextCourseware::LoadChapterForSearch(CoursewareFile* cw, TextSearch* search, int chapter) {
  TextCoursewareFields* f = Fields(cw);
  search->chapter = static_cast<std::uint8_t>(chapter);
  search->pairsLeft = 0;
  const ChapterEntry* e = Entry(cw, chapter);
  if (!f || !e || e->pairCount == 0) return;
  // The page's own pair chapter is already in the buffer unless the search
  // has loaded another one over it.
  const bool inBuffer = chapter == search->startChapter && !f->windowAt && !search->loadedOther;
  if (!inBuffer) {
    if (!CheckChapter(cw, chapter)) return;
    LoadChapterText(cw, chapter);
    // Loading replaces the page's text and the current entry, so loadedOther tells EndSearch to
    // put them back; a long-text page counts as replaced whatever was loaded.
    search->loadedOther = chapter != search->startChapter || f->windowAt != 0;
  }
  std::uint8_t* area = cw->Area();
  // Three cursors (pair table, stream A, stream B) that SearchNext advances together.
  search->pairsLeft = e->pairCount;
  search->nextPair = area + f->bufferAt;
  search->nextA = reinterpret_cast<const char16_t*>(area + f->streamAAt);
  search->nextB = reinterpret_cast<const char16_t*>(area + f->streamBAt);
}

void TextCourseware::BeginSearch(CoursewareFile* cw, TextSearch* search, const char16_t* query, int length,
                                 int thisChapterOnly) {
  TextCoursewareFields* f = Fields(cw);
  *search = TextSearch{};
  // The query is kept as a pointer, so it must outlive the search; the length is clamped to
  // 0..255.
  search->query = query;
  search->queryLength = static_cast<std::uint8_t>(std::clamp(length, 0, 255));
  search->thisChapterOnly = thisChapterOnly ? 1 : 0;
  if (!f || !(f->status & kStatusOpened)) return;
  search->startChapter = f->state.lastChapter;
  search->savedEntryAt = f->currentEntryAt;
  // Kept so EndSearch can restore the window exactly.
  if (f->windowAt) search->savedWindow = *reinterpret_cast<const TextWindow*>(cw->Area() + f->windowAt);
  if (search->thisChapterOnly) {
    search->chapter = f->state.lastChapter;
    // On a long-text page, or with no chapter loaded, pairsLeft stays 0 and SearchNext finds
    // nothing.
    if (search->chapter != kNoChapter && !f->windowAt) LoadChapterForSearch(cw, search, search->chapter);
  } else {
    LoadChapterForSearch(cw, search, 0);
  }
}

int TextCourseware::SearchNext(CoursewareFile* cw, TextSearch* search) {
  TextCoursewareFields* f = Fields(cw);
  if (!f || !(f->status & kStatusOpened) || search->queryLength == 0) return 0;
  for (;;) {
    while (search->pairsLeft > 0) {
      const std::uint8_t lengthA = search->nextPair[0];
      const std::uint8_t lengthB = search->nextPair[1];
      search->nextPair += 2;
      --search->pairsLeft;
      // An empty A sentence has an empty B sentence (CheckChapter), so skipping it without moving
      // the cursors keeps them aligned.
      if (lengthA == 0) continue;
      const char16_t* a = search->nextA;
      const char16_t* b = search->nextB;
      search->nextA += lengthA;
      search->nextB += lengthB;
      // Stream A is tried first, so a pair matching in both reports A; the hit records the whole
      // sentence, its offset within its stream and the match index within it.
      int index = FindCharSequence(a, lengthA, search->query, search->queryLength);
      if (index >= 0) {
        search->hitStream = 0;
        search->hitSentenceLength = lengthA;
        search->hitSentence = a;
        search->hitSentenceOffset =
            static_cast<std::uint32_t>(a - reinterpret_cast<const char16_t*>(cw->Area() + f->streamAAt));
      } else {
        index = FindCharSequence(b, lengthB, search->query, search->queryLength);
        if (index < 0) continue;
        search->hitStream = 1;
        search->hitSentenceLength = lengthB;
        search->hitSentence = b;
        search->hitSentenceOffset =
            static_cast<std::uint32_t>(b - reinterpret_cast<const char16_t*>(cw->Area() + f->streamBAt));
      }
      search->hitIndex = static_cast<std::uint8_t>(index);
      return 1;
    }
    // Long-text chapters load no pairs, so the loop just moves past them.
    if (search->thisChapterOnly) return 0;
    if (search->chapter + 1 >= f->state.chapterCount) return 0;
    LoadChapterForSearch(cw, search, search->chapter + 1);
  }
}

void TextCourseware::EndSearch(CoursewareFile* cw, TextSearch* search) {
  TextCoursewareFields* f = Fields(cw);
  // If only the page's own pair chapter was searched, the buffer still holds it and nothing is
  // restored.
  if (!f || !(f->status & kStatusOpened) || !search->loadedOther) return;
  // Put the page's chapter back into the buffer: the pair texts, or the
  // window record and its characters for a long-text chapter.
  if (search->startChapter < f->state.chapterCount) {
    if (f->windowAt) {
      // Set first because CurrentEntry reads it to find the long-text chapter's data.
      f->currentEntryAt = search->savedEntryAt;
      auto* window = reinterpret_cast<TextWindow*>(cw->Area() + f->windowAt);
      *window = search->savedWindow;
      const ChapterEntry* e = CurrentEntry(cw);
      const bool inB = LongTextInB(*e);
      const int width = inB ? 2 : StreamAWidth(cw);
      ReadTextAt(cw, HeaderPos(cw, e->dataOffset) + std::uint64_t{window->firstChar} * width,
                 reinterpret_cast<char16_t*>(cw->Area() + window->charsAt), window->charCount, width);
    } else {
      // LoadChapterText sets the current entry itself; the line after this block then sets the
      // saved one in both cases.
      LoadChapterText(cw, search->startChapter);
    }
  }
  f->currentEntryAt = search->savedEntryAt;
  search->loadedOther = 0;
}

// --- contents tree -----------------------------------------------------------

std::uint32_t TextCourseware::ChapterNameChars(const CoursewareFile* cw) {
  // The sum of every chapter's name length, which is how many characters ReadAllChapterNames
  // writes.
  const TextCoursewareFields* f = Fields(cw);
  if (!f || !(f->status & kStatusOpened)) return 0;
  std::uint32_t total = 0;
  for (int i = 0; i < f->state.chapterCount; ++i) total += Chapter(cw, i)->nameLength;
  return total;
}

std::uint32_t TextCourseware::ReadAllChapterNames(CoursewareFile* cw, char16_t* out) {
  TextCoursewareFields* f = Fields(cw);
  const std::uint32_t total = ChapterNameChars(cw);
  if (!f || total == 0) return 0;
  // All names are read at once, back to back in chapter order, unterminated; out must hold
  // ChapterNameChars characters.
  return ReadTextAt(cw, DataPos(cw, NamesDataOffset(f)), out, total, 2) ? total : 0;
}

ChapterTree* TextCourseware::BuildDirectoryTree(CoursewareFile* cw) {
  TextCoursewareFields* f = Fields(cw);
  if (!f || !(f->status & kStatusOpened) || f->state.folderCount == 0) return nullptr;
  const std::uint32_t folders = f->state.folderCount;
  const std::uint32_t chapters = f->state.chapterCount;
  const std::uint32_t folderChars = f->state.folderNameChars;
  const std::uint32_t chapterChars = ChapterNameChars(cw);
  // One block holds the tree header (rounded up to 16 bytes), folder then chapter nodes, the
  // folder table, all names and 2 spare zero bytes, so FreeDirectoryTree frees everything at once.
  const std::size_t nodesAt = (sizeof(ChapterTree) + 15) & ~std::size_t{15};
  const std::size_t tableAt = nodesAt + sizeof(ChapterTreeNode) * (folders + chapters);
  const std::size_t namesAt = tableAt + 2 * std::size_t{folders};
  const std::size_t size = namesAt + 2 * (std::size_t{folderChars} + chapterChars) + 2;
  auto* block = new (std::nothrow) std::uint8_t[size];
  if (!block) return nullptr;
  std::memset(block, 0, size);
  auto* tree = new (block) ChapterTree;
  tree->folderCount = folders;
  tree->chapterCount = chapters;
  tree->nodes = reinterpret_cast<ChapterTreeNode*>(block + nodesAt);
  std::uint8_t* table = block + tableAt;
  auto* names = reinterpret_cast<char16_t*>(block + namesAt);
  // The folder table follows the chapter table in the file, then the folder names and the chapter
  // names in one run.
  bool ok = ReadAt(cw, DataPos(cw, 508ull + 24ull * chapters), table, 2 * std::size_t{folders}) &&
            ReadAt(cw, DataPos(cw, 508ull + 24ull * chapters + 2ull * folders), names,
                   2 * (std::size_t{folderChars} + chapterChars));
  std::uint32_t sum = 0;
  // Each folder entry is a parent byte and a name-length byte; lengths not adding up to
  // folderNameChars discard the tree.
  for (std::uint32_t i = 0; i < folders; ++i) sum += table[2 * i + 1];
  if (!ok || sum != folderChars) {
    FreeDirectoryTree(tree);
    return nullptr;
  }
  char16_t* name = names;
  for (std::uint32_t i = 0; i < folders; ++i) {
    ChapterTreeNode& node = tree->nodes[i];
    node.id = kNoChapter;
    // A parent outside the folder range puts the node at the top level.
    node.parent = table[2 * i] < folders ? table[2 * i] : kTopFolder;
    node.nameLength = table[2 * i + 1];
    node.name = name;
    name += node.nameLength;
  }
  for (std::uint32_t i = 0; i < chapters; ++i) {
    const ChapterEntry* e = Chapter(cw, static_cast<int>(i));
    ChapterTreeNode& node = tree->nodes[folders + i];
    // Chapter nodes follow the folder nodes and carry their chapter index; folder nodes carry
    // kNoChapter.
    node.id = static_cast<std::uint8_t>(i);
    node.parent = e->folder < folders ? e->folder : kTopFolder;
    node.nameLength = e->nameLength;
    node.name = name;
    name += node.nameLength;
  }
  return tree;
}

void TextCourseware::FreeDirectoryTree(ChapterTree* tree) {
  if (!tree) return;
  // The header was built with placement new in a byte array, so it is destroyed explicitly and the
  // array deleted as bytes.
  tree->~ChapterTree();
  delete[] reinterpret_cast<std::uint8_t*>(tree);
}

}  // namespace lrx
