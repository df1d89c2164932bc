// The word index of dictionaries and word-voice libraries: look-up, entries,
// browsing by word number, prefix search while typing, word audio, and
// damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/WordIndex.h"
#include "fixtures/TempFiles.h"
#include "fixtures/WordIndexBuilder.h"

namespace lrx::test {
namespace {

// Headwords chosen so that several leaves of three words share prefixes.
const std::vector<std::u16string>& Words() {
  // The vector is built once and returned by reference, so every test and every plan compares
  // against the same strings; the builder's sorted copy is read back through image.headwords.
  static const std::vector<std::u16string> w = {
      u"a",    u"aback", u"abandon", u"abbey",      u"ability", u"able",  u"about",   u"above",   u"ant",   u"apart",
      u"ape",  u"app",   u"apple",   u"applesauce", u"applet",  u"apply", u"appoint", u"apricot", u"apron", u"bake",
      u"ball", u"band",  u"bank",    u"hello",      u"help",    u"zebra", u"zero",    u"zest",
  };
  return w;
}

HeadwordPlan Sectioned(const std::u16string& word) {
  HeadwordPlan h;
  h.headword = word;
  // The phonetic is "@" plus the first three code units narrowed to char, which keeps these ASCII
  // headwords intact. For example, "applesauce" gives "@app" and "a" gives "@a", because substr
  // stops at the end of the string.
  h.entry.phonetic = "@" + std::string(word.begin(), word.end()).substr(0, 3);
  // Every section gets at least one item here, and each carries the headword where it can, so
  // EntryOfEachHeadwordIsItsOwn can tell one entry from another by its first item.
  h.entry.meanings = {u"释义一：" + word, u"释义二"};
  h.entry.explanations = {u"说明" + word};
  h.entry.examples = {{u"An example with " + word + u".", u"例句的翻译。"}};
  h.entry.synonyms = {word + u"-like", u"same"};
  h.entry.antonyms = {u"not-" + word};
  return h;
}

// The encoding is the suite's parameter: 2 is named Bytes and 3 is named Utf16 in the
// instantiation below. leafWords sets how many headwords go in each leaf, and the tests below
// expect three by default.
WordIndexPlan DictionaryPlan(std::uint8_t encoding, int leafWords = 3) {
  WordIndexPlan s;
  s.header.encoding = encoding;
  s.leafWords = leafWords;
  s.chunkNodes = 4;  // several chunks for the longer arrays
  for (const auto& w : Words()) s.words.push_back(Sectioned(w));
  return s;
}

// A null text becomes "<null>" instead of a string built from a null pointer, so a failed look-up
// shows up as a readable mismatch in EXPECT_EQ.
std::u16string Str(const char16_t* p, int n) { return p ? std::u16string(p, static_cast<std::size_t>(n)) : u"<null>"; }

class WordIndexTest : public ::testing::Test {
 protected:
  TempDir dir;
  CoursewareFile* file = nullptr;
  WordIndexImage image;

  // Releases whichever file the last OpenBytes left open.
  void TearDown() override { CoursewareFile::Destroy(file); }

  // Writes the index and opens it; WordIndex::Init's result (-1: the file
  // did not open).
  int Open(const WordIndexPlan& plan, int mode = kDictionaryMode) {
    // The image is kept as a member so tests can compare against its sorted headwords and patch
    // its offsets after opening.
    image = BuildWordIndex(plan);
    // A voice plan is opened as a word-voice library and any other plan as a dictionary.
    return OpenBytes(image.bytes, plan.voice ? kKindWordVoice : kKindDictionary, mode);
  }
  int OpenBytes(const Bytes& bytes, std::uint8_t kind, int mode) {
    // Any file from an earlier Open is destroyed first, so one test may open several indexes in
    // turn, as PlainEntriesAndSparseSectionsReadTheirTexts does.
    CoursewareFile::Destroy(file);
    file = nullptr;
    const std::string path = dir.Write("index.lrx", bytes);
    // Returning -1 here keeps a failure to open the file apart from Init's own 0, which the damage
    // test depends on.
    if (OpenCoursewareFileForReading(path, false, kind, &file) != 0) return -1;
    return WordIndex::Init(file, mode);
  }

