#pragma once
// The catalogue of coursewares found on storage (at most 200 entries) behind
// the courseware list and the dictionary settings list.
#include <cstdint>
#include <string>

#include "engine/CoursewareFile.h"
#include "modes/CoursewareRef.h"

namespace lrx {

struct AppContext;
struct DictionarySettings;

constexpr int kCatalogTitleChars = 40;

// One found courseware: one allocation holding the fields, the title, the
// reference body that `ref` points to and the path it was found at.
struct CatalogEntry {
  std::uint8_t kind = 0;
  std::uint8_t reserved0 = 0;
  std::uint8_t titleLength = 0;
  std::uint8_t groupPosition = 0;
  std::uint32_t reserved1 = 0;
  std::uint32_t number = 0;
  std::uint32_t reserved2 = 0;
  CoursewareRef* ref = nullptr;
  char16_t title[kCatalogTitleChars + 1] = {};  // NUL-terminated
  CoursewareRef body;                           // what ref points to
  std::string path;  // the system's bytes, opened and deleted as found; body holds them as UTF-16
};

constexpr int kCatalogCapacity = 200;

enum CatalogSet : std::uint8_t { kLearningSet = 0, kDictionarySet = 1 };

struct CoursewareCatalog {
  std::uint8_t kindFilter = 0;
  std::uint8_t count = 0;
  std::uint8_t capacity = kCatalogCapacity;
  std::uint8_t set = 0;  // 0 learning coursewares, 1 dictionaries and pronunciation libraries
  std::uint8_t dictionaryCount = 0;
  std::uint8_t pronunciationCount = 0;
  AppContext* context = nullptr;
  DictionarySettings* settings = nullptr;
  CoursewareHeader scratchHeader;
  CatalogEntry* entries[kCatalogCapacity] = {};

  // Searches storage and keeps the valid coursewares of the set (and kind
  // filter, 0 = every learning kind); null when nothing was found (after the
  // empty-list message) or memory ran out.
  static CoursewareCatalog* Create(AppContext* app, int capacity, int set, int kindFilter);
  // 1 go on, 0 stop the search (full, or out of memory).
  static int AddFile(CoursewareCatalog* catalog, const std::string& path, bool foundAsMp3);
  // Index of the entry whose reference equals ref (CoursewareRef::Equals), or -1.
  static int Find(const CoursewareCatalog* catalog, const CoursewareRef* ref);
  // Deletes the courseware file (and its companion audio where that goes with it).
  static void RemoveEntry(CoursewareCatalog* catalog, int index);
  // action 0 frees the catalogue (index non-zero: after the empty-list
  // message); negative deletes after asking; positive opens (learning set)
  // or moves / applies (dictionary set). Returns the entry acted on or null.
  static CatalogEntry* Act(CoursewareCatalog* catalog, int index, int action, std::int32_t* result);
  static void ApplyDictionarySettings(CoursewareCatalog* catalog);
  // Orders the entries by kind (selection sort, as the lists show them).
  static void SortByKind(CoursewareCatalog* catalog);
};

// Hands a file found on storage (modes/StorageSearch.h) to the catalogue;
// 1 (stop this folder) when the catalogue refused it because it is full or
// memory ran out.
int AddFoundFile(const std::string& path, CoursewareCatalog* catalog, int isMp3);

}  // namespace lrx
