// Word indexes of dictionaries and word-voice libraries: opened read only as
// the dictionary view opens them (a dictionary, else a word-voice library,
// plain or appended to its MP3 audio), then walked by word number
// forwards, backwards and in jumps; every headword reached looked up exactly,
// each of its beginnings typed one character at a time as prefix searches,
// and its entry (or its audio range) read; then a few queries no index holds.
// Properties: the leaf, the headwords and every text of an entry lie inside
// the reader's buffer; a headword read out is the one the lookup pointed at;
// the file is never written.
// Covers: engine/WordIndex.cpp engine/PageCache.cpp
// Max input: 65536
#include <algorithm>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/WordIndex.h"
#include "fuzz/FuzzSupport.h"

using namespace lrx;

namespace {

constexpr std::uint32_t kMaxWalk = 200;
constexpr std::size_t kMaxHeadwords = 12;

struct Buffer {
  const std::uint8_t* begin;
  const std::uint8_t* end;
  bool Holds(const void* p, std::size_t bytes) const {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return b >= begin && b <= end && bytes <= static_cast<std::size_t>(end - b);
  }
};

void CheckLeaf(const Buffer& buffer, const WordLeaf* leaf) {
  if (!leaf) return;
  FUZZ_CHECK(buffer.Holds(leaf, sizeof *leaf));
  FUZZ_CHECK(buffer.Holds(leaf->Bytes() + leaf->keyLengths, leaf->count));
  std::size_t chars = 0;
  for (std::uint32_t i = 0; i < leaf->count; ++i) chars += leaf->KeyLength(i);
  FUZZ_CHECK(buffer.Holds(leaf->Keys(), 2 * chars));
  FUZZ_CHECK(buffer.Holds(leaf->Bytes() + leaf->sizes, leaf->dictionary ? 2u * leaf->count : 4u * (leaf->count + 1u)));
}

std::size_t Sum(const std::uint8_t* bytes, std::size_t n, std::size_t stride) {
  std::size_t sum = 0;
  for (std::size_t i = 0; i < n; i += stride) sum += bytes[i];
  return sum;
}

void CheckEntry(const Buffer& buffer, const DictionaryEntry* e) {
  if (!e) return;
  FUZZ_CHECK(buffer.Holds(e, sizeof *e));
  if (e->plain) {
    FUZZ_CHECK(buffer.Holds(e->WordLengths(), e->wordCount));
    FUZZ_CHECK(buffer.Holds(e->Words(), 2 * Sum(e->WordLengths(), e->wordCount, 1)));
    return;
  }
  using E = DictionaryEntry;
  const std::uint8_t* c = e->counts;
  FUZZ_CHECK(buffer.Holds(e->At(e->phonetic), c[E::kPhonetic]));
  FUZZ_CHECK(buffer.Holds(e->At(e->examplePairs), 2u * c[E::kExamples]));
  const std::size_t meanings = Sum(e->At(e->meaningLengths), c[E::kMeanings], 1);
  const std::size_t explanations = Sum(e->At(e->explanationLengths), c[E::kExplanations], 1);
  const std::size_t sentences = Sum(e->At(e->examplePairs), 2u * c[E::kExamples], 2);
  const std::size_t translations = c[E::kExamples] ? Sum(e->At(e->examplePairs) + 1, 2u * c[E::kExamples] - 1, 2) : 0;
  const std::size_t synonyms = Sum(e->At(e->synonymLengths), c[E::kSynonyms], 1);
  const std::size_t antonyms = Sum(e->At(e->antonymLengths), c[E::kAntonyms], 1);
  FUZZ_CHECK(buffer.Holds(e->Text(e->meanings), 2 * (meanings + explanations + translations)));
  FUZZ_CHECK(buffer.Holds(e->Text(e->sentences), 2 * (sentences + synonyms + antonyms)));
}

// A look-up as the look-up box and the pronunciation make it.
void LookUp(CoursewareFile* cw, const Buffer& buffer, int mode, const char16_t* query, int n) {
  WordLookup l;
  if (WordIndex::FindWord(cw, &l, query, n) != 1) return;
  CheckLeaf(buffer, l.leaf);
  if (l.leaf && l.headword) {
    FUZZ_CHECK(l.index < l.leaf->count);
    FUZZ_CHECK(buffer.Holds(l.headword, 2u * l.leaf->KeyLength(l.index)));
  }
  if (mode == kWordVoiceMode) {
    std::uint32_t start = 0, end = 0;
    WordIndex::GetWordAudio(&l, &start, &end);
    return;
  }
  const std::u16string expected =
      l.leaf && l.headword ? std::u16string(l.headword, l.leaf->KeyLength(l.index)) : std::u16string();
  char16_t key[kMaxQueryChars + 2] = {};
  const int length = WordIndex::ReadEntry(cw, &l, key);
  if (length > 0) FUZZ_CHECK(std::u16string(key, static_cast<std::size_t>(length)) == expected);
  CheckEntry(buffer, l.entry);
}

// Typing a word into the look-up box: each longer beginning searched from
// the cursor the last one placed; the list then shows the words from there.
void Type(CoursewareFile* cw, const Buffer& buffer, const std::u16string& word) {
  WordCursor cursor;
  WordLookup lookup;
  const int n = static_cast<int>(std::min<std::size_t>(word.size(), kMaxQueryChars));
  for (int k = 1; k <= n; ++k) {
    if (WordIndex::FindPrefix(cw, &cursor, &lookup, word.data(), k) != 1) {
      cursor.DropLeaf();
      if (WordIndex::SetCursorFromResult(cw, &cursor, &lookup) != 1) continue;
    }
    CheckLeaf(buffer, cursor.leaf);
    if (cursor.headword) FUZZ_CHECK(buffer.Holds(cursor.headword, 2u * cursor.HeadwordLength()));
  }
  const std::uint32_t top = cursor.word;
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (WordIndex::SeekWord(cw, &cursor, top + i) != 1) break;
    CheckLeaf(buffer, cursor.leaf);
  }
}

