// Listening coursewares: opened as the listening view opens them, every unit
// visited the ways the view moves (next, previous, first, last, a chapter's
// first unit), each unit's texts laid out with hidden words at every ratio
// the settings offer, the picture in force of each unit found, the chapter
// list read, and the reader closed.
// Properties: the texts of a unit lie inside its record, a unit reached by
// walking on is the one reached from the start, and the file changes only
// in the saved unit.
// Covers: engine/ListeningCourseware.cpp
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/LineLayout.h"
#include "engine/ListeningCourseware.h"
#include "fixtures/FixedTextMeasurer.h"
#include "fuzz/FuzzSupport.h"

using namespace lrx;

namespace {

constexpr int kMaxUnitsVisited = 64;

struct Boxes {
  FixedTextMeasurer font{8, 16};
  LineLayout sentence, translation, explanation;
  Boxes() {
    for (LineLayout* box : {&sentence, &translation, &explanation}) {
      box->Init(kOverlayLineBytes);
      box->width = 436;
      box->height = 207;
      box->linePitch = 20;
      box->linesPerPage = 10;
      box->fillWidth = 16;
      box->wrapWidth = 8;
    }
  }
};

void CheckUnit(CoursewareFile* cw, ListeningCourseware* l) {
  const std::uint8_t* record = l->UnitRecord();
  const std::uint8_t* areaEnd = cw->Area() + cw->AreaSize();
  FUZZ_CHECK(record + l->unitSize <= areaEnd);
  const std::uint8_t* end = record + l->unitSize;
  FUZZ_CHECK(reinterpret_cast<const std::uint8_t*>(l->SentenceText() + l->SentenceLength()) <= end);
  FUZZ_CHECK(reinterpret_cast<const std::uint8_t*>(l->TranslationText() + l->TranslationLength()) <= end);
  FUZZ_CHECK(reinterpret_cast<const std::uint8_t*>(l->ExplanationText() + l->ExplanationLength()) <= end);
  FUZZ_CHECK(l->ParagraphLengthTable() + l->ParagraphCount() <= end);
}

// What the view lays out for a unit.
void ShowUnit(CoursewareFile* cw, ListeningCourseware* l, Boxes& boxes, int ratio) {
  CheckUnit(cw, l);
  char16_t scratch[255 + 100];
  const int a = l->SentenceLength();
  const char16_t* shown = MakeCloze(l, scratch, static_cast<std::uint16_t>(ratio * 10));
  FUZZ_CHECK(shown == l->SentenceText() || shown == scratch);
  boxes.sentence.Reset(&boxes.font);
  if (a > 0) {
    boxes.sentence.segmentA.text = shown;
    boxes.sentence.AddText(static_cast<std::uint32_t>(a), (cw->encoding & 0x80) ? kCharFillA : kWordWrapA, false);
    boxes.sentence.Finish();
  }
  boxes.translation.Reset(&boxes.font);
  if (l->TranslationLength() > 0) {
    boxes.translation.segmentB.text = l->TranslationText();
    boxes.translation.AddText(static_cast<std::uint32_t>(l->TranslationLength()), kCharFillB, false);
    boxes.translation.Finish();
  }
  boxes.explanation.Reset(&boxes.font);
  if (l->ParagraphCount() > 0) {
    boxes.explanation.segmentB.text = l->ExplanationText();
    const std::uint8_t* lengths = l->ParagraphLengthTable();
    for (int p = 0; p < l->ParagraphCount(); ++p) {
      boxes.explanation.AddText(lengths[p], kCharFillKeepSeparatorsB, true);
      boxes.explanation.EndParagraph(false);
    }
    boxes.explanation.Finish();
  }
  std::uint32_t offset = 0, size = 0;
  if (l->PictureIndex() < l->pictureCount) FUZZ_CHECK(l->Picture(l->PictureIndex(), &offset, &size));
  // The picture shown: the unit's own or that of the nearest earlier unit.
  const std::uint16_t picture = ListeningCourseware::PictureInForce(cw);
  FUZZ_CHECK(picture == kNoPicture || picture < l->pictureCount);
  FUZZ_CHECK(ListeningCourseware::PictureInForce(cw) == picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-listening");
  static Boxes boxes;
  const std::string& path = input.Write(data, size);
  const fuzz::Bytes before(data, data + size);

  std::uint32_t base = 0;
  CoursewareFile* cw = fuzz::OpenCourseware(path, kKindListening, &base);
  if (!cw) return 0;

  ListeningCourseware::Open(cw);
  ListeningCourseware* l = ListeningCourseware::Of(cw);
  FUZZ_CHECK(l != nullptr);
  if (l->valid) {
    // The chapter list.
    const std::uint8_t* dirEnd = l->Directory() + l->directorySize;
    for (int c = 0; c < l->chapterCount; ++c) {
      const char16_t* name = l->ChapterName(c);
      FUZZ_CHECK(reinterpret_cast<const std::uint8_t*>(name + l->ChapterNameLength(c)) <= dirEnd);
    }
    // Units as the view moves through them.
    int ratio = 0;
    if (l->unitIndex != kNoUnit) ShowUnit(cw, l, boxes, ratio);
    for (int k = 0; k < kMaxUnitsVisited && ListeningCourseware::NavigateUnit(cw, 1); ++k) {
      ShowUnit(cw, l, boxes, ratio = (ratio + 1) % 6);
    }
    if (l->unitIndex != kNoUnit) {
      // A unit reached by walking on is the one reached from the start.
      const std::uint16_t walked = l->unitIndex;
      const std::vector<std::uint8_t> record(l->UnitRecord(), l->UnitRecord() + l->unitSize);
      if (walked > 0 && ListeningCourseware::LoadUnit(cw, 0) && ListeningCourseware::LoadUnit(cw, walked)) {
        FUZZ_CHECK(l->unitIndex == walked);
        FUZZ_CHECK(std::vector<std::uint8_t>(l->UnitRecord(), l->UnitRecord() + l->unitSize) == record);
      }
    }
    for (const int how : {-1, 2, -2, 1, -1, 7}) {
      if (ListeningCourseware::NavigateUnit(cw, how) && l->unitIndex != kNoUnit) ShowUnit(cw, l, boxes, 3);
    }
    for (int c = 0; c < l->chapterCount && c < 8; ++c) {
      const std::uint16_t unit = l->ChapterFirstUnit(c);
      if (ListeningCourseware::LoadUnit(cw, unit)) {
        FUZZ_CHECK(l->unitIndex == unit);
        ShowUnit(cw, l, boxes, c % 6);
      }
    }
  }
  ListeningCourseware::Close(cw);
  CoursewareFile::Destroy(cw);

  // Only the saved unit changed.
  const std::uint64_t data0 = std::uint64_t{base} + kCoursewareHeaderSize;
  const fuzz::Bytes after = input.Read();
  FUZZ_CHECK(after.size() == before.size());
  FUZZ_CHECK(fuzz::FirstChangeOutside(before, after, {{data0, data0 + 2}}) < 0);
  return 0;
}
