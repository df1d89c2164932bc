#include "engine/WordIndex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/LittleEndian.h"

namespace lrx {

namespace {

std::uint16_t U16(const std::uint8_t* p) { return LoadU16(p); }
std::uint32_t U32(const std::uint8_t* p) { return LoadU32(p); }

std::size_t EvenUp(std::size_t n) { return (n + 1) & ~static_cast<std::size_t>(1); }

// Leaf and entry heads as stored: {h, first word number} and {b, t, m}.
constexpr std::size_t kLeafHeadBytes = 6;
constexpr std::size_t kEntryHeadBytes = 6;
// How much a leaf's or an entry's first read takes: most leaves and entries
// of a dictionary are smaller, so they need no second read.
constexpr std::size_t kLeafReadAhead = 2048;
constexpr std::size_t kEntryReadAhead = 4096;

// Reads n bytes at a base-relative offset; true only when all of them came.
bool ReadAt(CoursewareFile* file, std::uint64_t offset, void* buffer, std::size_t n) {
  if (n == 0) return true;
  return ReadFileAt(file->handle, static_cast<std::uint64_t>(file->base) + offset, buffer, n);
}

// Reads what a record still needs: the bytes from `*got` to `need` of the
// record read at the base-relative offset into `raw`.
bool ReadRest(CoursewareFile* file, std::uint64_t offset, std::uint8_t* raw, std::size_t* got, std::size_t need) {
  if (*got >= need) return true;
  if (!ReadAt(file, offset + *got, raw + *got, need - *got)) return false;
  *got = need;
  return true;
}

// Makes the n characters of text read at `from` (UTF-16LE, or one byte a
// character) UTF-16 at `to`, which lies at `from` or one byte behind it.
void PlaceText(const std::uint8_t* from, std::uint8_t* to, std::size_t n, bool wide) {
  if (wide) {
    if (to != from) std::memmove(to, from, 2 * n);
    auto* out = reinterpret_cast<char16_t*>(to);
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(to[2 * i] | (to[2 * i + 1] << 8));
    return;
  }
  // From the last character to the first: character i goes to bytes 2i and
  // 2i + 1 behind `to`, never below byte i behind `from`, so nothing is
  // overwritten before it is read.
  for (std::size_t i = n; i-- > 0;) {
    const char16_t c = from[i];
    std::memcpy(to + 2 * i, &c, sizeof c);
  }
}

bool WideEncoding(const CoursewareFile* file) { return (file->encoding & 0x0F) == 3; }

WordIndexNode NodeAt(const std::uint8_t* p) {
  WordIndexNode node;
  node.key = U16(p);
  node.count = U16(p + 2);
  node.offset = U32(p + 4);
  return node;
}

// The count nodes (at most C) at the base-relative offset: in the cache of
// the upper levels when it holds them, else read into the buffer. Null when
// they cannot be read.
const std::uint8_t* NodesAt(CoursewareFile* file, std::uint64_t offset, std::uint32_t count) {
  const std::size_t n = 8u * static_cast<std::size_t>(count);
  if (file->pageCache) {
    if (const std::uint8_t* kept = file->pageCache->Upper(file->base + offset, n)) return kept;
  }
  std::uint8_t* buffer = WordIndex::Buffer(file);
  return ReadAt(file, offset, buffer, n) ? buffer : nullptr;
}

// Looks for the key in the array of count nodes at the offset, taking it in
// chunks of C nodes. 1 found (node_out), 0 not in the array, -1 read failed.
int FindInArray(CoursewareFile* file, std::uint32_t offset, std::uint32_t count, char16_t key, WordIndexNode* out) {
  const WordIndex* index = WordIndex::Of(file);
  std::uint64_t at = offset;
  std::uint32_t left = count;
  while (left > 0) {
    const std::uint32_t chunk = std::min(left, index->chunkNodes);
    const std::uint8_t* nodes = NodesAt(file, at, chunk);
    if (!nodes) return -1;
    for (std::uint32_t i = 0; i < chunk; ++i) {
      const WordIndexNode node = NodeAt(nodes + 8u * i);
      if (node.key == key) {
        *out = node;
        return 1;
      }
      if (node.key > key) return 0;
    }
    left -= chunk;
    at += 8u * chunk;
  }
  return 0;
}

// The leaf pointer's offset inside the node area is a whole node of it.
bool IsNodeAreaOffset(const WordIndex* index, std::uint32_t offset) {
  const std::uint64_t start = index->NodeAreaOffset();
  const std::uint64_t end = start + 8ull * index->nodeCount;
  return offset >= start && offset < end && (offset - start) % 8 == 0;
}

void SetLookupFromCursor(WordLookup* lookup, const WordCursor* cursor, int k) {
  const WordLeaf* leaf = cursor->leaf;
  lookup->state = leaf->KeyLength(cursor->inLeaf) == k ? kLookupExact : kLookupPrefix;
  lookup->index = cursor->inLeaf;
  lookup->entryOffset = cursor->entryOffset;
  lookup->headword = cursor->headword;
  lookup->firstWord = leaf->firstWord;
  lookup->leaf = leaf;
  lookup->entry = nullptr;
}

// Positions the cursor on the leaf's first headword.
void StartOfLeaf(WordCursor* cursor) {
  const WordLeaf* leaf = cursor->leaf;
  cursor->word = leaf->firstWord;
  cursor->entryOffset = leaf->entryBase;
  cursor->inLeaf = 0;
  cursor->headword = leaf->Keys();
}

// One headword on: headword, entry offset and index advance.
void StepInLeaf(WordCursor* cursor) {
  const WordLeaf* leaf = cursor->leaf;
  cursor->headword += leaf->KeyLength(cursor->inLeaf);
  cursor->entryOffset += leaf->EntrySize(cursor->inLeaf);
  ++cursor->inLeaf;
  ++cursor->word;
}

}  // namespace

// --- records ----------------------------------------------------------------

std::uint16_t WordLeaf::EntrySize(std::uint32_t i) const {
  // A word-voice leaf's headwords have time boundaries, no entries.
  if (!dictionary) return 0;
  return U16(Bytes() + sizes + 2 * i);
}

std::uint32_t WordLeaf::Boundary(std::uint32_t i) const { return U32(Bytes() + sizes + 4 * i); }

// --- the reader ---------------------------------------------------------------

WordIndex* WordIndex::Of(CoursewareFile* file) {
  if (!file || !file->Area() || file->AreaSize() < kWordIndexStateBytes) return nullptr;
  return reinterpret_cast<WordIndex*>(file->Area());
}

const WordIndex* WordIndex::Of(const CoursewareFile* file) {
  if (!file || !file->area || file->AreaSize() < kWordIndexStateBytes) return nullptr;
  return reinterpret_cast<const WordIndex*>(file->area.get());
}

std::uint8_t* WordIndex::Buffer(CoursewareFile* file) { return file->Area() + kWordIndexStateBytes; }

std::size_t WordIndex::BufferSize(const CoursewareFile* file) {
  const std::size_t area = file ? file->AreaSize() : 0;
  return area > kWordIndexStateBytes ? area - kWordIndexStateBytes : 0;
}

int WordIndex::Init(CoursewareFile* file, int mode) {
  WordIndex* index = Of(file);
  if (!index || !CoursewareFile::IsOpen(file)) return 0;
  std::uint8_t d[kWordIndexDescriptorSize];
  std::memset(index, 0, sizeof *index);
  // What the cache kept of another file or of an earlier opening is forgotten.
  if (!file->pageCache) file->pageCache.reset(new (std::nothrow) PageCache());
  if (file->pageCache) file->pageCache->Clear();
  if (!ReadAt(file, kCoursewareHeaderSize, d, sizeof d)) return 0;
  index->wordCount = U32(d);
  index->firstLevelCount = U32(d + 4);
  index->nodeCount = U32(d + 8);
  index->reserved[0] = U32(d + 12);
  index->reserved[1] = U32(d + 16);
  index->chunkNodes = U32(d + 20);
  index->mode = mode ? kDictionaryMode : kWordVoiceMode;
  // Every read of nodes takes at most C of them into the buffer, and both
  // node tables must lie in the file.
  if (index->chunkNodes == 0 || 8ull * index->chunkNodes > BufferSize(file)) return 0;
  const std::int64_t size = FileSizeOf(file->handle);
  const std::uint64_t end = kFirstLevelTableOffset + 8ull * index->firstLevelCount + 8ull * index->nodeCount;
  if (size < 0 || static_cast<std::uint64_t>(size) < file->base + end) return 0;
  // The cache covers the upper levels: the first-level table and the node area.
  if (file->pageCache)
    file->pageCache->Reset(file->handle, file->base + kFirstLevelTableOffset, end - kFirstLevelTableOffset);
  index->valid = 1;
  return 1;
}

const WordIndexNode* WordIndex::FindFirstLevel(CoursewareFile* file, WordLookup* lookup, char16_t c) {
  const WordIndex* index = Of(file);
  if (!index || !index->valid) return nullptr;
  std::uint8_t* buffer = Buffer(file);
  std::uint64_t at = kFirstLevelTableOffset;
  std::uint32_t left = index->firstLevelCount;
  while (left > 0) {
    const std::uint32_t chunk = std::min(left, index->chunkNodes);
    const std::uint8_t* nodes = NodesAt(file, at, chunk);
    if (!nodes) return nullptr;
    for (std::uint32_t i = 0; i < chunk; ++i) {
      const WordIndexNode node = NodeAt(nodes + 8u * i);
      if (node.key == c || node.key > c) {
        if (node.key == c) lookup->state = kLookupExact;
        // The node is handed back at the start of the buffer.
        auto* found = reinterpret_cast<WordIndexNode*>(buffer);
        *found = node;
        return found;
      }
    }
    left -= chunk;
    at += 8u * chunk;
  }
  return nullptr;
}

int WordIndex::FindWord(CoursewareFile* file, WordLookup* lookup, const char16_t* query, int n) {
  *lookup = WordLookup{};
  const WordIndex* index = Of(file);
  if (!index || !index->valid || !query || n <= 0 || n > kMaxQueryChars) return 0;
  const WordIndexNode* first = FindFirstLevel(file, lookup, query[0]);
  if (!first) return 0;
  std::uint32_t count = first->count;
  std::uint32_t a = first->offset;

  if (lookup->state == kLookupExact) {
    for (int i = 0; i < n; ++i) {
      // A NUL in the query would match a leaf pointer: the descent ends.
      if (query[i] == 0) break;
      WordIndexNode node;
      const int found = FindInArray(file, a, count, query[i], &node);
      if (found < 0) return 0;
      if (found == 0) break;
      count = node.count;
      a = node.offset;
    }
  }

  // Down the first nodes to the leaf pointer; a chain longer than the node
  // area has a cycle.
  WordIndexNode node;
  std::uint32_t steps = 0;
  for (;;) {
    const std::uint8_t* at = NodesAt(file, a, 1);
    if (!at) return 0;
    node = NodeAt(at);
    if (node.key == 0) break;
    if (++steps > index->nodeCount) return 0;
    a = node.offset;
  }
  if (!LoadLeaf(file, node.offset, a)) return 0;
  const WordLeaf* leaf = reinterpret_cast<const WordLeaf*>(Buffer(file));
  lookup->leaf = leaf;
  lookup->firstWord = leaf->firstWord;

  if (lookup->state == kLookupExact) {
    lookup->state = kLookupNone;
    for (int k = n; k >= 1; --k) {
      const int state = ScanLeaf(lookup, query, k);
      if (state != 0) {
        lookup->state = static_cast<std::uint8_t>(k < n ? kLookupLeadingPart : state);
        break;
      }
    }
  }
  if (lookup->state == kLookupNone) {
    lookup->index = 0;
    lookup->entryOffset = leaf->entryBase;
    lookup->headword = leaf->Keys();
  }
  return 1;
}

int WordIndex::LoadLeaf(CoursewareFile* file, std::uint32_t leafOffset, std::uint32_t nodeOffset) {
  const WordIndex* index = Of(file);
  if (!index || !index->valid || !IsNodeAreaOffset(index, nodeOffset)) return 0;
  std::uint8_t* buffer = Buffer(file);
  const std::size_t capacity = BufferSize(file);
  if (capacity < kWordLeafFieldBytes) return 0;
  PageCache* cache = file->pageCache.get();
  const std::uint64_t key = (static_cast<std::uint64_t>(leafOffset) << 32) | nodeOffset;
  if (cache) {
    std::size_t bytes = 0;
    if (const std::uint8_t* kept = cache->FindLeaf(key, &bytes); kept && bytes <= capacity) {
      std::memcpy(buffer, kept, bytes);
      return 1;
    }
  }
  // The head, the table part and the key text in one read, placed so that
  // the table part lands right behind the leaf's fields.
  std::uint8_t* raw = buffer + kWordLeafFieldBytes - kLeafHeadBytes;
  const std::size_t room = capacity - (kWordLeafFieldBytes - kLeafHeadBytes);
  std::size_t got = ReadFileAtMost(file->handle, static_cast<std::uint64_t>(file->base) + leafOffset, raw,
                                   std::min(room, kLeafReadAhead));
  if (got < kLeafHeadBytes) return 0;
  const std::uint16_t h = U16(raw);
  const std::uint32_t firstWord = U32(raw + 2);
  const bool dictionary = index->mode == kDictionaryMode;
  if (kWordLeafFieldBytes + h > capacity || h < 4) return 0;
  if (!ReadRest(file, leafOffset, raw, &got, kLeafHeadBytes + h)) return 0;
  const std::uint8_t* table = buffer + kWordLeafFieldBytes;
  const std::uint32_t n = U16(table);
  const std::uint32_t k = U16(table + 2);
  // The table part: n, k, then the entry base and sizes (dictionary) or the
  // boundaries (word-voice library), the key lengths and the key flag.
  const std::size_t before = dictionary ? 8 + 2ull * n : 4 + 4ull * (n + 1);
  if (n == 0 || before + n + 1 > h) return 0;
  const std::uint8_t* lengths = table + before;
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < n; ++i) sum += lengths[i];
  if (sum > k) return 0;
  const std::uint8_t keyFlag = lengths[n];
  const bool wide = keyFlag != 0 || WideEncoding(file);
  const std::size_t keyText = EvenUp(kWordLeafFieldBytes + h);
  if (keyText + 2ull * k > capacity) return 0;
  // The key text follows the table part as read; it becomes UTF-16 at the
  // next even offset.
  if (!ReadRest(file, leafOffset, raw, &got, kLeafHeadBytes + h + (wide ? 2ull * k : k))) return 0;
  PlaceText(buffer + kWordLeafFieldBytes + h, buffer + keyText, k, wide);
  const std::uint32_t entryBase = dictionary ? U32(table + 4) : 0;

