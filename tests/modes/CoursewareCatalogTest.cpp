/*
 * Checks how CoursewareCatalog::Create builds its lists from files laid out on a fake storage
 * tree, and how Act deletes entries from them. Create is checked for its 200-entry cap, for
 * skipping invalid files, dictionaries and the open courseware, for sorting by kind on the home
 * screen, and for the message shown when nothing is found. Other tests check when coursewares
 * appended to MP3 files are listed, and that names that cannot be stored are left out. Each test
 * installs the fake platform before the catalogue scans and uninstalls it afterwards. Several
 * tests queue answers for the fake's message boxes, which Act consumes in order.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "fixtures/CoursewareBuilder.h"
#include "fixtures/SmallCourseware.h"
#include "fixtures/StorageTree.h"
#include "modes/AppContext.h"
#include "modes/CoursewareCatalog.h"
#include "modes/ModeFramework.h"

namespace lrx {
namespace {

using test::BuildCourseware;
using test::HeaderFields;
using test::StorageTree;

// Gives the raw bytes of a small valid courseware of the given kind, with the given title and
// number, ready to be written as a file.
test::Bytes Courseware(int kind, std::u16string title, std::uint32_t number) {
  return test::SmallCourseware(kind, std::move(title), number);
}

// Rebuilds each entry's title from its pointer and titleLength, in list order, so a test can
// compare the whole order of a list at once.
std::vector<std::u16string> Titles(const CoursewareCatalog* c) {
  std::vector<std::u16string> out;
  for (int i = 0; i < c->count; ++i) out.emplace_back(c->entries[i]->title, c->entries[i]->titleLength);
  return out;
}

// The fake becomes the platform for the length of one test and is uninstalled in TearDown, so no
// test sees another's files or boxes; each test also gets a fresh AppContext.
class CoursewareCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    app = std::make_unique<AppContext>();
  }
  void TearDown() override { SetPlatform(nullptr); }
  FakePlatform fake;
  std::unique_ptr<AppContext> app;
};

// There are 201 valid files named c000 to c200 with numbers 1000 to 1200. The list stops at
// capacity, so entries[199] must hold number 1199. The two-byte junk.lrx is not a courseware and
// is skipped without a message box.
TEST_F(CoursewareCatalogTest, KeepsAtMost200AndSkipsWhatIsNotAValidCourseware) {
  StorageTree t(fake, {"CARD"});
  std::string lib = t.Folder(t.Card(0) + "/Lexora");
  for (int i = 0; i < 201; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/c%03d.lrx", i);
    t.File(lib + name, Courseware(2, u"R", 1000 + i));
  }
  t.File(t.Documents() + "/junk.lrx", {'n', 'o'});
  CoursewareCatalog* c = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count, 200);
  EXPECT_EQ(c->entries[199]->number, 1199u);  // the 201st found is the one left out
  CoursewareRef ref = *c->entries[5]->ref;
  // Find locates an entry by a copy of its reference and returns the index, here 5.
  EXPECT_EQ(CoursewareCatalog::Find(c, &ref), 5);
  CoursewareCatalog::Act(c, 0, 0, nullptr);
  EXPECT_TRUE(fake.TakeBoxes().empty());
}

TEST_F(CoursewareCatalogTest, HomeSortsByKindAModeKeepsSearchOrderWithoutTheOpenCourseware) {
  StorageTree t(fake, {});
  std::string lib = t.Folder(t.Documents() + "/Lexora");
  t.File(lib + "/a.lrx", Courseware(2, u"R1", 1));
  t.File(lib + "/b.lrx", Courseware(1, u"L1", 2));
  t.File(lib + "/c.lrx", Courseware(2, u"R2", 3));
  t.File(lib + "/d.lrx", Courseware(1, u"L2", 4));
  t.File(lib + "/e.lrx", Courseware(3, u"D", 5));  // a dictionary is never a learning entry

  CoursewareCatalog* c = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, 0);
  ASSERT_NE(c, nullptr);
  // Selection sort by kind: [2,1,2,1] -> L1 swapped to 0, L2 swapped with R1.
  EXPECT_EQ(Titles(c), (std::vector<std::u16string>{u"L1", u"L2", u"R2", u"R1"}));
  CoursewareCatalog::Act(c, 0, 0, nullptr);

  // Reading mode, with c.lrx as the open courseware: a reading list then holds only the other
  // reading courseware, and R2 is left out because its path matches the open one.
  app->learningMode = kModeReading;
  app->coursewareNumber = 3;
  std::u16string open = FromUtf8(lib + "/c.lrx");
  app->openCourseware.kind = 1;
  app->openCourseware.pathLength = static_cast<std::uint8_t>(open.size());
  std::copy(open.begin(), open.end(), app->openCourseware.path);
  c = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, kKindReading);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Titles(c), (std::vector<std::u16string>{u"R1"}));
  CoursewareCatalog::Act(c, 0, 0, nullptr);
}

// With an empty tree, Create returns null and shows exactly one box, and its text differs between
// the home screen and a learning mode.
TEST_F(CoursewareCatalogTest, EmptyListMessages) {
  StorageTree t(fake, {});
  struct Case {
    int mode;
    int set;
    const char16_t* text;
  } cases[] = {{kModeHome, kLearningSet, u"没有可用课件！"}, {kModeListening, kLearningSet, u"没有其它可用课件!"}};
  for (const Case& c : cases) {
    app->learningMode = static_cast<std::uint8_t>(c.mode);
    EXPECT_EQ(CoursewareCatalog::Create(app.get(), kCatalogCapacity, c.set, 0), nullptr);
    auto boxes = fake.TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
  }
}

TEST_F(CoursewareCatalogTest, DeletingRemovesTheCompanionAudioOfTheKindsThatOwnIt) {
  StorageTree t(fake, {});
  std::string lib = t.Folder(t.Documents() + "/Lexora");
  t.File(lib + "/listen.lrx", Courseware(1, u"L", 1));
  t.File(lib + "/listen.mp3");
  t.File(lib + "/sent.lrx", Courseware(5, u"S", 2));
  t.File(lib + "/sent.mp3");
  CoursewareCatalog* c = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, 0);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(Titles(c), (std::vector<std::u16string>{u"L", u"S"}));

  // The answers are used one per delete prompt: No for the first attempt, then Yes for each of the
  // two deletes that follow.
  fake.boxAnswers = {IDNO, IDYES, IDYES};
  EXPECT_EQ(CoursewareCatalog::Act(c, 0, -1, nullptr), nullptr);  // No keeps it
  EXPECT_TRUE(std::filesystem::exists(lib + "/listen.lrx"));
  // Deleting the listening courseware also removes listen.mp3, the file with the same name and the
  // mp3 extension.
  EXPECT_NE(CoursewareCatalog::Act(c, 0, -1, nullptr), nullptr);
  EXPECT_FALSE(std::filesystem::exists(lib + "/listen.lrx"));
  EXPECT_FALSE(std::filesystem::exists(lib + "/listen.mp3"));
  EXPECT_NE(CoursewareCatalog::Act(c, 0, -1, nullptr), nullptr);
  EXPECT_FALSE(std::filesystem::exists(lib + "/sent.lrx"));
  EXPECT_TRUE(std::filesystem::exists(lib + "/sent.mp3"));  // a sentence courseware keeps its audio
  // Both deletes shrink the list, so index 0 names the next entry each time and the list ends
  // empty.
  EXPECT_EQ(c->count, 0);
  auto boxes = fake.TakeBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, u"删除此课件？");
  CoursewareCatalog::Act(c, 0, 0, nullptr);
}

// A file whose name is not UTF-8 cannot be kept in a reference: the lossy
// conversion would name another file (here the one whose name is the UTF-8
// of two U+FFFD). It is not listed, so neither opening nor deleting an entry
// can reach the other file.
TEST_F(CoursewareCatalogTest, AFileWhoseNameCannotBeKeptIsNotListed) {
  StorageTree t(fake, {});
  std::string lib = t.Folder(t.Documents() + "/Lexora");
  const std::string unstorable = t.File(lib + "/\xff\xfe.lrx", Courseware(2, u"Fables", 1));
  const std::string lookalike = t.File(lib + "/\xef\xbf\xbd\xef\xbf\xbd.lrx", Courseware(4, u"Words", 2));
  t.File(lib + "/\xff\xfe.mp3");
  CoursewareCatalog* c = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, 0);
  ASSERT_NE(c, nullptr);
  // Only the lookalike is listed, so the single Yes below deletes it and never the file whose name
  // could not be stored.
  ASSERT_EQ(Titles(c), (std::vector<std::u16string>{u"Words"}));
  EXPECT_EQ(CoursewareRef::FilePath(c->entries[0]->ref), lookalike);
  fake.boxAnswers = {IDYES};
  EXPECT_NE(CoursewareCatalog::Act(c, 0, -1, nullptr), nullptr);
  EXPECT_FALSE(std::filesystem::exists(lookalike));
  EXPECT_TRUE(std::filesystem::exists(unstorable));
  CoursewareCatalog::Act(c, 0, 0, nullptr);
  fake.TakeBoxes();
}

TEST_F(CoursewareCatalogTest, OnlyValidCoursewaresGetTheOwnersWriteBit) {
  StorageTree t(fake, {});
  std::string lib = t.Folder(t.Documents() + "/Lexora");
  std::string valid = t.File(lib + "/v.lrx", Courseware(2, u"V", 1));
  std::string invalid = t.File(lib + "/i.lrx", {'x'});
  std::string audio = t.File(lib + "/a.mp3", {'x'});
  // All three files start read-only. Create, in a listening mode that plays audio, gives back the
  // owner's write bit (0444 to 0644) only to the valid courseware. The invalid file and the MP3
  // file stay as they were.
  for (const std::string& p : {valid, invalid, audio}) chmod(p.c_str(), 0444);
  app->modeUsesAudio = 1;
  app->learningMode = kModeListening;
  CoursewareCatalog* c = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, 0);
  ASSERT_NE(c, nullptr);
  auto mode = [](const std::string& p) {
    struct stat st;
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
  };
  EXPECT_EQ(mode(valid), 0644u);
  EXPECT_EQ(mode(invalid), 0444u);
  EXPECT_EQ(mode(audio), 0444u);
  CoursewareCatalog::Act(c, 0, 0, nullptr);
}

// A courseware appended to an MP3 file is listed where its mode plays the
// audio: in that mode's list and in the home screen's lists for that mode or
// for every kind; a list of a mode without audio never looks into MP3 files.
TEST_F(CoursewareCatalogTest, CoursewaresInsideMp3FilesWhereTheirModePlaysAudio) {
  StorageTree t(fake, {});
  std::string docs = t.Documents();
  const test::Bytes mp3(300, 0xFF);
  t.File(docs + "/song.mp3", test::AppendCourseware(mp3, Courseware(1, u"M", 7)));
  t.File(docs + "/talk.mp3", test::AppendCourseware(mp3, Courseware(5, u"T", 9)));
  // book.mp3 holds a reading courseware and reading plays no audio, so it is never listed;
  // music.mp3 holds no courseware at all.
  t.File(docs + "/book.mp3", test::AppendCourseware(mp3, Courseware(2, u"B", 10)));  // reading: no audio
  t.File(docs + "/music.mp3", mp3);
  t.File(docs + "/plain.lrx", Courseware(1, u"P", 8));
  t.File(docs + "/read.lrx", Courseware(2, u"R", 11));
  struct Case {
    int mode;
    int kindFilter;
    std::vector<std::u16string> titles;
  };
  const Case cases[] = {
      {kModeHome, 0, {u"P", u"M", u"R", u"T"}},  // sorted by kind
      {kModeHome, kKindListening, {u"P", u"M"}}, {kModeHome, kKindSentences, {u"T"}},
      {kModeHome, kKindReading, {u"R"}},         {kModeListening, kKindListening, {u"P", u"M"}},  // ".lrx" files first
      {kModeReading, kKindReading, {u"R"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", kind " << c.kindFilter);
    app->learningMode = static_cast<std::uint8_t>(c.mode);
    // The audio flag is set from the mode itself, so the catalogue decides whether to look into
    // MP3 files just as that mode would.
    app->modeUsesAudio = ModePlaysAudio(c.mode) ? 1 : 0;
    CoursewareCatalog* catalog = CoursewareCatalog::Create(app.get(), kCatalogCapacity, kLearningSet, c.kindFilter);
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(Titles(catalog), c.titles);
    for (int i = 0; i < catalog->count; ++i) {
      const bool inMp3 = catalog->entries[i]->path.ends_with(".mp3");
      // A reference of kind 2 marks a courseware appended to an MP3 file, and kind 1 marks a plain
      // courseware file.
      EXPECT_EQ(catalog->entries[i]->ref->kind, inMp3 ? 2 : 1);
    }
    CoursewareCatalog::Act(catalog, 0, 0, nullptr);
  }
}

}  // namespace
}  // namespace lrx
