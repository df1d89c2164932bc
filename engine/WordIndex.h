#pragma once
// Reader of the word index that dictionaries (kind 3) and word-voice
// libraries (kind 7) share: a character tree whose leaves hold blocks of
// alphabetically ordered headwords. In a dictionary each headword has an
// entry (a plain list of words, or a sectioned entry); in a word-voice
// library a time range of the library's MP3 audio.
//
// The reader works inside the courseware record of the dictionary: its
// fields open the record's reader area, and everything it reads (node
// chunks, one leaf, one entry) goes into the one working buffer behind them,
// each read replacing what was there. Leaves and entries are typed records
// at the start of that buffer; their texts follow them. Nothing is ever
// written to the file.
#include <cstddef>
#include <cstdint>

#include "engine/CoursewareFile.h"

namespace lrx {

constexpr std::size_t kWordIndexDescriptorSize = 24;
// The reader's fields at the start of the reader area (the descriptor and the
// mode, kept 32-bit aligned); the working buffer follows them.
constexpr std::size_t kWordIndexStateBytes = 28;
// Base-relative offset of the first-level table (the data area starts at 292).
constexpr std::uint32_t kFirstLevelTableOffset = 316;
constexpr std::size_t kWordIndexNodeSize = 8;
// Sizes of the leaf and entry records in the buffer, as the index builder
// counts them when it sizes the buffer; the tables and texts follow them.
constexpr std::size_t kWordLeafFieldBytes = 28;
constexpr std::size_t kDictionaryEntryFieldBytes = 60;
constexpr int kMaxQueryChars = 255;

enum WordIndexMode : std::uint8_t { kWordVoiceMode = 0, kDictionaryMode = 1 };

// States of a WordLookup (before ReadEntry).
enum : std::uint8_t { kLookupNone = 0, kLookupExact = 1, kLookupPrefix = 2, kLookupLeadingPart = 3 };

struct WordIndexNode {
  std::uint16_t key = 0;     // a UTF-16 character; 0 marks a leaf pointer
  std::uint16_t count = 0;   // nodes in its array, or headwords in its leaf
  std::uint32_t offset = 0;  // base-relative: its array, or the leaf block
};

// A leaf loaded into the buffer (WordIndex::LoadLeaf). Offsets count from
// the leaf record itself, which starts the buffer.
struct WordLeaf {
  std::uint8_t keyFlag;     // non-zero: UTF-16 keys and plain entries
  std::uint8_t dictionary;  // 1: entry sizes, 0: time boundaries
  std::uint16_t count;      // headwords
  std::uint32_t number;     // index of its leaf pointer in the node area
  std::uint32_t firstWord;
  std::uint32_t entryBase;  // base-relative; 0 in a word-voice library
  std::uint32_t sizes;      // entry sizes (u16 each), or the count + 1 time boundaries (u32 each)
  std::uint32_t keyLengths;
  std::uint32_t keyText;  // UTF-16, the headwords back to back

  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
  const char16_t* Keys() const { return reinterpret_cast<const char16_t*>(Bytes() + keyText); }
  std::uint8_t KeyLength(std::uint32_t i) const { return Bytes()[keyLengths + i]; }
  std::uint16_t EntrySize(std::uint32_t i) const;
  std::uint32_t Boundary(std::uint32_t i) const;
};
static_assert(sizeof(WordLeaf) == kWordLeafFieldBytes, "leaf record size");

// An entry read into the buffer (WordIndex::ReadEntryBody). Offsets count
// from the entry record itself, which starts the buffer; all texts are
// UTF-16, not terminated, their items back to back.
struct DictionaryEntry {
  std::uint8_t plain;      // non-zero: a plain list of words
  std::uint8_t wordCount;  // plain
  // Sectioned: phonetic length, meanings, explanation lines, examples,
  // synonyms, antonyms.
  std::uint8_t counts[6];
  std::uint32_t phonetic;            // sectioned: the phonetic codes
  std::uint32_t meaningLengths;      // plain: the word lengths
  std::uint32_t explanationLengths;  // plain: the words' text
  std::uint32_t examplePairs;        // {sentence length, translation length} per example
  std::uint32_t synonymLengths;
  std::uint32_t antonymLengths;
  std::uint32_t meanings;
  std::uint32_t explanations;
  std::uint32_t sentences;
  std::uint32_t translations;
  std::uint32_t synonyms;
  std::uint32_t antonyms;