  std::u16string Found(const WordLookup& l) {
    // The headword's length comes from the leaf's key lengths at the found index, since the lookup
    // holds only a pointer into the leaf's key text.
    if (!l.leaf || !l.headword) return u"<none>";
    return Str(l.headword, l.leaf->KeyLength(l.index));
  }
  std::u16string At(const WordCursor& c) { return c.headword ? Str(c.headword, c.HeadwordLength()) : u"<none>"; }
};

// result is FindWord's return value, state is the lookup state it should leave, and headword is
// the key the lookup should point at.
struct FindCase {
  const char16_t* query;
  int result;
  int state;
  const char16_t* headword;
};

class WordIndexFindTest : public WordIndexTest, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(WordIndexFindTest, FindWordGivesTheStateAndHeadwordOfEachQuery) {
  ASSERT_EQ(Open(DictionaryPlan(GetParam())), 1);
  const FindCase cases[] = {
      {u"a", 1, kLookupExact, u"a"},        // the first headword
      {u"zest", 1, kLookupExact, u"zest"},  // the last
      {u"apple", 1, kLookupExact, u"apple"},
      {u"appl", 1, kLookupPrefix, u"apple"},  // only the first of the longer headwords
      {u"ab", 1, kLookupPrefix, u"aback"},
      {u"b", 1, kLookupPrefix, u"bake"},  // one letter
      {u"applesauces", 1, kLookupLeadingPart, u"applesauce"},
      {u"helloworld", 1, kLookupLeadingPart, u"hello"},  // ten characters, five of them a headword
      {u"apz", 1, kLookupLeadingPart, u"apart"},         // a prefix that matches nothing
      {u"cat", 1, kLookupNone, u"hello"},                // absent: the first headword after it
      {u"0", 1, kLookupNone, u"a"},                      // below every first character
      {u"~", 0, 0, u"<none>"},                           // above every first character
      {u"Apple", 1, kLookupNone, u"a"},                  // capitals sort before small letters
      {u"zoo", 1, kLookupLeadingPart, u"zebra"},
  };
  // Each query runs against a fresh lookup, so nothing found by an earlier case carries over.
  for (const FindCase& c : cases) {
    // The query is narrowed code unit by code unit to char for the trace, which is readable only
    // because every query here is ASCII.
    SCOPED_TRACE(std::string(c.query, c.query + std::char_traits<char16_t>::length(c.query)));
    WordLookup l;
    const int n = static_cast<int>(std::char_traits<char16_t>::length(c.query));
    EXPECT_EQ(WordIndex::FindWord(file, &l, c.query, n), c.result);
    // When FindWord returns 0 there is no headword, so state and headword are left unchecked.
    if (c.result == 0) continue;
    EXPECT_EQ(l.state, c.state);
    EXPECT_EQ(Found(l), c.headword);
  }
}

TEST_P(WordIndexFindTest, EntryOfEachHeadwordIsItsOwn) {
  ASSERT_EQ(Open(DictionaryPlan(GetParam())), 1);
  for (const auto& word : Words()) {
    WordLookup l;
    ASSERT_EQ(WordIndex::FindWord(file, &l, word.data(), static_cast<int>(word.size())), 1);
    ASSERT_EQ(l.state, kLookupExact);
    char16_t key[256];
    // With a key buffer, ReadEntry copies the headword and returns its length. Building a
    // u16string from the buffer on the next line relies on the copy ending in a zero, and 256
    // units hold every headword in this plan.
    EXPECT_EQ(WordIndex::ReadEntry(file, &l, key), static_cast<int>(word.size()));
    EXPECT_EQ(std::u16string(key), word);
    // After ReadEntry, state holds the copied key's length instead of a lookup state, and leaf is
    // cleared. Compare PlainEntries below, where a null key leaves state 0.
    EXPECT_EQ(l.state, word.size());
    EXPECT_EQ(l.leaf, nullptr);
    const DictionaryEntry* e = l.entry;
    ASSERT_NE(e, nullptr);
    using E = DictionaryEntry;
    // Sectioned entries have plain 0, and their texts are reached through offsets: At gives the
    // byte array of lengths and Text gives the code units.
    EXPECT_EQ(e->plain, 0);
    EXPECT_EQ(e->counts[E::kMeanings], 2);
    EXPECT_EQ(Str(e->Text(e->meanings), e->At(e->meaningLengths)[0]), u"释义一：" + word);
    EXPECT_EQ(Str(e->Text(e->explanations), e->At(e->explanationLengths)[0]), u"说明" + word);
    // examplePairs interleaves lengths, with index 0 for the sentence and index 1 for its
    // translation; the large-entry test below reads a second pair at indexes 2 and 3.
    EXPECT_EQ(Str(e->Text(e->sentences), e->At(e->examplePairs)[0]), u"An example with " + word + u".");
    EXPECT_EQ(Str(e->Text(e->translations), e->At(e->examplePairs)[1]), u"例句的翻译。");
    EXPECT_EQ(Str(e->Text(e->synonyms), e->At(e->synonymLengths)[0]), word + u"-like");
    EXPECT_EQ(Str(e->Text(e->antonyms), e->At(e->antonymLengths)[0]), u"not-" + word);
    // The phonetic is stored as bytes, and counts[kPhonetic] is its byte count, not a number of
    // items.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e->At(e->phonetic)), e->counts[E::kPhonetic]),
              "@" + std::string(word.begin(), word.end()).substr(0, 3));
  }
}

TEST_P(WordIndexFindTest, SeekWordWalksEveryHeadwordInOrderBothWays) {
  ASSERT_EQ(Open(DictionaryPlan(GetParam())), 1);
  WordCursor cursor;
  // The builder's headwords are in index order, so position p in this vector is word number p.
  const auto& sorted = image.headwords;
  const std::uint32_t w = static_cast<std::uint32_t>(sorted.size());
  for (std::uint32_t p = 0; p < w; ++p) {
    ASSERT_EQ(WordIndex::SeekWord(file, &cursor, p), 1) << p;
    EXPECT_EQ(At(cursor), sorted[p]);
  }
  // A word number equal to the word count is past the end and gives 0.
  EXPECT_EQ(WordIndex::SeekWord(file, &cursor, w), 0);
  // The loop runs p from w - 1 down to 0, so the cursor moves backwards out of each leaf into the
  // one before it.
  for (std::uint32_t p = w; p-- > 0;) {  // backwards across every leaf boundary
    ASSERT_EQ(WordIndex::SeekWord(file, &cursor, p), 1) << p;
    EXPECT_EQ(At(cursor), sorted[p]);
  }
}

TEST_P(WordIndexFindTest, PrefixSearchFollowsTypingAndBackspace) {
  ASSERT_EQ(Open(DictionaryPlan(GetParam())), 1);
  const auto& sorted = image.headwords;
  // lower_bound gives the first headword not below q, and it counts only if it starts with q. For
  // example, "applesa" lands on "applesauce" and "abl" lands on "able", so every query in the loop
  // below has an answer.
  auto firstWith = [&](const std::u16string& q) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), q);
    return it != sorted.end() && it->compare(0, q.size(), q) == 0 ? *it : std::u16string(u"<none>");
  };
  WordCursor cursor;
  WordLookup lookup;
  // Typed letter by letter, then shortened again: the cached leaf of
  // "applesa" holds no "ap" headword that comes first.
  for (const std::u16string q : {u"a", u"ap", u"app", u"appl", u"apple", u"apples", u"applesa", u"apples", u"apple",
                                 u"appl", u"app", u"ap", u"a", u"ab", u"abl", u"ab"}) {
    SCOPED_TRACE(std::string(q.begin(), q.end()));
    ASSERT_EQ(WordIndex::FindPrefix(file, &cursor, &lookup, q.data(), static_cast<int>(q.size())), 1);
    EXPECT_EQ(At(cursor), firstWith(q));
    // cursor.word must be the found headword's word number, that is, its place in the sorted list.
    EXPECT_EQ(cursor.word,
              static_cast<std::uint32_t>(std::find(sorted.begin(), sorted.end(), At(cursor)) - sorted.begin()));
    // The lookup says whether the typed text was found exactly or as a prefix.
    EXPECT_EQ(lookup.state, firstWith(q) == q ? kLookupExact : kLookupPrefix);
  }
}

