// What the program is handed from outside, end to end on the fake platform:
// file names that a courseware reference cannot keep (named on the command
// line or handed over by a later start), FIFOs where files should be, and
// packages that would unpack more than they hold or more than the library's
// disk can take. Each is refused with the opening's message, and no other
// file, no learner's record and no "lrx.cfg" record is touched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/CoursewareFile.h"
#include "engine/CoursewarePackage.h"
#include "engine/FileIO.h"
#include "fixtures/DemoLibrary.h"
#include "fixtures/ListeningCoursewareBuilder.h"
#include "fixtures/PackageBuilder.h"
#include "fixtures/TempFiles.h"
#include "fixtures/VocabularyCoursewareBuilder.h"
#include "modes/AppContext.h"
#include "modes/OpenCourseware.h"
#include "modes/Profile.h"
#include "platform/Messages.h"
#include "platform/fake/FakePlatform.h"
#include "shell/Program.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/RunningProgram.h"

namespace lrx {
namespace {

using test::Bytes;

// Two names of the same length that the lossy UTF-8 conversion confuses: the
// first is not UTF-8, the second is the UTF-8 of two U+FFFD.
const std::string kNotUtf8 = "\xff\xfe.lrx";
const std::string kReplacementChars = "\xef\xbf\xbd\xef\xbf\xbd.lrx";
const std::u16string kNotUtf8Failed = u"\uFFFD\uFFFD.lrx\n\n操作失败！";

Bytes ThreeWords() {
  test::VocabularyCoursewarePlan s;
  s.words = test::NumberedWords(3);
  return test::BuildVocabularyCourseware(s).bytes;
}

class OutsideInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCurrentProfile(PocketPcProfile());
    library = docs.Path() + "Lexora/";
    mkdir(library.c_str(), 0755);
    Bytes config(2521, 0);
    config[0] = 'T';  // not a first start: the command line is looked at
    test::WriteFileBytes(data.Path() + "lrx.cfg", config);
  }
  void TearDown() override {
    if (fake) {
      fake->DestroyMainWindow();
      fake->DispatchAll();
    }
    SetPlatform(nullptr);
  }

  // Starts the program with the arguments given; its result.
  int Start(std::vector<std::string> args, bool runningInstance = false) {
    fake = std::make_unique<FakePlatform>();
    fake->documentsFolder = docs.Path();
    fake->dataFolder = data.Path();
    fake->runningInstance = runningInstance;
    const int r = test::StartProgramWithArguments(PocketPcProfile(), *fake, std::move(args));
    fake->DispatchAll();
    return r;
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
  Bytes Config() { return test::ReadFileBytes(data.Path() + "lrx.cfg"); }
  // The last courseware of every mode, as "lrx.cfg" keeps them.
  Bytes LastCoursewares() {
    const Bytes c = Config();
    return c.size() >= 1721 ? Bytes(c.begin() + 121, c.begin() + 1721) : Bytes{};
  }
  std::string OpenPath() { return CoursewareRef::FilePath(&App().openCourseware); }
  std::vector<std::string> LibraryFiles() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(library)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  test::TempDir docs, data;
  std::string library;
  std::unique_ptr<FakePlatform> fake;
};

class UnstorableNameTest : public OutsideInputTest {
 protected:
  void SetUp() override {
    OutsideInputTest::SetUp();
    ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + kNotUtf8));
    ASSERT_TRUE(test::WriteFileBytes(library + kReplacementChars, ThreeWords()));
    fables = test::ReadFileBytes(library + kNotUtf8);
    words = test::ReadFileBytes(library + kReplacementChars);
  }
  Bytes fables, words;
};

