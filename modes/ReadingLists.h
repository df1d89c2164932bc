#pragma once
// The list types of the reading and sentence view, served to the list chooser
// dialog through the list source: chapters (1; the contents tree in the
// sentences mode), bookmarks (2) and text search (3 this chapter, 4 all).
#include <cstdint>

namespace lrx {

struct ListSource;
struct ChapterTree;
struct CoursewareFile;

// Makes the list source serve list types 1 to 4 with the operations below.
void RegisterReadingListSources();

// Count of items for ListSource::Init (0: nothing to choose); sets the flag.
int CountReadingList(ListSource* source);
int FillReadingList(ListSource* source);
void ListChapterTreeLevel(ChapterTree* tree, ListSource* source, int folder);
int RunTextSearch(ListSource* source, CoursewareFile* reader);
int OnReadingListChoice(ListSource* source, int index, std::intptr_t data, int action);
// Frees the contents tree the chapter list keeps while the view is open.
void FreeReadingListTree();

// One search hit as the results keep it.
struct SearchHitRecord {
  std::uint8_t chapter;
  std::uint8_t stream;   // 0 foreign text, 1 translation
  std::uint32_t offset;  // first character of the hit sentence in its stream
};

// Item data of the "..." entry of a tree level: the listed folder + 0x800.
constexpr std::intptr_t kParentItemBase = 0x800;
constexpr int kSearchResultGrowth = 200;
constexpr int kSearchListItems = 300;
constexpr int kBookmarkTextChars = 20;

}  // namespace lrx
