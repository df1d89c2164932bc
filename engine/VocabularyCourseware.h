#pragma once
// Reader of vocabulary coursewares and keeper of the learner's records in
// them: one status byte and one review-schedule word per word, counted from a
// base time kept in the file. The reader chooses the next word to ask within
// a pass over one filter (new words, due words, words in the notes), draws
// wrong choices for multiple-choice questions, grades answers, and writes the
// status bytes and the stamps of newly learnt words back into the file.
//
// Everything lives in the reader area of the open CoursewareFile: the
// reader's fields (VocabularyCourseware, 104 bytes), the picture table, the
// N status bytes, then one shared buffer that holds the schedule array while
// the records are opened or saved and a window of word records in between.
#include <cstddef>
#include <cstdint>

#include "engine/CoursewareFile.h"

namespace lrx {

constexpr std::size_t kVocabularyDescriptorSize = 28;
// Bytes the reader's fields take at the start of the reader area (their size
// in the 32-bit memory image the format is sized for); the picture table
// follows them.
constexpr std::size_t kVocabularyStateBytes = 104;
constexpr std::size_t kWordRecordFixedBytes = 12;
constexpr std::uint16_t kNoWord = 0xFFFF;
constexpr std::uint32_t kRecordsOpened = 0xFFFFFFFFu;

// Filters of a pass, and the status bits of a word.
enum : std::uint8_t {
  kFilterNew = 0x10,
  kFilterNotes = 0x20,
  kFilterDue = 0x40,
  kFilterNone = 0,      // after a quick list was closed: the next SetMode starts a new pass
  kFilterOpened = 255,  // after Open
};
enum : std::uint8_t {
  kStatusLevelMask = 0x07,
  kStatusDone = 0x08,
  kStatusNew = 0x10,
  kStatusNotes = 0x20,
  kStatusDue = 0x40,
};
// Grades of MarkAnswer: 0 forgotten, 1 unsure, 2 remembered, 3 easy; 10 a
// presentation was seen.
constexpr int kGradePresented = 10;

// The review intervals of the vocabulary view, in minutes: 20 minutes,
// 8 hours, 1, 2, 6 and 30 days.
inline constexpr std::uint32_t kReviewMinutes[6] = {20, 480, 1440, 2880, 8640, 43200};

// One word as the reader hands it out. The pointers lie inside the window
// and stay valid until the window is reloaded (or the records are saved).
struct VocabularyWord {
  std::uint8_t notes = 0;  // status & 0x20
  std::uint8_t level = 0;  // status & 7
  std::uint8_t status = 0;
  std::uint16_t index = 0;
  const char16_t* word = nullptr;
  const char16_t* examples = nullptr;      // example 1 then example 2
  const char16_t* translations = nullptr;  // translation 1 then translation 2
  const char16_t* explanation = nullptr;
  const std::uint8_t* phonetic = nullptr;
  std::uint8_t choiceLengths[3] = {};  // 0: no choice (too few records to draw from)
  const char16_t* choices[3] = {};
  const std::uint8_t* record = nullptr;  // null: no word

  std::uint16_t RecordSize() const { return static_cast<std::uint16_t>(record[0] | record[1] << 8); }
  std::uint16_t PictureNumber() const { return static_cast<std::uint16_t>(record[2] | record[3] << 8); }
  std::uint8_t WordLength() const { return record[4]; }           // L1
  std::uint8_t PhoneticLength() const { return record[5]; }       // L0
  std::uint8_t ExplanationLength() const { return record[6]; }    // L2
  std::uint8_t Example1Length() const { return record[8]; }       // E1
  std::uint8_t Translation1Length() const { return record[9]; }   // T1
  std::uint8_t Example2Length() const { return record[10]; }      // E2
  std::uint8_t Translation2Length() const { return record[11]; }  // T2
};

// The reader's fields, at the start of the CoursewareFile's reader area.
// Places inside the area are offsets from its start.
struct VocabularyCourseware {
  std::uint8_t descriptor[kVocabularyDescriptorSize];
  std::uint32_t intervals[7];  // minutes << 4; [6] = never
  std::uint32_t windowCapacity;
  std::uint16_t newCount;
  std::uint16_t notesCount;
  std::uint16_t dueCount;
  std::uint16_t left;  // words of the filter not finished in this pass
  std::uint32_t windowFileOffset;
  std::uint16_t windowFirst;  // kNoWord: no window
  std::uint16_t windowLast;
  std::uint32_t sharedOffset;  // the schedule array or the window
  std::uint32_t statusOffset;  // the N status bytes
  std::uint32_t now;           // minutes since 1601 when the records were opened
  std::uint32_t base;          // base time of the records
  std::uint8_t keepMask;
  std::uint8_t filter;
  std::uint8_t newInARow;
  std::uint8_t opened;  // 1 while the records are open and passed their checks
  std::uint16_t start;  // S: first word of the pass not yet finished
  std::uint16_t randomIndex;
  std::uint8_t frontierFlag;
  std::uint8_t pad;
  std::uint16_t frontier;  // F: the newest word brought into play