TEST_F(UnstorableNameTest, NamedOnTheCommandLineItIsRefusedAndNoOtherFileIsOpened) {
  const Bytes last = LastCoursewares();
  ASSERT_EQ(Start({library + kNotUtf8}), 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{kNotUtf8Failed});
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_FALSE(CoursewareFile::IsOpen(App().coursewareFile));
  EXPECT_EQ(App().openCourseware.kind, 0);
  EXPECT_EQ(test::ReadFileBytes(library + kNotUtf8), fables);
  EXPECT_EQ(test::ReadFileBytes(library + kReplacementChars), words);  // its records not reset
  EXPECT_EQ(LastCoursewares(), last);
  fake->DestroyMainWindow();
  SetPlatform(nullptr);

  // The name that is UTF-8 opens its own file.
  ASSERT_EQ(Start({library + kReplacementChars}), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(App().learningMode, kModeVocabulary);
  EXPECT_EQ(OpenPath(), library + kReplacementChars);
  EXPECT_EQ(test::ReadFileBytes(library + kNotUtf8), fables);
}

TEST_F(UnstorableNameTest, HandedOverByALaterStartItIsRefusedByTheRunningProgram) {
  // The later start hands the name over with its bytes marked.
  ASSERT_EQ(Start({library + kNotUtf8}, true), kHandedOver);
  ASSERT_EQ(fake->forwardedTexts.size(), 1u);
  const std::u16string handed = fake->forwardedTexts[0];
  std::string unused;
  EXPECT_FALSE(PathFromUtf16(handed, &unused));
  SetPlatform(nullptr);

  ASSERT_EQ(Start({}), 0);
  const Bytes last = LastCoursewares();
  CopyData open{COPYDATA_TAG_OPEN_PATH, handed.c_str(), handed.size()};
  EXPECT_EQ(fake->Send({WM_COPYDATA, 0, reinterpret_cast<std::intptr_t>(&open)}), 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{kNotUtf8Failed});
  EXPECT_EQ(App().learningMode, kModeHome);
  EXPECT_FALSE(CoursewareFile::IsOpen(App().coursewareFile));
  fake->DestroyMainWindow();
  EXPECT_EQ(test::ReadFileBytes(library + kReplacementChars), words);
  EXPECT_EQ(test::ReadFileBytes(library + kNotUtf8), fables);
  EXPECT_EQ(LastCoursewares(), last);
}

// Outside the library, a name that a reference cannot keep is refused before
// the move is asked about or a package unpacked: nothing is moved or written.
TEST_F(OutsideInputTest, AnUnstorableNameOutsideTheLibraryIsRefusedBeforeAnythingIsAskedOrMoved) {
  test::TempDir downloads;
  const std::string lesson = downloads.Path() + kNotUtf8;
  ASSERT_TRUE(DemoFablesCourseware().WriteTo(lesson));
  const std::string package =
      downloads.Write("\xff\xfe.lrp", test::BuildPackage({{"fables.lrx", DemoFablesCourseware().Build()}}));
  const struct {
    std::string path;
    std::u16string box;
  } cases[] = {
      {lesson, kNotUtf8Failed},
      {package, u"\uFFFD\uFFFD.lrp\n\n操作失败！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (fake) {
      fake->DestroyMainWindow();
      SetPlatform(nullptr);
    }
    ASSERT_EQ(Start({c.path}), 0);
    EXPECT_EQ(Boxes(), std::vector<std::u16string>{c.box});  // no question before it
    EXPECT_EQ(App().learningMode, kModeHome);
    EXPECT_TRUE(LibraryFiles().empty());
    EXPECT_TRUE(std::filesystem::exists(c.path));
  }
}

// A FIFO where the program opens a file: it is refused without waiting for a
// writer, and the program goes on.
TEST_F(OutsideInputTest, AFifoAsCoursewareAudioPackageOrSettingsFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(Start({}), 0);
  test::ListeningCoursewarePlan lesson;
  test::ListeningUnitPlan unit;
  unit.sentence = u"Sentence";
  unit.translation = u"句子";
  lesson.units = {unit, unit};
  lesson.units[1].start = 30;
  lesson.chapters = {{u"One", 0}};
  ASSERT_TRUE(test::WriteFileBytes(library + "lesson.lrx", test::BuildListeningCourseware(lesson)));
  ASSERT_TRUE(test::MakeFifo(library + "lesson.mp3"));
  int opened = -1;
  EXPECT_TRUE(
      test::ReturnsWithoutWaitingOn(library + "lesson.mp3", [&] { opened = OpenByPath(library + "lesson.lrx"); }));
  EXPECT_EQ(opened, 1);  // the courseware opens, without its audio
  EXPECT_EQ(App().learningMode, kModeListening);
  EXPECT_EQ(App().playerSource, nullptr);
  EXPECT_TRUE(Boxes().empty());

  ASSERT_TRUE(test::MakeFifo(library + "pack.lrp"));
  EXPECT_TRUE(test::ReturnsWithoutWaitingOn(library + "pack.lrp", [&] { opened = OpenByPath(library + "pack.lrp"); }));
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"pack.lrp\n\n操作失败！"});
  fake->DestroyMainWindow();
  SetPlatform(nullptr);
  fake.reset();

  // "lrx.cfg" itself.
  std::filesystem::remove(data.Path() + "lrx.cfg");
  ASSERT_TRUE(test::MakeFifo(data.Path() + "lrx.cfg"));
  int started = -1;
  EXPECT_TRUE(test::ReturnsWithoutWaitingOn(data.Path() + "lrx.cfg", [&] { started = Start({}); }));
  EXPECT_NE(started, 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"打开配置文件失败！"});
}

