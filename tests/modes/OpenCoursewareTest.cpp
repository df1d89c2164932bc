#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/FileIO.h"
#include "fixtures/CoursewareBuilder.h"
#include "fixtures/PackageBuilder.h"
#include "fixtures/SmallCourseware.h"
#include "fixtures/StorageTree.h"
#include "modes/AppContext.h"
#include "modes/ConfigFile.h"
#include "modes/HomeView.h"
#include "modes/OpenCourseware.h"
#include "tests/support/HomeApp.h"

namespace lrx {
namespace {

using test::Bytes;
using test::ReadFileBytes;
using test::StorageTree;

Bytes Courseware(int kind, std::uint32_t number) { return test::SmallCourseware(kind, u"Test", number); }

std::string OpenPath(const AppContext& app) {
  return ToUtf8(std::u16string_view(app.openCourseware.path, app.openCourseware.pathLength));
}

class OpenCoursewareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    tree = std::make_unique<StorageTree>(fake, std::vector<std::string>{});
    lib = tree->Folder(tree->Documents() + "/Lexora") + "/";
    outside = tree->Folder(tree->Root() + "downloads") + "/";
    app = test::StartHomeApp(tree->Root() + "lrx.cfg");
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    if (app) test::StopHomeApp(*app);
    SetPlatform(nullptr);
  }
  // The boxes shown, without the notice of views still missing from the program.
  std::vector<FakePlatform::ShownBox> Boxes() {
    std::vector<FakePlatform::ShownBox> out;
    for (auto& b : fake.TakeBoxes())
      if (b.text != u"此功能尚未提供") out.push_back(b);
    return out;
  }
  int OpenPath16(const std::string& path) { return OpenPathOrReport(app.get(), FromUtf8(path).c_str(), 0); }
  bool IsOpen() const { return CoursewareFile::IsOpen(app->coursewareFile); }

  FakePlatform fake;
  std::unique_ptr<StorageTree> tree;
  std::string lib, outside;
  std::unique_ptr<AppContext> app;
};

TEST_F(OpenCoursewareTest, OpensByReferenceAndRefusesWhatIsNotALearningCourseware) {
  std::string good = tree->File(lib + "good.lrx", Courseware(2, 42));
  std::string dictionary = tree->File(lib + "dict.lrx", Courseware(3, 43));
  CoursewareRef ref;
  struct Case {
    std::string path;
    int anyKind;
    int result;
  } cases[] = {{lib + "missing.lrx", 1, 1}, {dictionary, 1, -2}, {good, 1, 0}};
  for (const Case& c : cases) {
    std::u16string w = FromUtf8(c.path);
    ref = CoursewareRef{};
    ref.kind = 1;
    ref.pathLength = static_cast<std::uint8_t>(w.size());
    std::copy(w.begin(), w.end(), ref.path);
    EXPECT_EQ(OpenCourseware(app.get(), &ref, c.anyKind), c.result) << c.path;
  }
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(OpenPath(*app), good);
  EXPECT_EQ(app->coursewareNumber, 42u);
}

TEST_F(OpenCoursewareTest, FailuresAreReportedWithTheFileName) {
  std::string bad = tree->File(lib + "bad.lrx", {'n', 'o', 't'});
  std::string text = tree->File(lib + "notes.txt", {'x'});
  struct Case {
    std::string path;
    const char16_t* message;
  } cases[] = {
      {lib + "missing.lrx", u"missing.lrx\n\n操作失败！"},
      {bad, u"bad.lrx\n\n操作失败！"},  // a courseware that does not open is a failure too
      {text, u"notes.txt\n\n操作失败！"},
      {"nofolder.lrx", nullptr},  // no separator: no message
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenPath16(c.path), 0) << c.path;
    auto boxes = Boxes();
    if (!c.message) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << c.path;
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION);
  }
  // A long name is cut so that the message fits its 100 characters.
  std::string longName(120, 'a');
  OpenPath16(lib + longName + ".lrx");
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.size(), 99u);
  EXPECT_FALSE(IsOpen());
}

TEST_F(OpenCoursewareTest, MovesIntoTheLibraryWithItsAudioWhenTheLearnerAgrees) {
  std::string source = tree->File(outside + "Talk.lrx", Courseware(2, 7));
  tree->File(outside + "Talk.mp3", {'a', 'u'});
  fake.boxAnswers = {IDYES};
  EXPECT_EQ(OpenPath16(source), 1);
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"为方便查找课件.\n是否将此课件保存到指定目录?");
  EXPECT_FALSE(std::filesystem::exists(source));
  EXPECT_EQ(ReadFileBytes(lib + "Talk.mp3"), (Bytes{'a', 'u'}));
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(OpenPath(*app), lib + "Talk.lrx");
}

