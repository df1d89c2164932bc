// Vocabulary coursewares: records never opened (the first opening resets
// them), records of every status (new, due, in the notes, levels, done) with
// schedule words at every stage and past the last, a base time after the
// clock, pictures, words with every text and with none, and a list long enough
// to move the window of records.
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

namespace {

constexpr std::uint32_t kBase = 200000000;  // the target's clock starts here

VocabularyWordPlan Word(std::u16string word, std::u16string explanation, std::string phonetic, std::u16string example,
                        std::u16string translation, std::uint16_t picture = 0xFFFF) {
  VocabularyWordPlan w;
  w.word = std::move(word);
  w.explanation = std::move(explanation);
  w.phonetic = std::move(phonetic);
  w.example1 = std::move(example);
  w.translation1 = std::move(translation);
  w.picture = picture;
  return w;
}

VocabularyCoursewarePlan Small() {
  VocabularyCoursewarePlan s;
  s.words = {
      Word(u"apple", u"n. 苹果", "'aepl", u"An apple a day.", u"一天一个苹果。", 0),
      Word(u"book", u"n. 书", "buk", u"Open the book.", u"打开书。", 1),
      Word(u"cat", u"n. 猫", "kaet", u"", u""),
      Word(u"dog", u"n. 狗", "", u"The dog runs.", u"狗在跑。", 7),
      Word(u"egg", u"n. 蛋", "eg", u"A boiled egg.", u"一个煮鸡蛋。"),
  };
  s.words[1].example2 = u"Close the book.";
  s.words[1].translation2 = u"合上书。";
  s.pictures = {Bytes{0x89, 'P', 'N', 'G', 1, 2}, Bytes{1, 2, 3}};
  s.positions[0] = 2;
  s.positions[3] = 9;
  return s;
}

}  // namespace

LRX_FUZZ_SEEDS(vocabulary) {
  seeds.Add("fresh", BuildVocabularyCourseware(Small()).bytes);

  VocabularyCoursewarePlan studied = Small();
  studied.initialised = true;
  studied.base = kBase;
  // new, learnt at stage 0 and 5, due, in the notes at level 3, done.
  studied.status = {0x10, 0x00, 0x00, 0x41, 0x23};
  studied.schedule = {0, 1u << 4, (1u << 4) | 5, (3u << 4) | 2, (40u << 4) | 6};
  seeds.Add("studied", BuildVocabularyCourseware(studied).bytes);

  VocabularyCoursewarePlan damaged = studied;
  damaged.status = {0x18, 0x07, 0xFF, 0x4F, 0x20};
  damaged.schedule = {0xFFFFFFF0u, (1u << 4) | 9, 0x7FFFFFFFu, 0, 0xFFFFFFFFu};
  damaged.base = kBase + 500000;  // the clock runs behind the base time
  seeds.Add("damaged-records", BuildVocabularyCourseware(damaged).bytes);

  VocabularyCoursewarePlan many;
  many.words = NumberedWords(150);
  many.initialised = true;
  many.base = kBase;
  for (std::size_t i = 0; i < 150; ++i) {
    many.status.push_back(i % 3 == 0 ? 0x10 : i % 3 == 1 ? 0x00 : 0x20);
    many.schedule.push_back(i % 3 == 1 ? ((static_cast<std::uint32_t>(i) << 4) | (i % 7)) : 0);
  }
  seeds.Add("many-words", BuildVocabularyCourseware(many).bytes);

  VocabularyCoursewarePlan eightBit = Small();
  eightBit.header.encoding = 2;
  seeds.Add("eight-bit", BuildVocabularyCourseware(eightBit).bytes);
}
