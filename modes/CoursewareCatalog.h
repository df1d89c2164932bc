#pragma once
// The catalogue of coursewares found on storage (at most 200 entries) behind
// the courseware list and the dictionary settings list.
// Only what the configuration file needs is declared so far; the catalogue
// module completes this header.
#include <cstdint>

#include "engine/CoursewareFile.h"
#include "modes/CoursewareRef.h"

namespace lrx {

struct AppContext;
struct DictionarySettings;

// One found courseware: one allocation holding the fields, the title and the
// reference body that `ref` points to.
struct CatalogEntry {
  std::uint8_t kind = 0;
  std::uint8_t reserved0 = 0;
  std::uint8_t titleLength = 0;
  std::uint8_t groupPosition = 0;
  std::uint32_t reserved1 = 0;
  std::uint32_t number = 0;
  std::uint32_t reserved2 = 0;
  CoursewareRef* ref = nullptr;
};

constexpr int kCatalogCapacity = 200;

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

  // Index of the entry whose reference equals ref (CoursewareRef::Equals), or -1.
  static int Find(const CoursewareCatalog* catalog, const CoursewareRef* ref);
};

}  // namespace lrx
