/*
 * Keeps an exam courseware's reader state inside the open file's reader area. Open fills the state
 * fields, reads the 20-byte descriptor behind them and then the table block. LoadPaper reads one
 * paper's header, answers, middle block and stream A into the area behind the tables and builds
 * the question records. LayoutPaper runs the paper's byte program into a LineLayout, recording
 * audio and picture references and each question's line. Every part is held as a byte offset from
 * the state's own address (Base), and answers not passed to SaveAnswers are lost when the next
 * LoadPaper reads over them.
 */
#include "engine/ExamCourseware.h"

#include <algorithm>
#include <cstring>

#include "engine/LineLayout.h"
#include "engine/LittleEndian.h"

namespace lrx {

namespace {

// Rounds v up to a multiple of to, which must be a power of two for the mask to work; Align(37, 4)
// is 40, and Align(40, 4) stays 40.
constexpr std::uint64_t Align(std::uint64_t v, std::uint64_t to) { return (v + to - 1) & ~(to - 1); }

// Opcodes of the layout program.
enum : std::uint8_t {
  kOpEnd = 0,
  kOpRunsA = 1,
  kOpRunsB = 2,
  kOpPicture = 3,
  kOpPictureHigh = 4,
  kOpAudio = 5,
  kOpAudioHigh = 6,
  kOpNoAudio = 7,
  kOpContinueRuns = 8,
  kOpSeparateRuns = 9,
};
// The High opcodes add this to their operand byte, so one byte reaches indexes 255 to 510;
// kOpPictureHigh with byte 3 names picture 258.
constexpr int kHighIndexBase = 255;

std::uint8_t* AreaOf(CoursewareFile* file) { return file->Area(); }

// Writes a record of n bytes at an absolute file offset, only where the file
// already holds them (the file is never extended), whole and synced to the
// disk (WriteRecord).
bool WriteInside(CoursewareFile* file, std::uint64_t offset, const void* data, std::size_t n) {
  // A negative size means the size could not be read, and the write is refused; so is a record
  // reaching even one byte past the end.
  const std::int64_t size = FileSizeOf(file->handle);
  if (size < 0 || offset + n > static_cast<std::uint64_t>(size)) return false;
  return WriteRecord(file->handle, static_cast<std::int64_t>(offset), data, n);
}

}  // namespace

ExamCourseware* ExamCourseware::Of(CoursewareFile* file) {
  static_assert(sizeof(ExamCourseware) <= kExamStateBytes, "reader state too large");
  // The area must hold the state bytes and the descriptor behind them; the state is the area's
  // first bytes, so every stored offset counts from the area start and from Base().
  if (!file || !file->Area() || file->AreaSize() < kExamStateBytes + kExamDescriptorSize) return nullptr;
  return reinterpret_cast<ExamCourseware*>(file->Area());
}

int ExamCourseware::Open(CoursewareFile* file) {
  ExamCourseware* s = Of(file);
  if (!s) return 0;
  // Zeroing clears valid and every loaded-paper field, so after a failed Open, PaperLoaded is
  // false and the accessors return nothing.
  std::memset(s, 0, sizeof *s);
  s->loadedPaper = kNoPaper;
  const std::int64_t size = FileSizeOf(file->handle);
  s->fileSize = size > 0 ? static_cast<std::uint64_t>(size) : 0;

  std::uint8_t* area = AreaOf(file);
  std::uint8_t* d = area + kExamStateBytes;
  // The descriptor lands just behind the state, and the table block is read from the file position
  // right after it, so these reads must stay in this order.
  if (CoursewareFile::SeekData(file, 0) < 0 || ReadBytes(file->handle, d, kExamDescriptorSize) != kExamDescriptorSize) {
    return 0;
  }
  s->currentPaper = LoadU16(d);
  s->paperCount = LoadU16(d + 2);
  s->pictureCount = LoadU16(d + 4);
  s->audioTimeCount = LoadU16(d + 6);
  s->blockSize = LoadU16(d + 8);
  s->titleBytes = LoadU16(d + 10);
  s->paper0Offset = LoadU32(d + 12);

  // The tables must fit in the block, and the block in the record.
  const std::uint32_t k = s->pictureCount, u = s->audioTimeCount, p = s->paperCount, t = s->titleBytes;
  // The block holds 8-byte picture entries, 2-byte audio times, 2-byte paper sizes, the title
  // bytes, one title length per paper and one height per picture; k=2, u=3, p=4, t=40 needs
  // 16+6+8+40+4+2 = 76 bytes.
  const std::uint32_t needed = 8 * k + 2 * u + 2 * p + t + p + k;
  if (needed > s->blockSize) return 0;
  const std::size_t tableStart = kExamStateBytes + kExamDescriptorSize;
  if (tableStart + s->blockSize > file->AreaSize()) return 0;
  if (ReadBytes(file->handle, area + tableStart, s->blockSize) != s->blockSize) return 0;
  s->pictureTable = static_cast<std::uint32_t>(tableStart);
  s->audioTimes = s->pictureTable + 8 * k;
  s->paperSizes = s->audioTimes + 2 * u;
  s->titles = s->paperSizes + 2 * p;
  s->titleLengths = s->titles + t;
  s->pictureHeights = s->titleLengths + p;
  // Paper records start on a 4-byte boundary after the block, which keeps the reference and
  // question records aligned.
  s->paperArea = static_cast<std::uint32_t>(Align(tableStart + s->blockSize, 4));

  // storedPaper takes the corrected value, so Close writes the descriptor only after a different
  // paper has been loaded.
  if (s->currentPaper >= s->paperCount) s->currentPaper = 0;
  s->storedPaper = s->currentPaper;
  s->valid = 1;
  return 1;
}

const char16_t* ExamCourseware::PaperTitle(int i, int* length) const {
  if (length) *length = 0;
  if (!valid || i < 0 || i >= paperCount) return nullptr;
  // titleBytes counts bytes of UTF-16 text, and each paper's length is in characters; with 10
  // characters and lengths 4 and 8, paper 1 starts at 4 and its length is cut to 6.
  const std::uint32_t chars = titleBytes / 2u;
  std::uint32_t start = 0;
  for (int k = 0; k < i; ++k) start += Base()[titleLengths + k];
  start = std::min(start, chars);
  if (length) *length = static_cast<int>(std::min<std::uint32_t>(Base()[titleLengths + i], chars - start));
  return reinterpret_cast<const char16_t*>(Base() + titles) + start;
}

bool ExamCourseware::Picture(int p, std::uint32_t* offset, std::uint32_t* size) const {
  if (!valid || p < 0 || p >= pictureCount) return false;
  const std::uint8_t* e = Base() + pictureTable + 8u * static_cast<std::uint32_t>(p);
  const std::uint32_t o = LoadU32(e), n = LoadU32(e + 4);
  // The end is summed in 64 bits from two 32-bit fields; an empty record or one ending past the
  // file is refused.
  if (n == 0 || static_cast<std::uint64_t>(o) + n > fileSize) return false;
  *offset = o;
  *size = n;
  return true;
}

std::uint8_t ExamCourseware::PictureHeight(int p) const {
  if (!valid || p < 0 || p >= pictureCount) return 0;
  return Base()[pictureHeights + p];
}

int ExamCourseware::LoadPaper(CoursewareFile* file, int i) {
  ExamCourseware* s = Of(file);
  // The paper is unloaded first, so every refusal below leaves no paper loaded and no stale
  // references.
  if (!s || !s->valid || i < 0 || i >= s->paperCount) return 0;
  s->loadedPaper = kNoPaper;
  s->laidOut = 0;
  s->audioRefCount = s->pictureRefCount = 0;

  std::uint8_t* area = AreaOf(file);
  std::uint64_t offset = s->paper0Offset;
  // Papers lie back to back from paper0Offset, so paper i starts after the table sizes of papers 0
  // to i-1.
  for (int k = 0; k < i; ++k) offset += LoadU16(area + s->paperSizes + 2u * k);
  // The descriptor's offsets count from the file's base.
  const std::uint64_t start = static_cast<std::uint64_t>(file->base) + offset;
  if (start + kExamPaperHeaderSize > s->fileSize) return 0;

  std::uint8_t h[kExamPaperHeaderSize];
  if (SeekFile(file->handle, static_cast<std::int64_t>(start)) < 0 ||
      ReadBytes(file->handle, h, sizeof h) != sizeof h) {
    return 0;
  }
  const std::uint32_t q = LoadU16(h + 2), bLength = LoadU16(h + 4), explanationStart = LoadU16(h + 6),
                      areaSize = LoadU16(h + 8);
  const std::uint32_t aLength = LoadU16(h + 12), middleSize = LoadU16(h + 14), r = LoadU16(h + 16), m = LoadU16(h + 18);
  // Stream A is stored at two bytes a character when the encoding's low nibble is 3, else at one;
  // ReadText puts it into the area as UTF-16.
  const std::uint32_t charBytes = (file->encoding & 0x0F) == 3 ? 2 : 1;

  // The paper's parts must agree with its size, with the end of the file and
  // with the middle block, and its records must fit the record.
  const std::uint64_t content = kExamPaperHeaderSize + q + middleSize + std::uint64_t{aLength} * charBytes;
  // In the file, a paper is its header, q answer bytes, the middle block and stream A; all of it
  // must fit the paper's table size and end before the end of the file.
  if (content > LoadU16(area + s->paperSizes + 2u * i) || start + content > s->fileSize) return 0;
  // The middle block holds 4-byte question entries, stream B at 2 bytes a character, q point bytes
  // and the explanation area; what is left after them is the layout program.
  if (5 * q + 2 * bLength + areaSize > middleSize) return 0;
  std::uint64_t at = s->paperArea;
  const std::uint64_t audioRefs = at;
  at += kExamReferenceBytes * r;
  const std::uint64_t pictureRefs = at;
  at += kExamReferenceBytes * m;
  const std::uint64_t questions = at;
  at += kExamQuestionRecordBytes * q;
  // The answers and the middle block are read in one piece; stream B inside
  // the middle block must start on an even byte.
  const std::uint64_t answers = at + (q & 1);
  // at is 4-aligned, so padding by q&1 makes the middle block start even; with q=3 the answers
  // start at at+1 and the middle at at+4, and stream B at middle+12 is even too.
  const std::uint64_t middle = answers + q;
  const std::uint64_t streamA = Align(middle + middleSize, 2);
  const std::uint64_t pictureLines = streamA + 2ull * aLength;
  // Stream A's 2-byte characters and one line-count byte per picture reference close the area; all
  // must fit before anything is read.
  if (pictureLines + m > file->AreaSize()) return 0;
  // The file position is right after the header, where the answers and then the middle block lie;
  // ReadText continues from there with stream A.
  if (ReadBytes(file->handle, area + answers, q + middleSize) != q + middleSize) return 0;
  CoursewareFile::ReadText(file, reinterpret_cast<char16_t*>(area + streamA), aLength);

  s->paperOffset = static_cast<std::uint32_t>(offset);
  s->savedFirstLine = LoadU16(h);
  s->questionCount = static_cast<std::uint16_t>(q);
  s->streamBLength = static_cast<std::uint16_t>(bLength);
  s->explanationStart = static_cast<std::uint16_t>(explanationStart);
  s->areaSize = static_cast<std::uint16_t>(areaSize);
  s->streamALength = static_cast<std::uint16_t>(aLength);
  s->middleSize = static_cast<std::uint16_t>(middleSize);
  s->audioRefCapacity = static_cast<std::uint16_t>(r);
  s->pictureRefCapacity = static_cast<std::uint16_t>(m);
  s->audioRefs = static_cast<std::uint32_t>(audioRefs);
  s->pictureRefs = static_cast<std::uint32_t>(pictureRefs);
  s->questions = static_cast<std::uint32_t>(questions);
  s->answers = static_cast<std::uint32_t>(answers);
  s->middle = static_cast<std::uint32_t>(middle);
  s->points = static_cast<std::uint32_t>(middle + 4 * q + 2 * bLength);
  s->explanationArea = s->points + q;
  s->program = s->explanationArea + areaSize;
  // Cannot underflow: the check above keeps 5q + 2b + area within middleSize.
  s->programLength = middleSize - (5 * q + 2 * bLength + areaSize);
  s->streamA = static_cast<std::uint32_t>(streamA);
  s->pictureLines = static_cast<std::uint32_t>(pictureLines);

  // The question records: the file's entry, no explanation yet.
  const std::uint8_t* entries = area + middle;
  for (std::uint32_t k = 0; k < q; ++k) {
    ExamQuestion& e = *reinterpret_cast<ExamQuestion*>(area + questions + kExamQuestionRecordBytes * k);
    e = ExamQuestion{};
    e.flags = entries[4 * k];
    e.group = entries[4 * k + 1];
    e.labelOffset = LoadU16(entries + 4 * k + 2);
  }

  // The explanation groups: byte G, G text counts, then each text's length.
  // Counts and lengths are cut to the area, the texts to stream B.
  std::uint8_t* ex = area + s->explanationArea;
  // G is cut to areaSize-1 so that the G count bytes fit after it; an empty area gives no groups.
  std::uint32_t groups = areaSize > 0 ? std::min<std::uint32_t>(ex[0], areaSize - 1) : 0;
  std::uint32_t lengthAt = 1 + groups;
  std::uint32_t text = explanationStart;
  for (std::uint32_t g = 1; g <= groups; ++g) {
    std::uint32_t count = ex[g];
    // Each count is cut to the length bytes left in the area, so lengthAt never passes areaSize.
    count = std::min(count, areaSize - std::min(lengthAt, areaSize));
    ex[g] = static_cast<std::uint8_t>(count);
    const std::uint32_t groupText = text;
    for (std::uint32_t t = 0; t < count; ++t) {
      std::uint8_t& n = ex[lengthAt + t];
      const std::uint32_t left = text < bLength ? bLength - text : 0;
      // Lengths are cut to what is left of stream B and written back, so ExplanationText can sum
      // them; with bLength 10, start 0 and lengths 5 and 9, the second becomes 5.
      n = static_cast<std::uint8_t>(std::min<std::uint32_t>(n, left));
      text += n;
    }
    // Every question naming group g shares its texts; questions of group 0 or above G never match
    // and keep the zeroed explanation fields.
    for (std::uint32_t k = 0; k < q; ++k) {
      ExamQuestion& e = *reinterpret_cast<ExamQuestion*>(area + questions + kExamQuestionRecordBytes * k);
      if (e.group != g) continue;
      e.explanationCount = static_cast<std::uint8_t>(count);
      e.explanationText = groupText;
      e.explanationLengths = lengthAt;
    }
    lengthAt += count;
  }
  s->groupCount = static_cast<std::uint8_t>(groups);

  s->answersChanged = 0;
  // loadedPaper is set only now, after every check and read has passed.
  s->loadedPaper = static_cast<std::uint16_t>(i);
  s->currentPaper = static_cast<std::uint16_t>(i);
  return 1;
}

void ExamCourseware::LayoutPaper(CoursewareFile* file, LineLayout* layout, int linePitch, TextMeasurer* font) {
  ExamCourseware* s = Of(file);
  if (!layout) return;
  const bool loaded = s && s->PaperLoaded();
  // Without a loaded paper the layout is reset with empty segments and finished with no lines.
  layout->chainA = layout->chainB = nullptr;
  layout->segmentA = TextSegment{};
  layout->segmentB = TextSegment{};
  if (loaded) {
    layout->segmentA.text = s->StreamA();
    layout->segmentB.text = s->StreamB();
  }
  layout->flags = kLayoutTwoStreams;
  layout->Reset(font);
  if (!loaded) {
    layout->Finish();
    return;
  }
  std::uint8_t* area = AreaOf(file);
  auto* audio = reinterpret_cast<ExamReference*>(area + s->audioRefs);
  auto* pictures = reinterpret_cast<ExamReference*>(area + s->pictureRefs);
  std::uint8_t* pictureLines = area + s->pictureLines;
  s->audioRefCount = s->pictureRefCount = 0;
  // A pitch below 1 becomes 1, which keeps the picture division defined.
  const int pitch = std::max(linePitch, 1);
  // Bit 7 of the encoding makes stream A runs use kCharFillA instead of kWordWrapA.
  const bool fill = (file->encoding & 0x80) != 0;

  const std::uint8_t* program = area + s->program;
  const std::uint32_t length = s->programLength;
  std::uint32_t pc = 0;
  std::uint32_t used[2] = {0, 0};  // characters of A and B laid out
  const std::uint32_t available[2] = {s->streamALength, s->streamBLength};
  int lastStream = -1;
  // The current line count cut to 16 bits, as references store it.
  auto line16 = [&] { return static_cast<std::uint16_t>(std::min<std::uint32_t>(layout->lineCount, 0xFFFF)); };
  bool running = true;
  // An opcode may be followed by operand bytes; a program that ends inside an operand stops the
  // layout.
  while (running && pc < length) {
    const std::uint8_t op = program[pc++];
    switch (op) {
      case kOpRunsA:
      case kOpRunsB: {
        if (pc >= length) {
          running = false;
          break;
        }
        const int stream = op == kOpRunsB ? 1 : 0;
        if (lastStream >= 0 && stream != lastStream) layout->AppendToLine(0, false);
        lastStream = stream;
        const std::uint32_t runs = program[pc++];
        for (std::uint32_t k = 0; k < runs; ++k) {
          if (pc >= length) {
            running = false;
            break;
          }
          // A run is cut to what is left of its stream.
          const std::uint32_t n = std::min<std::uint32_t>(program[pc++], available[stream] - used[stream]);
          // used never exceeds available, so the subtraction cannot wrap; with 10 characters and 8
          // used, a run byte of 5 lays out 2.
          used[stream] += n;
          layout->AddText(n, stream == 1 ? kCharFillB : (fill ? kCharFillA : kWordWrapA), false);
        }
        break;
      }
      case kOpPicture:
      case kOpPictureHigh: {
        if (pc >= length) {
          running = false;
          break;
        }
        const int p = program[pc++] + (op == kOpPictureHigh ? kHighIndexBase : 0);
        // A picture that does not exist and a reference beyond the paper's
        // count are left out.
        if (p >= s->pictureCount || s->pictureRefCount >= s->pictureRefCapacity) break;
        layout->AppendToLine(0, false);
        // Lines the picture spans, rounded up and at least one: height 30 at pitch 12 gives 3,
        // height 0 gives 1; heights are bytes, so the count fits its byte.
        const int lines = std::max(1, (s->PictureHeight(p) + pitch - 1) / pitch);
        // Recorded before the picture's new lines are added, so the reference holds the picture's
        // first line.
        pictures[s->pictureRefCount] = ExamReference{static_cast<std::uint16_t>(p), line16()};
        pictureLines[s->pictureRefCount] = static_cast<std::uint8_t>(lines);
        ++s->pictureRefCount;
        for (int k = 0; k < lines; ++k) layout->NewLine();
        break;
      }
      case kOpAudio:
      case kOpAudioHigh: {
        if (pc >= length) {
          running = false;
          break;
        }
        const int a = program[pc++] + (op == kOpAudioHigh ? kHighIndexBase : 0);
        if (s->audioRefCount >= s->audioRefCapacity) break;
        layout->AppendToLine(0, false);
        // An index without a following time plays nothing.
        const std::uint16_t index = a + 1 < s->audioTimeCount ? static_cast<std::uint16_t>(a) : kNoExamAudio;
        audio[s->audioRefCount++] = ExamReference{index, line16()};
        break;
      }
      case kOpNoAudio:
        // Marks a section with no audio: questions below it take this reference and get none.
        if (s->audioRefCount < s->audioRefCapacity) audio[s->audioRefCount++] = ExamReference{kNoExamAudio, line16()};
        break;
      case kOpContinueRuns: layout->flags = kLayoutTwoStreams | kLayoutContinueRuns; break;
      case kOpSeparateRuns:
        layout->flags = kLayoutTwoStreams;
        layout->AppendToLine(0, false);
        break;
      default:  // 0 and anything above 9 end the program
        running = false;
        break;
    }
  }
  layout->Finish();

  // Each question's line. A label outside its stream's laid-out text keeps
  // to the line of the question before it.
  std::uint16_t previousLine = 0;
  std::uint32_t previousStart = 0;
  for (int q = 0; q < s->questionCount; ++q) {
    auto& e = *reinterpret_cast<ExamQuestion*>(area + s->questions + kExamQuestionRecordBytes * q);
    LineInfo info;
    // A line above 0xFFFF does not fit the record and falls back like an unfound label.
    if (layout->FindLineByOffset(info, e.labelOffset, e.LabelInStreamB()) && info.line <= 0xFFFF) {
      const std::uint32_t lineStart = e.LabelInStreamB() ? info.offsetB : info.offsetA;
      e.line = static_cast<std::uint16_t>(info.line);
      e.lineStart = lineStart;
      // The column is cut to 255; a label at 47 on a line starting at 40 is column 7.
      e.labelColumn = static_cast<std::uint8_t>(std::min<std::uint32_t>(e.labelOffset - lineStart, 0xFF));
    } else {
      e.line = previousLine;
      e.lineStart = previousStart;
      e.labelColumn = 0;
    }
    previousLine = e.line;
    previousStart = e.lineStart;
  }

  LineInfo top;
  // A saved line of 0 counts as none; a saved line the layout has becomes the top.
  if (s->savedFirstLine != 0 && layout->GetLine(top, s->savedFirstLine)) {
    layout->SetTop(top, s->savedFirstLine);
  } else {
    // A saved line the paper does not have is left in the file as it is.
    s->savedFirstLine = static_cast<std::uint16_t>(std::min<std::uint32_t>(layout->firstVisible, 0xFFFF));
  }
  // laidOut lets SaveAnswers take the first visible line from the layout; without it the saved
  // value is written as it is.
  s->laidOut = 1;
}

int ExamCourseware::SetAnswer(CoursewareFile* file, int q, int option) {
  ExamCourseware* s = Of(file);
  // Options run 1 to 255 to fit the answer byte; 0 stays the mark of an unanswered question.
  if (!s || !s->PaperLoaded() || q < 0 || q >= s->questionCount || option <= 0 || option > 0xFF) return 0;
  std::uint8_t& answer = AreaOf(file)[s->answers + q];
  // Only a change sets answersChanged, so choosing the same option again causes no write.
  if (answer != option) {
    answer = static_cast<std::uint8_t>(option);
    s->answersChanged = 1;
  }
  return 1;
}

int ExamCourseware::GetQuestionResult(CoursewareFile* file, QuestionResult* result, int q) {
  ExamCourseware* s = Of(file);
  if (!result) return 0;
  *result = QuestionResult{};
  // The result was reset first, so a refused question comes back with index kNoQuestion and state
  // kUnanswered.
  if (!s || !s->PaperLoaded() || q < 0 || q >= s->questionCount) return 0;
  const ExamQuestion& e = *s->Question(q);
  result->index = static_cast<std::uint16_t>(q);
  result->question = e;
  result->answer = s->Answer(q);
  result->points = s->Points(q);
  if (result->answer == 0) {
    result->state = kUnanswered;
  } else {
    // Key is the flags byte shifted right by two; flags 0x0E give key 3, so answer 3 is right.
    result->state = result->answer == e.Key() ? kAnsweredRight : kAnsweredWrong;
  }
  // The section the question lies in: a reference on its line, else the
  // reference before the first one below it.
  const ExamReference* section = nullptr;
  for (int k = 0; k < s->audioRefCount; ++k) {
    const ExamReference* ref = s->AudioReference(k);
    if (ref->line == e.line) {
      section = ref;
      break;
    }
    if (ref->line > e.line) {
      if (k > 0) section = s->AudioReference(k - 1);
      break;
    }
  }
  if (section && section->index != kNoExamAudio) {
    const std::uint8_t* times = s->Base() + s->audioTimes;
    result->hasAudio = 1;
    // The section plays from its time to the next one, which LayoutPaper made sure exists.
    result->audioStart = LoadU16(times + 2u * section->index);
    result->audioEnd = LoadU16(times + 2u * (section->index + 1u));
  }
  return 1;
}

void ExamCourseware::SaveAnswers(CoursewareFile* file, const LineLayout* layout) {
  ExamCourseware* s = Of(file);
  if (!s || !s->PaperLoaded()) return;
  if (CoursewareFile::IsOpen(file)) {
    // The paper header's first two bytes hold the saved first line; the answers follow the header.
    const std::uint64_t at = static_cast<std::uint64_t>(file->base) + s->paperOffset;
    const std::uint16_t first = (s->laidOut && layout)
                                    ? static_cast<std::uint16_t>(std::min<std::uint32_t>(layout->firstVisible, 0xFFFF))
                                    : s->savedFirstLine;
    if (first != s->savedFirstLine) {
      const std::uint8_t b[2] = {static_cast<std::uint8_t>(first & 0xFF), static_cast<std::uint8_t>(first >> 8)};
      // The saved value changes only on a successful write, so a failed write is tried again by
      // the next save.
      if (WriteInside(file, at, b, 2)) s->savedFirstLine = first;
    }
    if (s->answersChanged && s->questionCount > 0) {
      if (WriteInside(file, at + kExamPaperHeaderSize, AreaOf(file) + s->answers, s->questionCount)) {
        s->answersChanged = 0;
      }
    }
  }
  // The paper is unloaded even when the file is not open or a write failed.
  s->loadedPaper = kNoPaper;
  s->laidOut = 0;
  s->audioRefCount = s->pictureRefCount = 0;
}

void ExamCourseware::Close(CoursewareFile* file) {
  ExamCourseware* s = Of(file);
  // Nothing is written for a state that failed Open or when the current paper did not change.
  if (s && s->valid && CoursewareFile::IsOpen(file) && s->currentPaper != s->storedPaper) {
    // Low byte first, as LoadU16 reads the descriptor.
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(s->currentPaper & 0xFF),
                               static_cast<std::uint8_t>(s->currentPaper >> 8)};
    const std::uint64_t at = static_cast<std::uint64_t>(file->base) + kCoursewareHeaderSize;
    if (WriteInside(file, at, b, 2)) s->storedPaper = s->currentPaper;
  }
  if (s) {
    // Cleared after the write, so later calls see no tables and no paper.
    s->valid = 0;
    s->loadedPaper = kNoPaper;
  }
  CoursewareFile::Close(file);
}

