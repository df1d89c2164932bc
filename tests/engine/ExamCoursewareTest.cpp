// The exam courseware reader: papers laid out with their pictures and
// listening sections, questions on their lines, answers judged and written
// back, and damaged coursewares that open safely and are never written to.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/ExamCourseware.h"
#include "fixtures/ExamCoursewareBuilder.h"
#include "fixtures/TempFiles.h"
#include "tests/engine/LayoutTestUtil.h"

namespace lrx::test {
namespace {

// Line pitch shared by SetGeometry and LayoutPaper. A picture takes its height divided by this
// pitch, rounded up, with at least one line: height 50 gives 3 lines, 48 gives 2, 25 gives 2, 24
// gives 1 and 0 gives 1.
constexpr int kPitch = 24;

// A paper in the shape of a real one: instructions in Chinese, a listening
// section of two questions, the end of the audio, a picture and a
// true / false question under it. Every run fits one line of the page.
ExamPaperPlan ListeningPaper(std::u16string title = u"Paper one") {
  ExamPaperPlan p;
  p.title = std::move(title);
  p.B(u"一、听力：听对话，选择正确答案。");                  // line 0
  p.Audio(0);                                                // {0, line 1}
  const auto q0 = p.A(u"1.( ) Where is the man going?");     // line 1
  p.A(u"A. home  B. school  C. the bank  D. the station");   // line 2
  p.Audio(1);                                                // {1, line 3}
  const auto q1 = p.A(u"2.( ) What time is it now?");        // line 3
  p.NoAudio();                                               // {none, line 4}
  p.B(u"二、看图判断正误。");                                // line 4
  p.Picture(0);                                              // lines 5, 6, 7
  const auto q2 = p.A(u"3.( ) The boy is reading a book.");  // line 8
  // Explanation groups are stored with the paper. A question refers to a group, and
  // ExplanationText later returns that group's texts in order: two texts for question 0, one for
  // question 1.
  const auto g1 = p.Group({u"He says: I am off to the bank.", u"去银行。"});
  const auto g2 = p.Group({u"It is half past seven."});
  // The arguments that the later tests read are the run the question sits on, its label column (3,
  // checked as labelColumn), whether it is a choice question or a true / false one, and its key
  // (3, 2 and 1). The explanation group comes after the key.
  p.Question(q0, 3, true, 3, g1, 2);
  p.Question(q1, 3, true, 2, g2, 2);
  p.Question(q2, 3, false, 1, 0, 1);
  return p;
}

ExamCoursewarePlan TwoPapers() {
  ExamCoursewarePlan s;
  // Audio index i plays from audioTimes[i] to audioTimes[i + 1]. So section 0 runs 0 to 25 and
  // section 1 runs 25 to 60, and the third time exists only so that index 1 has an end.
  s.audioTimes = {0, 25, 60};
  s.pictures = {Bytes(30, 0x11)};
  s.pictureHeights = {50};
  s.papers.push_back(ListeningPaper());
  // The second paper has one choice question with key 2 and no audio or pictures. It is used to
  // switch papers and to check what a save writes for a paper other than the first.
  ExamPaperPlan second;
  second.title = u"第二套";
  const auto a = second.A(u"1.( ) She ___ to school every day.");
  second.A(u"A. go  B. goes  C. going  D. went");
  second.Question(a, 3, true, 2);
  s.papers.push_back(second);
  return s;
}

// Holds one courseware file at a time under a fixed path in a temporary folder. Reopening closes
// the reader before the file is destroyed, and the path is kept, so a reopen reads back whatever
// SaveAnswers wrote.
class ExamCoursewareTest : public ::testing::Test {
 protected:
  TempDir dir;
  CoursewareFile* file = nullptr;
  std::string path;
  TestLayout layout;
  FixedTextMeasurer font;