// The name function turns the encoding byte into a readable suffix for each instantiated test.
INSTANTIATE_TEST_SUITE_P(Encodings, WordIndexFindTest, ::testing::Values(std::uint8_t{2}, std::uint8_t{3}),
                         [](const auto& info) {
                           return info.param == 2 ? std::string("Bytes") : std::string("Utf16");
                         });

// Two headwords per leaf spread these eight words over several leaves, so the ordering is checked
// across leaf boundaries.
TEST_F(WordIndexTest, Utf16HeadwordsAreFoundAndOrderedByCodeUnit) {
  WordIndexPlan s;
  s.leafWords = 2;
  for (const std::u16string w : {u"naïve", u"über", u"中文", u"中", u"中国", u"zoo", u"Zürich", u"ß"}) {
    HeadwordPlan h;
    h.headword = w;
    h.entry.meanings = {u"m"};
    s.words.push_back(h);
  }
  ASSERT_EQ(Open(s), 1);
  // Ordering by code unit gives 'Z' 0x5A < 'n' < 'z' < 'ß' 0xDF < 'ü' 0xFC < '中' 0x4E2D. "中" comes
  // before the longer "中国", and 国 0x56FD sorts before 文 0x6587.
  const std::vector<std::u16string> expected = {u"Zürich", u"naïve", u"zoo", u"ß", u"über", u"中", u"中国", u"中文"};
  EXPECT_EQ(image.headwords, expected);
  WordCursor cursor;
  for (std::uint32_t p = 0; p < expected.size(); ++p) {
    ASSERT_EQ(WordIndex::SeekWord(file, &cursor, p), 1);
    EXPECT_EQ(At(cursor), expected[p]);
  }
  WordLookup l;
  ASSERT_EQ(WordIndex::FindWord(file, &l, u"中国", 2), 1);
  EXPECT_EQ(l.state, kLookupExact);
  // 华 is 0x534E, which is below 国, so no headword starts with "中华". The longest headword that
  // begins the query is "中", found as a leading part.
  ASSERT_EQ(WordIndex::FindWord(file, &l, u"中华", 2), 1);
  EXPECT_EQ(l.state, kLookupLeadingPart);
  EXPECT_EQ(Found(l), u"中");
}