  enum Section : int { kPhonetic = 0, kMeanings, kExplanations, kExamples, kSynonyms, kAntonyms };

  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
  const std::uint8_t* At(std::uint32_t offset) const { return Bytes() + offset; }
  const char16_t* Text(std::uint32_t offset) const { return reinterpret_cast<const char16_t*>(Bytes() + offset); }
  // Plain entries.
  const std::uint8_t* WordLengths() const { return At(meaningLengths); }
  const char16_t* Words() const { return Text(explanationLengths); }
};
static_assert(sizeof(DictionaryEntry) <= kDictionaryEntryFieldBytes, "entry record size");

// Result of WordIndex::FindWord.
struct WordLookup {
  // kLookupNone .. kLookupLeadingPart; after ReadEntry the headword's length
  // (0 when it was not copied).
  std::uint8_t state = 0;
  std::uint16_t index = 0;             // of the headword in its leaf
  std::uint32_t entryOffset = 0;       // base-relative (dictionary only)
  const char16_t* headword = nullptr;  // in the leaf's key text; after ReadEntry the caller's copy
  std::uint32_t firstWord = 0;         // of the leaf
  const WordLeaf* leaf = nullptr;      // cleared by ReadEntry
  const DictionaryEntry* entry = nullptr;
};

// Position for browsing by word number. Its cached leaf lives in the
// reader's buffer: valid only until something else is read through it.
struct WordCursor {
  std::uint32_t word = 0;
  std::uint32_t entryOffset = 0;
  std::uint16_t inLeaf = 0;            // index of the word in the cached leaf
  const char16_t* headword = nullptr;  // null: no position
  const WordLeaf* leaf = nullptr;      // cached leaf or null
  // The query of the last prefix search that positioned the cursor in the
  // cached leaf; a longer query that starts with it is looked for there first.
  std::uint8_t queryLength = 0;
  char16_t query[kMaxQueryChars] = {};

  std::uint8_t HeadwordLength() const { return leaf && headword ? leaf->KeyLength(inLeaf) : 0; }
  // Forgets the cached leaf (and with it the position).
  void DropLeaf() {
    leaf = nullptr;
    headword = nullptr;
    queryLength = 0;
  }
};

// The reader's fields, at the start of the record's reader area.
struct WordIndex {
  std::uint32_t wordCount;        // W
  std::uint32_t firstLevelCount;  // F
  std::uint32_t nodeCount;        // N
  std::uint32_t reserved[2];
  std::uint32_t chunkNodes;  // C
  std::uint8_t mode;         // kDictionaryMode or kWordVoiceMode
  std::uint8_t valid;        // Init succeeded
  std::uint8_t pad[2];

  // The reader of the record (null when the record is too small).
  static WordIndex* Of(CoursewareFile* file);
  static const WordIndex* Of(const CoursewareFile* file);
  static std::uint8_t* Buffer(CoursewareFile* file);
  static std::size_t BufferSize(const CoursewareFile* file);

  // Reads the descriptor at data offset 0 and keeps the mode. 0 for an index
  // that cannot be read safely: a chunk size of 0 or one the buffer cannot
  // hold, or a first-level table or node area that does not lie in the file.
  static int Init(CoursewareFile* file, int mode);

  static const WordIndexNode* FindFirstLevel(CoursewareFile* file, WordLookup* lookup, char16_t c);
  // 1 with the lookup filled; 0 when no first-level key is at or above the
  // query's first character, the query is empty or the index is damaged.
  static int FindWord(CoursewareFile* file, WordLookup* lookup, const char16_t* query, int n);
  // 1 with the leaf at the start of the buffer, 0 when it cannot be read or
  // does not fit.
  static int LoadLeaf(CoursewareFile* file, std::uint32_t leafOffset, std::uint32_t nodeOffset);
  // 0 none, 1 exact, 2 prefix.
  static int ScanLeaf(WordLookup* lookup, const char16_t* query, int k);
  // Copies the headword (terminated) when keyOut is given, reads its entry;
  // the headword's length.
  static int ReadEntry(CoursewareFile* file, WordLookup* lookup, char16_t* keyOut);
  static const DictionaryEntry* ReadEntryBody(CoursewareFile* file, std::uint32_t offset, int plain);
  // Exact matches only: the headword's time range in milliseconds; other
  // lookups leave both values as they are.
  static void GetWordAudio(const WordLookup* lookup, std::uint32_t* startMs, std::uint32_t* endMs);
  static int SeekWord(CoursewareFile* file, WordCursor* cursor, std::uint32_t p);
  static int FindPrefix(CoursewareFile* file, WordCursor* cursor, WordLookup* lookup, const char16_t* query, int k);
  static int SetCursorFromResult(CoursewareFile* file, WordCursor* cursor, const WordLookup* lookup);

  std::uint32_t NodeAreaOffset() const { return kFirstLevelTableOffset + 8u * firstLevelCount; }
};
static_assert(sizeof(WordIndex) <= kWordIndexStateBytes, "reader state too large");

// -1 p lies before the cached leaf, 1 behind it, 0 positioned.
int SeekInLeaf(WordCursor* cursor, std::uint32_t p);
// 1 with the cursor on the first headword of the leaf that starts with the k
// query characters, else 0.
int FindInLeaf(const char16_t* query, int k, WordCursor* cursor, const WordLeaf* leaf);
// -1, 0, 1: n UTF-16 characters compared as unsigned values (n modulo 256).
int CompareChars(const char16_t* a, const char16_t* b, int n);
// bytes[0] + bytes[stride] + ... below length.
std::uint32_t SumBytes(const std::uint8_t* bytes, std::uint16_t length, std::uint8_t stride);

}  // namespace lrx