Bytes Data(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
  return b;
}

// A package whose entries share their data, or which will not fit the free
// space of the library folder, is refused before anything is unpacked; one
// that passes unpacks byte for byte and opens its courseware.
TEST_F(OutsideInputTest, PackagesThatWouldUnpackTooMuchAreRefusedBeforeAnythingIsWritten) {
  ASSERT_EQ(Start({}), 0);
  const Bytes fables = DemoFablesCourseware().Build();
  const Bytes audio = Data(3000, 5);
  const Bytes good = test::BuildPackage({{"fables.lrx", fables}, {"fables.mp3", audio}});
  Bytes shared = good;
  // The audio entry points at the courseware's bytes as well.
  for (int i = 0; i < 4; ++i) shared[60 + 28 + i] = shared[60 + i];
  for (int i = 4; i < 8; ++i) shared[60 + 28 + i] = shared[60 + i];
  test::TempDir downloads;
  const std::string sharedPath = downloads.Write("shared.lrp", shared);
  const std::string goodPath = downloads.Write("good.lrp", good);
  const Bytes config = Config();

  EXPECT_EQ(OpenByPath(sharedPath), 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"shared.lrp\n\n操作失败！"});
  EXPECT_TRUE(LibraryFiles().empty());

  // Free space one byte short of the package's files.
  CoursewarePackage::SetFreeSpaceLimit(fables.size() + audio.size() - 1);
  EXPECT_EQ(OpenByPath(goodPath), 0);
  EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"good.lrp\n\n操作失败！"});
  EXPECT_TRUE(LibraryFiles().empty());
  EXPECT_EQ(Config(), config);
  EXPECT_EQ(App().learningMode, kModeHome);
  CoursewarePackage::SetFreeSpaceLimit(0);

  EXPECT_EQ(OpenByPath(goodPath), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(LibraryFiles(), (std::vector<std::string>{"fables.lrx", "fables.mp3"}));
  EXPECT_EQ(test::ReadFileBytes(library + "fables.mp3"), audio);
  EXPECT_EQ(App().learningMode, kModeReading);
  EXPECT_EQ(OpenPath(), library + "fables.lrx");
}

// A command line that names several files opens the first; a path with
// spaces opens whole, given as one argument or unquoted as several. A later
// start hands the same first path over.
TEST_F(OutsideInputTest, TheFirstPathOfTheCommandLineOpens) {
  ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + "a.lrx"));
  ASSERT_TRUE(test::WriteFileBytes(library + "b.lrx", ThreeWords()));
  ASSERT_TRUE(DemoFablesCourseware().WriteTo(library + "my file.lrx"));
  struct Case {
    std::vector<std::string> args;
    std::string opened;  // in the library
  };
  const Case cases[] = {
      {{library + "a.lrx", library + "b.lrx"}, "a.lrx"},
      {{library + "b.lrx", library + "a.lrx"}, "b.lrx"},
      {{library + "my file.lrx"}, "my file.lrx"},
      {{library + "my", "file.lrx"}, "my file.lrx"},
      {{library + "my file.lrx", library + "b.lrx"}, "my file.lrx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    ASSERT_EQ(Start(c.args), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(OpenPath(), library + c.opened);
    fake->DestroyMainWindow();
    SetPlatform(nullptr);
    ASSERT_EQ(Start(c.args, true), kHandedOver);
    EXPECT_EQ(fake->forwardedTexts, std::vector<std::u16string>{FromUtf8(library + c.opened)});
    SetPlatform(nullptr);
  }
}

}  // namespace
}  // namespace lrx
