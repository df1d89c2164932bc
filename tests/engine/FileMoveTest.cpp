#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace
}  // namespace lrx