// --- the loaded paper's parts ------------------------------------------------------

const char16_t* ExamCourseware::StreamA() const { return reinterpret_cast<const char16_t*>(Base() + streamA); }

const char16_t* ExamCourseware::StreamB() const {
  // Stream B follows the 4-byte question entries at the start of the middle block.
  return reinterpret_cast<const char16_t*>(Base() + middle + 4u * questionCount);
}

const ExamQuestion* ExamCourseware::Question(int q) const {
  if (!PaperLoaded() || q < 0 || q >= questionCount) return nullptr;
  return reinterpret_cast<const ExamQuestion*>(Base() + questions + kExamQuestionRecordBytes * q);
}

std::uint8_t ExamCourseware::Answer(int q) const {
  return (PaperLoaded() && q >= 0 && q < questionCount) ? Base()[answers + q] : 0;
}

std::uint8_t ExamCourseware::Points(int q) const {
  return (PaperLoaded() && q >= 0 && q < questionCount) ? Base()[points + q] : 0;
}

const ExamReference* ExamCourseware::AudioReference(int k) const {
  if (!PaperLoaded() || k < 0 || k >= audioRefCount) return nullptr;
  return reinterpret_cast<const ExamReference*>(Base() + audioRefs) + k;
}

const ExamReference* ExamCourseware::PictureReference(int k) const {
  if (!PaperLoaded() || k < 0 || k >= pictureRefCount) return nullptr;
  return reinterpret_cast<const ExamReference*>(Base() + pictureRefs) + k;
}

std::uint8_t ExamCourseware::PictureLineCount(int k) const {
  if (!PaperLoaded() || k < 0 || k >= pictureRefCount) return 0;
  return Base()[pictureLines + k];
}

const char16_t* ExamCourseware::ExplanationText(int q, int k, int* length) const {
  if (length) *length = 0;
  const ExamQuestion* e = Question(q);
  if (!e || k < 0 || k >= e->explanationCount) return nullptr;
  const std::uint8_t* lengths = Base() + explanationArea + e->explanationLengths;
  std::uint32_t at = e->explanationText;
  // A group's texts lie back to back in stream B, so text k starts after the lengths of texts 0 to
  // k-1.
  for (int t = 0; t < k; ++t) at += lengths[t];
  at = std::min<std::uint32_t>(at, streamBLength);  // the lengths were cut to the stream when loading
  if (length) *length = lengths[k];
  return StreamB() + at;
}

}  // namespace lrx