  // Every test lays out on the same page geometry, and its pitch matches the one passed to
  // LayoutPaper.
  void SetUp() override { SetGeometry(layout.l, 418, 16, 8, 17, kPitch); }
  void TearDown() override {
    if (file) ExamCourseware::Close(file);
    CoursewareFile::Destroy(file);
  }
  // Returns ExamCourseware::Open's result (1 for a sound courseware, 0 for a damaged descriptor or
  // tables), or -1 when the file itself cannot be opened.
  int Open(const Bytes& bytes) {
    path = dir.Write("exam.lrx", bytes);
    return Reopen();
  }
  int Reopen() {
    if (file) ExamCourseware::Close(file);
    CoursewareFile::Destroy(file);
    file = nullptr;
    if (OpenCoursewareFile(path, false, &file) != 0) return -1;
    return ExamCourseware::Open(file);
  }
  ExamCourseware* X() { return ExamCourseware::Of(file); }
  // LayoutPaper runs even when LoadPaper fails, so a failed load must still leave a usable, empty
  // layout.
  int Load(int i) {
    const int r = ExamCourseware::LoadPaper(file, i);
    ExamCourseware::LayoutPaper(file, &layout.l, kPitch, &font);
    return r;
  }
  // GetQuestionResult's return value is dropped here. For an index past the paper's questions it
  // returns 0 and sets the index to kNoQuestion.
  QuestionResult Result(int q) {
    QuestionResult r;
    ExamCourseware::GetQuestionResult(file, &r, q);
    return r;
  }
  // Returns an empty string for a line past the layout and for a line without text, such as a
  // picture line.
  std::u16string LineText(std::uint32_t n) {
    LineInfo info;
    if (!layout->GetLine(info, n) || !info.text) return {};
    return std::u16string(info.text, info.count);
  }
  // Makes the courseware's modification time old, so that any write shows.
  void AgeFile() {
    // Sets both times to the same fixed second. Any later write moves the modification time, so
    // FileUntouched notices even a write of identical bytes.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // Passes only if the bytes are equal and the modification time still has the value AgeFile set.
  bool FileUntouched(const Bytes& original) {
    struct stat st {};
    return ReadFileBytes(path) == original && ::stat(path.c_str(), &st) == 0 && st.st_mtim.tv_sec == 1000000000;
  }
};

TEST_F(ExamCoursewareTest, LaysOutRunsPicturesAndQuestionsOnTheirLines) {
  // Both header encodings must give the same lines. The Chinese runs stay UTF-16 in either one.
  for (std::uint8_t encoding : {std::uint8_t{3}, std::uint8_t{2}}) {
    SCOPED_TRACE(encoding);
    ExamCoursewarePlan plan = TwoPapers();
    plan.papers.resize(1);
    plan.papers[0].B(u"完");  // the Chinese text must stay UTF-16 in either encoding
    plan.header.encoding = encoding;
    ASSERT_EQ(Open(BuildExamCourseware(plan)), 1);
    ASSERT_EQ(Load(0), 1);
    EXPECT_EQ(layout->lineCount, 10u);
    EXPECT_EQ(LineText(0), u"一、听力：听对话，选择正确答案。");
    EXPECT_EQ(LineText(1), u"1.( ) Where is the man going?");
    EXPECT_EQ(LineText(8), u"3.( ) The boy is reading a book.");
    EXPECT_EQ(LineText(9), u"完");
    // The lines made by stream B runs (the B calls) carry kLineHigh.
    for (std::uint32_t line : {0u, 4u, 9u}) EXPECT_TRUE(layout->lines[line] & kLineHigh) << line;
    // Picture lines hold nothing: no characters and no flags.
    for (std::uint32_t line : {5u, 6u, 7u}) EXPECT_EQ(layout->lines[line], 0) << line;
    ASSERT_EQ(X()->pictureRefCount, 1);
    EXPECT_EQ(X()->PictureReference(0)->line, 5);
    EXPECT_EQ(X()->PictureLineCount(0), 3);
    // Each question lands on the line of the run it was attached to.
    const int lines[] = {1, 3, 8};
    for (int q = 0; q < 3; ++q) {
      EXPECT_EQ(X()->Question(q)->line, lines[q]);
      EXPECT_EQ(X()->Question(q)->labelColumn, 3);
    }
    int length = 0;
    // PaperTitle returns a pointer and a length. "Paper one" has 9 characters.
    EXPECT_EQ(std::u16string(X()->PaperTitle(0, &length), 9), u"Paper one");
    EXPECT_EQ(length, 9);
  }
}

TEST_F(ExamCoursewareTest, RunsShareALineOnlyWhileTheyContinueInOneStream) {
  struct Case {
    const char* name;
    std::function<void(ExamPaperPlan&)> program;
    std::vector<int> counts;  // characters per line
  };
  const std::u16string ten(10, u'a'), twenty(20, u'b');
  // clang-format off
  const std::vector<Case> cases = {
      {"separate runs", [&](ExamPaperPlan& p) { p.A(ten); p.A(twenty); }, {10, 20}},
      {"continued runs", [&](ExamPaperPlan& p) { p.ContinueRuns(); p.A(ten); p.A(twenty); }, {30}},
      {"a new stream closes the line",
       [&](ExamPaperPlan& p) { p.ContinueRuns(); p.A(ten); p.B(u"中文"); p.B(u"中文"); }, {10, 4}},
      {"opcode 9 closes the line", [&](ExamPaperPlan& p) { p.ContinueRuns(); p.A(ten); p.SeparateRuns(); p.A(ten); },
       {10, 10}},
      {"an opcode above 9 ends the program", [&](ExamPaperPlan& p) { p.A(ten); p.program.push_back(10); p.A(ten); },
       {10}},
      {"runs are cut to their stream",
       [&](ExamPaperPlan& p) { p.A(ten); p.program.insert(p.program.end(), {1, 1, 200}); }, {10}},
      {"an empty paper", [](ExamPaperPlan&) {}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExamCoursewarePlan plan;
    plan.papers.emplace_back();
    // Each case writes its own program into an otherwise empty paper.
    c.program(plan.papers[0]);
    ASSERT_EQ(Open(BuildExamCourseware(plan)), 1);
    ASSERT_EQ(Load(0), 1);
    std::vector<int> counts;
    // The low bits of a line entry, under kLineCountMask, count its characters. Two continued runs
    // of 10 and 20 give one line of 30.
    for (std::uint32_t l = 0; l < layout->lineCount; ++l) counts.push_back(layout->lines[l] & kLineCountMask);
    EXPECT_EQ(counts, c.counts);
  }
}

TEST_F(ExamCoursewareTest, APictureTakesItsHeightInLinesAndLosesItsLastLineAtTheEnd) {
  struct Case {
    std::uint8_t height;
    std::uint32_t lines;
  } const cases[] = {{50, 3}, {48, 2}, {0, 1}, {24, 1}, {25, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    ExamCoursewarePlan plan;
    plan.pictures = {Bytes(8, 1)};
    plan.pictureHeights = {c.height};
    plan.papers.emplace_back();
    plan.papers[0].A(u"Look at the picture.");
    plan.papers[0].Picture(0);
    plan.papers[0].A(u"Below it.");
    plan.papers[0].Picture(0);  // at the end of the paper
    ASSERT_EQ(Open(BuildExamCourseware(plan)), 1);
    ASSERT_EQ(Load(0), 1);
    EXPECT_EQ(X()->PictureLineCount(0), c.lines);
    EXPECT_EQ(X()->PictureReference(1)->line, 2 + c.lines);
    // The layout's end drops the trailing empty line.
    EXPECT_EQ(layout->lineCount, 2 + 2 * c.lines - 1);
  }
}

TEST_F(ExamCoursewareTest, AQuestionPlaysTheSectionItLiesIn) {
  ExamCoursewarePlan plan;
  plan.audioTimes = {10, 20, 30};
  ExamPaperPlan p;
  std::vector<int> questions;
  for (int line = 0; line < 23; ++line) {
    if (line == 0) p.Audio(0);
    if (line == 10) p.Audio(1);
    if (line == 20) p.NoAudio();  // on the open line, which line 20 then fills
    const auto at = p.A(u"Line of the paper.");
    if (line == 5 || line == 10 || line == 12 || line == 21) p.Question(at, 0, true, 1);
  }
  plan.papers.push_back(p);
  // The same section layout with the first reference below a question,
  // one audio index without a following time, and no reference after the
  // last section.
  ExamPaperPlan q;
  const auto before = q.A(u"Before the section.");
  q.Question(before, 0, true, 1);
  // The question above this reference belongs to no section, so it gets no audio.
  q.Audio(1);
  const auto inside = q.A(u"Inside the section.");
  q.Question(inside, 0, true, 1);
  // With only three times, index 2 has no end time. The question after it gets no audio rather
  // than an open-ended section.
  q.Audio(2);  // index 2 has no end time
  const auto broken = q.A(u"After a broken reference.");
  q.Question(broken, 0, true, 1);
  plan.papers.push_back(q);
  ASSERT_EQ(Open(BuildExamCourseware(plan)), 1);

  struct Expect {
    int paper, question, line;
    bool audio;
    int start, end;
  } const cases[] = {
      {0, 0, 5, true, 10, 20}, {0, 1, 10, true, 20, 30}, {0, 2, 12, true, 20, 30}, {0, 3, 21, false, 0, 0},
      {1, 0, 0, false, 0, 0},  {1, 1, 1, true, 20, 30},  {1, 2, 2, false, 0, 0},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(testing::Message() << "paper " << e.paper << " question " << e.question);
    // The cases are grouped by paper, so each paper is loaded only once.
    if (X()->loadedPaper != e.paper) {
      ASSERT_EQ(Load(e.paper), 1);
    }
    const QuestionResult r = Result(e.question);
    EXPECT_EQ(r.question.line, e.line);
    EXPECT_EQ(r.hasAudio != 0, e.audio);
    EXPECT_EQ(r.audioStart, e.start);
    EXPECT_EQ(r.audioEnd, e.end);
  }
}

TEST_F(ExamCoursewareTest, TheStoredAnswerIsJudgedAgainstTheKeyAndNeverIndexes) {
  ExamCoursewarePlan plan = TwoPapers();
  // Question 0 (choice, key 3) and question 2 (true / false, key 1).
  struct Case {
    int question;
    std::uint8_t answer;
    std::uint8_t state;
  } const cases[] = {{0, 0, kUnanswered},      {0, 3, kAnsweredRight}, {0, 2, kAnsweredWrong}, {0, 7, kAnsweredWrong},
                     {0, 255, kAnsweredWrong}, {2, 1, kAnsweredRight}, {2, 2, kAnsweredWrong}, {2, 0, kUnanswered}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.question << " answered " << int{c.answer});
    // A stored answer of 0 means unanswered, and one equal to the key means right. Every other
    // value, 7 and 255 included, is judged wrong and is still reported unchanged in r.answer.
    plan.papers[0].questions[static_cast<std::size_t>(c.question)].answer = c.answer;
    ASSERT_EQ(Open(BuildExamCourseware(plan)), 1);
    ASSERT_EQ(Load(0), 1);
    const QuestionResult r = Result(c.question);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.answer, c.answer);
    // Resets the answer so that the next case starts from an unanswered paper.
    plan.papers[0].questions[static_cast<std::size_t>(c.question)].answer = 0;
  }
  // SetAnswer returns 0 for an answer of 0 and for question indexes outside 0 to 2, and 1 when it
  // stores an answer. Question 1's key is 2, so the answer 2 makes it right.
  EXPECT_EQ(ExamCourseware::SetAnswer(file, 0, 0), 0);
  EXPECT_EQ(ExamCourseware::SetAnswer(file, 3, 1), 0);
  EXPECT_EQ(ExamCourseware::SetAnswer(file, -1, 1), 0);
  QuestionResult none;
  EXPECT_EQ(ExamCourseware::GetQuestionResult(file, &none, 3), 0);
  EXPECT_EQ(none.index, kNoQuestion);
  EXPECT_EQ(ExamCourseware::SetAnswer(file, 1, 2), 1);
  EXPECT_EQ(Result(1).state, kAnsweredRight);
}

TEST_F(ExamCoursewareTest, EachQuestionGetsTheTextsOfItsExplanationGroup) {
  ExamCoursewarePlan plan = TwoPapers();
  // A group number that does not exist gives the question no texts instead of reading elsewhere.
  plan.papers[0].questions[2].group = 9;  // no such group
  ASSERT_EQ(Open(BuildExamCourseware(plan)), 1);
  ASSERT_EQ(Load(0), 1);
  auto texts = [&](int q) {
    std::vector<std::u16string> out;
    // explanationCount bounds k, and ExplanationText reports each text's length through n.
    for (int k = 0; k < X()->Question(q)->explanationCount; ++k) {
      int n = 0;
      const char16_t* t = X()->ExplanationText(q, k, &n);
      out.emplace_back(t, static_cast<std::size_t>(n));
    }
    return out;
  };
  using Texts = std::vector<std::u16string>;
  EXPECT_EQ(texts(0), (Texts{u"He says: I am off to the bank.", u"去银行。"}));
  EXPECT_EQ(texts(1), (Texts{u"It is half past seven."}));
  EXPECT_EQ(texts(2), Texts{});
}

TEST_F(ExamCoursewareTest, ASessionWritesOnlyTheAnswersThePositionAndTheCurrentPaper) {
  ExamCoursewarePlan plan = TwoPapers();
  const Bytes original = BuildExamCourseware(plan);
  ASSERT_EQ(Open(original), 1);
  ASSERT_EQ(Load(0), 1);
  ExamCourseware::SetAnswer(file, 0, 3);
  ExamCourseware::SetAnswer(file, 2, 2);
  // This visible position is what SaveAnswers stores as the paper's opening line.
  ASSERT_TRUE(layout->GoToLine(4, 4));
  ExamCourseware::SaveAnswers(file, &layout.l);
  ASSERT_EQ(Load(1), 1);
  ExamCourseware::SetAnswer(file, 0, 4);
  ExamCourseware::SaveAnswers(file, &layout.l);
  ExamCourseware::Close(file);

  // Saves write only these bytes: the current paper after the header, then for each paper its line
  // at offset 0 and one answer byte per question from offset 20. Question 1 of paper 0 was never
  // answered and stays 0.
  Bytes expected = original;
  const std::size_t paper0 = ExamPaperOffset(plan, 0), paper1 = ExamPaperOffset(plan, 1);
  expected[kCoursewareHeaderSize] = 1;  // the current paper
  expected[paper0] = 4;                 // paper 0 opens at line 4
  expected[paper0 + 20] = 3;            // its answers C, -, false
  expected[paper0 + 22] = 2;
  expected[paper1 + 20] = 4;  // paper 1: D
  // Comparing the whole file proves that nothing else was written.
  EXPECT_EQ(ReadFileBytes(path), expected);

  // Reopened: the second paper, then the first at its line with its answers.
  ASSERT_EQ(Reopen(), 1);
  // The current paper is read back from the descriptor, so the reopened reader starts at paper 1.
  EXPECT_EQ(X()->currentPaper, 1);
  ASSERT_EQ(Load(0), 1);
  EXPECT_EQ(layout->firstVisible, 4u);
  EXPECT_EQ(Result(0).state, kAnsweredRight);
  EXPECT_EQ(Result(2).state, kAnsweredWrong);
}

TEST_F(ExamCoursewareTest, ACoursewareAppendedToItsAudioWritesAtItsBase) {
  ExamCoursewarePlan plan = TwoPapers();
  const Bytes mp3(777, 0xFF);
  // The courseware follows 777 bytes of audio. Opening with true finds it there, and every record
  // offset then counts from its base.
  path = dir.Write("exam.mp3", AppendCourseware(mp3, BuildExamCourseware(plan)));
  ASSERT_EQ(OpenCoursewareFile(path, true, &file), 0);
  ASSERT_EQ(ExamCourseware::Open(file), 1);
  // Picture offsets of this fixture count from the courseware, so none of
  // them is used here; the papers and the records are.
  ASSERT_EQ(Load(1), 1);
  ExamCourseware::SetAnswer(file, 0, 2);
  ExamCourseware::SaveAnswers(file, &layout.l);
  ExamCourseware::Close(file);
  const Bytes after = ReadFileBytes(path);
  const std::size_t base = AppendedBase(mp3);
  EXPECT_EQ(after[base + kCoursewareHeaderSize], 1);
  EXPECT_EQ(after[base + ExamPaperOffset(plan, 1) + 20], 2);
  // The audio in front of the courseware must stay byte for byte.
  EXPECT_EQ(Bytes(after.begin(), after.begin() + 777), mp3);
}

TEST_F(ExamCoursewareTest, DamagedCoursewaresOpenSafelyAndAreNeverWrittenTo) {
  const ExamCoursewarePlan plan = TwoPapers();
  const std::size_t table = ExamTableOffset();
  const std::size_t paper0 = ExamPaperOffset(plan, 0);
  const std::size_t paper1 = ExamPaperOffset(plan, 1);
  // Writes a 16-bit value low byte first.
  auto put16 = [](Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  // Where things lie in paper 0's middle block.
  const std::size_t q0 = plan.papers[0].questions.size();
  // Paper 0's answer bytes start at offset 20, one per question, and its middle block follows
  // them.
  const std::size_t middle0 = paper0 + 20 + q0;
  // The program ends one byte before the end of the middle block. That byte is the program's end
  // mark.
  const std::size_t program0 = middle0 + ExamMiddleSize(plan.papers[0]) - plan.papers[0].program.size() - 1;
  // The explanation area lies just before the program.
  const std::size_t area0 = program0 - ExamExplanationArea(plan.papers[0]).size();
  const std::size_t descriptor = kCoursewareHeaderSize;

  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    int open;    // Open's result
    int paper0;  // LoadPaper(0)'s result
    std::function<void(ExamCourseware*)> check;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"block size below its tables", [&](Bytes& b) { put16(b, descriptor + 8, 10); }, 0, 0, nullptr},
      {"block size past the record", [&](Bytes& b) { put16(b, descriptor + 8, 0xFFFF); }, 0, 0, nullptr},
      {"title bytes past the block", [&](Bytes& b) { put16(b, descriptor + 10, 0x7000); }, 0, 0, nullptr},
      {"truncated in the descriptor", [&](Bytes& b) { b.resize(descriptor + 8); }, 0, 0, nullptr},
      {"truncated in the tables", [&](Bytes& b) { b.resize(table + 5); }, 0, 0, nullptr},
      {"truncated in the first paper", [&](Bytes& b) { b.resize(paper0 + 30); }, 1, 0, nullptr},
      {"current paper past the count", [&](Bytes& b) { put16(b, descriptor, 9); }, 1, 1,
       [](ExamCourseware* x) { EXPECT_EQ(x->currentPaper, 0); }},
      {"no papers", [&](Bytes& b) { put16(b, descriptor + 2, 0); }, 1, 0, nullptr},
      {"paper 0 past the end of the file", [&](Bytes& b) { b[descriptor + 15] = 0x10; }, 1, 0, nullptr},
      {"a paper size smaller than its parts", [&](Bytes& b) { put16(b, table + 8 + 6, 40); }, 1, 0, nullptr},
      {"a question count past the paper", [&](Bytes& b) { put16(b, paper0 + 2, 0x2000); }, 1, 0, nullptr},
      {"stream A past the paper", [&](Bytes& b) { put16(b, paper0 + 12, 0x4000); }, 1, 0, nullptr},
      {"middle block smaller than its parts", [&](Bytes& b) { put16(b, paper0 + 14, 20); }, 1, 0, nullptr},
      {"stream B past the middle block", [&](Bytes& b) { put16(b, paper0 + 4, 0x7000); }, 1, 0, nullptr},
      {"explanations past stream B", [&](Bytes& b) { put16(b, paper0 + 6, 0x100); }, 1, 1,
       [](ExamCourseware* x) {
         // n starts at -1, so this shows that ExplanationText sets the length to 0 for an
         // explanation that lies outside its stream.
         int n = -1;
         EXPECT_NE(x->ExplanationText(0, 0, &n), nullptr);
         EXPECT_EQ(n, 0);
       }},
      {"explanation counts past the area", [&](Bytes& b) { b[area0 + 1] = 250; b[area0 + 2] = 250; }, 1, 1,
       [](ExamCourseware* x) { EXPECT_LE(x->Question(0)->explanationCount, 5); }},
      {"explanation group count past the area", [&](Bytes& b) { b[area0] = 200; }, 1, 1, nullptr},
      // Program bytes: B run (0-2), audio 0 (3-4), two A runs (5-10), audio 1 (11-12), A run (13-15),
      // no audio (16), B run (17-19), picture 0 (20-21).
      {"an audio index without an end time", [&](Bytes& b) { b[program0 + 12] = 2; }, 1, 1,
       [](ExamCourseware* x) {
         // Audio reference 1 was changed to index 2, which has no end time, so it is recorded as
         // kNoExamAudio.
         EXPECT_EQ(x->AudioReference(0)->index, 0);
         EXPECT_EQ(x->AudioReference(1)->index, kNoExamAudio);
       }},
      {"a picture number past the count", [&](Bytes& b) { b[program0 + 21] = 1; },
       1, 1, [](ExamCourseware* x) { EXPECT_EQ(x->pictureRefCount, 0); }},
      {"more audio references than the paper counts", [&](Bytes& b) { put16(b, paper0 + 16, 1); }, 1, 1,
       [](ExamCourseware* x) { EXPECT_EQ(x->audioRefCount, 1); }},
      {"more pictures than the paper counts", [&](Bytes& b) { put16(b, paper0 + 18, 0); }, 1, 1,
       [](ExamCourseware* x) { EXPECT_EQ(x->pictureRefCount, 0); }},
      {"a picture record past the end of the file", [&](Bytes& b) { b[table + 3] = 0x40; }, 1, 1,
       [](ExamCourseware* x) {
         // Picture fails when the picture record lies past the end of the file.
         std::uint32_t o = 0, n = 0;
         EXPECT_FALSE(x->Picture(0, &o, &n));
       }},
      {"answers outside the options", [&](Bytes& b) { b[paper0 + 20] = 9; b[paper0 + 22] = 200; }, 1, 1,
       [](ExamCourseware* x) { EXPECT_EQ(x->Answer(2), 200); }},
      {"a label outside its stream", [&](Bytes& b) { put16(b, middle0 + 4 + 2, 0x3000); }, 1, 1,
       [](ExamCourseware* x) { EXPECT_EQ(x->Question(1)->line, x->Question(0)->line); }},
      {"a saved line past the paper", [&](Bytes& b) { put16(b, paper0, 500); }, 1, 1, nullptr},
      {"a program without its end", [&](Bytes& b) { b[program0 + plan.papers[0].program.size()] = 1; }, 1, 1,
       nullptr},
      {"a second paper past the end of the file", [&](Bytes& b) { b.resize(paper1 + 10); }, 1, 1, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bytes = BuildExamCourseware(plan);
    c.damage(bytes);
    path = dir.Write("exam.lrx", bytes);
    AgeFile();
    if (file) ExamCourseware::Close(file);
    CoursewareFile::Destroy(file);
    file = nullptr;
    ASSERT_EQ(OpenCoursewareFile(path, false, &file), 0);
    EXPECT_EQ(ExamCourseware::Open(file), c.open);
    // Loads whatever the reader chose as the current paper. When the stored value is past the
    // paper count, the reader falls back to 0.
    EXPECT_EQ(ExamCourseware::LoadPaper(file, X()->currentPaper), c.paper0);
    ExamCourseware::LayoutPaper(file, &layout.l, kPitch, &font);
    // A failed load must leave an empty layout.
    if (c.paper0 == 0) {
      EXPECT_EQ(layout->lineCount, 0u);
    }
    // Results are asked for each question and for index 3, which lies past every paper's
    // questions, on every kind of damage.
    for (int q = 0; q < 4; ++q) Result(q);
    if (c.check) c.check(X());
    // A session that sets no answer must leave the bytes and the time untouched. This holds even
    // where the reader corrected a value, such as the current paper.
    ExamCourseware::SaveAnswers(file, &layout.l);
    ExamCourseware::Close(file);
    EXPECT_TRUE(FileUntouched(bytes));
    // Both papers in turn, answered where they load.
    ASSERT_EQ(Reopen(), c.open);
    for (int paper : {1, 0, 1}) {
      ExamCourseware::LoadPaper(file, paper);
      ExamCourseware::LayoutPaper(file, &layout.l, kPitch, &font);
      ExamCourseware::SetAnswer(file, 0, 1);
      ExamCourseware::SaveAnswers(file, &layout.l);
    }
    ExamCourseware::Close(file);
  }
}

TEST_F(ExamCoursewareTest, AnswersAreNeverWrittenPastTheEndOfAShortenedFile) {
  ExamCoursewarePlan plan = TwoPapers();
  ASSERT_EQ(Open(BuildExamCourseware(plan)), 1);
  ASSERT_EQ(Load(1), 1);
  ExamCourseware::SetAnswer(file, 0, 2);
  // The file loses its end while the paper is open.
  const std::size_t cut = ExamPaperOffset(plan, 1) + 20;
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(cut)), 0);
  ExamCourseware::SaveAnswers(file, &layout.l);
  ExamCourseware::Close(file);
  // SaveAnswers must not extend the file to write an answer past its end.
  EXPECT_EQ(ReadFileBytes(path).size(), cut);
}

}  // namespace
}  // namespace lrx::test
