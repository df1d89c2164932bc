// The exam courseware of the demo library.
//   make-exam-demo --dialogues              prints the listening dialogues, one a line
//   make-exam-demo OUT.lrx PICTURE HEIGHT -- TIME...
// writes the courseware with the picture (a PNG file of HEIGHT pixels) and
// the audio times in tenths of a second: the start of each dialogue, then the
// end of the last one.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/ExamDemo.h"

int main(int argc, char** argv) {
  using namespace lrx::test;
  if (argc == 2 && std::string(argv[1]) == "--dialogues") {
    for (const std::string& d : ExamDemoDialogues()) std::printf("%s\n", d.c_str());
    return 0;
  }
  if (argc < 5 || std::string(argv[4]) != "--") {
    std::fprintf(stderr, "usage: make-exam-demo OUT.lrx PICTURE HEIGHT -- TIME...\n");
    return 2;
  }
  std::ifstream f(argv[2], std::ios::binary);
  const Bytes picture((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const int height = std::atoi(argv[3]);
  if (picture.empty() || height <= 0 || height > 255) {
    std::fprintf(stderr, "make-exam-demo: no picture in %s, or a height outside 1-255\n", argv[2]);
    return 1;
  }
  std::vector<std::uint16_t> times;
  for (int i = 5; i < argc; ++i) times.push_back(static_cast<std::uint16_t>(std::atoi(argv[i])));
  if (times.size() != ExamDemoDialogues().size() + 1) {
    std::fprintf(stderr, "make-exam-demo: %zu times for %zu dialogues\n", times.size(), ExamDemoDialogues().size());
    return 2;
  }
  const Bytes file = BuildExamCourseware(ExamDemoCourseware(picture, static_cast<std::uint8_t>(height), times));
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out.good() ? 0 : 1;
}
