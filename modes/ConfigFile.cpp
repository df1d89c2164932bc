#include "modes/ConfigFile.h"

#include <cstring>
#include <new>

#include "modes/AppContext.h"
#include "modes/CoursewareCatalog.h"

namespace lrx {

namespace {

constexpr int kFirstSettingsMode = kModeListening;  // 1
constexpr int kLastSettingsMode = kModeExam;        // 6
constexpr int kLastCoursewareSlots = 8;             // modes 0..7; 1..6 in use

// Every record reaches the disk before the write counts as done.
bool WriteAt(FileHandle h, int offset, const void* data, std::size_t n) { return WriteRecord(h, offset, data, n); }

void ClearRef(CoursewareRef* ref) {
  ref->kind = 0;
  ref->pathLength = 0;
  ref->zero = 0;
  std::memset(ref->path, 0, sizeof ref->path);
  std::memset(ref->savedExtension, 0, sizeof ref->savedExtension);
}

}  // namespace

// ---------------------------------------------------------------------------
// Stored references

void ReadStoredCoursewareRef(const std::uint8_t* bytes, CoursewareRef* ref) {
  ClearRef(ref);
  std::uint8_t kind = bytes[0];
  std::uint8_t length = bytes[1];
  if ((kind != 1 && kind != 2) || length < 1 || length > kCoursewareRefMaxPath) return;
  char16_t path[92];
  for (int i = 0; i <= length; ++i) {
    path[i] = static_cast<char16_t>(bytes[4 + 2 * i] | bytes[5 + 2 * i] << 8);
    if (path[i] == 0 && i < length) return;  // a NUL inside the path
  }
  if (path[length] != 0) return;  // not terminated at its length
  ref->kind = kind;
  ref->pathLength = length;
  std::memcpy(ref->path, path, sizeof(char16_t) * (length + 1));
}

void WriteStoredCoursewareRef(const CoursewareRef* ref, std::uint8_t* bytes) {
  bytes[0] = ref->kind;
  bytes[1] = ref->pathLength;
  bytes[2] = 0;
  bytes[3] = 0;
  for (int i = 0; i < 92; ++i) {
    bytes[4 + 2 * i] = static_cast<std::uint8_t>(ref->path[i]);
    bytes[5 + 2 * i] = static_cast<std::uint8_t>(ref->path[i] >> 8);
  }
}

// ---------------------------------------------------------------------------
// The file

int CheckOrInitialiseConfigFile(FileHandle h) {
  std::uint8_t marker = 0;
  bool marked = ReadFileAt(h, 0, &marker, 1) && marker == kConfigMarker;
  std::int64_t size = FileSizeOf(h);
  if (size < 0) return -1;
  if (marked) {
    if (size >= kConfigFileSize) return 0;
    std::uint8_t zeros[kConfigFileSize] = {};
    std::size_t missing = static_cast<std::size_t>(kConfigFileSize - size);
    return WriteAt(h, static_cast<int>(size), zeros, missing) ? 0 : -1;
  }
  std::uint8_t fresh[kConfigFileSize] = {};
  fresh[0] = kConfigMarker;
  return WriteAt(h, 0, fresh, sizeof fresh) ? 1 : -1;
}

// ---------------------------------------------------------------------------
// Mode settings

void SanitizeModeSettings(int mode, ModeSettings& settings) {
  std::uint8_t* b = settings.bytes;
  switch (mode) {
    case kModeListening:
      if (b[1] > 1) b[1] = 1;   // large font
      if (b[2] > 9) b[2] = 0;   // plays of each sentence minus one
      if (b[3] > 4) b[3] = 2;   // speed index: normal
      if (b[4] > 19) b[4] = 0;  // pause in seconds
      if (b[5] > 5) b[5] = 5;   // hidden-word ratio
      if (b[6] > 1) b[6] = 0;   // pause inside an A-B loop
      break;
    case kModeReading:
    case kModeSentences:
      if (b[2] > 5) b[2] = 0;                                                         // line spacing
      if (b[4] > 1) b[4] = 1;                                                         // large font
      if (b[6] > 6) b[6] = 1;                                                         // foreign-text colour: black
      if (b[7] > 6) b[7] = 0;                                                         // background: white
      if (b[8] > 6) b[8] = 5;                                                         // reading line: green
      if (b[9] > 6) b[9] = 4;                                                         // Chinese text: red
      if ((b[10] & 0x0F) > 2) b[10] = static_cast<std::uint8_t>((b[10] & 0xF0) | 2);  // content: both
      if (b[11] > 3) b[11] = 0;                                                       // display: normal
      break;
    case kModeVocabulary:
      if (b[0] == 0 || b[0] > 3) b[0] = 3;  // quick list shows word and explanation
      break;
    default: break;
  }
}

void LoadOrSaveModeSettings(AppContext* app, int load) {
  if (!app) return;
  int mode = app->learningMode;
  if (mode < kFirstSettingsMode || mode > kLastSettingsMode) return;
  int offset = kModeSettingsOffset + 12 * mode;
  if (load) {
    ModeSettings read;
    // A short read leaves the record in memory as it was.
    if (ReadFileAt(app->configFile, offset, read.bytes, sizeof read.bytes)) app->modeSettings = read;
    SanitizeModeSettings(mode, app->modeSettings);
  } else {
    WriteAt(app->configFile, offset, app->modeSettings.bytes, sizeof app->modeSettings.bytes);
  }
}

// ---------------------------------------------------------------------------
// Last courseware of each mode

int LoadOrSaveLastCourseware(AppContext* app, CoursewareRef* ref, int mode, int load) {
  if (!app || !ref || mode < 0 || mode >= kLastCoursewareSlots) return 0;
  int offset = kLastCoursewareOffset + 200 * mode;
  std::uint8_t bytes[kCoursewareRefBytes];
  if (load) {
    if (!ReadFileAt(app->configFile, offset, bytes, sizeof bytes)) return 0;
    ReadStoredCoursewareRef(bytes, ref);
    return bytes[0] != 0 ? 1 : 0;
  }
  WriteStoredCoursewareRef(ref, bytes);
  // An empty reference is written as its first 4 bytes only.
  WriteAt(app->configFile, offset, bytes, ref->kind == 0 ? 4 : sizeof bytes);
  return 0;
}

void EmptyLastCourseware(AppContext* app, int mode) {
  if (!app || mode < 0 || mode >= kLastCoursewareSlots) return;
  int offset = kLastCoursewareOffset + 200 * mode;
  // The length is kept as stored, whatever it is: a reference read whole
  // keeps its own, and a damaged one changes no more than its kind.
  std::uint8_t head[4] = {};
  if (!ReadFileAt(app->configFile, offset, head, sizeof head)) head[1] = 0;
  const std::uint8_t empty[4] = {0, head[1], 0, 0};
  WriteAt(app->configFile, offset, empty, sizeof empty);
}

// ---------------------------------------------------------------------------
// Dictionary settings

DictionarySettings* LoadOrSaveDictionarySettings(AppContext* app, DictionarySettings* block,
                                                 CatalogEntry* const* chosen) {
  if (!block) {
    if (!app) return nullptr;
    auto* fresh = new (std::nothrow) DictionarySettings;
    if (!fresh) return nullptr;
    if (ReadFileAt(app->configFile, kDictionarySettingsOffset, fresh->stored, sizeof fresh->stored)) {
      for (int i = 0; i < 4; ++i) ReadStoredCoursewareRef(fresh->stored + kDictionarySlotBytes * i, &fresh->slots[i]);
    } else {
      std::memset(fresh->stored, 0, sizeof fresh->stored);
    }
    return fresh;
  }

  if (chosen && app) {
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
      CoursewareRef& slot = block->slots[i];
      const CatalogEntry* entry = chosen[i];
      if (entry && entry->ref) {
        if (!CoursewareRef::Equals(entry->ref, &slot)) {
          CoursewareRef::CopyTo(entry->ref, &slot);
          changed = true;
          if (i == kPronunciationSlot) app->pronunciationLibraryTried = 0;
        }
      } else if (!entry && slot.kind != 0) {
        slot.kind = 0;  // the path stays in the slot, as in a last-courseware slot
        changed = true;
      }
    }
    if (changed) {
      app->dictionaryState = 0;  // opened again at the next use
      // Each slot's bytes change only up to its path's terminator; the rest
      // of the block goes back as it was read.
      for (int i = 0; i < 4; ++i) {
        const CoursewareRef& slot = block->slots[i];
        std::uint8_t* bytes = block->stored + kDictionarySlotBytes * i;
        std::uint8_t whole[kCoursewareRefBytes];
        WriteStoredCoursewareRef(&slot, whole);
        int length = slot.pathLength > kCoursewareRefMaxPath ? kCoursewareRefMaxPath : slot.pathLength;
        std::memcpy(bytes, whole, 4 + 2 * static_cast<std::size_t>(length + 1));
      }
      WriteAt(app->configFile, kDictionarySettingsOffset, block->stored, sizeof block->stored);
    }
  }
  delete block;
  return nullptr;
}

}  // namespace lrx