  auto* leaf = reinterpret_cast<WordLeaf*>(buffer);
  leaf->keyFlag = keyFlag;
  leaf->dictionary = dictionary ? 1 : 0;
  leaf->count = static_cast<std::uint16_t>(n);
  leaf->number = (nodeOffset - kFirstLevelTableOffset) / 8 - index->firstLevelCount;
  leaf->firstWord = firstWord;
  leaf->entryBase = entryBase;
  leaf->sizes = static_cast<std::uint32_t>(kWordLeafFieldBytes + (dictionary ? 8 : 4));
  leaf->keyLengths = static_cast<std::uint32_t>(kWordLeafFieldBytes + before);
  leaf->keyText = static_cast<std::uint32_t>(keyText);
  if (cache) cache->KeepLeaf(key, buffer, keyText + 2ull * k);
  return 1;
}

int WordIndex::ScanLeaf(WordLookup* lookup, const char16_t* query, int k) {
  const WordLeaf* leaf = lookup->leaf;
  if (!leaf) return 0;
  lookup->entryOffset = leaf->entryBase;
  lookup->headword = leaf->Keys();
  for (std::uint32_t i = 0; i < leaf->count; ++i) {
    const int length = leaf->KeyLength(i);
    if (length >= k) {
      const int c = CompareChars(lookup->headword, query, k);
      if (c == 0) {
        lookup->index = static_cast<std::uint16_t>(i);
        return length == k ? kLookupExact : kLookupPrefix;
      }
      if (c > 0) return kLookupNone;
    }
    lookup->headword += length;
    lookup->entryOffset += leaf->EntrySize(i);
  }
  return kLookupNone;
}

