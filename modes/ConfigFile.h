#pragma once
// "lrx.cfg": the settings of each mode, the last courseware of each mode and
// the chosen dictionaries, at fixed offsets in a 2521-byte file.
#include <cstdint>

#include "modes/CoursewareRef.h"

namespace lrx {

struct AppContext;
struct CatalogEntry;
struct CoursewareCatalog;

constexpr int kConfigFileSize = 2521;
constexpr int kModeSettingsOffset = 25;       // + 12 x mode
constexpr int kLastCoursewareOffset = 121;    // + 200 x mode
constexpr int kDictionarySettingsOffset = 1721;
constexpr int kDictionarySettingsSize = 800;  // four 200-byte slots

// The four slots of the dictionary settings (three dictionaries, then the
// pronunciation library).
struct DictionarySettings {
  CoursewareRef slots[4];
};

void LoadOrSaveModeSettings(AppContext* app, int load);
void LoadOrSaveLastCourseware(AppContext* app, CoursewareRef* ref, int mode, int load);
// See the configuration-file notes: with no block, reads and returns a new
// block (null on failure); with a block, applies the choices and frees it.
DictionarySettings* LoadOrSaveDictionarySettings(AppContext* app, DictionarySettings* block,
                                                 CatalogEntry* const* chosen);
void MoveConfiguredDictionariesFirst(const DictionarySettings* block, CoursewareCatalog* catalog,
                                     int dictionaryCount);

}  // namespace lrx
