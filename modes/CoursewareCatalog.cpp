/*
 * Builds a list of coursewares found in storage and carries out what the user picks from it. A
 * list is either a learning set or a dictionary set; the dictionary set holds dictionaries and
 * pronunciation libraries plus the stored dictionary choices. Create clamps the capacity, scans
 * storage, sorts, and for dictionaries counts both groups and moves the configured ones first.
 * AddFile checks each candidate's header and kind before copying its title and reference into a
 * new entry. Act then frees the list, deletes an entry's files, reorders or commits dictionary
 * choices, or opens a learning courseware. The catalog owns its entries and the settings block
 * until FreeAll or ApplyDictionarySettings releases them.
 */
#include "modes/CoursewareCatalog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>

#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/Glue.h"
#include "modes/InterfaceTexts.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/StorageSearch.h"

namespace lrx {
namespace {

// Text numbers passed to InterfaceText for the message boxes Act shows.
constexpr int kTextDeleteCourseware = 2;
constexpr int kTextNoCourseware = 81;
constexpr int kTextNoOtherCourseware = 82;
constexpr int kTextNoDictionary = 83;

// What a delete answers: the entry itself is gone.
CatalogEntry gRemovedEntry;

// A learning set admits only these kinds; any other kind is skipped by AddFile.
bool IsLearningKind(int kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 6; }

// Lets the owner write a valid courseware that was marked read-only (the
// learning records are kept inside the file). Nothing else is changed.
void AddOwnerWrite(const std::string& path) {
  // With O_NOFOLLOW a path whose last part is a symbolic link is not opened, so nothing is changed
  // for it.
  const int fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return;
  struct stat st;
  // Masking with 07777 keeps only the permission bits, and only the owner's write bit is added.
  // Working through the open descriptor changes the same file that fstat examined.
  if (fstat(fd, &st) == 0 && !(st.st_mode & S_IWUSR)) fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
  close(fd);
}

// A settings block still held is handed back with no choices, which frees it without writing
// anything.
void FreeAll(CoursewareCatalog* catalog) {
  for (int i = 0; i < catalog->count; ++i) delete catalog->entries[i];
  if (catalog->settings) LoadOrSaveDictionarySettings(catalog->context, catalog->settings, nullptr);
  delete catalog;
}

}  // namespace

// Returns 1 only when AddFile could take nothing more (null catalog, full list or no memory), and
// 0 for every file added or skipped.
int AddFoundFile(const std::string& path, CoursewareCatalog* catalog, int isMp3) {
  return CoursewareCatalog::AddFile(catalog, path, isMp3 != 0) == 0 ? 1 : 0;
}

CoursewareCatalog* CoursewareCatalog::Create(AppContext* app, int capacity, int set, int kindFilter) {
  auto* catalog = new (std::nothrow) CoursewareCatalog;
  if (!catalog) return nullptr;
  // For example, a capacity of -3 becomes 0, and one above kCatalogCapacity becomes
  // kCatalogCapacity.
  catalog->capacity = static_cast<std::uint8_t>(capacity < 0                  ? 0
                                                : capacity > kCatalogCapacity ? kCatalogCapacity
                                                                              : capacity);
  catalog->set = static_cast<std::uint8_t>(set);
  catalog->context = app;
  bool withMp3;
  if (set == kDictionarySet) {
    catalog->settings = LoadOrSaveDictionarySettings(app, nullptr, nullptr);
    // Without the stored choices, no dictionary list is built: action 0 with a nonzero index shows
    // a not-found message and frees the catalog.
    if (!catalog->settings) {
      Act(catalog, 1, 0, nullptr);
      return nullptr;
    }
    catalog->kindFilter = 0;
    withMp3 = true;
  } else {
    catalog->kindFilter = static_cast<std::uint8_t>(kindFilter);
    // A courseware appended to an MP3 file is listed where its mode plays
    // audio: in that mode, and on the home screen for that mode or for every
    // kind. A list of a mode without audio never looks into ".mp3" files.
    const bool home = !app || app->learningMode == kModeHome;
    // On the home screen with kindFilter 0, MP3 files are searched; inside a mode, they are
    // searched only when modeUsesAudio is set.
    withMp3 = home ? kindFilter == 0 || ModePlaysAudio(kindFilter) : app->modeUsesAudio != 0;
  }
  ScanStorageForCoursewares(catalog, withMp3);
  // An empty result shows a not-found message and frees the catalog, so the caller never receives
  // an empty list.
  if (catalog->count == 0) {
    Act(catalog, 1, 0, nullptr);
    return nullptr;
  }
  // A mode's own list is left in scan order; only the home screen and dictionary lists are grouped
  // by kind.
  if (set == kDictionarySet || !app || app->learningMode == kModeHome) SortByKind(catalog);
  if (set == kDictionarySet) {
    int dictionaries = 0;
    for (int i = 0; i < catalog->count; ++i)
      if (catalog->entries[i]->kind == kKindDictionary) ++dictionaries;
    catalog->dictionaryCount = static_cast<std::uint8_t>(dictionaries);
    // AddFile admits only dictionaries and word-voice libraries to this set, so every
    // non-dictionary entry counts as a pronunciation library.
    catalog->pronunciationCount = static_cast<std::uint8_t>(catalog->count - dictionaries);
    MoveConfiguredDictionariesFirst(catalog->settings, catalog, dictionaries);
  }
  return catalog;
}

// Selection sort on the kind byte, ascending. Equal kinds may change their relative order, because
// a swap can jump over them.
void CoursewareCatalog::SortByKind(CoursewareCatalog* catalog) {
  for (int i = 0; i < catalog->count; ++i) {
    int smallest = i;
    for (int j = i + 1; j < catalog->count; ++j)
      if (catalog->entries[j]->kind < catalog->entries[smallest]->kind) smallest = j;
    if (smallest != i) std::swap(catalog->entries[i], catalog->entries[smallest]);
  }
}

// Returns 0 only for a null catalog, a full list or no memory. Returns 1 both when the file is
// added and when it is skipped.
int CoursewareCatalog::AddFile(CoursewareCatalog* catalog, const std::string& path, bool foundAsMp3) {
  if (!catalog) return 0;
  if (catalog->count >= catalog->capacity) return 0;
  // A reference holds at most 91 characters: a longer path is skipped, never
  // cut; so is one that a reference cannot keep (its name is not UTF-8), which
  // would name another file when opened or deleted.
  CoursewareRef found;
  if (!CoursewareRef::FromPath(path, &found)) return 1;

  std::uint8_t expected = catalog->kindFilter;
  std::uint32_t base = 0;
  // The check reads the header into scratchHeader, and every test below works on that copy.
  if (ValidateCoursewareFile(path, &expected, foundAsMp3 ? &base : nullptr, &catalog->scratchHeader) != 1) return 1;
  // Inside an MP3 file only the kinds whose modes play that audio.
  if (catalog->set == kLearningSet && foundAsMp3 && !ModePlaysAudio(catalog->scratchHeader.Kind())) return 1;
  AddOwnerWrite(path);

  const CoursewareHeader& h = catalog->scratchHeader;
  AppContext* app = catalog->context;
  // Skips the courseware open now, matched by both its number and its path.
  if (app && h.Number() == app->coursewareNumber && app->openCourseware.kind != 0 &&
      CoursewareRef::SamePath(&app->openCourseware, &found))
    return 1;  // the courseware open now
  int kind = h.Kind();
  if (catalog->set == kLearningSet ? !IsLearningKind(kind) : (kind != kKindDictionary && kind != kKindWordVoice))
    return 1;

  auto* entry = new (std::nothrow) CatalogEntry;
  if (!entry) return 0;
  entry->kind = static_cast<std::uint8_t>(kind);
  // A longer title is cut to kCatalogTitleChars characters.
  int titleLength = h.TitleLength() > kCatalogTitleChars ? kCatalogTitleChars : h.TitleLength();
  entry->titleLength = static_cast<std::uint8_t>(titleLength);
  entry->number = h.Number();
  // The title is read as little-endian 16-bit characters, starting at byte 212 of the header.
  for (int i = 0; i < titleLength; ++i)
    entry->title[i] = static_cast<char16_t>(h.bytes[212 + 2 * i] | (h.bytes[213 + 2 * i] << 8));
  // The reference points into the entry's own body, so it lives exactly as long as the entry.
  entry->ref = &entry->body;
  entry->body = found;
  entry->path = path;
  // The stored reference kind is 2 for a courseware found inside an MP3 file and 1 for a
  // standalone file.
  entry->body.kind = foundAsMp3 ? 2 : 1;
  catalog->entries[catalog->count++] = entry;
  return 1;
}

// Linear search by reference equality; -1 when nothing matches or an argument is null.
int CoursewareCatalog::Find(const CoursewareCatalog* catalog, const CoursewareRef* ref) {
  if (!catalog || !ref) return -1;
  for (int i = 0; i < catalog->count; ++i)
    if (CoursewareRef::Equals(catalog->entries[i]->ref, ref)) return i;
  return -1;
}

void CoursewareCatalog::RemoveEntry(CoursewareCatalog* catalog, int index) {
  if (!catalog || index < 0 || index >= catalog->count) return;
  CatalogEntry* entry = catalog->entries[index];
  // The group counts are lowered first so that Act's group boundaries stay right once the entry is
  // gone.
  if (catalog->set == kDictionarySet) {
    if (entry->kind == kKindDictionary) {
      if (catalog->dictionaryCount) --catalog->dictionaryCount;
    } else if (catalog->pronunciationCount) {
      --catalog->pronunciationCount;
    }
  }
  CoursewareRef* ref = entry->ref;
  unlink(entry->path.c_str());
  // A standalone listening, exam or word-voice courseware also loses the file of the same name
  // with the mp3 extension. The extension is swapped to build that path, then swapped back.
  if (ref->kind == 1 && (entry->kind == kKindListening || entry->kind == kKindExam || entry->kind == kKindWordVoice)) {
    CoursewareRef::SwapExtension(ref, u"mp3");
    unlink(CoursewareRef::FilePath(ref).c_str());
    CoursewareRef::SwapExtension(ref, nullptr);
  }
  delete entry;
  // Later entries shift down one slot to close the gap, and the slot that is freed at the end is
  // nulled.
  for (int i = index; i + 1 < catalog->count; ++i) catalog->entries[i] = catalog->entries[i + 1];
  catalog->entries[--catalog->count] = nullptr;
}

CatalogEntry* CoursewareCatalog::Act(CoursewareCatalog* catalog, int index, int action, std::int32_t* result) {
  if (!catalog) return nullptr;
  AppContext* app = catalog->context;
  if (action == 0) {
    // Here index only chooses whether a not-found message appears before everything is freed.
    if (index != 0) {
      int text = kTextNoCourseware;
      if (app && app->learningMode != kModeHome) text = kTextNoOtherCourseware;
      else if (catalog->set == kDictionarySet) text = kTextNoDictionary;
      ShowMessageBox(InterfaceText(text), 0);
    }
    FreeAll(catalog);
    return nullptr;
  }
  if (index < 0 || index >= catalog->count) return nullptr;
  if (action < 0) {
    // Answering no in the confirmation box leaves the entry in place and returns null.
    if (!ShowMessageBox(InterfaceText(kTextDeleteCourseware), 2)) return nullptr;
    RemoveEntry(catalog, index);
    // Returns a shared placeholder entry, because the real one has already been deleted.
    return &gRemovedEntry;
  }
  if (catalog->set == kDictionarySet) {
    // Index 0 commits the current order as the dictionary choices and releases the settings block.
    if (index == 0) {
      ApplyDictionarySettings(catalog);
      return catalog->entries[0];
    }
    int groupStart;
    if (index < catalog->dictionaryCount) {
      groupStart = 0;
    } else {
      groupStart = catalog->dictionaryCount;
      // With 3 dictionaries and 2 libraries, index 4 moves to 3. Index 3 is already first in its
      // group, so it returns null, as does a group with one library.
      if (index == groupStart || catalog->pronunciationCount < 2) return nullptr;
    }
    CatalogEntry* moved = catalog->entries[index];
    // The chosen entry moves to the front of its group, and the entries before it each shift down
    // one slot.
    for (int i = index; i > groupStart; --i) catalog->entries[i] = catalog->entries[i - 1];
    catalog->entries[groupStart] = moved;
    moved->groupPosition = static_cast<std::uint8_t>(groupStart);
    return moved;
  }
  CatalogEntry* entry = catalog->entries[index];
  // The last argument is 1 when opening from the home screen.
  int code = OpenCoursewareAt(app, entry->ref, entry->path, app && app->learningMode == kModeHome ? 1 : 0);
  if (result) *result = code;
  // The list offers only coursewares whose header was good: one that fails
  // now (changed, gone, or refused by its reader) is reported as from the
  // command line, rather than the dialog closing without a word.
  if (code != 0) {
    const CoursewareRef* ref = entry->ref;
    // The reported path is cut to at most kCoursewareRefMaxPath characters.
    ReportFailedOpening(std::u16string_view(ref->path, std::min<std::size_t>(ref->pathLength, kCoursewareRefMaxPath)));
  }
  return entry;
}

void CoursewareCatalog::ApplyDictionarySettings(CoursewareCatalog* catalog) {
  if (!catalog || !catalog->settings) return;
  CatalogEntry* chosen[4] = {};
  // Slots take the first three dictionaries and the first pronunciation library. A slot left null
  // empties the stored choice.
  for (int i = 0; i < 3 && i < catalog->dictionaryCount; ++i) chosen[i] = catalog->entries[i];
  if (catalog->pronunciationCount > 0) chosen[3] = catalog->entries[catalog->dictionaryCount];
  LoadOrSaveDictionarySettings(catalog->context, catalog->settings, chosen);
  // The block is freed by the call above; nulling the pointer keeps FreeAll from handing it back a
  // second time.
  catalog->settings = nullptr;
}

}  // namespace lrx
