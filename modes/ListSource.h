#pragma once
// The list model behind every list dialog: it reports its items to the
// dialog through a sink and carries out the learner's choice.
//   type 0  the coursewares of one kind (argument; 0 = every learning kind)
//   type 7  the dictionaries and pronunciation libraries
//   types 1-4 (chapters, bookmarks, search), 5 (test papers), 6 (listening
//   chapters) are served by their views through ListSourceHooks.
#include <cstdint>
#include <string>
#include <vector>

namespace lrx {

struct AppContext;
struct CoursewareCatalog;

enum ListSourceType : std::uint8_t {
  kListCoursewares = 0,
  kListChapters = 1,
  kListBookmarks = 2,
  kListSearch = 3,
  kListSearchAll = 4,
  kListTestPapers = 5,
  kListListeningChapters = 6,
  kListDictionaries = 7,
};

// Result word of the courseware lists.
enum : std::int32_t { kListOpened = 0, kListNotBuilt = 5, kListNothingOpened = 6 };

// text given: add an item showing the first length characters of text (not
// terminated there); item is the CatalogEntry for types 0 and 7.
// text null, length non-zero: remove the item whose index item carries.
// text null, length 0, item given: that entry moved to the top of its group.
// text null, length 0, no item: remove all items.
using ListItemSink = int (*)(const char16_t* text, int length, void* item, void* user);

struct ListSource;

// How a view serves its list types: Count gives Init's item count (0:
// nothing to choose) and may set the source's flag, title, capacity and
// results; Enumerate reports the items; Activate carries out a choice.
struct ListSourceHooks {
  int (*Count)(ListSource* source) = nullptr;
  int (*Enumerate)(ListSource* source) = nullptr;
  int (*Activate)(ListSource* source, int index, std::intptr_t data, int action) = nullptr;
};
void SetListSourceHooks(int type, const ListSourceHooks& hooks);

struct ListSource {
  std::uint8_t type = 0;
  std::uint8_t flag = 0;
  std::uint8_t argument = 0;
  ListItemSink sink = nullptr;
  void* user = nullptr;
  AppContext* context = nullptr;
  std::u16string title;
  std::uint32_t capacity = 0;
  std::int32_t countOrResult = 0;     // types 0 and 7: the result word
  std::vector<std::uint8_t> results;  // results buffer of the reading lists
  // While the sink is given a search hit: where the match lies in the item's
  // text, the part the list keeps in view (markStart -1 for other items).
  int markStart = -1;
  int markLength = 0;
  CoursewareCatalog* catalog = nullptr;

  static int Init(AppContext* app, ListSource* source, ListItemSink sink, void* user, int type, int argument);
  static int Enumerate(ListSource* source);
  static int Activate(ListSource* source, int index, std::intptr_t data, int action);
  static void Free(ListSource* source);
};

}  // namespace lrx