TEST_F(OpenCoursewareTest, AnExistingLibraryFileIsNeverReplaced) {
  Bytes mine = Courseware(2, 8);
  tree->File(lib + "Same.lrx", mine);
  tree->File(lib + "Same.mp3", {'o', 'l', 'd'});
  std::string source = tree->File(outside + "Same.lrx", Courseware(2, 9));
  tree->File(outside + "Same.amr", {'n', 'e', 'w'});
  tree->File(outside + "Same.mp3", {'n', 'e', 'w'});
  fake.boxAnswers = {IDYES};
  EXPECT_EQ(OpenPath16(source), 1);
  EXPECT_EQ(ReadFileBytes(lib + "Same.lrx"), mine);
  EXPECT_EQ(ReadFileBytes(lib + "Same.mp3"), (Bytes{'o', 'l', 'd'}));
  EXPECT_TRUE(std::filesystem::exists(source));
  EXPECT_FALSE(std::filesystem::exists(lib + "Same.amr"));  // ".mp3" was the companion
  EXPECT_EQ(OpenPath(*app), lib + "Same.lrx");
  EXPECT_EQ(app->coursewareNumber, 8u);
}

TEST_F(OpenCoursewareTest, AnsweringNoOpensInPlaceAndLibraryPathsAreNotAsked) {
  std::string source = tree->File(outside + "Here.lrx", Courseware(2, 5));
  fake.boxAnswers = {IDNO};
  EXPECT_EQ(OpenPath16(source), 1);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(OpenPath(*app), source);
  std::string inside = tree->File(lib + "In.lrx", Courseware(2, 6));
  EXPECT_EQ(OpenPath16(inside), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(OpenPath(*app), inside);
}

TEST_F(OpenCoursewareTest, PackagesUnpackIntoTheLibraryAndOpenTheirCourseware) {
  Bytes existing = {'k', 'e', 'e', 'p'};
  tree->File(lib + "pk.mp3", existing);
  std::string package =
      tree->File(outside + "pk.lrp", test::BuildPackage({{"pk.mp3", Bytes(50, 1)}, {"pk.lrx", Courseware(2, 11)}}));
  EXPECT_EQ(OpenPath16(package), 1);
  EXPECT_EQ(ReadFileBytes(lib + "pk.mp3"), existing);
  EXPECT_EQ(OpenPath(*app), lib + "pk.lrx");
  EXPECT_TRUE(Boxes().empty());

  // Unsafe entry names fail the package; nothing lands outside the library.
  std::string evil = tree->File(outside + "evil.lrp",
                                test::BuildPackage({{"ok.mp3", Bytes(5, 1)}, {"../evil.lrx", Courseware(2, 12)}}));
  EXPECT_EQ(OpenPath16(evil), 0);
  EXPECT_FALSE(std::filesystem::exists(tree->Documents() + "/evil.lrx"));
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"evil.lrp\n\n操作失败！");

  // A package without a courseware is unpacked and counts as handled.
  std::string audioOnly = tree->File(outside + "a.lrp", test::BuildPackage({{"only.mp3", Bytes(5, 1)}}));
  EXPECT_EQ(OpenPath16(audioOnly), 1);
  EXPECT_TRUE(std::filesystem::exists(lib + "only.mp3"));
}

TEST_F(OpenCoursewareTest, PathsArrivingUnderADialogAreDropped) {
  std::string source = tree->File(outside + "Later.lrx", Courseware(2, 5));
  app->modalFlag = 1;
  EXPECT_EQ(OpenPath16(source), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(IsOpen());
  app->modalFlag = 0;
}

// The leftovers of moves in the folder.
std::vector<std::string> MoveLeftovers(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind(".lrx-move-", 0) == 0) out.push_back(e.path().string());
  return out;
}

// The file's bytes, read whole (the files here are large); none when it is
// not there.
Bytes Contents(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  Bytes out(ec ? 0 : size);
  std::ifstream(path, std::ios::binary)
      .read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return out;
}

