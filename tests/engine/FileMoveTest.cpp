#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/FileMove.h"
#include "fixtures/TempFiles.h"

namespace lrx {
namespace {

using test::Bytes;
using test::ReadFileBytes;
using test::TempDir;

TEST(FileMove, MovesButNeverReplaces) {
  TempDir dir;
  std::string from = dir.Write("a", {'a'});
  std::string to = dir.File("b");
  EXPECT_EQ(MoveFileNoReplace(from, to), kMoved);
  EXPECT_FALSE(std::filesystem::exists(from));
  EXPECT_EQ(ReadFileBytes(to), (Bytes{'a'}));

  std::string again = dir.Write("c", {'c'});
  EXPECT_EQ(MoveFileNoReplace(again, to), kMoveTargetExists);
  EXPECT_EQ(ReadFileBytes(to), (Bytes{'a'}));
  EXPECT_EQ(ReadFileBytes(again), (Bytes{'c'}));

  // A dangling symbolic link at the destination counts as a file there.
  std::string link = dir.File("link");
  ASSERT_EQ(symlink(dir.File("nowhere").c_str(), link.c_str()), 0);
  EXPECT_EQ(MoveFileNoReplace(again, link), kMoveTargetExists);
  EXPECT_FALSE(std::filesystem::exists(dir.File("nowhere")));
  EXPECT_EQ(MoveFileNoReplace(dir.File("missing"), dir.File("d")), kMoveFailed);
}

TEST(FileMove, AcrossFileSystemsThroughATemporaryName) {
  // /dev/shm is a memory file system on Linux, apart from the temporary folder.
  std::string shm = "/dev/shm/lrx-move-test-" + std::to_string(getpid());
  if (!std::filesystem::is_directory("/dev/shm") || !std::filesystem::create_directory(shm))
    GTEST_SKIP() << "no second file system";
  TempDir dir;
  Bytes data(200000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31);
  std::string from = shm + "/big.mp3";
  test::WriteFileBytes(from, data);
  chmod(from.c_str(), 0640);
  EXPECT_EQ(MoveFileNoReplace(from, dir.File("big.mp3")), kMoved);
  EXPECT_EQ(ReadFileBytes(dir.File("big.mp3")), data);
  EXPECT_FALSE(std::filesystem::exists(from));
  struct stat st;
  stat(dir.File("big.mp3").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  test::WriteFileBytes(from, {'n'});
  EXPECT_EQ(MoveFileNoReplace(from, dir.File("big.mp3")), kMoveTargetExists);
  EXPECT_EQ(ReadFileBytes(dir.File("big.mp3")), data);
  EXPECT_TRUE(std::filesystem::exists(from));
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
  std::filesystem::remove_all(shm);
}

// Whatever a file system can do, a file takes its new name whole and never
// replaces one: with no-replace renames, with hard links only, and with
// neither (a copy), both for a temporary file of a folder and for a move
// within one file system.
TEST(FileMove, NamingNeverReplacesWhateverTheFileSystemCanDo) {
  struct Refusal {
    bool renames, links;
  } refusals[] = {{false, false}, {true, false}, {true, true}};
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(testing::Message() << "renames refused " << r.renames << ", links refused " << r.links);
    TempDir dir;
    const int folder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    SetNamingRefusals(r.renames, r.links);

    std::string temp;
    const int fd = CreateMoveTemp(folder, 0640, &temp);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(temp.rfind(".lrx-move-", 0), 0u) << temp;
    ASSERT_EQ(write(fd, "lesson", 6), 6);
    close(fd);
    EXPECT_EQ(NameWithoutReplacing(folder, temp, "a.lrx"), kMoved);
    EXPECT_EQ(ReadFileBytes(dir.File("a.lrx")), (Bytes{'l', 'e', 's', 's', 'o', 'n'}));
    EXPECT_FALSE(std::filesystem::exists(dir.File(temp)));
    struct stat st;
    ASSERT_EQ(stat(dir.File("a.lrx").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A second file of that name is refused, and its temporary file stays as it was.
    const int again = CreateMoveTemp(folder, 0644, &temp);
    ASSERT_GE(again, 0);
    ASSERT_EQ(write(again, "x", 1), 1);
    close(again);
    EXPECT_EQ(NameWithoutReplacing(folder, temp, "a.lrx"), kMoveTargetExists);
    EXPECT_EQ(ReadFileBytes(dir.File("a.lrx")), (Bytes{'l', 'e', 's', 's', 'o', 'n'}));
    EXPECT_EQ(ReadFileBytes(dir.File(temp)), (Bytes{'x'}));

    // A move within the file system.
    const std::string from = dir.Write("b.mp3", {'b'});
    EXPECT_EQ(MoveFileNoReplace(from, dir.File("c.mp3")), kMoved);
    EXPECT_EQ(ReadFileBytes(dir.File("c.mp3")), (Bytes{'b'}));
    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(MoveFileNoReplace(dir.Write("d.mp3", {'d'}), dir.File("c.mp3")), kMoveTargetExists);
    EXPECT_EQ(ReadFileBytes(dir.File("c.mp3")), (Bytes{'b'}));
    EXPECT_EQ(ReadFileBytes(dir.File("d.mp3")), (Bytes{'d'}));
    int leftovers = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
      leftovers += e.path().filename().string().rfind(".lrx-move-", 0) == 0;
    EXPECT_EQ(leftovers, 1);  // only the refused temporary file above

    SetNamingRefusals(false, false);
    close(folder);
  }
}

// Sets the file's last write to the time given (seconds from now).
void SetWritten(const std::string& path, int secondsFromNow) {
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec += secondsFromNow;
  times[1] = times[0];
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST(FileMove, LeftoversOfCutMovesAreRemovedAndNothingElse) {
  TempDir dir;
  struct Case {
    const char* name;
    int written;  // seconds from now
    bool removed;
  } cases[] = {
      {".lrx-move-0123abcd", -60, true},   {".lrx-move-ffffffff", -1, true},
      {".lrx-move-0123abce", 60, false},    // written after the start: a move of another program going on
      {".lrx-move-0123ABCD", -60, false},   // not a name a move makes
      {".lrx-move-0123abc", -60, false},    // seven digits
      {".lrx-move-0123abcde", -60, false},  // nine
      {".lrx-move-0123abcg", -60, false},  {"a.lrx-move-0123abcd", -60, false},
      {"lesson.lrx", -60, false},          {"lesson.mp3", -60, false},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write(c.name, {'x'});
    SetWritten(path, c.written);
  }
  // A folder and a symbolic link of that name are no leftovers of a copy.
  std::filesystem::create_directory(dir.File(".lrx-move-00000001"));
  const std::string target = dir.Write("target", {'t'});
  ASSERT_EQ(symlink(target.c_str(), dir.File(".lrx-move-00000002").c_str()), 0);
  SetWritten(dir.File(".lrx-move-00000002"), -60);

  EXPECT_EQ(RemoveMoveLeftovers(dir.Path(), std::chrono::system_clock::now()), 2);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.File(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.File(".lrx-move-00000001")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File(".lrx-move-00000002")));
  EXPECT_EQ(ReadFileBytes(target), (Bytes{'t'}));
  EXPECT_EQ(RemoveMoveLeftovers(dir.File("missing"), std::chrono::system_clock::now()), 0);
}

}  // namespace
}  // namespace lrx
