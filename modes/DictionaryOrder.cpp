// Ordering a dictionary catalogue by the dictionary settings.
#include "modes/ConfigFile.h"
#include "modes/CoursewareCatalog.h"

namespace lrx {

namespace {

void SwapEntries(CoursewareCatalog* catalog, int a, int b) {
  CatalogEntry* t = catalog->entries[a];
  catalog->entries[a] = catalog->entries[b];
  catalog->entries[b] = t;
}

}  // namespace

void MoveConfiguredDictionariesFirst(const DictionarySettings* block, CoursewareCatalog* catalog, int dictionaryCount) {
  if (!block || !catalog) return;
  int count = catalog->count < kCatalogCapacity ? catalog->count : kCatalogCapacity;
  if (dictionaryCount > count) dictionaryCount = count;
  // The configured dictionaries first, in settings order. Only entries of the
  // dictionary group are swapped, so a pronunciation library never moves in.
  for (int i = 0; i < kPronunciationSlot; ++i) {
    const CoursewareRef& slot = block->slots[i];
    if (slot.kind == 0) continue;
    int found = CoursewareCatalog::Find(catalog, &slot);
    if (found >= 0 && found != i && i < dictionaryCount && found < dictionaryCount) SwapEntries(catalog, i, found);
  }
  // The configured pronunciation library first among the libraries.
  const CoursewareRef& library = block->slots[kPronunciationSlot];
  if (library.kind != 0 && catalog->pronunciationCount > 1) {
    int found = CoursewareCatalog::Find(catalog, &library);
    if (found > dictionaryCount && found < count) SwapEntries(catalog, dictionaryCount, found);
  }
}

}  // namespace lrx
