// Text coursewares (reading and sentences): checked and opened as the
// program opens them, then read as the reading view and its lists read them:
// every chapter opened and paged through (long texts across their window),
// the view modes, sentence audio, bookmarks added, visited, read and deleted,
// both searches, the contents tree and the chapter names, and the reader
// closed. Properties: a search leaves the page as it was, and the file
// changes only in the learner's records (the state block and the saved
// position of each chapter), never in size.
// Covers: engine/TextCourseware.cpp engine/TextCoursewareLayout.cpp
#include <algorithm>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/LineLayout.h"
#include "engine/TextCourseware.h"
#include "fixtures/FixedTextMeasurer.h"
#include "fuzz/FuzzSupport.h"
#include "modes/AppContext.h"

using namespace lrx;

namespace {

constexpr int kMaxChaptersVisited = 8;
constexpr int kMovesPerChapter = 40;
constexpr int kLongTextPages = 70;  // 35 pages on, 35 back: past the end of a window each way
constexpr int kMaxSearchHits = 2000;

// The text of the visible lines, to compare the page before and after.
std::vector<std::u16string> VisibleText(const LineLayout& page) {
  std::vector<std::u16string> out;
  for (std::uint32_t i = 0; i < page.visibleLines; ++i) {
    LineInfo info;
    if (!page.GetLine(info, page.firstVisible + i)) break;
    out.emplace_back(info.text ? std::u16string(info.text, info.count) : std::u16string());
  }
  return out;
}

// A key of the reading view: up, down, page up, page down; a long text moves
// its window on when the page cannot move further.
void Key(CoursewareFile* cw, LineLayout* page, TextMeasurer* font, int key) {
  static const int kMoves[4] = {kMoveUp, kMoveDown, kMovePageUp, kMovePageDown};
  if (page->MoveCursor(kMoves[key])) return;
  const TextWindow* window = TextCourseware::Window(cw);
  if (!window) return;
  const bool backwards = key == 0 || key == 2;
  if (backwards ? window->firstChar == 0 : window->reachesEnd) return;
  TextCourseware::ReloadWindow(cw, page, font, backwards ? 1 : 0);
  page->MoveCursor(kMoves[key]);
}

void Search(CoursewareFile* cw, LineLayout* page, const std::u16string& query, int thisChapterOnly) {
  const std::vector<std::u16string> before = VisibleText(*page);
  const TextPosition top = TextCourseware::GetPosition(cw, page, 0);
  TextSearch search;
  TextCourseware::BeginSearch(cw, &search, query.data(), static_cast<int>(query.size()), thisChapterOnly);
  for (int hits = 0; hits < kMaxSearchHits && TextCourseware::SearchNext(cw, &search); ++hits) {
    FUZZ_CHECK(search.hitSentence != nullptr);
    FUZZ_CHECK(search.hitIndex + query.size() <= search.hitSentenceLength);
    FUZZ_CHECK(std::u16string(search.hitSentence + search.hitIndex, query.size()) == query);
  }
  TextCourseware::EndSearch(cw, &search);
  FUZZ_CHECK(VisibleText(*page) == before);
  FUZZ_CHECK(TextCourseware::GetPosition(cw, page, 0) == top);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx-fuzz-text");
  const std::string& path = input.Write(data, size);
  const fuzz::Bytes before(data, data + size);

  // Reading and sentence coursewares, as the catalogue checks them.
  std::uint32_t base = 0;
  CoursewareFile* cw = fuzz::OpenCourseware(path, kKindReading, &base);
  if (!cw) cw = fuzz::OpenCourseware(path, kKindSentences, &base);
  if (!cw) return 0;

  FixedTextMeasurer font(8, 16);
  LineLayout page;
  fuzz::SetUpPage(page);
  page.flags = static_cast<std::uint8_t>(size % 3);  // the learner's view mode

  const int first = TextCourseware::Open(cw);
  const int chapters = TextCourseware::ChapterCount(cw);
  TextCourseware::OpenChapter(cw, first, &page, &font);
  for (int i = 0; i < std::min(chapters, kMaxChaptersVisited); ++i) {
    TextCourseware::OpenChapter(cw, i, &page, &font);
    // What the view asks of the chapter it shows.
    const char16_t* name = nullptr;
    FUZZ_CHECK(TextCourseware::CurrentChapterName(cw, &name) <= 14 && name != nullptr);
    const bool longText = TextCourseware::CurrentIsLongText(cw);
    FUZZ_CHECK(TextCourseware::CurrentChapter(cw) != i || longText == TextCourseware::IsLongTextChapter(cw, i));
    FUZZ_CHECK(TextCourseware::ViewMode(cw, &page) <= 2);
    // Pages on through a long text's window and back; lines in a pair chapter.
    const int moves = longText ? kLongTextPages : kMovesPerChapter;
    for (int k = 0; k < moves; ++k) {
      const int key = longText ? (k < moves / 2 ? 3 : 2) : (k < 30 ? 1 + 2 * (k % 3 == 0) : (k % 2 == 0 ? 0 : 2));
      Key(cw, &page, &font, key);
      if (k % 7 == 0) {
        AudioSegment audio;
        TextCourseware::GetSentenceAudio(cw, &page, &audio);
        TextCourseware::AddBookmark(cw, &page);
      }
    }
    for (int mode = 0; mode < 3; ++mode) TextCourseware::SetViewMode(cw, &page, &font, (mode + i) % 3);
    TextCourseware::Relayout(cw, &page, &font);
  }

  // Bookmarks: listed with their texts, visited, one deleted.
  char16_t text[64];
  for (int i = 0; i < TextCourseware::BookmarkCount(cw) && i < 12; ++i) {
    const int n = TextCourseware::ReadBookmarkText(cw, i, text, 64);
    FUZZ_CHECK(n >= 0 && n <= 64);
    TextCourseware::GoToBookmark(cw, i, &page, &font);
  }
  TextCourseware::DeleteBookmark(cw, 0);

  // Searches for what the page shows, over the courseware and this chapter.
  LineInfo line;
  std::u16string query = u"e";
  if (page.GetLine(line, page.firstVisible) && line.text && line.count > 0) {
    query.assign(line.text, std::min<std::size_t>(line.count, 1 + size % 3));
  }
  Search(cw, &page, query, 0);
  Search(cw, &page, query, 1);

  // The contents tree and the chapter list.
  if (ChapterTree* tree = TextCourseware::BuildDirectoryTree(cw)) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < tree->NodeCount(); ++i) {
      const ChapterTreeNode& node = tree->nodes[i];
      FUZZ_CHECK(node.parent == kTopFolder || node.parent < tree->folderCount);
      for (int c = -1; c <= node.nameLength; ++c) sum += node.name[c];  // a spare character on each side
    }
    (void)sum;
    TextCourseware::FreeDirectoryTree(tree);
  }
  std::vector<char16_t> names(TextCourseware::ChapterNameChars(cw) + 1);
  FUZZ_CHECK(TextCourseware::ReadAllChapterNames(cw, names.data()) < names.size());
  for (int i = 0; i < chapters; ++i) TextCourseware::ReadChapterName(cw, text, 64, i);

  // A jump as the search list makes it, then the reader closes.
  TextCourseware::GoTo(cw, chapters > 0 ? static_cast<int>(size % chapters) : 0, static_cast<int>(size & 1),
                       static_cast<std::uint32_t>(size * 7), &page, &font);
  TextCourseware::Close(cw, &page);
  CoursewareFile::Destroy(cw);
  page.Init(0);

  // Only the learner's records changed.
  const std::uint64_t data0 = std::uint64_t{base} + kCoursewareHeaderSize;
  std::vector<fuzz::ByteRange> records = {{data0, data0 + 508}};
  const int n = before.size() > data0 + 2 ? before[data0 + 2] : 0;
  for (int i = 0; i < n; ++i) records.push_back({data0 + 508 + 24u * i, data0 + 508 + 24u * i + 4});
  const fuzz::Bytes after = input.Read();
  FUZZ_CHECK(after.size() == before.size());
  FUZZ_CHECK(fuzz::FirstChangeOutside(before, after, records) < 0);
  return 0;
}
