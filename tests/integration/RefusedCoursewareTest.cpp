// Coursewares whose header is good but whose contents their reader refuses
// (tables that run past the file, a file cut short after its header): the
// opening fails with "<name>\n\n操作失败！" whether it came by path or from the
// list, the learner stays where they were, and neither the courseware nor
// "lrx.cfg" is written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "engine/TextCourseware.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/ModeFramework.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using test::Bytes;

test::ListeningCoursewarePlan ThreeUnits() {
  test::ListeningCoursewarePlan s;
  for (int i = 0; i < 3; ++i) {
    test::ListeningUnitPlan u;
    u.start = static_cast<std::uint16_t>(30 * i);
    u.sentence = u"Sentence " + std::u16string(1, static_cast<char16_t>(u'A' + i));
    u.translation = u"句子";
    s.units.push_back(u);
  }
  s.chapters = {{u"One", 0}};
  return s;
}

Bytes ThreeWords() {
  test::VocabularyCoursewarePlan s;
  s.words = test::NumberedWords(3);
  return test::BuildVocabularyCourseware(s).bytes;
}

Bytes CutAfterHeader(Bytes b) {
  b.resize(292);
  return b;
}

struct Damaged {
  const char* name;
  int mode;  // the mode the courseware belongs to
  std::function<Bytes()> bytes;
};

std::vector<Damaged> DamagedCoursewares() {
  return {
      {"directory.lrx", kModeListening,
       [] {
         auto s = ThreeUnits();
         s.directorySize = 6000;  // the directory runs past the end of the file
         s.header.contextSize = 16384;
         return test::BuildListeningCourseware(s);
       }},
      {"unit.lrx", kModeListening,
       [] {
         auto s = ThreeUnits();
         s.units[0].sizeOverride = 6000;  // the first unit runs past the end of the file
         s.header.contextSize = 16384;
         return test::BuildListeningCourseware(s);
       }},
      {"listening-cut.lrx", kModeListening,
       [] { return CutAfterHeader(test::BuildListeningCourseware(ThreeUnits())); }},
      {"reading-cut.lrx", kModeReading, [] { return CutAfterHeader(DemoFablesCourseware().Build()); }},
      {"sentences-cut.lrx", kModeSentences, [] { return CutAfterHeader(DemoSentencesCourseware().Build()); }},
      {"records.lrx", kModeVocabulary,
       [] {
         test::ByteWriter w(ThreeWords());
         const std::uint32_t size = static_cast<std::uint32_t>(w.Size());
         w.PutU32At(292 + 16, size);  // the learning records start at the end of the file
         return w.Take();
       }},
      {"vocabulary-cut.lrx", kModeVocabulary, [] { return CutAfterHeader(ThreeWords()); }},
  };
}

class RefusedCoursewareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    library = docs.Path() + "Lexora/";
    mkdir(library.c_str(), 0755);
    fake = test::StartProgramOnFake(docs.Path(), data.Path());
    ASSERT_NE(fake, nullptr);
  }
  void TearDown() override { test::StopProgramOnFake(fake); }

  Bytes Config() { return test::ReadFileBytes(data.Path() + "lrx.cfg"); }
  // The configuration without the mode's settings record: the mode a failed
  // opening passes through keeps its settings (their defaults filled in).
  Bytes ConfigBesidesSettingsOf(int mode) {
    Bytes c = Config();
    const std::size_t at = kModeSettingsOffset + 12 * static_cast<std::size_t>(mode);
    if (c.size() >= at + 12) std::fill(c.begin() + at, c.begin() + at + 12, 0);
    return c;
  }
  // The last courseware of every mode, as "lrx.cfg" keeps them.
  Bytes LastCoursewares() {
    const Bytes c = Config();
    return c.size() >= 1721 ? Bytes(c.begin() + 121, c.begin() + 1721) : Bytes{};
  }
  int OpenByPath(const std::string& path) {
    const int r = OpenPathOrReport(&App(), FromUtf8(path).c_str(), 0);
    fake->DispatchAll();
    return r;
  }
  std::vector<std::u16string> Boxes() {
    std::vector<std::u16string> out;
    for (auto& b : fake->TakeBoxes()) out.push_back(b.text);
    return out;
  }
  std::string OpenPath() {
    const CoursewareRef& r = App().openCourseware;
    return ToUtf8(std::u16string_view(r.path, r.pathLength));
  }

  test::TempDir docs;
  test::TempDir data;
  std::string library;
  std::unique_ptr<FakePlatform> fake;
};

