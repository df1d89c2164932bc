/*
 * Serves the list dialog's model by type. Courseware and dictionary lists (types 0 and 7) are
 * handled here from a CoursewareCatalog, types 1-6 through the hooks a view registers, and any
 * other type gives no items. Init must come first: it frees earlier contents, records the sink,
 * user data and context, and returns the item count. Enumerate then feeds the items to the sink,
 * Activate carries out a choice, and Free releases the results buffer and the catalog.
 */
#include "modes/ListSource.h"

#include "modes/AppContext.h"
#include "modes/CoursewareCatalog.h"
#include "modes/InterfaceTexts.h"

namespace lrx {
namespace {

// Indexed by list type. SetListSourceHooks only fills slots 1-6, so slots 0 and 7 stay empty and
// every use checks the range first.
ListSourceHooks gHooks[8];

const char16_t* TitleOf(int type, int flag) {
  switch (type) {
    case kListCoursewares: return u"选课件";
    // The chapters list takes the directory title when its flag is set.
    case kListChapters: return flag ? u"选择目录" : u"选择章节";
    case kListBookmarks: return u"书签";
    case kListSearch:
    case kListSearchAll: return u"搜索...";
    case kListTestPapers: return u"选择卷子";
    case kListListeningChapters: return u"选择章节";
    case kListDictionaries: return u"珑典设置";
    default: return u"";
  }
}

}  // namespace

void SetListSourceHooks(int type, const ListSourceHooks& hooks) {
  if (type >= 1 && type <= 6) gHooks[type] = hooks;
}

int ListSource::Init(AppContext* app, ListSource* s, ListItemSink sink, void* user, int type, int argument) {
  if (!s) return 0;
  // Freeing before the reset releases a catalog from an earlier use; overwriting the struct alone
  // would drop that pointer without handing the catalog back to Act.
  Free(s);
  *s = ListSource{};
  s->type = static_cast<std::uint8_t>(type);
  s->argument = static_cast<std::uint8_t>(argument);
  s->sink = sink;
  s->user = user;
  s->context = app;
  // Search lists start with flag 1 before the title is chosen. A hook's Count may change the flag,
  // so the title is chosen again after it.
  if (type == kListSearch || type == kListSearchAll) s->flag = 1;
  s->title = TitleOf(type, s->flag);
  if (type == kListCoursewares || type == kListDictionaries) {
    // The result word reads "nothing opened" until a choice is acted on. If the catalog cannot be
    // built, it reads "not built" and Init reports no items. Dictionary catalogs always get
    // argument 0.
    s->countOrResult = kListNothingOpened;
    s->catalog =
        CoursewareCatalog::Create(app, kCatalogCapacity, type == kListDictionaries ? kDictionarySet : kLearningSet,
                                  type == kListDictionaries ? 0 : argument);
    if (!s->catalog) {
      s->countOrResult = kListNotBuilt;
      return 0;
    }
    return s->catalog->count;
  }
  if (type >= 1 && type <= 6 && gHooks[type].Count) {
    int n = gHooks[type].Count(s);
    s->title = TitleOf(type, s->flag);
    // A negative count from a hook is reported as 0 items.
    return n < 0 ? 0 : n;
  }
  return 0;
}

int ListSource::Enumerate(ListSource* s) {
  if (!s) return 0;
  if (s->type == kListCoursewares || s->type == kListDictionaries) {
    // Returns 1 even when there is no catalog or sink to report to.
    if (!s->catalog || !s->sink) return 1;
    for (int i = 0; i < s->catalog->count; ++i) {
      CatalogEntry* e = s->catalog->entries[i];
      s->sink(e->title, e->titleLength, e, s->user);
    }
    return 1;
  }
  if (s->type >= 1 && s->type <= 6 && gHooks[s->type].Enumerate) gHooks[s->type].Enumerate(s);
  return 1;
}

int ListSource::Activate(ListSource* s, int index, std::intptr_t data, int action) {
  if (!s) return 0;
  if (s->type == kListCoursewares) {
    if (!s->catalog) return 0;
    // Act applies the action to the entry and writes the result word. A positive action returns 1
    // on success. Otherwise the dialog is told to remove the item at index (null text, length 1),
    // and 1 is returned only once the catalog is empty.
    CatalogEntry* e = CoursewareCatalog::Act(s->catalog, index, action, &s->countOrResult);
    if (!e) return 0;
    if (action > 0) return 1;
    if (s->sink) s->sink(nullptr, 1, reinterpret_cast<void*>(static_cast<std::intptr_t>(index)), s->user);
    return s->catalog->count == 0 ? 1 : 0;
  }
  if (s->type == kListDictionaries) {
    if (!s->catalog) return 0;
    // Action 0 becomes action 100 on entry 0 and returns 1 on success without touching the sink. A
    // positive action on entry 0 is refused. Other choices remove the item at index; for a
    // positive action the entry is reported again with null text and length 0, which moves it to
    // the top of its group.
    if (action == 0) {
      action = 100;
      index = 0;
    } else if (action > 0 && index == 0) {
      return 0;
    }
    CatalogEntry* e = CoursewareCatalog::Act(s->catalog, index, action, &s->countOrResult);
    if (!e) return 0;
    if (action == 100) return 1;
    if (s->sink) {
      s->sink(nullptr, 1, reinterpret_cast<void*>(static_cast<std::intptr_t>(index)), s->user);
      if (action > 0) s->sink(nullptr, 0, e, s->user);
    }
    return 0;
  }
  if (s->type >= 1 && s->type <= 6 && gHooks[s->type].Activate) return gHooks[s->type].Activate(s, index, data, action);
  return 0;
}

void ListSource::Free(ListSource* s) {
  if (!s) return;
  // Swapping with an empty vector gives back the buffer's memory, which clear alone would keep.
  std::vector<std::uint8_t>().swap(s->results);
  if (s->catalog) {
    // The catalog goes to Act with action 0 and no result word, then the pointer is nulled, so a
    // second Free skips this step.
    CoursewareCatalog::Act(s->catalog, 0, 0, nullptr);
    s->catalog = nullptr;
  }
}

}  // namespace lrx
