// Vocabulary coursewares: checked and opened as the vocabulary view opens
// them (never appended to audio), under a clock some minutes after the fixtures' base time; passes over
// the new, due and notes filters with words picked, loaded with their wrong
// choices and answered with every grade; the quick memorisation list built
// for every category, its rows loaded, ticked and put into the notes; the
// records saved into the input file itself (a scratch copy), the courseware
// closed and opened again from the bytes written, and the records cleared.
// Properties: the texts and records handed out lie inside the record; a
// courseware whose records are refused is not written at all; otherwise the
// file changes only in the learner's records (the list positions, the flags
// word, and the base time, status bytes and schedule words), never in size,
// and the saved records open again.
// Covers: engine/VocabularyCourseware.cpp engine/WordList.cpp
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/Random.h"
#include "engine/VocabularyCourseware.h"
#include "engine/WordList.h"
#include "fuzz/FuzzSupport.h"

using namespace lrx;

namespace {

constexpr int kMaxPicks = 48;
constexpr std::uint32_t kMaxRows = 96;
// Minutes since 1601 of the seeds' base time (the fixtures' kBase).
constexpr std::uint64_t kBaseMinutes = 200000000;
constexpr std::uint64_t kMinute = 600000000ull;  // 100 ns units

std::uint32_t LoadU32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

struct Inside {
  CoursewareFile* cw;
  bool operator()(const void* p, std::size_t bytes) const {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return b >= cw->Area() && b + bytes <= cw->Area() + cw->AreaSize();
  }
};

void CheckWord(CoursewareFile* cw, const VocabularyWord& w) {
  if (!w.record) return;
  const Inside inside{cw};
  FUZZ_CHECK(inside(w.record, kWordRecordFixedBytes));
  FUZZ_CHECK(inside(w.record, w.RecordSize()));
  FUZZ_CHECK(inside(w.word, 2u * w.WordLength()));
  FUZZ_CHECK(inside(w.phonetic, w.PhoneticLength()));
  FUZZ_CHECK(inside(w.explanation, 2u * w.ExplanationLength()));
  FUZZ_CHECK(inside(w.examples, 2u * (w.Example1Length() + w.Example2Length())));
  FUZZ_CHECK(inside(w.translations, 2u * (w.Translation1Length() + w.Translation2Length())));
  for (int t = 0; t < 3; ++t) {
    if (w.choiceLengths[t] != 0) FUZZ_CHECK(inside(w.choices[t], 2u * w.choiceLengths[t]));
  }
}

// A pass over one filter: words picked, loaded with their choices and
// answered; grades taken from the input's bytes.
void Pass(CoursewareFile* cw, std::uint8_t filter, const std::uint8_t* data, std::size_t size) {
  if (!VocabularyCourseware::SetMode(cw, filter)) return;
  VocabularyCourseware* v = VocabularyCourseware::Of(cw);
  for (int k = 0; k < kMaxPicks; ++k) {
    VocabularyWord w;
    if (!VocabularyCourseware::LoadWordWithChoices(cw, &w)) break;
    CheckWord(cw, w);
    FUZZ_CHECK(w.index < v->WordCount());
    std::uint32_t offset = 0, bytes = 0;
    if (v->Picture(cw, w.PictureNumber(), &offset, &bytes)) FUZZ_CHECK(w.PictureNumber() < v->PictureCount());
    const std::uint8_t b = data[(7u * k + filter) % size];
    const int grade = (b & 7) == 7 ? kGradePresented : b % 4;
    VocabularyCourseware::MarkAnswer(cw, w.index, grade);
    if (b & 0x80) VocabularyCourseware::AddToNotes(cw, w.index);
    if (b & 0x40) VocabularyCourseware::RemoveFromNotes(cw, w.index);
  }
}

void QuickLists(CoursewareFile* cw, const std::uint8_t* data, std::size_t size) {
  WordList* list = WordList::Create(cw, kListAll, 16, 16, 8, 0, 60, 480, 420);
  if (!list) return;
  VocabularyCourseware* v = VocabularyCourseware::Of(cw);
  for (std::uint8_t category : {kListAll, kListNew, kListDue, kListNotes}) {
    WordList::Build(list, category);
    FUZZ_CHECK(list->itemCount <= v->WordCount());
    for (std::uint32_t row = 0; row < std::min<std::uint32_t>(list->itemCount, kMaxRows); ++row) {
      VocabularyWord w;
      WordListItem* item = WordList::LoadItem(list, &w, row);
      if (!item) continue;
      FUZZ_CHECK(item->word < v->WordCount());
      CheckWord(cw, w);
      const std::uint8_t b = data[(row * 13u + category) % size];
      list->selected = item;
      if (b & 1) WordList::ToggleNote(list);
      if (b & 2) item->flags ^= kRowKnown;
    }
    list->scroll.ScrollBy(static_cast<int>(size % 5));
    if (WordListItem* item = list->CursorItem()) FUZZ_CHECK(item->word < v->WordCount());
  }
  WordList::Destroy(list);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-vocabulary");
  if (size == 0) return 0;
  const std::string& path = input.Write(data, size);
  const fuzz::Bytes before(data, data + size);
  fuzz::Platform().fileTime = (kBaseMinutes + size * 37 % 100000) * kMinute;
  SeedRandom(static_cast<std::uint32_t>(size));

  std::uint32_t base = 0;
  CoursewareFile* cw = fuzz::OpenCourseware(path, kKindVocabulary, &base, false);
  if (!cw) return 0;
  VocabularyCourseware::SetReviewIntervals(cw, kReviewMinutes);
  const std::uint32_t opened = VocabularyCourseware::Open(cw, 0);
  VocabularyCourseware* v = VocabularyCourseware::Of(cw);
  FUZZ_CHECK(v != nullptr);
  if (opened != kRecordsOpened) {
    // Refused: nothing is handed out, nothing written.
    VocabularyWord w;
    FUZZ_CHECK(VocabularyCourseware::LoadWordWithChoices(cw, &w) == 0);
    VocabularyCourseware::Close(cw);
    CoursewareFile::Destroy(cw);
    FUZZ_CHECK(fuzz::FirstChangeOutside(before, input.Read(), {}) < 0);
    return 0;
  }

  // Where the reader may write: the list positions and the flags word at the
  // start of the data, the records at R (base time, N status bytes, N
  // schedule words).
  const std::uint64_t data0 = std::uint64_t{base} + kCoursewareHeaderSize;
  const std::uint64_t records = v->RecordsOffset();
  const std::vector<fuzz::ByteRange> allowed = {{data0, data0 + 10}, {records, records + 4 + 5ull * v->WordCount()}};

  std::uint32_t counts[2] = {};
  VocabularyCourseware::GetModeCounts(cw, counts);
  for (std::uint8_t filter : {kFilterNew, kFilterDue, kFilterNotes}) {
    FUZZ_CHECK(VocabularyCourseware::CountByMode(cw, filter) <= v->WordCount());
    Pass(cw, filter, data, size);
  }
  QuickLists(cw, data, size);
  Pass(cw, kFilterNew, data + size / 2, size - size / 2);
  for (std::uint16_t i = 0; i < v->WordCount() && i < 8; ++i) {
    std::uint32_t schedule = 0;
    VocabularyCourseware::ReadSchedule(cw, i, &schedule);
    VocabularyWord w;
    if (VocabularyCourseware::LoadWord(cw, &w, i)) CheckWord(cw, w);
  }
  FUZZ_CHECK(VocabularyCourseware::SaveRecords(cw) == 1);
  VocabularyCourseware::Close(cw);
  CoursewareFile::Destroy(cw);

  const fuzz::Bytes saved = input.Read();
  FUZZ_CHECK(saved.size() == before.size());
  FUZZ_CHECK(fuzz::FirstChangeOutside(before, saved, allowed) < 0);

  // The saved records open again, from the bytes written; then a reset.
  cw = fuzz::OpenCourseware(path, kKindVocabulary, &base, false);
  FUZZ_CHECK(cw != nullptr);
  VocabularyCourseware::SetReviewIntervals(cw, kReviewMinutes);
  FUZZ_CHECK(VocabularyCourseware::Open(cw, 0) == kRecordsOpened);
  FUZZ_CHECK(LoadU32(saved.data() + records) == VocabularyCourseware::Of(cw)->base);
  Pass(cw, kFilterDue, data, size);
  if (size % 3 == 0) FUZZ_CHECK(VocabularyCourseware::Open(cw, 1) == kRecordsOpened);
  VocabularyCourseware::Close(cw);
  CoursewareFile::Destroy(cw);

  const fuzz::Bytes after = input.Read();
  FUZZ_CHECK(after.size() == before.size());
  FUZZ_CHECK(fuzz::FirstChangeOutside(before, after, allowed) < 0);
  return 0;
}