CoursewareFile* OpenIndex(const std::string& path, int* mode) {
  for (const bool appended : {false, true}) {
    for (const int m : {kDictionaryMode, kWordVoiceMode}) {
      if (appended && m == kDictionaryMode) continue;  // only word voices come appended to their audio
      CoursewareFile* cw = nullptr;
      const std::uint8_t kind = m == kDictionaryMode ? kKindDictionary : kKindWordVoice;
      if (OpenCoursewareFileForReading(path, appended, kind, &cw) == 0) {
        if (WordIndex::Init(cw, m)) {
          *mode = m;
          return cw;
        }
      }
      CoursewareFile::Destroy(cw);
    }
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-word-index");
  const std::string& path = input.Write(data, size);
  fuzz::Platform();

  int mode = 0;
  CoursewareFile* cw = OpenIndex(path, &mode);
  if (!cw) return 0;
  const WordIndex* index = WordIndex::Of(cw);
  FUZZ_CHECK(index != nullptr && index->valid);
  const Buffer buffer{WordIndex::Buffer(cw), WordIndex::Buffer(cw) + WordIndex::BufferSize(cw)};

  // Browsing by word number: on, back, and in jumps; the headwords met are
  // looked up afterwards.
  std::vector<std::u16string> headwords;
  WordCursor cursor;
  auto seek = [&](std::uint32_t p) {
    if (WordIndex::SeekWord(cw, &cursor, p) != 1) return;
    FUZZ_CHECK(cursor.leaf != nullptr && cursor.headword != nullptr);
    CheckLeaf(buffer, cursor.leaf);
    FUZZ_CHECK(buffer.Holds(cursor.headword, 2u * cursor.HeadwordLength()));
    if (headwords.size() < kMaxHeadwords && (p % 7 == 0 || headwords.empty())) {
      headwords.emplace_back(cursor.headword, cursor.HeadwordLength());
    }
  };
  const std::uint32_t walk = std::min(index->wordCount, kMaxWalk);
  for (std::uint32_t p = 0; p < walk; ++p) seek(p);
  for (std::uint32_t p = walk; p-- > 0;) seek(p);
  for (const std::uint32_t p : {index->wordCount - 1, index->wordCount / 2, index->wordCount, 0u, 0xFFFFFFFFu}) {
    seek(p);
  }
  cursor.DropLeaf();

  for (const std::u16string& word : headwords) {
    if (word.empty()) continue;
    LookUp(cw, buffer, mode, word.data(), static_cast<int>(std::min<std::size_t>(word.size(), kMaxQueryChars)));
    const std::u16string longer = word + u"s";
    LookUp(cw, buffer, mode, longer.data(), static_cast<int>(std::min<std::size_t>(longer.size(), kMaxQueryChars)));
    Type(cw, buffer, word);
  }
  const std::u16string queries[] = {u"a", u"zz", u"~", u"\xFFFF\xFFFF", u"\x0001", u"词", std::u16string(300, u'a')};
  for (const std::u16string& q : queries) {
    LookUp(cw, buffer, mode, q.data(), static_cast<int>(std::min<std::size_t>(q.size(), kMaxQueryChars)));
    Type(cw, buffer, q);
  }
  // A query made of the input's last bytes.
  std::u16string tail;
  for (std::size_t i = size >= 16 ? size - 16 : 0; i + 1 < size; i += 2) {
    tail.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  }
  if (!tail.empty()) {
    LookUp(cw, buffer, mode, tail.data(), static_cast<int>(tail.size()));
    Type(cw, buffer, tail);
  }
  if (mode == kDictionaryMode) CheckEntry(buffer, WordIndex::ReadEntryBody(cw, kFirstLevelTableOffset, 0));

  CoursewareFile::Close(cw);
  CoursewareFile::Destroy(cw);
  FUZZ_CHECK(fuzz::FirstChangeOutside(fuzz::Bytes(data, data + size), input.Read(), {}) < 0);
  return 0;
}
