// Exam coursewares: the demo library's two papers (a listening section with
// audio references, a picture, true / false and choice questions with their
// explanations), and small papers with stored answers out of range, more
// references than the paper's counts, and a current paper past the count.
#include "fixtures/ExamDemo.h"
#include "fuzz/seeds/Seeds.h"

using namespace lrx::test;

LRX_FUZZ_SEEDS(exam) {
  const Bytes picture = {0x89, 'P', 'N', 'G', 1, 2, 3, 4};
  const ExamCoursewarePlan demo = ExamDemoCourseware(picture, 40, {0, 52, 101, 150});
  seeds.Add("demo", BuildExamCourseware(demo));

  ExamCoursewarePlan small;
  small.audioTimes = {0, 30};
  small.pictures = {Bytes{1, 2, 3}};
  small.pictureHeights = {12};
  ExamPaperPlan p;
  p.title = u"Paper";
  p.savedFirstLine = 3;
  p.B(u"一、选择");
  p.Audio(0);
  const std::uint16_t run = p.A(u"1. ( ) Which one? A. one B. two C. three D. four");
  p.Question(run, 3, true, 2, p.Group({u"Because.", u"Two."}), 2);
  p.Picture(0);
  p.Picture(5);
  p.NoAudio();
  const std::uint16_t second = p.A(u"2. ( ) True or false.");
  p.Question(second, 3, false, 1);
  p.questions[0].answer = 9;  // out of range
  p.questions[1].answer = 2;
  p.audioRefCount = 0;
  p.pictureRefCount = 1;
  small.papers = {p, p};
  small.currentPaper = 7;
  seeds.Add("small", BuildExamCourseware(small));

  ExamCoursewarePlan eightBit = small;
  eightBit.header.encoding = 2;
  eightBit.currentPaper = 1;
  seeds.Add("eight-bit", BuildExamCourseware(eightBit));
}