  // The reader's fields in the record (null when the area is too small).
  static VocabularyCourseware* Of(CoursewareFile* file);

  // Descriptor fields.
  std::uint16_t ListPosition(int list) const;  // 0 all, 1 new, 2 due, 3 notes
  void SetListPosition(int list, std::uint16_t wordIndex);
  std::uint16_t Flags() const;
  std::uint16_t PictureCount() const { return static_cast<std::uint16_t>(Flags() & 0x7FFF); }
  std::uint16_t WordCount() const;
  std::uint32_t RecordsOffset() const;  // R, a file offset
  std::uint32_t WordsOffset() const;    // W, a file offset
  // Picture entry i: file offset and size; false when i is not below the picture count.
  bool Picture(CoursewareFile* file, std::uint16_t i, std::uint32_t* offset, std::uint32_t* size) const;
  std::uint8_t* Status(CoursewareFile* file) const { return file->Area() + statusOffset; }

  static void SetReviewIntervals(CoursewareFile* file, const std::uint32_t minutes[6]);
  // mode 0: read the records and mark the words that became due; mode 1:
  // reset them (every word new). kRecordsOpened when the records are open;
  // 0 when the courseware was refused (its descriptor, tables or records do
  // not fit the record or the file, or could not be read): nothing was
  // written then, and every other operation finds no word.
  static std::uint32_t Open(CoursewareFile* file, int mode);
  // Writes the flags word with the records marked initialised; true when it
  // reached the disk.
  static bool WriteFlags(CoursewareFile* file);
  // 1 when the list positions, status bytes and new stamps reached the disk;
  // 0 when the records are not open or a transfer failed.
  static int SaveRecords(CoursewareFile* file);
  static void Close(CoursewareFile* file);
  static std::uint16_t CountByMode(CoursewareFile* file, std::uint8_t filter);
  static void GetModeCounts(CoursewareFile* file, std::uint32_t counts[2]);
  static int SetMode(CoursewareFile* file, std::uint8_t filter);
  static int LoadWord(CoursewareFile* file, VocabularyWord* word, std::uint16_t index);
  static const std::uint8_t* FindWordRecord(CoursewareFile* file, std::uint16_t index);
  static int LoadWordWithChoices(CoursewareFile* file, VocabularyWord* word);
  static std::uint16_t PickNextWord(CoursewareFile* file);  // kNoWord: none
  static void MarkAnswer(CoursewareFile* file, std::uint16_t index, int grade);
  static int AddToNotes(CoursewareFile* file, std::uint16_t index);
  static int RemoveFromNotes(CoursewareFile* file, std::uint16_t index);

  // Steps of PickNextWord.
  static void SkipDoneWords(CoursewareFile* file);
  static int AdvanceToNewWord(CoursewareFile* file);
  static void PickRandomWord(CoursewareFile* file, int r);

  // The schedule word of a word as stored in the file (for tests and tools);
  // false when it cannot be read.
  static bool ReadSchedule(CoursewareFile* file, std::uint16_t index, std::uint32_t* value);
};

// Size of a word record with the given lengths {L1, L0, L2, E1, T1, E2, T2}.
std::size_t WordRecordSize(std::uint8_t word, std::uint8_t phonetic, std::uint8_t explanation, std::uint8_t example1,
                           std::uint8_t translation1, std::uint8_t example2, std::uint8_t translation2);

}  // namespace lrx
