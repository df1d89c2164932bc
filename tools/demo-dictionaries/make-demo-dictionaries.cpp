// The demo dictionaries, made at build time:
//   make-demo-dictionaries WORDNET_DIR ENGLISH_CHINESE.txt SENTENCES.txt OUT_DIR WORK_DIR
// writes into OUT_DIR (word-voices.wav into WORK_DIR)
//   wordnet-english.lrx   an English dictionary of every WordNet lemma
//   english-chinese.lrx   the English-Chinese dictionary of english-chinese.txt,
//                         with pronunciations and examples from the demo coursewares
//   word-voices.lrx       a word-voice library of the words below, and
//   word-voices.wav       their audio, spoken by espeak-ng (encoded to MP3 afterwards)
// The words that get a voice: every headword of the English-Chinese
// dictionary, every word of the demo coursewares, and the most frequent
// WordNet words (by its tagged-sense counts) until there are 2400.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/WordIndexBuilder.h"

namespace {

using lrx::FromUtf8;
using lrx::ToUtf8;
using namespace lrx::test;

// The voice list is topped up from WordNet's most frequent words only until it holds this many;
// English-Chinese headwords and demo-courseware words are added first and are kept even if they
// alone pass the limit.
constexpr std::size_t kVoiceWords = 2400;
constexpr std::size_t kMaxMeanings = 8;
constexpr std::size_t kMaxExamples = 3;
constexpr std::size_t kMaxSynonyms = 12;
constexpr std::size_t kMaxTextChars = 250;

// Empty fields are kept, so Split("a||b", "|") gives {"a", "", "b"} and an empty string gives
// {""}; the English-Chinese reader relies on field positions staying fixed.
std::vector<std::string> Split(const std::string& s, const std::string& by) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (;;) {
    std::size_t next = s.find(by, at);
    out.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) break;
    at = next + by.size();
  }
  return out;
}

