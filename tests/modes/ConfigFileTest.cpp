#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/ByteWriter.h"
#include "fixtures/TempFiles.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/CoursewareCatalog.h"

namespace lrx {
namespace {

using test::Bytes;
using test::ByteWriter;

CoursewareRef MakeRef(std::uint8_t kind, std::u16string_view path) {
  CoursewareRef r;
  r.kind = kind;
  r.pathLength = static_cast<std::uint8_t>(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) r.path[i] = path[i];
  return r;
}

// The stored form of a reference, as the file layout gives it.
Bytes StoredRef(std::uint8_t kind, std::u16string_view path) {
  ByteWriter w;
  w.U8(kind).U8(static_cast<std::uint8_t>(path.size())).U16(0).Utf16(path).U16(0);
  w.PadTo(kCoursewareRefBytes);
  return w.Take();
}

class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("lrx.cfg");
    app_ = std::make_unique<AppContext>();
    app_->configFile = OpenOrCreateFileForWriting(path_);
    ASSERT_NE(app_->configFile, kInvalidFile);
    ASSERT_EQ(CheckOrInitialiseConfigFile(app_->configFile), 1);
  }
  void TearDown() override { CloseFile(app_->configFile); }

  Bytes FileBytes() const { return test::ReadFileBytes(path_); }
  void Reopen() {
    CloseFile(app_->configFile);
    app_->configFile = OpenFileForWriting(path_);
    ASSERT_NE(app_->configFile, kInvalidFile);
  }
  // Overwrites file bytes behind the program's back.
  void Patch(std::size_t offset, const Bytes& bytes) {
    ByteWriter w(FileBytes());
    w.PutRawAt(offset, bytes.data(), bytes.size());
    ASSERT_TRUE(test::WriteFileBytes(path_, w.Data()));
  }

  test::TempDir dir_;
  std::string path_;
  std::unique_ptr<AppContext> app_;
};