int WordIndex::ReadEntry(CoursewareFile* file, WordLookup* lookup, char16_t* keyOut) {
  const WordLeaf* leaf = lookup->leaf;
  if (!leaf || lookup->index >= leaf->count || !lookup->headword) {
    lookup->state = 0;
    lookup->headword = nullptr;
    lookup->leaf = nullptr;
    lookup->entry = nullptr;
    return 0;
  }
  const int length = leaf->KeyLength(lookup->index);
  // The headword is copied before the entry replaces the leaf in the buffer.
  if (keyOut) {
    std::memcpy(keyOut, lookup->headword, sizeof(char16_t) * static_cast<std::size_t>(length));
    keyOut[length] = 0;
  }
  const int plain = leaf->keyFlag;
  lookup->leaf = nullptr;
  lookup->headword = keyOut;
  lookup->state = static_cast<std::uint8_t>(keyOut ? length : 0);
  lookup->entry = ReadEntryBody(file, lookup->entryOffset, plain);
  return length;
}

const DictionaryEntry* WordIndex::ReadEntryBody(CoursewareFile* file, std::uint32_t offset, int plain) {
  const WordIndex* index = Of(file);
  if (!index || !index->valid || index->mode != kDictionaryMode) return nullptr;
  std::uint8_t* buffer = Buffer(file);
  const std::size_t capacity = BufferSize(file);
  // The head, the body and the trailing text in one read, placed so that
  // the body lands right behind the entry's fields.
  std::uint8_t* raw = buffer + kDictionaryEntryFieldBytes - kEntryHeadBytes;
  const std::size_t room =
      capacity > kDictionaryEntryFieldBytes ? capacity - (kDictionaryEntryFieldBytes - kEntryHeadBytes) : 0;
  std::size_t got = room ? ReadFileAtMost(file->handle, static_cast<std::uint64_t>(file->base) + offset, raw,
                                          std::min(room, kEntryReadAhead))
                         : 0;
  if (got < kEntryHeadBytes) return nullptr;
  const std::uint32_t b = U16(raw);
  const std::uint32_t t = U16(raw + 2);
  const std::uint32_t m = U16(raw + 4);
  // The body starts so that its UTF-16 texts (at body offset t) are aligned;
  // the trailing text follows the body, widened to UTF-16.
  const std::size_t body = kDictionaryEntryFieldBytes + (t & 1);
  const std::size_t trailing = EvenUp(body + b);
  if (b == 0 || trailing + 2ull * m > capacity) return nullptr;
  const bool wide = WideEncoding(file);
  const std::size_t textBytes = wide ? 2ull * m : m;
  if (!ReadRest(file, offset, raw, &got, kEntryHeadBytes + b + textBytes)) return nullptr;
  if (body != kDictionaryEntryFieldBytes)
    std::memmove(buffer + body, buffer + kDictionaryEntryFieldBytes, b + textBytes);
  PlaceText(buffer + body + b, buffer + trailing, m, wide);
  auto* entry = reinterpret_cast<DictionaryEntry*>(buffer);
  std::memset(entry, 0, sizeof *entry);
  std::uint8_t* bytes = buffer + body;

  if (plain) {
    const std::uint32_t k = bytes[0];
    if (1 + k > b || SumBytes(bytes + 1, static_cast<std::uint16_t>(k), 1) > m) return nullptr;
    entry->plain = 1;
    entry->wordCount = static_cast<std::uint8_t>(k);
    entry->meaningLengths = static_cast<std::uint32_t>(body + 1);
    entry->explanationLengths = static_cast<std::uint32_t>(trailing);
    return entry;
  }

  // The presence mask announces the counts of bits 1 to 6, one byte each.
  const std::uint8_t mask = bytes[0];
  std::uint32_t p = 1;
  for (int i = 0; i < 6; ++i) {
    if (mask & (1u << (i + 1))) {
      if (p >= b) return nullptr;
      entry->counts[i] = bytes[p++];
    }
  }
  const std::uint8_t* c = entry->counts;
  using E = DictionaryEntry;
  const std::uint32_t arrays = c[E::kPhonetic] + c[E::kMeanings] + c[E::kExplanations] + c[E::kSynonyms] +
                               c[E::kAntonyms] + 2u * c[E::kExamples];
  if (p + arrays > b || t > b) return nullptr;
  entry->phonetic = static_cast<std::uint32_t>(body + p);
  entry->meaningLengths = entry->phonetic + c[E::kPhonetic];
  entry->explanationLengths = entry->meaningLengths + c[E::kMeanings];
  entry->synonymLengths = entry->explanationLengths + c[E::kExplanations];
  entry->antonymLengths = entry->synonymLengths + c[E::kSynonyms];
  entry->examplePairs = entry->antonymLengths + c[E::kAntonyms];
  const std::uint8_t* pairs = buffer + entry->examplePairs;
  const std::uint32_t meanings = SumBytes(buffer + entry->meaningLengths, c[E::kMeanings], 1);
  const std::uint32_t explanations = SumBytes(buffer + entry->explanationLengths, c[E::kExplanations], 1);
  const std::uint32_t sentences = SumBytes(pairs, static_cast<std::uint16_t>(2 * c[E::kExamples]), 2);
  const std::uint32_t translations =
      c[E::kExamples] ? SumBytes(pairs + 1, static_cast<std::uint16_t>(2 * c[E::kExamples] - 1), 2) : 0;
  const std::uint32_t synonyms = SumBytes(buffer + entry->synonymLengths, c[E::kSynonyms], 1);
  const std::uint32_t antonyms = SumBytes(buffer + entry->antonymLengths, c[E::kAntonyms], 1);
  // The Chinese texts lie in the body, the foreign texts in the trailing text.
  if (t + 2ull * (meanings + explanations + translations) > b) return nullptr;
  if (sentences + synonyms + antonyms > m) return nullptr;
  entry->meanings = static_cast<std::uint32_t>(body + t);
  entry->explanations = entry->meanings + 2 * meanings;
  entry->translations = entry->explanations + 2 * explanations;
  entry->sentences = static_cast<std::uint32_t>(trailing);
  entry->synonyms = entry->sentences + 2 * sentences;
  entry->antonyms = entry->synonyms + 2 * synonyms;
  return entry;
}

