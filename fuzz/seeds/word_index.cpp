// Word indexes: sectioned dictionaries in both encodings with small leaves
// and node chunks (several chunks, many leaves), a plain dictionary with
// UTF-16 keys, and word-voice libraries with 8-bit and UTF-16 keys, plain
// and appended to MP3 bytes; and indexes larger than a few kilobytes: a
// dictionary of a thousand headwords whose tree goes several levels deep,
// and a word-voice library of as many.
#include "fixtures/WordIndexBuilder.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

namespace {

const std::vector<std::u16string> kWords = {
    u"a",     u"aback", u"abandon", u"able", u"about", u"ant",  u"apple", u"applesauce", u"applet",
    u"apply", u"bake",  u"ball",    u"band", u"hello", u"help", u"zebra", u"zero",       u"词典",
};

WordIndexPlan Sectioned(std::uint8_t encoding, int leafWords, std::uint32_t chunkNodes) {
  WordIndexPlan s;
  s.header.encoding = encoding;
  s.leafWords = leafWords;
  s.chunkNodes = chunkNodes;
  for (const std::u16string& w : kWords) {
    HeadwordPlan h;
    h.headword = w;
    h.entry.phonetic = "@bc";
    h.entry.meanings = {u"释义：" + w, u"二"};
    h.entry.explanations = {u"说明"};
    h.entry.examples = {{u"An example with " + w + u".", u"例句。"}};
    h.entry.synonyms = {w + u"-like"};
    h.entry.antonyms = {u"not-" + w};
    s.words.push_back(h);
  }
  return s;
}

// A thousand headwords that share beginnings: "ab", "aba", ... in turn.
std::vector<std::u16string> ManyWords() {
  std::vector<std::u16string> words;
  for (int i = 0; i < 1000; ++i) {
    std::u16string w;
    for (int n = i;; n /= 5) {
      w.push_back(static_cast<char16_t>(u'a' + n % 5));
      if (n < 5) break;
    }
    words.push_back(w + u"s");
  }
  return words;
}

}  // namespace

LRX_FUZZ_SEEDS(word_index) {
  WordIndexPlan large;
  large.leafWords = 16;
  large.chunkNodes = 32;
  for (const std::u16string& w : ManyWords()) {
    HeadwordPlan h;
    h.headword = w;
    h.entry.meanings = {u"义"};
    large.words.push_back(h);
  }
  seeds.Add("large-dictionary", BuildWordIndex(large).bytes);
  WordIndexPlan manyVoices;
  manyVoices.header.kind = 7;
  manyVoices.header.encoding = 2;
  manyVoices.voice = true;
  manyVoices.leafWords = 24;
  std::uint32_t at = 0;
  for (const std::u16string& w : ManyWords()) {
    HeadwordPlan h;
    h.headword = w;
    h.startMs = at;
    at += 300;
    h.endMs = at;
    manyVoices.words.push_back(h);
  }
  seeds.Add("large-voices", BuildWordIndex(manyVoices).bytes);

  seeds.Add("sectioned-wide", BuildWordIndex(Sectioned(3, 3, 4)).bytes);
  seeds.Add("sectioned-8bit", BuildWordIndex(Sectioned(2, 4, 64)).bytes);

  WordIndexPlan plain;
  plain.plain = true;
  plain.leafWords = 5;
  for (const std::u16string& w : kWords) {
    HeadwordPlan h;
    h.headword = w;
    h.words = {u"词一", w + u"的翻译"};
    plain.words.push_back(h);
  }
  seeds.Add("plain", BuildWordIndex(plain).bytes);

  for (const bool utf16 : {false, true}) {
    WordIndexPlan voices;
    voices.header.kind = 7;
    voices.header.encoding = 2;
    voices.voice = true;
    voices.utf16Keys = utf16;
    voices.leafWords = 4;
    voices.chunkNodes = 8;
    std::uint32_t ms = 0;
    for (const std::u16string& w : kWords) {
      if (!utf16 && w[0] > 0x7F) continue;  // 8-bit keys
      HeadwordPlan h;
      h.headword = w;
      h.startMs = ms;
      ms += 700;
      h.endMs = ms;
      voices.words.push_back(h);
    }
    seeds.Add(utf16 ? "voices-utf16" : "voices", BuildWordIndex(voices).bytes);
    if (utf16) {
      const Bytes mp3 = {0xFF, 0xFB, 0x90, 0x00, 1, 2, 3, 4, 5, 6, 7, 8};
      seeds.Add("voices-appended", AppendCourseware(mp3, BuildWordIndex(voices).bytes));
    }
  }
}