TEST_F(WordIndexTest, PlainEntriesAndSparseSectionsReadTheirTexts) {
  WordIndexPlan plain;
  plain.plain = true;
  HeadwordPlan h;
  h.headword = u"colour";
  h.words = {u"red", u"green", u"blue"};
  plain.words.push_back(h);
  ASSERT_EQ(Open(plain), 1);
  WordLookup l;
  ASSERT_EQ(WordIndex::FindWord(file, &l, u"colour", 6), 1);
  // With a null key, ReadEntry still returns the headword's length but copies nothing, which the
  // next two checks confirm.
  ASSERT_EQ(WordIndex::ReadEntry(file, &l, nullptr), 6);
  EXPECT_EQ(l.state, 0);  // the headword was not copied
  EXPECT_EQ(l.headword, nullptr);
  ASSERT_NE(l.entry, nullptr);
  EXPECT_EQ(l.entry->plain, 1);
  EXPECT_EQ(l.entry->wordCount, 3);
  // The words are stored end to end without separators, and their lengths are kept separately: 3 +
  // 5 + 4 = 12, and "green" at index 1 has length 5.
  EXPECT_EQ(Str(l.entry->Words(), 12), u"redgreenblue");
  EXPECT_EQ(l.entry->WordLengths()[1], 5);

  WordIndexPlan sparse;
  HeadwordPlan empty;
  // This headword gets no sections at all, so its entry is all zero counts.
  empty.headword = u"empty";
  HeadwordPlan examples;
  examples.headword = u"example";
  examples.entry.examples = {{u"One.", u"一。"}, {u"Two two.", u"二。"}};
  sparse.words = {empty, examples};
  ASSERT_EQ(Open(sparse), 1);
  ASSERT_EQ(WordIndex::FindWord(file, &l, u"empty", 5), 1);
  WordIndex::ReadEntry(file, &l, nullptr);
  ASSERT_NE(l.entry, nullptr);
  for (int c : l.entry->counts) EXPECT_EQ(c, 0);  // mask 0: no counts, no arrays, no texts
  ASSERT_EQ(WordIndex::FindWord(file, &l, u"example", 7), 1);
  WordIndex::ReadEntry(file, &l, nullptr);
  ASSERT_NE(l.entry, nullptr);
  const DictionaryEntry* e = l.entry;
  EXPECT_EQ(e->counts[DictionaryEntry::kExamples], 2);
  EXPECT_EQ(e->counts[DictionaryEntry::kMeanings], 0);
  // The sentences run end to end: "One." has 4 units and "Two two." has 8, giving 12. Each
  // translation has 2 units, giving 4.
  EXPECT_EQ(Str(e->Text(e->sentences), 12), u"One.Two two.");
  EXPECT_EQ(Str(e->Text(e->translations), 4), u"一。二。");
}