std::string Trim(const std::string& s) {
  // A string of only whitespace has no first non-space character and comes back empty.
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string Lower(std::string s) {
  // Each byte goes through unsigned char so that UTF-8 bytes above 0x7F never reach tolower as
  // negative values; only ASCII letters change.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A text longer than kMaxTextChars is cut and ends in "…", or in "..." for a
// dictionary whose texts are stored one byte a character.
std::u16string Cut(std::u16string s, bool oneByte = false) {
  // The result is exactly kMaxTextChars units: a 300-unit text becomes 247 units plus "..." when
  // oneByte, or 249 plus the single "…" otherwise.
  if (s.size() > kMaxTextChars) {
    s.resize(kMaxTextChars - (oneByte ? 3 : 1));
    s += oneByte ? u"..." : u"…";
  }
  return s;
}

// Only ASCII letters count, so accented or Chinese characters end a word.
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Latin words of a text: runs of letters, an apostrophe inside them kept.
std::vector<std::u16string> LatinWords(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsLetter(text[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    // An apostrophe joins the word only when a letter follows it, so "don't" is one word while
    // "dogs'" yields "dogs".
    while (j < text.size() && (IsLetter(text[j]) || (text[j] == u'\'' && j + 1 < text.size() && IsLetter(text[j + 1]))))
      ++j;
    words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// --- the demo coursewares' sentences ------------------------------------------

struct Sentence {
  std::u16string foreign;
  std::u16string translation;
};

// Collects the coursewares' sentence pairs, the English paragraphs of their long texts, and each
// non-blank line of the listening file; only the pairs carry a translation.
std::vector<Sentence> DemoSentences(const std::string& listeningFile) {
  std::vector<Sentence> out;
  for (const lrx::TextCoursewareBuilder& b : {lrx::DemoFablesCourseware(), lrx::DemoSentencesCourseware()}) {
    for (const lrx::TextChapterData& c : b.chapters) {
      for (const auto& [f, t] : c.pairs) out.push_back({f, t});
      // A chapter without pairs holds one text whose paragraphs are separated by '\r'.
      if (c.pairs.empty()) {
        // A long text: its English paragraphs first, then the Chinese ones.
        for (const std::u16string& p : [&] {
               std::vector<std::u16string> ps;
               std::size_t at = 0;
               for (;;) {
                 std::size_t next = c.text.find(u'\r', at);
                 ps.push_back(c.text.substr(at, next == std::u16string::npos ? std::u16string::npos : next - at));
                 if (next == std::u16string::npos) break;
                 at = next + 1;
               }
               return ps;
             }()) {
          // Paragraphs with no Latin word, such as the Chinese ones, are dropped. The English ones
          // keep an empty translation, so EnglishChinese never uses them as examples, but they
          // still supply words to the voice and coverage checks.
          if (!LatinWords(p).empty()) out.push_back({p, {}});
        }
      }
    }
  }
  // If the listening file cannot be opened, the loop reads nothing and the list just lacks those
  // lines.
  std::ifstream in(listeningFile);
  for (std::string line; std::getline(in, line);)
    if (!Trim(line).empty()) out.push_back({FromUtf8(Trim(line)), {}});
  return out;
}

// --- espeak-ng ------------------------------------------------------------------

std::vector<short>* g_samples = nullptr;

int OnSamples(short* wav, int n, espeak_EVENT*) {
  // Samples are appended only while Speak has pointed g_samples at its buffer; returning 0 lets
  // synthesis go on.
  if (wav && n > 0 && g_samples) g_samples->insert(g_samples->end(), wav, wav + n);
  return 0;
}

bool StartSpeech(int* rate) {
  *rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (*rate <= 0) return false;
  espeak_SetSynthCallback(OnSamples);
  espeak_SetVoiceByName("en");
  espeak_SetParameter(espeakRATE, 140, 0);
  return true;
}

std::vector<short> Speak(const std::string& word) {
  std::vector<short> samples;
  g_samples = &samples;
  // The length passed includes the terminating zero.
  espeak_Synth(word.c_str(), word.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  espeak_Synchronize();
  g_samples = nullptr;
  // Trim the silence around the word.
  auto loud = [](short s) { return s > 300 || s < -300; };
  auto first = std::find_if(samples.begin(), samples.end(), loud);
  auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  if (first >= last) return {};
  return std::vector<short>(first, last);
}

// The pronunciation as the phonetic font's codes.
std::string PhoneticCodes(const std::string& word) {
  // espeak_TextToPhonemes advances the pointer it is given, so a copy of the string's address is
  // passed.
  const void* text = word.c_str();
  const char* ipa = espeak_TextToPhonemes(&text, espeakCHARS_UTF8, espeakPHONEMES_IPA);
  if (!ipa) return {};
  // IPA symbols are mapped to the phonetic font's ASCII codes; a symbol not in this table is
  // dropped from the output.
  static const std::map<std::u16string, std::string> kMap = {
      {u"ˈ", ";"}, {u"ˌ", ","},  {u"ː", ":"}, {u"ə", "@"}, {u"æ", "A"}, {u"ɑ", "B"}, {u"ɔ", "C"},
      {u"ð", "D"}, {u"ɛ", "E"},  {u"ɜ", "F"}, {u"ɪ", "I"}, {u"ŋ", "N"}, {u"ɒ", "O"}, {u"ɹ", "r"},
      {u"ʃ", "S"}, {u"θ", "T"},  {u"ʊ", "U"}, {u"ʌ", "V"}, {u"ʒ", "Z"}, {u"ɡ", "g"}, {u"ʔ", "?"},
      {u"ɐ", "@"}, {u"ɚ", "@r"}, {u"ᵻ", "I"}, {u"ɾ", "t"}, {u"ɬ", "l"}, {u"ɫ", "l"}, {u"e", "e"},
  };
  std::string out;
  for (char16_t c : FromUtf8(ipa)) {
    if (c < 0x80) {
      // ASCII characters are kept only if they are lowercase letters, so digits, spaces and
      // punctuation in espeak's output vanish.
      if ((c >= u'a' && c <= u'z')) out += static_cast<char>(c);
      continue;
    }
    auto it = kMap.find(std::u16string(1, c));
    if (it != kMap.end()) out += it->second;
  }
  // The code string is capped at 60 bytes.
  if (out.size() > 60) out.resize(60);
  return out;
}

// --- WordNet ---------------------------------------------------------------------

struct Synset {
  char pos = 'n';
  std::vector<std::string> words;                     // as written, underscores for spaces
  // The antonym target is stored as a string, such as "a 01234567 2", and is split up again in
  // WordNetHeadwords.
  std::vector<std::pair<int, std::string>> antonyms;  // {source word (0 all), "pos offset target"}
  std::string definition;
  std::vector<std::string> examples;
};

struct WordNet {
  // The key is the part-of-speech letter, a space and the byte offset from the data file, for
  // example "n 00001740".
  std::map<std::string, Synset> synsets;  // "pos offset"
  // lemma -> its synsets in sense order (all parts of speech)
  std::map<std::string, std::vector<std::string>> senses;
  // The key is a lowercased lemma, and the value is the sum of the tagged-sense counts over all of
  // its senses and parts of speech.
  std::unordered_map<std::string, long> frequency;
};

// Drops everything from '(' on, so "galore(ip)" becomes "galore".
std::string StripMarker(const std::string& w) {
  std::size_t p = w.find('(');
  return p == std::string::npos ? w : w.substr(0, p);
}

bool ReadWordNet(const std::string& dir, WordNet* wn) {
  // Keys use these letters rather than each line's own type, so adjective satellites read from
  // data.adj are stored under 'a'.
  static const std::pair<const char*, char> kFiles[] = {{"noun", 'n'}, {"verb", 'v'}, {"adj", 'a'}, {"adv", 'r'}};
  for (const auto& [name, pos] : kFiles) {
    std::ifstream data(dir + "/data." + name);
    // A missing data or index file fails the whole read.
    if (!data) return false;
    for (std::string line; std::getline(data, line);) {
      // Lines that start with a space are the files' leading notice and carry no synset.
      if (line.empty() || line[0] == ' ') continue;
      const std::size_t bar = line.find(" | ");
      std::istringstream f(line.substr(0, bar));
      std::string offset, lexFile, type, countHex;
      // The word count is hexadecimal, so "0a" means 10 words, each followed by a lex id that is
      // read and discarded.
      f >> offset >> lexFile >> type >> countHex;
      Synset s;
      s.pos = pos;
      const int words = static_cast<int>(std::strtol(countHex.c_str(), nullptr, 16));
      for (int i = 0; i < words; ++i) {
        std::string w, lexId;
        f >> w >> lexId;
        s.words.push_back(StripMarker(w));
      }
      int pointers = 0;
      f >> pointers;
      for (int i = 0; i < pointers; ++i) {
        std::string symbol, target, targetPos, st;
        f >> symbol >> target >> targetPos >> st;
        if (symbol == "!") {
          // The last field packs two hex bytes, e.g. "0102": the source word number (00 means the
          // whole synset) and the target word number.
          const int source = static_cast<int>(std::strtol(st.substr(0, 2).c_str(), nullptr, 16));
          const int to = static_cast<int>(std::strtol(st.substr(2, 2).c_str(), nullptr, 16));
          // The satellite type 's' is mapped to 'a' so that it matches the key the data.adj
          // synsets are stored under.
          const char tp = targetPos == "s" ? 'a' : targetPos[0];
          s.antonyms.push_back({source, std::string(1, tp) + " " + target + " " + std::to_string(to)});
        }
      }
      if (bar != std::string::npos) {
        const std::string gloss = line.substr(bar + 3);
        // "definition; \"example\"; \"example\""
        std::string def;
        std::size_t i = 0;
        // Quoted runs become examples and everything else becomes the definition: `a feline; "the
        // cat sat"` gives the definition "a feline" and one example. An unclosed quote takes the
        // rest of the gloss.
        while (i < gloss.size()) {
          if (gloss[i] == '"') {
            const std::size_t end = gloss.find('"', i + 1);
            s.examples.push_back(gloss.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
            i = end == std::string::npos ? gloss.size() : end + 1;
          } else {
            def += gloss[i++];
          }
        }
        def = Trim(def);
        while (!def.empty() && (def.back() == ';' || def.back() == ' ')) def.pop_back();
        s.definition = def;
      }
      const char key = pos;
      wn->synsets[std::string(1, key) + " " + offset] = std::move(s);
    }
    std::ifstream index(dir + "/index." + name);
    if (!index) return false;
    for (std::string line; std::getline(index, line);) {
      if (line.empty() || line[0] == ' ') continue;
      std::istringstream f(line);
      std::string lemma, p;
      int synsetCount = 0, pointerCount = 0;
      // An index line gives the lemma, part of speech, synset count and pointer count, then that
      // many pointer symbols (skipped), two sense counts, and finally the synset offsets in sense
      // order.
      f >> lemma >> p >> synsetCount >> pointerCount;
      std::string skip;
      for (int i = 0; i < pointerCount; ++i) f >> skip;
      int senseCount = 0, tagged = 0;
      f >> senseCount >> tagged;
      for (int i = 0; i < synsetCount; ++i) {
        std::string offset;
        f >> offset;
        // The four files are read in turn, so a lemma's senses list its nouns first, then its
        // verbs, adjectives and adverbs.
        wn->senses[lemma].push_back(std::string(1, pos) + " " + offset);
      }
    }
  }
  // The counts file is optional: if it is missing, frequency stays empty and no frequent words are
  // voiced.
  std::ifstream counts(dir + "/cntlist.rev");
  for (std::string line; std::getline(counts, line);) {
    std::istringstream f(line);
    std::string key;
    long sense = 0, count = 0;
    f >> key >> sense >> count;
    // The sense key is cut at '%', so "dog%1:05:00::" adds its count to "dog".
    wn->frequency[Lower(key.substr(0, key.find('%')))] += count;
  }
  // The read counts as a success once any index entry was read.
  return !wn->senses.empty();
}

std::u16string Spaced(const std::string& w) {
  std::string s = w;
  std::replace(s.begin(), s.end(), '_', ' ');
  return FromUtf8(s);
}

const char16_t* PosLabel(char pos) {
  switch (pos) {
    case 'n': return u"n. ";
    case 'v': return u"v. ";
    case 'a': return u"adj. ";
    // Any letter other than n, v or a is labelled an adverb.
    default: return u"adv. ";
  }
}

// The headword of a lemma: written as its first sense's synset writes it
// (so names keep their capitals).
std::string CasedLemma(const WordNet& wn, const std::string& lemma, const std::vector<std::string>& senses) {
  for (const std::string& key : senses) {
    auto it = wn.synsets.find(key);
    if (it == wn.synsets.end()) continue;
    for (const std::string& w : it->second.words)
      if (Lower(w) == lemma) return w;
  }
  return lemma;
}

// Map order yields the headwords sorted by lowercase lemma. cased gets every lemma, including
// those later skipped for length, and main uses it to pick voice words.
std::vector<HeadwordPlan> WordNetHeadwords(const WordNet& wn, std::map<std::string, std::string>* cased) {
  std::vector<HeadwordPlan> out;
  out.reserve(wn.senses.size());
  for (const auto& [lemma, senses] : wn.senses) {
    const std::string written = CasedLemma(wn, lemma, senses);
    (*cased)[lemma] = written;
    HeadwordPlan h;
    h.headword = Spaced(written);
    // Headwords longer than 255 units are left out of the dictionary.
    if (h.headword.size() > 255) continue;
    // The headword's own lowercase form is seeded so that it never appears as its own synonym.
    std::set<std::string> seen{Lower(written)};
    std::set<std::string> antonymsSeen;
    std::size_t definitions = 0, examples = 0;
    for (const std::string& key : senses) {
      auto it = wn.synsets.find(key);
      if (it == wn.synsets.end()) continue;
      const Synset& s = it->second;
      // The definitions and examples are English, the foreign-language side
      // of an entry, which the page lays out at word boundaries: each is an
      // example sentence of its own, in the dictionary's one-byte encoding,
      // each definition followed by its examples in quotes. (The meanings of
      // an entry are its Chinese side, filled character by character.)
      if (definitions < kMaxMeanings && !s.definition.empty()) {
        h.entry.examples.push_back({Cut(PosLabel(s.pos) + FromUtf8(s.definition), true), u""});
        ++definitions;
      }
      for (const std::string& w : s.words) {
        // Synonyms are gathered across every sense, deduplicated without regard to case, and
        // capped at kMaxSynonyms per headword.
        if (h.entry.synonyms.size() < kMaxSynonyms && seen.insert(Lower(w)).second)
          h.entry.synonyms.push_back(Cut(Spaced(w), true));
      }
      for (const std::string& e : s.examples) {
        // At most kMaxExamples quoted examples per headword in total, and only those that contain
        // the lemma (case-insensitive substring).
        if (examples >= kMaxExamples) break;
        if (Lower(e).find(Lower(std::string(lemma.begin(), lemma.end()))) != std::string::npos) {
          h.entry.examples.push_back({Cut(u"\"" + FromUtf8(e) + u"\"", true), u""});
          ++examples;
        }
      }
      // Antonyms of this word (source number of the word, or 0 for the whole synset).
      int number = 0;
      // number is the lemma's 1-based position in the synset; if the lemma is absent it stays 0,
      // and then only whole-synset antonyms (source 0) apply.
      for (std::size_t i = 0; i < s.words.size(); ++i)
        if (Lower(s.words[i]) == lemma) number = static_cast<int>(i) + 1;
      for (const auto& [source, target] : s.antonyms) {
        if (source != 0 && source != number) continue;
        std::istringstream t(target);
        std::string tp, offset;
        int to = 0;
        t >> tp >> offset >> to;
        auto a = wn.synsets.find(tp + " " + offset);
        if (a == wn.synsets.end() || a->second.words.empty()) continue;
        // A target of 0 picks the first word; the modulo keeps any larger number inside the
        // synset's word list.
        const std::string& w = a->second.words[static_cast<std::size_t>(to > 0 ? to - 1 : 0) % a->second.words.size()];
        // Antonyms share kMaxSynonyms as their cap and are deduplicated separately from synonyms.
        if (h.entry.antonyms.size() < kMaxSynonyms && antonymsSeen.insert(Lower(w)).second)
          h.entry.antonyms.push_back(Cut(Spaced(w), true));
      }
    }
    out.push_back(std::move(h));
  }
  return out;
}

// --- the English-Chinese data ----------------------------------------------------

std::vector<std::u16string> Items(const std::string& field, const std::string& by) {
  std::vector<std::u16string> out;
  if (Trim(field).empty()) return out;
  for (const std::string& s : Split(field, by))
    if (!Trim(s).empty()) out.push_back(Cut(FromUtf8(Trim(s))));
  return out;
}

// Each line is "headword|meanings|explanations|synonyms|antonyms". Meanings and explanations are
// separated by the full-width "；", synonyms and antonyms by ','; fields missing at the end are
// left empty.
std::vector<HeadwordPlan> EnglishChinese(const std::string& file, const std::vector<Sentence>& sentences,
                                         bool phonetics) {
  std::vector<HeadwordPlan> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // Blank lines and lines that start with '#' are skipped.
    if (Trim(line).empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line, "|");
    HeadwordPlan h;
    h.headword = FromUtf8(Trim(f[0]));
    if (f.size() > 1) h.entry.meanings = Items(f[1], "；");
    if (f.size() > 2) h.entry.explanations = Items(f[2], "；");
    if (f.size() > 3) h.entry.synonyms = Items(f[3], ",");
    if (f.size() > 4) h.entry.antonyms = Items(f[4], ",");
    if (phonetics) h.entry.phonetic = PhoneticCodes(Trim(f[0]));
    // Examples: the first demo sentences with a translation that use the word.
    for (const Sentence& s : sentences) {
      // At most two examples, taken in sentence order.
      if (h.entry.examples.size() >= 2) break;
      if (s.translation.empty()) continue;
      for (const std::u16string& w : LatinWords(s.foreign)) {
        // A word matches either exactly or as the capitalised form of the headword: "The" matches
        // "the" because 'T' + 32 is 't'. A single-letter word must match exactly.
        if (w == h.headword || (w.size() > 1 && w[0] >= u'A' && w[0] <= u'Z' && w.substr(1) == h.headword.substr(1) &&
                                h.headword[0] == static_cast<char16_t>(w[0] + 32))) {
          h.entry.examples.push_back({Cut(s.foreign), Cut(s.translation)});
          break;
        }
      }
    }
    out.push_back(std::move(h));
  }
  return out;
}

bool WriteImage(const std::string& path, const WordIndexImage& image) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.bytes.data()), static_cast<std::streamsize>(image.bytes.size()));
  return out.good();
}

bool WriteWav(const std::string& path, const std::vector<short>& samples, int rate) {
  ByteWriter w;
  const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  // Mono 16-bit PCM with a 44-byte header. The RIFF size 36 + data is the file length minus 8, and
  // the byte rate is rate * 2 (at 22050 Hz, 44100).
  w.Ascii("RIFF").U32(36 + data).Ascii("WAVE").Ascii("fmt ").U32(16).U16(1).U16(1);
  w.U32(static_cast<std::uint32_t>(rate)).U32(static_cast<std::uint32_t>(rate) * 2).U16(2).U16(16);
  w.Ascii("data").U32(data);
  for (short s : samples) w.U16(static_cast<std::uint16_t>(s));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(w.Data().data()), static_cast<std::streamsize>(w.Size()));
  return out.good();
}

}  // namespace

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, while build failures exit with 1.
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: make-demo-dictionaries WORDNET_DIR ENGLISH_CHINESE.txt SENTENCES.txt OUT_DIR WORK_DIR\n");
    return 2;
  }
  const std::string wordnetDir = argv[1], dataFile = argv[2], sentencesFile = argv[3], outDir = argv[4],
                    workDir = argv[5];
  int rate = 0;
  // espeak-ng is started first because both PhoneticCodes (for the English-Chinese entries) and
  // Speak depend on it.
  if (!StartSpeech(&rate)) {
    std::fprintf(stderr, "make-demo-dictionaries: espeak-ng cannot be started\n");
    return 1;
  }

  // The English dictionary of WordNet.
  WordNet wn;
  if (!ReadWordNet(wordnetDir, &wn)) {
    std::fprintf(stderr, "make-demo-dictionaries: cannot read WordNet in %s\n", wordnetDir.c_str());
    return 1;
  }
  std::map<std::string, std::string> cased;
  WordIndexPlan english;
  english.header.title = u"WordNet 英英词典";
  english.header.encoding = 2;  // the English texts one byte a character
  english.header.number = 90001;
  english.leafWords = 32;
  english.chunkNodes = 128;
  english.words = WordNetHeadwords(wn, &cased);
  // The count is kept for the closing summary because the list is emptied once the image is
  // written.
  const std::size_t englishWords = english.words.size();
  if (!WriteImage(outDir + "/wordnet-english.lrx", BuildWordIndex(english))) return 1;
  english.words.clear();

  // The English-Chinese dictionary.
  const std::vector<Sentence> sentences = DemoSentences(sentencesFile);
  WordIndexPlan chinese;
  chinese.header.title = u"英汉小词典（示例）";
  chinese.header.encoding = 3;
  chinese.header.number = 90002;
  chinese.leafWords = 24;
  chinese.words = EnglishChinese(dataFile, sentences, true);
  std::set<std::u16string> headwords;
  for (const HeadwordPlan& h : chinese.words) headwords.insert(h.headword);
  // Every word of the demo coursewares is a headword (or its small-letter form is).
  std::set<std::u16string> missing;
  std::set<std::u16string> demoWords;
  for (const Sentence& s : sentences) {
    for (const std::u16string& w : LatinWords(s.foreign)) {
      demoWords.insert(w);
      std::u16string low = w;
      for (char16_t& c : low) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
      if (!headwords.count(w) && !headwords.count(low)) missing.insert(w);
    }
  }
  for (const std::u16string& w : missing)
    std::fprintf(stderr, "make-demo-dictionaries: no entry for \"%s\"\n", ToUtf8(w).c_str());
  if (!WriteImage(outDir + "/english-chinese.lrx", BuildWordIndex(chinese))) return 1;

  // The word voices.
  std::set<std::u16string> voiceWords = headwords;
  for (const std::u16string& w : demoWords) {
    std::u16string low = w;
    for (char16_t& c : low) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // A demo word is voiced as written if it is a headword or already lowercase, and otherwise in
    // lowercase: "London" stays as is only if "London" is a headword, and becomes "london" if not.
    voiceWords.insert(headwords.count(w) || low == w ? w : low);
  }
  std::vector<std::pair<long, std::string>> frequent;
  for (const auto& [lemma, count] : wn.frequency) {
    // Only lemmas made entirely of lowercase ASCII letters qualify, which excludes multi-word,
    // hyphenated and numbered lemmas.
    if (lemma.empty() || lemma.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) continue;
    auto c = cased.find(lemma);
    // Only lemmas that became WordNet headwords are used, and they are voiced in their cased form.
    if (c != cased.end()) frequent.push_back({count, c->second});
  }
  // Counts are sorted descending, and ties are broken alphabetically, so the chosen words are the
  // same on every run.
  std::sort(frequent.begin(), frequent.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  for (const auto& [count, word] : frequent) {
    // A word already in the set does not raise its size, so the loop continues until 2400 distinct
    // words are reached or the list runs out.
    if (voiceWords.size() >= kVoiceWords) break;
    voiceWords.insert(FromUtf8(word));
  }

  WordIndexPlan voices;
  voices.header.kind = 7;
  voices.header.title = u"英语单词发音库（示例）";
  voices.header.encoding = 2;
  voices.header.number = 90003;
  voices.voice = true;
  voices.leafWords = 32;
  voices.chunkNodes = 64;
  std::vector<short> audio;
  // 60 ms of silence goes before each word and 200 ms after it; at 22050 Hz that is 1323 and 4410
  // samples.
  const std::size_t lead = static_cast<std::size_t>(rate) * 60 / 1000;
  const std::size_t tail = static_cast<std::size_t>(rate) * 200 / 1000;
  for (const std::u16string& w : voiceWords) {  // in the index's order
    const std::vector<short> spoken = Speak(ToUtf8(w));
    // Words with no sample above the silence threshold get no voice entry.
    if (spoken.empty()) continue;
    HeadwordPlan h;
    h.headword = w;
    // The span runs from before the lead silence to after the tail, with times truncated to whole
    // milliseconds; 44100 samples at 22050 Hz gives 2000 ms.
    h.startMs = static_cast<std::uint32_t>(audio.size() * 1000 / static_cast<std::size_t>(rate));
    audio.insert(audio.end(), lead, 0);
    audio.insert(audio.end(), spoken.begin(), spoken.end());
    audio.insert(audio.end(), tail, 0);
    h.endMs = static_cast<std::uint32_t>(audio.size() * 1000 / static_cast<std::size_t>(rate));
    voices.words.push_back(h);
  }
  if (!WriteImage(outDir + "/word-voices.lrx", BuildWordIndex(voices))) return 1;
  if (!WriteWav(workDir + "/word-voices.wav", audio, rate)) return 1;
  espeak_Terminate();
  std::printf("make-demo-dictionaries: %zu English headwords, %zu English-Chinese headwords, %zu word voices\n",
              englishWords, chinese.words.size(), voices.words.size());
  // The files are written even when some demo word had no entry, but the tool then exits with 1.
  return missing.empty() ? 0 : 1;
}