TEST_F(RefusedCoursewareTest, ByPathFromHomeTheOpeningFailsAndNothingIsWritten) {
  for (const Damaged& d : DamagedCoursewares()) {
    SCOPED_TRACE(d.name);
    const std::string path = library + d.name;
    ASSERT_TRUE(test::WriteFileBytes(path, d.bytes()));
    const Bytes before = test::ReadFileBytes(path);
    const Bytes config = ConfigBesidesSettingsOf(d.mode);

    EXPECT_EQ(OpenByPath(path), 0);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{FromUtf8(d.name) + u"\n\n操作失败！"});
    EXPECT_EQ(App().learningMode, kModeHome);
    EXPECT_FALSE(CoursewareFile::IsOpen(App().coursewareFile));
    EXPECT_EQ(App().openCourseware.kind, 0);
    EXPECT_EQ(App().playerSource, nullptr);
    EXPECT_EQ(test::ReadFileBytes(path), before);
    EXPECT_EQ(ConfigBesidesSettingsOf(d.mode), config);
  }
}

TEST_F(RefusedCoursewareTest, FromTheListTheFailureIsReportedAndTheLearnerStaysHome) {
  const Damaged d = DamagedCoursewares()[1];
  const std::string path = library + d.name;
  ASSERT_TRUE(test::WriteFileBytes(path, d.bytes()));
  const Bytes config = Config();
  fake->dialogs.scripts.push_back([](FakeDialogWindow& w) { w.DoubleClick(1019, 0); });
  while (App().selectedHomeItem != 0) fake->KeyDown(VK_DOWN);
  fake->KeyDown(VK_RETURN);  // the listening item: no last courseware, so the list
  ASSERT_EQ(fake->dialogs.runs.size(), 1u);
  EXPECT_TRUE(fake->dialogs.runs[0].shown);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"unit.lrx\n\n操作失败！"});
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_FALSE(CoursewareFile::IsOpen(App().coursewareFile));
  EXPECT_EQ(Config(), config);
}

TEST_F(RefusedCoursewareTest, TheCoursewareThatWasOpenComesBackWhereItWas) {
  const std::string good = library + "good.lrx";
  ASSERT_TRUE(DemoFablesCourseware().WriteTo(good));
  ASSERT_EQ(OpenByPath(good), 1);
  ASSERT_EQ(App().learningMode, kModeReading);
  for (int i = 0; i < 25; ++i) fake->KeyDown(VK_DOWN);
  const std::uint32_t first = App().mainPage.firstVisible;
  ASSERT_GT(first, 0u);
  const Bytes last = LastCoursewares();

  for (const Damaged& d : DamagedCoursewares()) {
    SCOPED_TRACE(d.name);
    const std::string path = library + d.name;
    ASSERT_TRUE(test::WriteFileBytes(path, d.bytes()));
    const Bytes before = test::ReadFileBytes(path);
    EXPECT_EQ(OpenByPath(path), 0);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{FromUtf8(d.name) + u"\n\n操作失败！"});
    EXPECT_EQ(App().learningMode, kModeReading);
    EXPECT_TRUE(CoursewareFile::IsOpen(App().coursewareFile));
    EXPECT_EQ(OpenPath(), good);
    EXPECT_EQ(App().mainPage.firstVisible, first);  // the page it was let go at
    EXPECT_EQ(test::ReadFileBytes(path), before);
  }
  // No mode recorded a refused courseware as its last one (the reading
  // mode's display settings may be saved when it is left for a moment).
  EXPECT_EQ(LastCoursewares(), last);
}

}  // namespace
}  // namespace lrx