TEST_F(WordIndexTest, WordAudioComesOnlyWithAnExactMatch) {
  WordIndexPlan s;
  s.voice = true;
  s.header.kind = kKindWordVoice;
  s.header.encoding = 2;
  s.leafWords = 2;
  // Each word takes 700 ms in turn: apple runs 0 to 700, apply 700 to 1400, banana 1400 to 2100,
  // cherry 2100 to 2800 and date 2800 to 3500.
  std::uint32_t t = 0;
  for (const std::u16string w : {u"apple", u"apply", u"banana", u"cherry", u"date"}) {
    HeadwordPlan h;
    h.headword = w;
    h.startMs = t;
    t += 700;
    h.endMs = t;
    s.words.push_back(h);
  }
  ASSERT_EQ(Open(s, kWordVoiceMode), 1);
  WordLookup l;
  // The outputs start at 1 and 2, so the checks show that GetWordAudio overwrote them.
  std::uint32_t start = 1, end = 2;
  ASSERT_EQ(WordIndex::FindWord(file, &l, u"banana", 6), 1);
  WordIndex::GetWordAudio(&l, &start, &end);
  EXPECT_EQ(start, 1400u);
  EXPECT_EQ(end, 2100u);
  ASSERT_EQ(WordIndex::FindWord(file, &l, u"date", 4), 1);
  WordIndex::GetWordAudio(&l, &start, &end);
  EXPECT_EQ(start, 2800u);
  EXPECT_EQ(end, 3500u);                                          // the last headword ends at the leaf's last boundary
  for (const std::u16string q : {u"app", u"apples", u"berry"}) {  // prefix, leading part, none
    ASSERT_EQ(WordIndex::FindWord(file, &l, q.data(), static_cast<int>(q.size())), 1);
    // The outputs are preset to 7 and 9, and staying unchanged shows that a lookup that is not
    // exact gives no audio.
    start = 7, end = 9;
    WordIndex::GetWordAudio(&l, &start, &end);
    EXPECT_EQ(start, 7u);
    EXPECT_EQ(end, 9u);
  }
  // A word-voice library has no entry bodies, so ReadEntryBody returns null even for a
  // valid-looking offset.
  EXPECT_EQ(WordIndex::ReadEntryBody(file, 400, 0), nullptr);  // a word-voice library has no entries
}