// A move across file systems cut short: the child process that moves is
// killed while it copies, by the kernel when a file it writes passes a size
// (a cut at a known place) or by SIGKILL once its copy has begun.
TEST_F(OpenCoursewareTest, AMoveCutShortNeverLeavesACoursewareWithoutItsAudio) {
  namespace fs = std::filesystem;
  // /dev/shm is a memory file system, apart from the library's.
  const std::string away = "/dev/shm/lrx-cut-move-" + std::to_string(getpid()) + "/";
  struct stat shm, library;
  if (stat("/dev/shm", &shm) != 0 || stat(lib.c_str(), &library) != 0 || shm.st_dev == library.st_dev ||
      !fs::create_directory(away))
    GTEST_SKIP() << "no second file system";
  struct RemoveAway {
    std::string folder;
    ~RemoveAway() { fs::remove_all(folder); }
  } removeAway{away};

  // The courseware is the larger file here, so that a size limit between the
  // two cuts its copy after the audio's.
  Bytes courseware = Courseware(2, 7);
  courseware.resize(384 << 10, 0);
  // A larger audio when the cut comes at any moment: its copy takes a while.
  const auto audioOf = [](std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7);
    return b;
  };
  const std::string source = away + "Talk.lrx", sourceAudio = away + "Talk.mp3";
  const std::string moved = lib + "Talk.lrx", movedAudio = lib + "Talk.mp3";

  enum class Cut { kKilledInAudio, kKilledInCourseware, kCoursewareFails, kKilledAnyMoment };
  for (const Cut cut : {Cut::kKilledInAudio, Cut::kKilledInCourseware, Cut::kCoursewareFails, Cut::kKilledAnyMoment}) {
    SCOPED_TRACE(static_cast<int>(cut));
    const Bytes audio = audioOf(cut == Cut::kKilledAnyMoment ? 8 << 20 : 128 << 10);
    for (const std::string& f : {moved, movedAudio}) fs::remove(f);
    ASSERT_TRUE(test::WriteFileBytes(source, courseware));
    ASSERT_TRUE(test::WriteFileBytes(sourceAudio, audio));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (cut != Cut::kKilledAnyMoment) {
        const rlim_t limit = cut == Cut::kKilledInAudio ? audio.size() / 2 : 256 << 10;
        const rlimit size{limit, limit}, core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        setrlimit(RLIMIT_FSIZE, &size);
        // Ignored, the signal leaves a write that fails instead.
        signal(SIGXFSZ, cut == Cut::kCoursewareFails ? SIG_IGN : SIG_DFL);
      }
      CoursewareRef work;
      std::string destination;
      _exit(MoveCoursewareToLibrary(app.get(), source, &work, &destination) ? 0 : 1);
    }
    int status = 0;
    if (cut == Cut::kKilledAnyMoment) {
      // Killed once its first copy has begun (unless it has ended by then).
      bool ended = false;
      while (!ended && MoveLeftovers(lib).empty()) {
        ended = waitpid(child, &status, WNOHANG) == child;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (!ended) {
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
      }
    } else {
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }

    switch (cut) {
      case Cut::kKilledInAudio:  // nothing is in the library yet
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        EXPECT_EQ(Contents(source), courseware);
        EXPECT_EQ(Contents(sourceAudio), audio);
        EXPECT_FALSE(fs::exists(moved) || fs::exists(movedAudio));
        EXPECT_EQ(MoveLeftovers(lib).size(), 1u);
        break;
      case Cut::kKilledInCourseware:  // the audio went ahead
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        EXPECT_EQ(Contents(source), courseware);
        EXPECT_FALSE(fs::exists(sourceAudio));
        EXPECT_EQ(Contents(movedAudio), audio);
        EXPECT_FALSE(fs::exists(moved));
        EXPECT_EQ(MoveLeftovers(lib).size(), 1u);
        break;
      case Cut::kCoursewareFails:  // the courseware stays, and its audio comes back to it
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(Contents(source), courseware);
        EXPECT_EQ(Contents(sourceAudio), audio);
        EXPECT_FALSE(fs::exists(moved) || fs::exists(movedAudio));
        EXPECT_TRUE(MoveLeftovers(lib).empty());
        break;
      case Cut::kKilledAnyMoment: break;
    }
    // Wherever the cut came: nothing is lost, and a courseware in the
    // library has its audio beside it.
    EXPECT_EQ(fs::exists(source) ? Contents(source) : Contents(moved), courseware);
    EXPECT_EQ(fs::exists(sourceAudio) ? Contents(sourceAudio) : Contents(movedAudio), audio);
    if (fs::exists(moved)) {
      EXPECT_EQ(Contents(movedAudio), audio);
    }

    // A later start clears what the cut left; the move asked again completes.
    RemoveCutMoveLeftovers(std::chrono::system_clock::now());
    EXPECT_TRUE(MoveLeftovers(lib).empty());
    if (fs::exists(source)) {
      fake.boxAnswers = {IDYES};
      EXPECT_EQ(OpenPath16(source), 1);
      EXPECT_EQ(Boxes().size(), 1u);  // the question
      EXPECT_FALSE(fs::exists(source) || fs::exists(sourceAudio));
      EXPECT_EQ(OpenPath(*app), moved);
    }
    EXPECT_EQ(Contents(moved), courseware);
    EXPECT_EQ(Contents(movedAudio), audio);
    EXPECT_TRUE(MoveLeftovers(lib).empty());
  }
}

}  // namespace
}  // namespace lrx