void WordIndex::GetWordAudio(const WordLookup* lookup, std::uint32_t* startMs, std::uint32_t* endMs) {
  if (!lookup || lookup->state != kLookupExact || !lookup->leaf) return;
  const WordLeaf* leaf = lookup->leaf;
  if (lookup->index >= leaf->count) return;
  *startMs = leaf->Boundary(lookup->index);
  *endMs = leaf->Boundary(lookup->index + 1u);
}

int WordIndex::SeekWord(CoursewareFile* file, WordCursor* cursor, std::uint32_t p) {
  const WordIndex* index = Of(file);
  if (!index || !index->valid || p >= index->wordCount) return 0;
  std::uint32_t s = 0;
  std::uint32_t running = 0;
  if (cursor->leaf) {
    const int where = SeekInLeaf(cursor, p);
    if (where == 0) return 1;
    if (where > 0) {
      s = cursor->leaf->number + 1;
      running = cursor->leaf->firstWord + cursor->leaf->count;
    } else if (cursor->leaf->number == 0) {
      return 0;
    }
  }
  cursor->DropLeaf();
  if (s >= index->nodeCount) return 0;
  std::uint8_t* buffer = Buffer(file);
  std::uint32_t left = index->nodeCount - s;
  std::uint64_t at = index->NodeAreaOffset() + 8ull * s;
  while (left > 0) {
    const std::uint32_t chunk = std::min(left, index->chunkNodes);
    const std::uint8_t* nodes = NodesAt(file, at, chunk);
    if (!nodes) return 0;
    for (std::uint32_t i = 0; i < chunk; ++i) {
      const WordIndexNode node = NodeAt(nodes + 8u * i);
      if (node.key != 0) continue;
      if (p < running + node.count) {
        const std::uint32_t nodeOffset = static_cast<std::uint32_t>(at + 8u * i);
        if (!LoadLeaf(file, node.offset, nodeOffset)) return 0;
        cursor->leaf = reinterpret_cast<const WordLeaf*>(buffer);
        // Success only when the leaf itself holds word p.
        return SeekInLeaf(cursor, p) == 0 ? 1 : 0;
      }
      running += node.count;
    }
    left -= chunk;
    at += 8u * chunk;
  }
  return 0;
}