// A leaf or an entry comes in one read when it is small, which most are;
// larger ones (here a leaf of 32 long headwords and entries of long texts)
// are read whole all the same, in either encoding.
TEST_P(WordIndexFindTest, LargeLeavesAndEntriesAreReadWhole) {
  // Each headword is "long" plus 90 letters, 94 code units in all, so one 32-word leaf holds about
  // 3000 units of key text. Each entry carries two meanings and one example pair of 250 units
  // each.
  WordIndexPlan s;
  s.header.encoding = GetParam();
  s.leafWords = 32;
  std::vector<std::u16string> words;
  for (int i = 0; i < 40; ++i) {
    std::u16string w = u"long";
    for (int k = 0; k < 90; ++k) w += static_cast<char16_t>(u'a' + (i * 7 + k) % 26);
    words.push_back(w);
    HeadwordPlan h = Sectioned(w);
    // Each 250-unit text still fits its length in one byte, since the length arrays are read as
    // uint8_t below.
    h.entry.meanings = {std::u16string(250, u'义'), std::u16string(250, u'释'), u"m" + w};
    h.entry.examples = {{std::u16string(250, u'e'), std::u16string(250, u'译')}, {w, u"一"}};
    s.words.push_back(h);
  }
  ASSERT_EQ(Open(s), 1);
  for (int round = 0; round < 2; ++round) {  // read from the file, then kept
    for (const auto& word : words) {
      WordLookup l;
      ASSERT_EQ(WordIndex::FindWord(file, &l, word.data(), static_cast<int>(word.size())), 1);
      ASSERT_EQ(l.state, kLookupExact);
      EXPECT_EQ(Found(l), word);
      char16_t key[256];
      ASSERT_EQ(WordIndex::ReadEntry(file, &l, key), static_cast<int>(word.size()));
      const DictionaryEntry* e = l.entry;
      ASSERT_NE(e, nullptr);
      const std::uint8_t* meaning = e->At(e->meaningLengths);
      // The third meaning begins after the first two, 250 + 250 = 500 units into the meaning text,
      // and its length is meaning[2].
      EXPECT_EQ(Str(e->Text(e->meanings) + meaning[0] + meaning[1], meaning[2]), u"m" + word);
      const std::uint8_t* pairs = e->At(e->examplePairs);
      // The second sentence follows the first, which is 250 units long, and is the headword
      // itself, so its length pairs[2] is 94. pairs[3] is the length of its translation, "一".
      EXPECT_EQ(Str(e->Text(e->sentences) + pairs[0], pairs[2]), word);
      EXPECT_EQ(Str(e->Text(e->translations) + pairs[1], pairs[3]), u"一");
    }
  }
}

// A record opened again on another index forgets what it kept of the first.
TEST_F(WordIndexTest, AnotherIndexInTheSameRecordIsReadAfresh) {
  ASSERT_EQ(Open(DictionaryPlan(3)), 1);
  WordCursor cursor;
  // Walking every word fills whatever the record keeps of this index's leaves and nodes before it
  // is closed.
  for (std::uint32_t p = 0; p < image.headwords.size(); ++p) ASSERT_EQ(WordIndex::SeekWord(file, &cursor, p), 1);
  // The same shape, other headwords: every leaf and node at the same offsets.
  WordIndexPlan other = DictionaryPlan(3);
  // Only the first letter changes, from lowercase to uppercase, so every key keeps its length and
  // the image keeps its size and layout.
  for (HeadwordPlan& h : other.words) h.headword[0] = static_cast<char16_t>(h.headword[0] - u'a' + u'A');
  const WordIndexImage second = BuildWordIndex(other);
  ASSERT_EQ(second.bytes.size(), image.bytes.size());
  // Close rather than Destroy keeps the same record, so the reopen below reuses it. That reuse is
  // what the test checks.
  CoursewareFile::Close(file);
  ASSERT_EQ(OpenCoursewareFileForReading(dir.Write("other.lrx", second.bytes), false, kKindDictionary, &file), 0);
  ASSERT_EQ(WordIndex::Init(file, kDictionaryMode), 1);
  // A fresh cursor keeps its own position from carrying over into the new index.
  cursor = WordCursor{};
  for (std::uint32_t p = 0; p < second.headwords.size(); ++p) {
    ASSERT_EQ(WordIndex::SeekWord(file, &cursor, p), 1);
    EXPECT_EQ(At(cursor), second.headwords[p]);
  }
  WordLookup l;
  // "Apple" is a headword only in the second index, so an exact match shows that the look-up read
  // the new nodes.
  ASSERT_EQ(WordIndex::FindWord(file, &l, u"Apple", 5), 1);
  EXPECT_EQ(l.state, kLookupExact);
}

