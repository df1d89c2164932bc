// The listening courseware of the demo library.
//   make-listening-demo --sentences            prints the sentences, one a line
//   make-listening-demo OUT.lrx PICTURE... -- START...
// writes the courseware with the pictures (PNG files) and the start time of
// each sentence in tenths of a second.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/ListeningCoursewareBuilder.h"

namespace {

// picture is an index into the pictures given on the command line, in order.
struct Sentence {
  const char* english;
  const char16_t* chinese;
  std::vector<std::u16string> explanation;
  std::uint16_t picture;
};

// Built once on first use; the --sentences output and the start-time count both depend on this
// order.
const std::vector<Sentence>& Sentences() {
  static const std::vector<Sentence> s = {
      {"Good morning. How are you today?",
       u"早上好。你今天好吗？",
       {u"\"Good morning\" is said until about noon.",
        u"\"How are you?\" is a greeting; it does not ask for a long answer."},
       0},
      {"I am fine, thank you. And you?", u"我很好，谢谢。你呢？", {}, 0xFFFF},
      {"Excuse me, where is the railway station?",
       u"劳驾，火车站在哪里？",
       {u"\"Excuse me\" opens a question to a stranger."},
       1},
      {"Go straight on and turn left at the bank.", u"一直往前走，在银行那里左转。", {}, 0xFFFF},
      {"How much does a ticket to London cost?", u"去伦敦的票多少钱？", {}, 0xFFFF},
      {"It costs twelve pounds.", u"十二英镑。", {}, 0xFFFF},
      {"Could you speak a little more slowly, please?",
       u"请您说得慢一点，好吗？",
       {u"\"Could you ...?\" is more polite than \"Can you ...?\"."},
       0xFFFF},
      {"Thank you very much for your help.", u"非常感谢您的帮助。", {}, 0xFFFF},
  };
  return s;
}

// Each byte becomes one UTF-16 unit of the same value; the English sentences here are all ASCII,
// so they come through unchanged.
std::u16string Widen(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lrx::test;
  if (argc == 2 && std::string(argv[1]) == "--sentences") {
    for (const Sentence& s : Sentences()) std::printf("%s\n", s.english);
    return 0;
  }
  // Without "--", every argument after OUT is read as a picture and no start times remain, so the
  // count check below exits with 2.
  if (argc < 3) {
    std::fprintf(stderr, "usage: make-listening-demo OUT.lrx PICTURE... -- START...\n");
    return 2;
  }
  ListeningCoursewarePlan plan;
  plan.header.title = u"日常英语听说";
  int i = 2;
  for (; i < argc && std::string(argv[i]) != "--"; ++i) {
    std::ifstream f(argv[i], std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
      std::fprintf(stderr, "make-listening-demo: cannot read %s\n", argv[i]);
      return 1;
    }
    plan.pictures.push_back(std::move(bytes));
  }
  std::vector<std::uint16_t> starts;
  // The first ++i steps past "--".
  for (++i; i < argc; ++i) starts.push_back(static_cast<std::uint16_t>(std::atoi(argv[i])));
  // Exactly one start time is needed per sentence, in the order printed by --sentences.
  if (starts.size() != Sentences().size()) {
    std::fprintf(stderr, "make-listening-demo: %zu start times for %zu sentences\n", starts.size(), Sentences().size());
    return 2;
  }
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const Sentence& s = Sentences()[k];
    ListeningUnitPlan u;
    u.start = starts[k];
    u.sentence = Widen(s.english);
    u.translation = s.chinese;
    u.paragraphs = s.explanation;
    u.picture = s.picture;
    plan.units.push_back(u);
  }
  // Each chapter names the index of its first unit, so the chapters cover units 0–1, 2–3, 4–5 and
  // 6–7.
  plan.chapters = {{u"问候", 0}, {u"问路", 2}, {u"买票", 4}, {u"礼貌用语", 6}};
  const Bytes file = BuildListeningCourseware(plan);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out.good() ? 0 : 1;
}
