#pragma once
// "lrx.cfg": the settings of each mode, the last courseware of each mode and
// the chosen dictionaries, at fixed offsets in a 2521-byte file.
#include <cstdint>

#include "engine/FileIO.h"
#include "modes/CoursewareRef.h"

namespace lrx {

struct AppContext;
struct CatalogEntry;
struct CoursewareCatalog;
struct ModeSettings;

constexpr const char* kConfigFileName = "lrx.cfg";
constexpr std::uint8_t kConfigMarker = 'T';

constexpr int kConfigFileSize = 2521;
constexpr int kModeSettingsOffset = 25;     // + 12 x mode
constexpr int kLastCoursewareOffset = 121;  // + 200 x mode
constexpr int kDictionarySettingsOffset = 1721;
constexpr int kDictionarySettingsSize = 800;  // four 200-byte slots

// The four slots of the dictionary settings (three dictionaries, then the
// pronunciation library).
struct DictionarySettings {
  CoursewareRef slots[4];
  // The 800 bytes as read; the 12 bytes behind each stored reference are
  // written back as they were.
  std::uint8_t stored[kDictionarySettingsSize] = {};
};

constexpr int kDictionarySlotBytes = 200;
constexpr int kPronunciationSlot = 3;

// Reads the stored form of a reference (188 bytes). A reference whose kind,
// length or terminator is unsound reads as empty.
void ReadStoredCoursewareRef(const std::uint8_t* bytes, CoursewareRef* ref);
// Writes the stored form (188 bytes).
void WriteStoredCoursewareRef(const CoursewareRef* ref, std::uint8_t* bytes);
// Brings every byte of the mode's settings that is out of its range back to
// the value the mode would use (see docs/courseware-files.md); values in range,
// and the initialised/saved byte 0, stay as they are.
void SanitizeModeSettings(int mode, ModeSettings& settings);

// Start-up check of an opened "lrx.cfg": a file that does not begin with the
// marker is rewritten as a fresh file ('T', then zeros, 2521 bytes) and the
// result is 1 (first run); a marked file shorter than 2521 bytes is extended
// with zeros and the result is 0; -1 when the file cannot be written.
int CheckOrInitialiseConfigFile(FileHandle h);

void LoadOrSaveModeSettings(AppContext* app, int load);
// Reads (load 1) or writes (load 0) the mode's last courseware. A read returns
// 1 when the slot is in use (its kind byte is not 0), also when what it holds
// is damaged and reads as empty; 0 for an empty slot, a failed read and a
// write.
int LoadOrSaveLastCourseware(AppContext* app, CoursewareRef* ref, int mode, int load);
// Empties the mode's last-courseware slot as an empty reference is written:
// its first 4 bytes become kind 0, the stored length and the zero field; the
// path behind them stays.
void EmptyLastCourseware(AppContext* app, int mode);
// With no block: reads the settings into a new block and returns it (null
// when memory runs out); the caller owns it and hands it back here to free it.
// With a block and the four chosen entries (null empties a slot): copies the
// choices that differ into the block, writes the block when anything changed,
// and frees it. With a block and no choices: frees it. Returns null then.
DictionarySettings* LoadOrSaveDictionarySettings(AppContext* app, DictionarySettings* block,
                                                 CatalogEntry* const* chosen);
void MoveConfiguredDictionariesFirst(const DictionarySettings* block, CoursewareCatalog* catalog, int dictionaryCount);

}  // namespace lrx
