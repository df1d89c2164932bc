// Chapter, contents-tree, bookmark and search lists of the reading and
// sentence view.
#include "modes/ReadingLists.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/TextCourseware.h"
#include "media/BitmapFont.h"
#include "modes/AppContext.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ListSource.h"
#include "modes/PageDrawing.h"
#include "modes/ReadingView.h"
#include "modes/ShellOperations.h"

namespace lrx {
namespace {

constexpr int kNoResultsText = 45;  // "无此内容!"
// Each hit is kept as six bytes: the chapter, the stream, then the four bytes of the offset as
// they lie in memory; hit 3 starts at byte 18.
constexpr std::size_t kHitRecordBytes = 6;

// The contents tree of the sentence view's chapter list; kept while the list
// shows it and freed with the next tree or when the view lets the courseware go.
ChapterTree* gTree = nullptr;

// The item value reaches the sink as its opaque data pointer; with no sink set, the entry is
// dropped.
void Emit(ListSource* s, const char16_t* text, int length, std::intptr_t item) {
  if (s->sink) s->sink(text, length, reinterpret_cast<void*>(item), s->user);
}

// A null text of length 0 is sent before each refill; the bookmark deletion path sends a null text
// of length 1 with the removed index instead.
void ResetList(ListSource* s) { Emit(s, nullptr, 0, 0); }

// Null when the source has no context or the context no open file; every hook then returns 0.
CoursewareFile* Reader(ListSource* s) { return s->context ? s->context->coursewareFile : nullptr; }

// The index must be below countOrResult: results holds capacity records, of which only the first
// countOrResult are filled. The offset starts at byte 2, off a four-byte boundary, so it is copied
// with memcpy.
SearchHitRecord HitAt(const ListSource* s, int index) {
  const std::uint8_t* r = s->results.data() + kHitRecordBytes * static_cast<std::size_t>(index);
  SearchHitRecord hit;
  hit.chapter = r[0];
  hit.stream = r[1];
  std::memcpy(&hit.offset, r + 2, 4);
  return hit;
}

// The page after a jump to a bookmark or a search hit, which may lie in
// another chapter: redrawn, and the caption names the chapter now shown.
void ShowPageAfterJump(AppContext* app) {
  // Setting repaintFirstLine to all ones keeps Paint from its partial repaint, which needs it to
  // equal the first visible line.
  ReadingViewState& state = ReadingState(app);
  state.selectedWord.line = kNoWordLine;
  state.repaintFirstLine = 0xFFFFFFFFu;
  app->redrawMask = kRedrawAll;
  UpdateTitle(app);
}

}  // namespace

// Clearing the pointer lets the chapter list's null checks and the next free see that no tree is
// held.
void FreeReadingListTree() {
  TextCourseware::FreeDirectoryTree(gTree);
  gTree = nullptr;
}

// The flag is read later by FillReadingList and OnReadingListChoice: for chapters it picks the
// contents tree (sentences mode) over the flat list. Fewer than two chapters offer no chapter
// list, and the search types report a fixed 300 items before any search has run.
int CountReadingList(ListSource* s) {
  AppContext* app = s->context;
  CoursewareFile* cw = Reader(s);
  if (!app || !cw) return 0;
  switch (s->type) {
    case kListChapters: {
      s->flag = ReadingState(app).sentenceMode;
      const int n = TextCourseware::ChapterCount(cw);
      return n < 2 ? 0 : n;
    }
    case kListBookmarks: return TextCourseware::BookmarkCount(cw);
    case kListSearch:
    case kListSearchAll: s->flag = 1; return kSearchListItems;
    default: return 0;
  }
}

// Lists the entries whose parent is folder, in node order, each with its node index as item data;
// folder is kept in argument for the next choice. Below the top, "..." comes first with folder
// plus 0x800 as data, e.g. folder 5 gives 0x805.
void ListChapterTreeLevel(ChapterTree* tree, ListSource* s, int folder) {
  ResetList(s);
  if (!tree) return;
  s->argument = static_cast<std::uint8_t>(folder);
  if (folder != kTopFolder) Emit(s, u"...", 3, folder + kParentItemBase);
  for (std::uint32_t i = 0; i < tree->NodeCount(); ++i) {
    ChapterTreeNode& node = tree->nodes[i];
    if (node.parent != folder) continue;
    if (node.id == kNoChapter) {
      // Folders are shown in brackets, written around the name in the block.
      char16_t* open = node.name - 1;
      char16_t* close = node.name + node.nameLength;
      // The neighbouring characters are put back after Emit, so each name needs a writable
      // character on both sides and the sink must take the text during the call: "Unit" of length
      // 4 goes out as "[Unit]" of length 6.
      const char16_t keptOpen = *open, keptClose = *close;
      *open = u'[';
      *close = u']';
      Emit(s, open, node.nameLength + 2, static_cast<std::intptr_t>(i));
      *open = keptOpen;
      *close = keptClose;
    } else {
      Emit(s, node.name, node.nameLength, static_cast<std::intptr_t>(i));
    }
  }
}

// The previous hits are dropped first, so an empty, failed or refused search leaves nothing for
// HitAt to read. Returns 1 only when at least one hit was stored; an empty search text returns 0
// without a message.
int RunTextSearch(ListSource* s, CoursewareFile* reader) {
  ResetList(s);
  std::vector<std::uint8_t>().swap(s->results);
  s->countOrResult = 0;
  s->capacity = 0;
  AppContext* app = s->context;
  if (!app || !reader) return 0;
  ReadingViewState& state = ReadingState(app);
  if (state.searchLength == 0) return 0;
  std::vector<std::uint8_t> hits;
  try {
    // Room for 200 records (1200 bytes) first; if even that fails, no search runs.
    hits.resize(kHitRecordBytes * kSearchResultGrowth);
  } catch (...) {
    return 0;
  }
  std::uint32_t capacity = kSearchResultGrowth;
  std::uint32_t count = 0;
  TextSearch search;
  // The last argument is true only for kListSearch.
  TextCourseware::BeginSearch(reader, &search, state.searchText, state.searchLength, s->type == kListSearch);
  while (TextCourseware::SearchNext(reader, &search)) {
    // At 200 hits, a 400-record buffer of 2400 bytes takes over after the old 1200 bytes are
    // copied; likewise at 400, 600 and so on.
    if (count == capacity) {
      // Grow by 200 records; when that fails, list what was found so far.
      try {
        std::vector<std::uint8_t> grown(kHitRecordBytes * (capacity + kSearchResultGrowth));
        std::memcpy(grown.data(), hits.data(), kHitRecordBytes * capacity);
        hits.swap(grown);
        capacity += kSearchResultGrowth;
      } catch (...) {
        break;
      }
    }
    // The match is the part of the sentence the list keeps in view.
    s->markStart = search.hitIndex;
    s->markLength = search.queryLength;
    Emit(s, search.hitSentence, search.hitSentenceLength, 0);
    // The mark holds only while this one entry is emitted.
    s->markStart = -1;
    s->markLength = 0;
    std::uint8_t* r = hits.data() + kHitRecordBytes * count;
    r[0] = search.chapter;
    r[1] = search.hitStream;
    std::memcpy(r + 2, &search.hitSentenceOffset, 4);
    ++count;
  }
  TextCourseware::EndSearch(reader, &search);
  // With no hit the message box is shown and results stay empty, so a later pick finds
  // countOrResult 0 and does nothing.
  if (count == 0) {
    ShowMessageBox(InterfaceText(kNoResultsText), 0);
    return 0;
  }
  // The results take over the buffer; capacity counts records, countOrResult the filled ones.
  s->results.swap(hits);
  s->capacity = capacity;
  s->countOrResult = static_cast<std::int32_t>(count);
  return 1;
}

int FillReadingList(ListSource* s) {
  CoursewareFile* cw = Reader(s);
  if (!cw) return 0;
  switch (s->type) {
    case kListChapters: {
      // Tree mode: the old tree is freed before the new one is built; countOrResult holds its node
      // count.
      if (s->flag) {
        FreeReadingListTree();
        gTree = TextCourseware::BuildDirectoryTree(cw);
        if (!gTree) return 0;
        s->countOrResult = static_cast<std::int32_t>(gTree->NodeCount());
        ListChapterTreeLevel(gTree, s, kTopFolder);
        return 1;
      }
      // Flat mode: all names come in one block, one character spare, and any part not read is
      // zeroed. Names follow one another, so with lengths 3 and 5 the second starts at character
      // 3.
      const std::uint32_t total = TextCourseware::ChapterNameChars(cw);
      char16_t* names = new (std::nothrow) char16_t[total + 1];
      if (!names) return 0;
      const std::uint32_t read = TextCourseware::ReadAllChapterNames(cw, names);
      if (read < total) std::memset(names + read, 0, 2 * (total - read));
      std::uint32_t at = 0;
      for (int i = 0; i < TextCourseware::ChapterCount(cw); ++i) {
        const int length = TextCourseware::Chapter(cw, i)->nameLength;
        Emit(s, names + at, length, 0);
        at += static_cast<std::uint32_t>(length);
      }
      delete[] names;
      return 1;
    }
    case kListBookmarks: {
      char16_t text[kBookmarkTextChars];
      // Each text is read into a 20-character buffer and emitted with the length the read
      // returned.
      for (int i = 0; i < TextCourseware::BookmarkCount(cw); ++i) {
        const int n = TextCourseware::ReadBookmarkText(cw, i, text, kBookmarkTextChars);
        Emit(s, text, n, 0);
      }
      return 1;
    }
    case kListSearch:
    case kListSearchAll: return RunTextSearch(s, cw);
    default: return 0;
  }
}

// Returns 1 after a chapter or page was opened or the last bookmark was deleted, 0 when the list
// only changed level, kept other bookmarks or did nothing; a rerun search returns its own result.
int OnReadingListChoice(ListSource* s, int index, std::intptr_t data, int action) {
  AppContext* app = s->context;
  CoursewareFile* cw = Reader(s);
  if (!app || !cw) return 0;
  switch (s->type) {
    case kListChapters:
      // Flat entries follow chapter order, so the index is the chapter number.
      if (!s->flag) {
        ChooseReadingChapter(app, index);
        return 1;
      }
      if (!gTree) return 0;
      // The "..." entry leads up to the parent level; it is the first entry
      // of a level below the top, so a node index never passes for it.
      if (index == 0 && s->argument != kTopFolder && data == s->argument + kParentItemBase) {
        const std::uint32_t folder = s->argument;
        // A folder index below folderCount leads to its parent; any other goes back to the top.
        const int parent = folder < gTree->folderCount ? gTree->nodes[folder].parent : kTopFolder;
        ListChapterTreeLevel(gTree, s, parent);
        return 0;
      }
      if (data < 0 || static_cast<std::uint64_t>(data) >= gTree->NodeCount()) return 0;
      if (gTree->nodes[data].id == kNoChapter) {
        // A folder opens its level in place and the list stays open.
        if (data < kTopFolder) ListChapterTreeLevel(gTree, s, static_cast<int>(data));
        return 0;
      }
      ChooseReadingChapter(app, gTree->nodes[data].id);
      return 1;
    case kListBookmarks: {
      // A negative action deletes the bookmark and sends a null text of length 1 with its index; 1
      // comes back only when none remain.
      if (action < 0) {
        TextCourseware::DeleteBookmark(cw, index);
        Emit(s, nullptr, 1, index);
        return TextCourseware::BookmarkCount(cw) == 0 ? 1 : 0;
      }
      BitmapFont* font = BeginPageText(app, ReadingPageFont(app));
      // The chapter shown before the jump is kept so that a failed jump into another chapter is
      // reported by name; a failed jump within the shown chapter is not.
      const int shown = TextCourseware::CurrentChapter(cw);
      const int went = TextCourseware::GoToBookmark(cw, index, &app->mainPage, font);
      EndPageText(app, font);
      ShowPageAfterJump(app);
      // A bookmark in a chapter that cannot be read leaves the page as it was.
      const int chapter = TextCourseware::BookmarkChapter(cw, index);
      if (!went && chapter != shown && chapter < TextCourseware::ChapterCount(cw))
        ReportUnreadableChapter(app, chapter);
      return 1;
    }
    case kListSearch:
    case kListSearchAll: {
      // Action -1 reruns the search over all chapters, 0 over this chapter; positive actions pick
      // the hit at index.
      if (action <= 0) {
        ResetList(s);
        s->type = action == -1 ? kListSearchAll : kListSearch;
        return RunTextSearch(s, cw);
      }
      // The index is checked against the hits found, not the 300 items CountReadingList reported.
      if (index < 0 || index >= s->countOrResult) return 0;
      const SearchHitRecord hit = HitAt(s, index);
      BitmapFont* font = BeginPageText(app, ReadingPageFont(app));
      TextCourseware::GoTo(cw, hit.chapter, hit.stream, hit.offset, &app->mainPage, font);
      EndPageText(app, font);
      ShowPageAfterJump(app);
      return 1;
    }
    default: return 0;
  }
}

// One set of hooks serves kListChapters to kListSearchAll; each hook switches on the source's
// type.
void RegisterReadingListSources() {
  ListSourceHooks hooks;
  hooks.Count = CountReadingList;
  hooks.Enumerate = FillReadingList;
  hooks.Activate = OnReadingListChoice;
  for (int type = kListChapters; type <= kListSearchAll; ++type) SetListSourceHooks(type, hooks);
}

}  // namespace lrx
