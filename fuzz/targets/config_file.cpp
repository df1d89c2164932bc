// "lrx.cfg" as start-up and the modes use it: checked (or made fresh),
// every mode's settings read and saved, every last-courseware slot read and
// the in-use ones saved again, the dictionary settings read, used to order a
// dictionary catalogue and saved with a changed choice. Properties: values
// handed to the modes are in their ranges, references are sound, what is
// saved reads back the same, and the file changes only in the records (or is
// made fresh when it was not a settings file).
// Covers: modes/ConfigFile.cpp
#include <cstring>
#include <memory>
#include <vector>

#include "engine/FileIO.h"
#include "fuzz/FuzzSupport.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/CoursewareCatalog.h"

using namespace lrx;

namespace {

void CheckRef(const CoursewareRef& r) {
  FUZZ_CHECK(r.kind <= 2);
  if (r.kind == 0) {
    FUZZ_CHECK(r.pathLength == 0 && r.path[0] == 0);
    return;
  }
  FUZZ_CHECK(r.pathLength >= 1 && r.pathLength <= kCoursewareRefMaxPath && r.path[r.pathLength] == 0);
  for (int i = 0; i < r.pathLength; ++i) FUZZ_CHECK(r.path[i] != 0);
}

void CheckSettings(int mode, const ModeSettings& s) {
  const std::uint8_t* b = s.bytes;
  switch (mode) {
    case kModeListening: FUZZ_CHECK(b[1] <= 1 && b[2] <= 9 && b[3] <= 4 && b[4] <= 19 && b[5] <= 5 && b[6] <= 1); break;
    case kModeReading:
    case kModeSentences:
      FUZZ_CHECK(b[2] <= 5 && b[4] <= 1 && b[6] <= 6 && b[7] <= 6 && b[8] <= 6 && b[9] <= 6);
      FUZZ_CHECK((b[10] & 0x0F) <= 2 && b[11] <= 3);
      break;
    case kModeVocabulary: FUZZ_CHECK(b[0] >= 1 && b[0] <= 3); break;
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile input("lrx.cfg");
  fuzz::Platform();
  static AppContext* app = new AppContext();
  std::destroy_at(app);
  std::construct_at(app);

  const fuzz::Bytes before(data, data + size);
  app->configFile = OpenOrCreateFileForWriting(input.Write(data, size));
  FUZZ_CHECK(app->configFile != kInvalidFile);
  const int fresh = CheckOrInitialiseConfigFile(app->configFile);
  FUZZ_CHECK(fresh == 0 || fresh == 1);
  FUZZ_CHECK(fresh == 1 || (size > 0 && data[0] == kConfigMarker));
  FUZZ_CHECK(FileSizeOf(app->configFile) >= kConfigFileSize);

  // Each mode's settings, read when the mode is entered and saved as read.
  for (int mode = kModeListening; mode <= kModeExam; ++mode) {
    app->learningMode = static_cast<std::uint8_t>(mode);
    LoadOrSaveModeSettings(app, 1);
    CheckSettings(mode, app->modeSettings);
    const ModeSettings saved = app->modeSettings;
    LoadOrSaveModeSettings(app, 0);
    app->modeSettings = ModeSettings{};
    LoadOrSaveModeSettings(app, 1);
    FUZZ_CHECK(std::memcmp(app->modeSettings.bytes, saved.bytes, sizeof saved.bytes) == 0);
  }

  // The last coursewares; the in-use slots are saved again, one emptied.
  for (int mode = 0; mode < 8; ++mode) {
    CoursewareRef ref;
    LoadOrSaveLastCourseware(app, &ref, mode, 1);
    CheckRef(ref);
    if (mode == 0 || mode == 7) continue;
    CoursewareRef::SwapExtension(&ref, u"mp3");
    CoursewareRef::SwapExtension(&ref, nullptr);
    if (mode == 4) ref = CoursewareRef{};
    LoadOrSaveLastCourseware(app, &ref, mode, 0);
    CoursewareRef back;
    LoadOrSaveLastCourseware(app, &back, mode, 1);
    FUZZ_CHECK(CoursewareRef::Equals(&ref, &back));
  }

  // The dictionary settings: read, a catalogue of what they name ordered by
  // them, and saved with the first two slots swapped and the last emptied.
  DictionarySettings* block = LoadOrSaveDictionarySettings(app, nullptr, nullptr);
  FUZZ_CHECK(block != nullptr);
  std::vector<std::unique_ptr<CatalogEntry>> entries;
  CoursewareCatalog catalog;
  for (int i = 0; i < 4; ++i) {
    CheckRef(block->slots[i]);
    auto e = std::make_unique<CatalogEntry>();
    e->ref = &e->body;
    CoursewareRef::CopyTo(&block->slots[3 - i], &e->body);
    e->kind = i == 0 ? kKindWordVoice : kKindDictionary;
    catalog.entries[catalog.count++] = e.get();
    entries.push_back(std::move(e));
  }
  catalog.dictionaryCount = 3;
  catalog.pronunciationCount = 1;
  MoveConfiguredDictionariesFirst(block, &catalog, 3);
  CatalogEntry* chosen[4] = {entries[2].get(), entries[3].get(), entries[1].get(), nullptr};
  CoursewareRef expected[4];
  for (int i = 0; i < 3; ++i) CoursewareRef::CopyTo(chosen[i]->ref, &expected[i]);
  FUZZ_CHECK(LoadOrSaveDictionarySettings(app, block, chosen) == nullptr);
  block = LoadOrSaveDictionarySettings(app, nullptr, nullptr);
  for (int i = 0; i < 3; ++i) FUZZ_CHECK(CoursewareRef::Equals(&block->slots[i], &expected[i]));
  FUZZ_CHECK(block->slots[3].kind == 0);
  LoadOrSaveDictionarySettings(app, block, nullptr);

  CloseFile(app->configFile);
  app->configFile = kInvalidFile;

  // A settings file changes only in its records; anything else is made fresh.
  if (fresh == 0) {
    std::vector<fuzz::ByteRange> records = {{25 + 12, 25 + 12 * 7}, {kDictionarySettingsOffset, kConfigFileSize}};
    for (int mode = 1; mode <= 6; ++mode) records.push_back({121u + 200u * mode, 121u + 200u * mode + 188});
    if (size < kConfigFileSize) records.push_back({size, kConfigFileSize});
    FUZZ_CHECK(fuzz::FirstChangeOutside(before, input.Read(), records) < 0);
  }
  return 0;
}
