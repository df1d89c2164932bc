// Opening end to end: the seeds of the readers' own targets (listening,
// reading and sentences, vocabulary, exam coursewares, packages, dictionaries
// and word-voice libraries), each behind a selector byte that takes it the
// way it opens (a courseware of the library, a package, the dictionaries),
// some with companion audio, keys, the other profiles, from outside the
// library with either answer; and an exam and a vocabulary courseware with
// real pictures.
#include <string>

#include "fixtures/ExamDemo.h"
#include "fixtures/PngWriter.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "fuzz/seeds/Seeds.h"
#include "platform/Surface.h"

using namespace lrx::test;

namespace {

// Selector bits (see the target).
constexpr std::uint8_t kLibrary = 0, kPackage = 1, kDictionaries = 2, kOutside = 3, kAudio = 4, kKeys = 8,
                       kAnswerNo = 0x80;
constexpr std::uint8_t Profile(int n) { return static_cast<std::uint8_t>(n << 4); }

lrx::fuzz::SeedBytes With(std::uint8_t selector, const lrx::fuzz::SeedBytes& file) {
  lrx::fuzz::SeedBytes b = {selector};
  b.insert(b.end(), file.begin(), file.end());
  return b;
}

lrx::fuzz::SeedBytes Picture(int width, int height) {
  lrx::Surface s(width, height, 0xFFFFFF);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      s.pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | (x * 7 << 8) | (y * 5);
  return EncodePng(s);
}

}  // namespace

LRX_FUZZ_SEEDS(open_courseware) {
  struct Source {
    const char* target;
    std::uint8_t route;
  };
  const Source sources[] = {{"listening", kLibrary}, {"text_courseware", kLibrary}, {"vocabulary", kLibrary},
                            {"exam", kLibrary},      {"package", kPackage},         {"word_index", kDictionaries}};
  int n = 0;
  for (const Source& source : sources) {
    for (const lrx::fuzz::SeedBuilder& b : lrx::fuzz::SeedBuilders()) {
      if (std::string(b.target) != source.target) continue;
      lrx::fuzz::SeedList list;
      b.build(list);
      for (const auto& [name, bytes] : list.seeds) {
        if (bytes.size() > 65535) continue;
        // Every third with its audio, keys and another profile in turn.
        std::uint8_t selector = source.route;
        if (n % 3 == 1) selector |= kAudio | kKeys;
        if (n % 3 == 2) selector |= Profile(1 + (n / 3) % 5) | kKeys;
        seeds.Add(std::string(source.target) + "-" + name, With(selector, bytes));
        ++n;
      }
    }
  }

  const auto exam = BuildExamCourseware(ExamDemoCourseware(Picture(40, 30), 30, {0, 52, 101, 150}));
  seeds.Add("exam-picture", With(kLibrary | kAudio | kKeys, exam));
  seeds.Add("exam-outside-moved", With(kOutside, exam));
  seeds.Add("exam-outside-kept", With(kOutside | kAnswerNo | Profile(2), exam));
  VocabularyCoursewarePlan words;
  words.words = NumberedWords(6);
  words.words[0].picture = 0;
  words.words[2].picture = 1;
  words.pictures = {Picture(24, 24), Picture(300, 2)};
  seeds.Add("vocabulary-pictures", With(kLibrary | kKeys, BuildVocabularyCourseware(words).bytes));
}
