// Stand-ins for operations of the learning modes whose modules are not in the
// program yet. A module that provides the operation removes its stand-in here.
#include "modes/CoursewareCatalog.h"

namespace lrx {

// Stand-in for the catalogue's look-up: a plain scan of the entries.
int CoursewareCatalog::Find(const CoursewareCatalog* catalog, const CoursewareRef* ref) {
  if (!catalog || !ref) return -1;
  for (int i = 0; i < catalog->count && i < kCatalogCapacity; ++i) {
    const CatalogEntry* e = catalog->entries[i];
    if (e && e->ref && CoursewareRef::Equals(e->ref, ref)) return i;
  }
  return -1;
}

}  // namespace lrx