int WordIndex::FindPrefix(CoursewareFile* file, WordCursor* cursor, WordLookup* lookup, const char16_t* query, int k) {
  if (!query || k <= 0 || k > kMaxQueryChars) return 0;
  // The cached leaf holds the first match of the previous query; a query that
  // extends it has its first match there or after it.
  const bool extends = cursor->leaf && cursor->queryLength > 0 && k > 1 && k >= cursor->queryLength &&
                       CompareChars(query, cursor->query, cursor->queryLength) == 0;
  int found = 0;
  if (extends && FindInLeaf(query, k, cursor, cursor->leaf)) {
    SetLookupFromCursor(lookup, cursor, k);
    found = 1;
  } else if (WordIndex::FindWord(file, lookup, query, k)) {
    found = SetCursorFromResult(file, cursor, lookup);
  }
  if (found && cursor->leaf) {
    cursor->queryLength = static_cast<std::uint8_t>(k);
    std::memcpy(cursor->query, query, sizeof(char16_t) * static_cast<std::size_t>(k));
  }
  return found;
}

int WordIndex::SetCursorFromResult(CoursewareFile* file, WordCursor* cursor, const WordLookup* lookup) {
  const std::uint32_t p = lookup->firstWord + lookup->index;
  cursor->DropLeaf();
  cursor->leaf = lookup->leaf;
  if (cursor->leaf && SeekInLeaf(cursor, p) == 0) return 1;
  return SeekWord(file, cursor, p);
}

