// The vocabulary courseware of the demo library.
//   make-vocabulary-demo WORDS.txt PICTURE_FOLDER OUT.lrx
// WORDS.txt holds one word a line: word|phonetic codes|explanation|example|
// translation[|picture]; a picture names PICTURE_FOLDER/<name>.png. Words
// are written in the order of the file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/VocabularyCoursewareBuilder.h"

namespace {

// Cuts the line at every '|', so n bars give n+1 fields: "a|b|" gives "a", "b" and "", and an
// empty line gives one empty field.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find('|', start);
    fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return fields;
    start = bar + 1;
  }
}

}  // namespace

// Exits with 2 for a wrong argument count and with 1 for any read, format or write failure.
int main(int argc, char** argv) {
  using namespace lrx::test;
  if (argc != 4) {
    std::fprintf(stderr, "usage: make-vocabulary-demo WORDS.txt PICTURE_FOLDER OUT.lrx\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "make-vocabulary-demo: cannot read %s\n", argv[1]);
    return 1;
  }
  VocabularyCoursewarePlan plan;
  plan.header.title = u"英语常用词汇";
  std::map<std::string, std::uint16_t> pictures;
  std::string line;
  // Counts every line read, blank ones included, so error messages give the real line of
  // WORDS.txt.
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) continue;
    const std::vector<std::string> f = Split(line);
    // The sixth field is optional, and any fields after it are ignored.
    if (f.size() < 5 || f[0].empty() || f[1].empty() || f[2].empty() || f[3].empty() || f[4].empty()) {
      std::fprintf(stderr, "make-vocabulary-demo: %s:%d: five fields expected\n", argv[1], number);
      return 1;
    }
    VocabularyWordPlan w;
    w.word = lrx::FromUtf8(f[0]);
    w.phonetic = f[1];
    w.explanation = lrx::FromUtf8(f[2]);
    w.example1 = lrx::FromUtf8(f[3]);
    w.translation1 = lrx::FromUtf8(f[4]);
    if (f.size() > 5 && !f[5].empty()) {
      // Maps each picture name to its index in plan.pictures, so each PNG is read once: the first
      // word naming "cat" gets index 0, and later words naming "cat" reuse 0.
      auto found = pictures.find(f[5]);
      if (found == pictures.end()) {
        const std::string path = std::string(argv[2]) + "/" + f[5] + ".png";
        std::ifstream p(path, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(p)), std::istreambuf_iterator<char>());
        // A missing file and an empty file both give no bytes, and both are reported as
        // unreadable.
        if (bytes.empty()) {
          std::fprintf(stderr, "make-vocabulary-demo: cannot read %s\n", path.c_str());
          return 1;
        }
        // The new index is the size of plan.pictures before the push.
        found = pictures.emplace(f[5], static_cast<std::uint16_t>(plan.pictures.size())).first;
        plan.pictures.push_back(std::move(bytes));
      }
      w.picture = found->second;
    }
    // Lengths are measured on the stored strings, so the phonetic codes, kept unconverted, count
    // bytes.
    if (w.word.size() > 255 || w.explanation.size() > 255 || w.example1.size() > 255 || w.translation1.size() > 255 ||
        w.phonetic.size() > 255) {
      std::fprintf(stderr, "make-vocabulary-demo: %s:%d: a field is longer than 255 characters\n", argv[1], number);
      return 1;
    }
    plan.words.push_back(std::move(w));
  }
  // The courseware is built only after every line passes, so any earlier error leaves no output
  // file.
  const Bytes bytes = BuildVocabularyCourseware(plan).bytes;
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This one check covers both a failed open and a failed write.
  if (!out) {
    std::fprintf(stderr, "make-vocabulary-demo: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
