// Exam coursewares: checked and opened as the program opens them, every test
// paper loaded and laid out as the exam view lays it out, every question's
// result, explanation, audio and picture references read, an answer given to
// each, the paper's state saved, and the reader closed. Properties: the texts
// handed out lie inside the record, and the file changes only in the
// learner's records (the current paper, each saved paper's first line and
// answers), never in size.
// Covers: engine/ExamCourseware.cpp
#include <algorithm>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/ExamCourseware.h"
#include "engine/LineLayout.h"
#include "fixtures/FixedTextMeasurer.h"
#include "fuzz/FuzzSupport.h"

using namespace lrx;

namespace {

constexpr int kMaxPapers = 8;
constexpr int kMaxQuestions = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-exam");
  const std::string& path = input.Write(data, size);
  const fuzz::Bytes before(data, data + size);

  std::uint32_t base = 0;
  CoursewareFile* cw = fuzz::OpenCourseware(path, kKindExam, &base);
  if (!cw) return 0;
  const std::uint8_t* areaEnd = cw->Area() + cw->AreaSize();
  auto inside = [&](const void* p, std::size_t bytes) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return b >= cw->Area() && b + bytes <= areaEnd;
  };

  FixedTextMeasurer font(8, 16);
  LineLayout page;
  fuzz::SetUpPage(page);

  // Where the reader may write: the current paper, and each paper it saved.
  const std::uint64_t data0 = std::uint64_t{base} + kCoursewareHeaderSize;
  std::vector<fuzz::ByteRange> records = {{data0, data0 + 2}};

  ExamCourseware::Open(cw);
  ExamCourseware* s = ExamCourseware::Of(cw);
  FUZZ_CHECK(s != nullptr);
  for (int i = 0; s->valid && i < std::min<int>(s->paperCount, kMaxPapers); ++i) {
    int titleLength = 0;
    if (const char16_t* title = s->PaperTitle(i, &titleLength)) FUZZ_CHECK(inside(title, 2u * titleLength));
    if (!ExamCourseware::LoadPaper(cw, i)) continue;
    ExamCourseware::LayoutPaper(cw, &page, page.linePitch, &font);
    FUZZ_CHECK(inside(s->StreamA(), 2u * s->streamALength) && inside(s->StreamB(), 2u * s->streamBLength));
    for (int q = 0; q < std::min<int>(s->questionCount, kMaxQuestions); ++q) {
      QuestionResult r;
      FUZZ_CHECK(ExamCourseware::GetQuestionResult(cw, &r, q) == 1);
      const ExamQuestion* question = s->Question(q);
      FUZZ_CHECK(question != nullptr);
      for (int k = 0; k < question->explanationCount + 1; ++k) {
        int length = 0;
        if (const char16_t* text = s->ExplanationText(q, k, &length)) FUZZ_CHECK(inside(text, 2u * length));
      }
      ExamCourseware::SetAnswer(cw, q, 1 + (q + i) % 4);
    }
    for (int k = 0; k < s->audioRefCount; ++k) FUZZ_CHECK(s->AudioReference(k) != nullptr);
    for (int k = 0; k < s->pictureRefCount; ++k) {
      FUZZ_CHECK(s->PictureReference(k) != nullptr);
      s->PictureLineCount(k);
    }
    page.ScrollBy(static_cast<int>(size % 7));
    records.push_back({base + std::uint64_t{s->paperOffset}, base + std::uint64_t{s->paperOffset} + 2});
    records.push_back({base + std::uint64_t{s->paperOffset} + kExamPaperHeaderSize,
                       base + std::uint64_t{s->paperOffset} + kExamPaperHeaderSize + s->questionCount});
    ExamCourseware::SaveAnswers(cw, &page);
  }
  for (int p = 0; s->valid && p < s->pictureCount && p < 64; ++p) {
    std::uint32_t offset = 0, bytes = 0;
    if (s->Picture(p, &offset, &bytes)) FUZZ_CHECK(std::uint64_t{offset} + bytes <= size);
    s->PictureHeight(p);
  }
  if (s->valid && s->paperCount > 1) ExamCourseware::LoadPaper(cw, s->paperCount - 1);
  ExamCourseware::SaveAnswers(cw, &page);
  ExamCourseware::Close(cw);
  CoursewareFile::Destroy(cw);
  page.Init(0);

  const fuzz::Bytes after = input.Read();
  FUZZ_CHECK(after.size() == before.size());
  FUZZ_CHECK(fuzz::FirstChangeOutside(before, after, records) < 0);
  return 0;
}
