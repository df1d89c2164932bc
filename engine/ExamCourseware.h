#pragma once
// Reader of exam coursewares: test papers with numbered questions (choices A
// to D, or true / false), pictures between the lines and references into the
// courseware's audio for listening sections. The reader keeps the descriptor,
// its tables and one loaded paper in the open CoursewareFile's reader area,
// runs the paper's layout program into a LineLayout, maps every question to
// its line, judges the answers and writes the learner's answers and reading
// position back into the paper.
//
// Every count, size and index read from the file is checked before use: a
// paper that does not fit the record or runs past its size or the end of the
// file is refused, extra references are dropped, audio and picture indexes out
// of range give no audio or picture, text runs and explanation texts are
// clamped to their stream, and a stored answer is never used as an index.
// Learning records are written only inside the file (never extending it) and
// only when they changed, and reach the disk before the save returns.
#include <cstddef>
#include <cstdint>

#include "engine/CoursewareFile.h"

namespace lrx {

struct LineLayout;
class TextMeasurer;

constexpr std::size_t kExamDescriptorSize = 20;
constexpr std::size_t kExamPaperHeaderSize = 20;
// Bytes pinned for the reader's own fields at the start of the record's
// reader area; the descriptor, the table block and the loaded paper's records
// follow them. Whether a courseware fits is judged with this size.
constexpr std::size_t kExamStateBytes = 160;
// Bytes of one question record and one reference as the reader keeps them.
constexpr std::size_t kExamQuestionRecordBytes = 20;
constexpr std::size_t kExamReferenceBytes = 4;

constexpr std::uint16_t kNoPaper = 0xFFFF;
constexpr std::uint16_t kNoQuestion = 0xFFFF;
constexpr std::uint16_t kNoExamAudio = 0xFFFF;

// Flags byte of a question entry; bits 2-7 hold the correct answer.
constexpr std::uint8_t kLabelInStreamB = 0x01;
constexpr std::uint8_t kChoiceQuestion = 0x02;

// Results of a question.
enum ExamResultState : std::uint8_t { kUnanswered = 0, kAnsweredRight = 1, kAnsweredWrong = 2 };

// One question of the loaded paper: the file's entry and where it lies.
struct ExamQuestion {
  std::uint8_t flags;
  std::uint8_t group;         // explanation group, 0 none
  std::uint16_t labelOffset;  // in the stream the flags name
  std::uint8_t explanationCount;
  std::uint8_t labelColumn;  // label offset minus the offset of its line's start
  std::uint16_t line;
  std::uint32_t lineStart;           // character offset of the line's start in its stream
  std::uint32_t explanationText;     // character offset in stream B of the group's first text
  std::uint32_t explanationLengths;  // byte offset of the group's lengths in the explanation area

  bool Choice() const { return (flags & kChoiceQuestion) != 0; }
  bool LabelInStreamB() const { return (flags & kLabelInStreamB) != 0; }
  std::uint8_t Key() const { return static_cast<std::uint8_t>(flags >> 2); }
  // Highest answer the question takes: 4 (A-D) or 2 (true, false).
  std::uint8_t OptionCount() const { return Choice() ? 4 : 2; }
};
static_assert(sizeof(ExamQuestion) == kExamQuestionRecordBytes);

// An audio reference {audio index, line} or a picture reference {picture, first line}.
struct ExamReference {
  std::uint16_t index;
  std::uint16_t line;
};
static_assert(sizeof(ExamReference) == kExamReferenceBytes);

// What a question looks like to the view.
struct QuestionResult {
  std::uint8_t state = kUnanswered;
  std::uint8_t points = 0;
  std::uint8_t answer = 0;       // as stored; 0 unanswered
  std::uint8_t hasAudio = 0;     // the question's listening section
  std::uint16_t audioStart = 0;  // tenths of a second
  std::uint16_t audioEnd = 0;
  std::uint16_t index = kNoQuestion;  // kNoQuestion: no question
  ExamQuestion question{};
};

struct ExamCourseware {
  // The descriptor as read (the current paper corrected to a paper that exists).
  std::uint16_t currentPaper;
  std::uint16_t paperCount;
  std::uint16_t pictureCount;
  std::uint16_t audioTimeCount;
  std::uint16_t blockSize;
  std::uint16_t titleBytes;
  std::uint32_t paper0Offset;  // from the base
  std::uint16_t storedPaper;   // current paper as the file holds it
  std::uint8_t valid;          // 1 when the descriptor and tables passed their checks
  std::uint8_t laidOut;        // the loaded paper has been laid out
  // Byte offsets of the tables inside the reader area.
  std::uint32_t pictureTable;
  std::uint32_t audioTimes;
  std::uint32_t paperSizes;
  std::uint32_t titles;
  std::uint32_t titleLengths;
  std::uint32_t pictureHeights;
  std::uint32_t paperArea;  // where the loaded paper's records start
  std::uint64_t fileSize;