// --- helpers ------------------------------------------------------------------

int SeekInLeaf(WordCursor* cursor, std::uint32_t p) {
  const WordLeaf* leaf = cursor->leaf;
  if (!leaf) return -1;
  if (p < leaf->firstWord) return -1;
  if (p >= leaf->firstWord + leaf->count) return 1;
  const bool inLeaf = cursor->headword && cursor->word >= leaf->firstWord && cursor->word <= p &&
                      cursor->inLeaf < leaf->count && cursor->word - leaf->firstWord == cursor->inLeaf;
  if (!inLeaf) StartOfLeaf(cursor);
  while (cursor->word < p) StepInLeaf(cursor);
  return 0;
}

int FindInLeaf(const char16_t* query, int k, WordCursor* cursor, const WordLeaf* leaf) {
  if (!leaf || k <= 0) return 0;
  cursor->leaf = leaf;
  StartOfLeaf(cursor);
  for (std::uint32_t i = 0; i < leaf->count; ++i) {
    const int length = leaf->KeyLength(i);
    if (length >= k && cursor->headword[0] == query[0]) {
      const int c = CompareChars(cursor->headword, query, k);
      if (c == 0) return 1;
      if (c > 0) return 0;
    }
    if (i + 1 < leaf->count) StepInLeaf(cursor);
  }
  cursor->headword = nullptr;
  return 0;
}

int CompareChars(const char16_t* a, const char16_t* b, int n) {
  n &= 0xFF;
  for (int i = 0; i < n; ++i) {
    const auto x = static_cast<std::uint16_t>(a[i]);
    const auto y = static_cast<std::uint16_t>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::uint32_t SumBytes(const std::uint8_t* bytes, std::uint16_t length, std::uint8_t stride) {
  if (stride == 0) stride = 1;
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i < length; i += stride) sum += bytes[i];
  return sum;
}

}  // namespace lrx