TEST_F(ConfigFileTest, FreshFileAndMarkerCheck) {
  Bytes expected(kConfigFileSize, 0);
  expected[0] = 'T';
  EXPECT_EQ(FileBytes(), expected);
  EXPECT_EQ(CheckOrInitialiseConfigFile(app_->configFile), 0);

  // A marked file cut short is extended with zeros, its records kept.
  Bytes shortFile(100, 0);
  shortFile[0] = 'T';
  shortFile[40] = 7;
  ASSERT_TRUE(test::WriteFileBytes(path_, shortFile));
  Reopen();
  EXPECT_EQ(CheckOrInitialiseConfigFile(app_->configFile), 0);
  Bytes extended = FileBytes();
  ASSERT_EQ(extended.size(), static_cast<std::size_t>(kConfigFileSize));
  EXPECT_EQ(extended[40], 7);

  // Any other first byte: the whole file is written afresh.
  Patch(0, {'X'});
  Reopen();
  EXPECT_EQ(CheckOrInitialiseConfigFile(app_->configFile), 1);
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(ConfigFileTest, ModeSettingsRoundTripAtTheirOffsets) {
  Bytes expected = FileBytes();
  for (int mode = 1; mode <= 6; ++mode) {
    app_->learningMode = static_cast<std::uint8_t>(mode);
    // In-range values for every mode: each survives the load's check.
    const std::uint8_t values[12] = {1, 1, static_cast<std::uint8_t>(mode), 3, 1, 1, 1, 0, 3, 2, 0x81, 1};
    std::memcpy(app_->modeSettings.bytes, values, 12);
    LoadOrSaveModeSettings(app_.get(), 0);
    std::memcpy(expected.data() + 25 + 12 * mode, values, 12);
  }
  EXPECT_EQ(FileBytes(), expected);
  EXPECT_EQ(kModeSettingsOffset + 12 * 1, 37);
  EXPECT_EQ(kModeSettingsOffset + 12 * 6, 97);

  Reopen();
  for (int mode = 1; mode <= 6; ++mode) {
    app_->learningMode = static_cast<std::uint8_t>(mode);
    app_->modeSettings = ModeSettings{};
    LoadOrSaveModeSettings(app_.get(), 1);
    EXPECT_EQ(Bytes(app_->modeSettings.bytes, app_->modeSettings.bytes + 12),
              Bytes(expected.begin() + 25 + 12 * mode, expected.begin() + 37 + 12 * mode))
        << "mode " << mode;
  }

  // The home mode has no record: nothing is read or written.
  app_->learningMode = kModeHome;
  app_->modeSettings.bytes[0] = 0x55;
  LoadOrSaveModeSettings(app_.get(), 0);
  LoadOrSaveModeSettings(app_.get(), 1);
  EXPECT_EQ(app_->modeSettings.bytes[0], 0x55);
  EXPECT_EQ(FileBytes(), expected);
}

TEST(ModeSettingsCheck, OutOfRangeBytesFallBack) {
  struct Case {
    int mode;
    std::uint8_t in[12];
    std::uint8_t out[12];
  };
  const Case cases[] = {
      // Listening: in range stays, byte 0 stays 0 (defaults at the next layout).
      {1, {0, 1, 9, 4, 19, 5, 1}, {0, 1, 9, 4, 19, 5, 1}},
      {1, {1, 2, 10, 5, 20, 6, 2, 9, 9}, {1, 1, 0, 2, 0, 5, 0, 9, 9}},
      // Reading and sentences.
      {2, {0, 0, 5, 10, 1, 0, 6, 6, 6, 6, 0xF2, 3}, {0, 0, 5, 10, 1, 0, 6, 6, 6, 6, 0xF2, 3}},
      {2, {1, 9, 6, 99, 2, 9, 7, 7, 7, 7, 0x83, 4}, {1, 9, 0, 99, 1, 9, 1, 0, 5, 4, 0x82, 0}},
      {5, {1, 0, 0, 10, 200, 0, 255, 0, 1, 255, 0x0F, 255}, {1, 0, 0, 10, 1, 0, 1, 0, 1, 4, 0x02, 0}},
      // Vocabulary: 0 and above 3 show everything.
      {4, {0}, {3}},
      {4, {4}, {3}},
      {4, {2, 77}, {2, 77}},
      // Dictionary and exam: nothing is used.
      {3, {255, 255, 255}, {255, 255, 255}},
      {6, {255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ModeSettings s;
    std::memcpy(s.bytes, c.in, 12);
    SanitizeModeSettings(c.mode, s);
    EXPECT_EQ(Bytes(s.bytes, s.bytes + 12), Bytes(c.out, c.out + 12));
  }
}

TEST_F(ConfigFileTest, LoadingChecksTheSettings) {
  Patch(25 + 12 * 2, {1, 0, 9, 10, 1, 0, 9, 0, 5, 4, 2, 0});
  Reopen();
  app_->learningMode = kModeReading;
  LoadOrSaveModeSettings(app_.get(), 1);
  EXPECT_EQ(app_->modeSettings.bytes[2], 0);  // spacing 9 is out of range
  EXPECT_EQ(app_->modeSettings.bytes[6], 1);  // colour 9 is out of range
  EXPECT_EQ(app_->modeSettings.bytes[8], 5);
}

TEST_F(ConfigFileTest, LastCoursewareRoundTripByteForByte) {
  Bytes expected = FileBytes();
  for (int mode = 1; mode <= 6; ++mode) {
    std::u16string path = u"/home/learner/文档/course" + std::u16string(1, u'0' + mode) + u".lrx";
    std::uint8_t kind = mode % 2 ? 1 : 2;
    CoursewareRef ref = MakeRef(kind, path);
    LoadOrSaveLastCourseware(app_.get(), &ref, mode, 0);
    Bytes stored = StoredRef(kind, path);
    std::copy(stored.begin(), stored.end(), expected.begin() + 121 + 200 * mode);
  }
  EXPECT_EQ(FileBytes(), expected);

  Reopen();
  for (int mode = 1; mode <= 6; ++mode) {
    std::u16string path = u"/home/learner/文档/course" + std::u16string(1, u'0' + mode) + u".lrx";
    CoursewareRef ref;
    LoadOrSaveLastCourseware(app_.get(), &ref, mode, 1);
    CoursewareRef want = MakeRef(mode % 2 ? 1 : 2, path);
    EXPECT_TRUE(CoursewareRef::Equals(&ref, &want)) << "mode " << mode;
    EXPECT_EQ(ref.path[ref.pathLength], 0);
  }
}

TEST_F(ConfigFileTest, EmptyReferenceWritesFourBytes) {
  CoursewareRef ref = MakeRef(2, u"/media/card/old.mp3");
  LoadOrSaveLastCourseware(app_.get(), &ref, kModeListening, 0);
  Bytes before = FileBytes();

  CoursewareRef empty;
  empty.pathLength = 0;
  LoadOrSaveLastCourseware(app_.get(), &empty, kModeListening, 0);
  Bytes after = FileBytes();
  // Only the first 4 bytes of slot 321 change; the old path stays behind them.
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (i >= 321 && i < 325) continue;
    ASSERT_EQ(after[i], before[i]) << "byte " << i;
  }
  EXPECT_EQ(Bytes(after.begin() + 321, after.begin() + 325), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(test::GetUtf16(after, 325, 6), u"/media");

  CoursewareRef loaded = MakeRef(1, u"stale");
  LoadOrSaveLastCourseware(app_.get(), &loaded, kModeListening, 1);
  EXPECT_EQ(loaded.kind, 0);
}

TEST_F(ConfigFileTest, UnsoundReferencesReadAsEmpty) {
  std::u16string path91(91, u'a');
  std::u16string path92(92, u'b');
  struct Case {
    const char* name;
    Bytes stored;
    bool valid;
  };
  auto edit = [](Bytes b, std::size_t at, std::uint8_t v) {
    b[at] = v;
    return b;
  };
  const Case cases[] = {
      {"plain file", StoredRef(1, u"/a/b.lrx"), true},
      {"appended, 91 characters", StoredRef(2, path91), true},
      {"kind 3", StoredRef(3, u"/a/b.lrx"), false},
      {"kind 0 with a path", StoredRef(0, u"/a/b.lrx"), false},
      {"length 0", edit(StoredRef(1, u"/a/b.lrx"), 1, 0), false},
      {"length 92",
       [&] {
         ByteWriter w;
         w.U8(1).U8(92).U16(0).Utf16(path92);
         return w.Take();
       }(),
       false},
      {"length past the terminator", edit(StoredRef(1, u"/a/b.lrx"), 1, 9), false},
      {"NUL inside the path", edit(StoredRef(1, u"/a/b.lrx"), 4 + 2 * 3, 0), false},
      {"no NUL at the length", edit(StoredRef(1, u"/a/b.lrx"), 1, 5), false},
      {"garbage", Bytes(188, 0xFF), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes slot = c.stored;
    slot.resize(kCoursewareRefBytes, 0);
    Patch(121 + 200 * kModeReading, slot);
    Reopen();
    CoursewareRef ref = MakeRef(1, u"/previous.lrx");
    // The slot is in use whenever its kind byte is, sound or not.
    EXPECT_EQ(LoadOrSaveLastCourseware(app_.get(), &ref, kModeReading, 1), slot[0] != 0 ? 1 : 0);
    if (c.valid) {
      EXPECT_NE(ref.kind, 0);
      EXPECT_EQ(ref.path[ref.pathLength], 0);
    } else {
      EXPECT_EQ(ref.kind, 0);
      EXPECT_EQ(ref.pathLength, 0);
      EXPECT_EQ(ref.path[0], 0);
    }
  }
}

// A catalogue entry with its reference, as the catalogue allocates it.
struct TestEntry {
  CatalogEntry entry;
  CoursewareRef ref;
  TestEntry(std::uint8_t kind, std::u16string_view path) : ref(MakeRef(kind == 7 || kind == 3 ? 1 : kind, path)) {
    entry.kind = kind;
    entry.ref = &ref;
  }
};

TEST_F(ConfigFileTest, DictionarySettingsAreWrittenOnlyWhenChanged) {
  // Stored: two dictionaries and a pronunciation library.
  Patch(1721, StoredRef(1, u"/d/one.lrx"));
  Patch(1721 + 200, StoredRef(1, u"/d/two.lrx"));
  Patch(1721 + 600, StoredRef(1, u"/d/voice.lrx"));
  Patch(1721 + 188, {0xAB});  // a byte behind the first reference
  Reopen();

  TestEntry one(3, u"/d/one.lrx"), two(3, u"/d/two.lrx"), three(3, u"/d/three.lrx"), voice(7, u"/d/voice.lrx");
  app_->dictionaryState = 5;
  app_->pronunciationLibraryTried = 1;

  // The same choices: nothing is written.
  DictionarySettings* block = LoadOrSaveDictionarySettings(app_.get(), nullptr, nullptr);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->slots[2].kind, 0);
  Patch(1721 + 150, {0x77});  // behind the stored path: only a write would undo it
  CatalogEntry* same[4] = {&one.entry, &two.entry, nullptr, &voice.entry};
  EXPECT_EQ(LoadOrSaveDictionarySettings(app_.get(), block, same), nullptr);
  EXPECT_EQ(FileBytes()[1721 + 150], 0x77);
  EXPECT_EQ(app_->dictionaryState, 5);
  EXPECT_EQ(app_->pronunciationLibraryTried, 1);

  // A third dictionary and no pronunciation library: the block is written.
  Bytes before = FileBytes();
  block = LoadOrSaveDictionarySettings(app_.get(), nullptr, nullptr);
  CatalogEntry* changed[4] = {&one.entry, &two.entry, &three.entry, nullptr};
  LoadOrSaveDictionarySettings(app_.get(), block, changed);
  Bytes after = FileBytes();
  EXPECT_EQ(app_->dictionaryState, 0);
  EXPECT_EQ(app_->pronunciationLibraryTried, 1);  // only a new library resets it
  Bytes expected = before;
  Bytes third = StoredRef(1, u"/d/three.lrx");
  std::copy(third.begin(), third.end(), expected.begin() + 1721 + 400);
  expected[1721 + 600] = 0;  // slot 3 emptied: kind 0, the path stays
  EXPECT_EQ(after, expected);

  // A new pronunciation library resets the tried flag.
  TestEntry other(7, u"/d/other.lrx");
  block = LoadOrSaveDictionarySettings(app_.get(), nullptr, nullptr);
  EXPECT_EQ(block->slots[3].kind, 0);
  CatalogEntry* library[4] = {&one.entry, &two.entry, &three.entry, &other.entry};
  LoadOrSaveDictionarySettings(app_.get(), block, library);
  EXPECT_EQ(app_->pronunciationLibraryTried, 0);
  block = LoadOrSaveDictionarySettings(app_.get(), nullptr, nullptr);
  EXPECT_TRUE(CoursewareRef::Equals(&block->slots[3], other.entry.ref));
  EXPECT_EQ(FileBytes()[1721 + 188], 0xAB);  // the bytes behind each reference are kept
  EXPECT_EQ(LoadOrSaveDictionarySettings(app_.get(), block, nullptr), nullptr);  // frees it
}

TEST(DictionaryOrder, ConfiguredEntriesStandFirst) {
  // Catalogue: dictionaries a b c d, then libraries v w x.
  TestEntry a(3, u"/a"), b(3, u"/b"), c(3, u"/c"), d(3, u"/d"), v(7, u"/v"), w(7, u"/w"), x(7, u"/x");
  auto make = [&](CoursewareCatalog& cat) {
    TestEntry* all[] = {&a, &b, &c, &d, &v, &w, &x};
    cat.count = 7;
    cat.dictionaryCount = 4;
    cat.pronunciationCount = 3;
    for (int i = 0; i < 7; ++i) cat.entries[i] = &all[i]->entry;
  };
  auto order = [](const CoursewareCatalog& cat) {
    std::u16string s;
    for (int i = 0; i < cat.count; ++i) s += cat.entries[i]->ref->path[1];
    return s;
  };

  DictionarySettings settings;
  settings.slots[0] = *c.entry.ref;
  settings.slots[1] = *a.entry.ref;
  settings.slots[3] = *x.entry.ref;
  CoursewareCatalog cat;
  make(cat);
  MoveConfiguredDictionariesFirst(&settings, &cat, 4);
  EXPECT_EQ(order(cat), u"cabdxwv");

  // A dictionary slot naming a library never pulls it into the dictionaries;
  // with a single library the libraries are left alone.
  DictionarySettings odd;
  odd.slots[0] = *w.entry.ref;
  odd.slots[3] = *w.entry.ref;
  CoursewareCatalog cat2;
  make(cat2);
  cat2.pronunciationCount = 1;
  MoveConfiguredDictionariesFirst(&odd, &cat2, 4);
  EXPECT_EQ(order(cat2), u"abcdvwx");

  // A configured entry that is no longer found changes nothing.
  DictionarySettings gone;
  gone.slots[0] = MakeRef(1, u"/z");
  CoursewareCatalog cat3;
  make(cat3);
  MoveConfiguredDictionariesFirst(&gone, &cat3, 4);
  EXPECT_EQ(order(cat3), u"abcdvwx");
}

TEST(CoursewareRefOps, EqualsCopyAndSwapExtension) {
  CoursewareRef a = MakeRef(1, u"/docs/lesson.lrx");
  CoursewareRef b;
  CoursewareRef::CopyTo(&a, &b);
  EXPECT_TRUE(CoursewareRef::Equals(&a, &b));
  EXPECT_EQ(b.path[b.pathLength], 0);
  CoursewareRef::CopyTo(&a, &a);
  EXPECT_TRUE(CoursewareRef::Equals(&a, &a));
  b.kind = 2;
  EXPECT_FALSE(CoursewareRef::Equals(&a, &b));
  CoursewareRef c = MakeRef(1, u"/docs/lesson.lrX");
  EXPECT_FALSE(CoursewareRef::Equals(&a, &c));

  CoursewareRef::SwapExtension(&a, u"mp3");
  EXPECT_EQ(std::u16string(a.path), u"/docs/lesson.mp3");
  CoursewareRef::SwapExtension(&a, u"mp3");  // a second swap keeps the first's letters
  CoursewareRef::SwapExtension(&a, nullptr);
  EXPECT_EQ(std::u16string(a.path), u"/docs/lesson.lrx");
  CoursewareRef::SwapExtension(&a, nullptr);  // nothing kept: nothing changes
  EXPECT_EQ(std::u16string(a.path), u"/docs/lesson.lrx");

  CoursewareRef appended = MakeRef(2, u"/music/song.mp3");
  CoursewareRef::SwapExtension(&appended, u"lrx");  // only plain files have a companion
  EXPECT_EQ(std::u16string(appended.path), u"/music/song.mp3");
}

}  // namespace
}  // namespace lrx