  // The loaded paper.
  std::uint16_t loadedPaper;  // kNoPaper when none
  std::uint16_t savedFirstLine;
  std::uint16_t questionCount;
  std::uint16_t streamBLength;
  std::uint16_t explanationStart;
  std::uint16_t areaSize;
  std::uint16_t streamALength;
  std::uint16_t middleSize;
  std::uint16_t audioRefCapacity;    // R
  std::uint16_t pictureRefCapacity;  // M
  std::uint16_t audioRefCount;       // recorded by the layout
  std::uint16_t pictureRefCount;
  std::uint8_t answersChanged;
  std::uint8_t groupCount;
  std::uint32_t paperOffset;  // from the base
  std::uint32_t audioRefs;    // byte offsets inside the reader area
  std::uint32_t pictureRefs;
  std::uint32_t answers;
  std::uint32_t questions;
  std::uint32_t middle;
  std::uint32_t points;
  std::uint32_t explanationArea;
  std::uint32_t program;
  std::uint32_t programLength;
  std::uint32_t streamA;
  std::uint32_t pictureLines;

  // The reader's state in the courseware record (null when the record is too small).
  static ExamCourseware* Of(CoursewareFile* file);

  // Reads the descriptor and the table block. 1 when they passed their
  // checks; 0 when they are damaged (no paper can be loaded then, and Close
  // writes nothing). A current paper that does not exist becomes paper 0.
  static int Open(CoursewareFile* file);
  // Loads paper i and makes it the current paper; 1 on success. A paper that
  // does not exist or whose counts and sizes disagree with each other, with
  // the record or with the file is refused (0) and no paper is loaded then.
  static int LoadPaper(CoursewareFile* file, int i);
  // Runs the loaded paper's layout program into the layout, maps the
  // questions to lines and restores the saved first visible line.
  static void LayoutPaper(CoursewareFile* file, LineLayout* layout, int linePitch, TextMeasurer* font);
  // Stores a nonzero option for question q of the loaded paper; 0 for option
  // 0 or a question that does not exist.
  static int SetAnswer(CoursewareFile* file, int q, int option);
  // 1 with the result of question q; 0 when it does not exist.
  static int GetQuestionResult(CoursewareFile* file, QuestionResult* result, int q);
  // Writes the loaded paper's state (the layout's first visible line, the
  // answers) where it changed, and unloads the paper.
  static void SaveAnswers(CoursewareFile* file, const LineLayout* layout);
  // Writes the current paper into the descriptor when it changed, and closes the file.
  static void Close(CoursewareFile* file);

  bool PaperLoaded() const { return valid && loadedPaper != kNoPaper; }
  // Title of paper i and its length in characters (null when i does not exist).
  const char16_t* PaperTitle(int i, int* length) const;
  // Picture record p: absolute file offset and size; false when p does not
  // exist or its bytes lie past the end of the file.
  bool Picture(int p, std::uint32_t* offset, std::uint32_t* size) const;
  std::uint8_t PictureHeight(int p) const;

  // The loaded paper's parts.
  const char16_t* StreamA() const;
  const char16_t* StreamB() const;
  const ExamQuestion* Question(int q) const;  // null when q does not exist
  std::uint8_t Answer(int q) const;
  std::uint8_t Points(int q) const;
  const ExamReference* AudioReference(int k) const;
  const ExamReference* PictureReference(int k) const;
  std::uint8_t PictureLineCount(int k) const;
  // Text k of question q's explanation (null when there is none) and its length.
  const char16_t* ExplanationText(int q, int k, int* length) const;

  const std::uint8_t* Base() const { return reinterpret_cast<const std::uint8_t*>(this); }
};

}  // namespace lrx