// Damaged indexes: each either fails Init or answers look-ups with 0 or
// null; none loops or reads outside the buffer (the sanitizers watch).
TEST_F(WordIndexTest, DamagedIndexesAreRefusedOrFailSafely) {
  // Every case patches a fresh copy of this one image, so the damages never add up.
  const WordIndexPlan plan = DictionaryPlan(3, 3);
  const WordIndexImage good = BuildWordIndex(plan);
  struct Damage {
    const char* name;
    // Captureless lambdas convert to this function pointer. initFails says whether Init should
    // refuse the damaged image.
    void (*apply)(ByteWriter& w, const WordIndexImage& img);
    bool initFails;
  };
  const Damage damages[] = {
      {"chunk size 0", [](ByteWriter& w, const WordIndexImage&) { w.PutU32At(292 + 20, 0); }, true},
      {"chunk larger than the buffer", [](ByteWriter& w, const WordIndexImage&) { w.PutU32At(292 + 20, 0x100000); },
       true},
      {"node area past the end", [](ByteWriter& w, const WordIndexImage&) { w.PutU32At(292 + 8, 0x10000000); }, true},
      {"huge first-level count", [](ByteWriter& w, const WordIndexImage&) { w.PutU32At(292 + 4, 0xFFFFFFFF); }, true},
      {"word count beyond the leaves", [](ByteWriter& w, const WordIndexImage&) { w.PutU32At(292, 100000); }, false},
      {"node offsets past the end",
       [](ByteWriter& w, const WordIndexImage& img) {
         // Each node takes 8 bytes: a 16-bit key at 0, a 16-bit count at 2 and a 32-bit offset at
         // 4, which these patches overwrite field by field.
         for (std::uint32_t i = 0; i < img.nodeCount; ++i) w.PutU32At(img.nodeArea + 8 * i + 4, 0x7FFFFFF0);
       },
       false},
      {"node cycle",
       [](ByteWriter& w, const WordIndexImage& img) {
         // Every node of the area points at the area's first node, whose key
         // is not 0: going down never reaches a leaf pointer.
         for (std::uint32_t i = 0; i < img.nodeCount; ++i) {
           w.PutU16At(img.nodeArea + 8 * i, 'a');
           w.PutU32At(img.nodeArea + 8 * i + 4, img.nodeArea);
         }
       },
       false},
      {"huge array counts",
       [](ByteWriter& w, const WordIndexImage& img) {
         for (std::uint32_t i = 0; i < img.nodeCount; ++i) w.PutU16At(img.nodeArea + 8 * i + 2, 0xFFFF);
       },
       false},
      {"huge leaf table and key counts",
       [](ByteWriter& w, const WordIndexImage& img) {
         for (std::uint32_t leaf : img.leafOffsets) {
           w.PutU16At(leaf, 0xFFFF);      // h
           w.PutU16At(leaf + 6, 0xFFFF);  // n
           w.PutU16At(leaf + 8, 0xFFFF);  // k
         }
       },
       false},
      {"key lengths beyond the key text",
       [](ByteWriter& w, const WordIndexImage& img) {
         for (std::uint32_t leaf : img.leafOffsets) w.PutU16At(leaf + 8, 1);  // k = 1
       },
       false},
      {"leaves past the end",
       [](ByteWriter& w, const WordIndexImage& img) {
         for (std::uint32_t i = 0; i < img.nodeCount; ++i) {
           const std::uint32_t at = img.nodeArea + 8 * i;
           // Only nodes with key 0 are leaf pointers, and they are aimed 3 bytes before the end,
           // where no leaf fits.
           if (GetU16(w.Data(), at) == 0) w.PutU32At(at + 4, static_cast<std::uint32_t>(w.Size()) - 3);
         }
       },
       false},
      {"entry sizes and lengths beyond the entry",
       [](ByteWriter& w, const WordIndexImage& img) {
         for (std::uint32_t leaf : img.leafOffsets) {
           // The 32-bit value at leaf + 10 is read as the offset of that leaf's entries, and the
           // patches write into the first entry found there.
           const std::uint32_t base = GetU32(w.Data(), leaf + 10);
           w.PutU16At(base, 0xFFF0);      // b
           w.PutU16At(base + 2, 0xFFFF);  // t
           w.PutU16At(base + 4, 0xFFFF);  // m
         }
       },
       false},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // The writer starts from the undamaged bytes each time.
    ByteWriter w(good.bytes);
    d.apply(w, good);
    const int init = OpenBytes(w.Data(), kKindDictionary, kDictionaryMode);
    // The damaged bytes must still open as a file, so any refusal comes from Init, which the next
    // check compares with initFails.
    ASSERT_NE(init, -1);
    EXPECT_EQ(init == 0, d.initFails);
    if (init != 1) continue;
    for (const std::u16string q : {u"a", u"apple", u"zest", u"b", u"~", u"q"}) {
      WordLookup l;
      // ReadEntry is tried only when FindWord reported a leaf.
      if (WordIndex::FindWord(file, &l, q.data(), static_cast<int>(q.size())) == 1 && l.leaf) {
        char16_t key[256];
        WordIndex::ReadEntry(file, &l, key);
      }
    }
    WordCursor cursor;
    // 40 word numbers go past the 28 headwords, so seeking past the end is exercised too.
    for (std::uint32_t p = 0; p < 40; ++p) WordIndex::SeekWord(file, &cursor, p);
    WordLookup l;
    WordIndex::FindPrefix(file, &cursor, &l, u"app", 3);
  }

  // Truncated anywhere: open refused, or look-ups that fail safely.
  for (std::size_t cut :
       {good.bytes.size() - 1, good.bytes.size() / 2, std::size_t{320}, std::size_t{300}, std::size_t{100}}) {
    SCOPED_TRACE(cut);
    // Each cut keeps only a prefix of the good image. Init may refuse it or accept it, and only
    // accepted opens go on to look-ups.
    Bytes truncated(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    const int init = OpenBytes(truncated, kKindDictionary, kDictionaryMode);
    if (init != 1) continue;
    WordLookup l;
    for (const std::u16string q : {u"a", u"zest", u"hello"})
      if (WordIndex::FindWord(file, &l, q.data(), static_cast<int>(q.size())) == 1)
        WordIndex::ReadEntry(file, &l, nullptr);
    WordCursor cursor;
    for (std::uint32_t p = 0; p < 30; ++p) WordIndex::SeekWord(file, &cursor, p);
  }
}

TEST_F(WordIndexTest, SeekWordFailsWhenTheLeafDoesNotHoldTheWord) {
  const WordIndexPlan plan = DictionaryPlan(3, 3);
  WordIndexImage img = BuildWordIndex(plan);
  ByteWriter w(img.bytes);
  // The second leaf pointer claims more words than its leaf holds.
  w.PutU16At(img.leafNodes[1] + 2, 5);
  ASSERT_EQ(OpenBytes(w.Data(), kKindDictionary, kDictionaryMode), 1);
  WordCursor cursor;
  // Word 1 is still reached through the undamaged part of the index.
  ASSERT_EQ(WordIndex::SeekWord(file, &cursor, 1), 1);
  EXPECT_EQ(At(cursor), img.headwords[1]);
  // A fresh cursor has no cached leaf, so SeekWord must work out word 3 from the node counts
  // alone.
  WordCursor fresh;
  EXPECT_EQ(WordIndex::SeekWord(file, &fresh, 3), 0);  // counted into the leaf, not in it
  // A failed seek leaves no headword behind.
  EXPECT_EQ(fresh.headword, nullptr);
}

TEST_F(WordIndexTest, CompareAndSumHelpers) {
  // CompareChars returns -1, 0 or 1, comparing only the first n code units.
  EXPECT_EQ(CompareChars(u"abc", u"abd", 3), -1);
  EXPECT_EQ(CompareChars(u"abd", u"abc", 3), 1);
  EXPECT_EQ(CompareChars(u"abc", u"abd", 2), 0);
  EXPECT_EQ(CompareChars(u"\xFFFF", u"a", 1), 1);   // unsigned
  // n is taken modulo 256, so 256 compares nothing and gives 0.
  EXPECT_EQ(CompareChars(u"abc", u"xyz", 256), 0);  // n modulo 256
  const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
  // SumBytes adds every step-th byte of the n given: step 1 gives 15, step 2 gives 1 + 3 + 5 = 9,
  // and from bytes + 1 it gives 2 + 4 = 6.
  EXPECT_EQ(SumBytes(bytes, 5, 1), 15u);
  EXPECT_EQ(SumBytes(bytes, 5, 2), 9u);
  EXPECT_EQ(SumBytes(bytes + 1, 4, 2), 6u);
}

}  // namespace
}  // namespace lrx::test
