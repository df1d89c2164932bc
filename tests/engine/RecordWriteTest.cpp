// WriteRecord: a record is written whole and synced, and one the file already
// holds is left alone, unless a write or a sync has failed before.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/TempFiles.h"

namespace lrx::test {
namespace {

struct Seen {
  std::int64_t offset;
  std::size_t n;
  RecordWriteStage stage;
};
std::vector<Seen> g_seen;

void Observe(FileHandle, std::int64_t offset, const void*, std::size_t n, RecordWriteStage stage) {
  g_seen.push_back({offset, n, stage});
}

class RecordWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    SetRecordWriteObserver(Observe);
    path = dir.Write("records", Bytes(64, 0x11));
    h = OpenOrCreateFileForWriting(path);
    ASSERT_NE(h, kInvalidFile);
  }
  void TearDown() override {
    SetRecordWriteObserver(nullptr);
    CloseFile(h);
  }

  TempDir dir;
  std::string path;
  FileHandle h = kInvalidFile;
};

TEST_F(RecordWriteTest, WritesChangedRecordsAndLeavesHeldOnesAlone) {
  struct Case {
    const char* what;
    std::int64_t offset;
    Bytes bytes;
    bool written;
  };
  const std::vector<Case> cases = {
      {"the same bytes", 8, Bytes(8, 0x11), false},
      {"one byte differs (the last)", 8, Bytes{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x12}, true},
      {"the record just written", 8, Bytes{0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x12}, false},
      {"reaching past the end", 60, Bytes(8, 0x11), true},
      {"beyond the end", 100, Bytes(4, 0x00), true},
      {"the first bytes, unchanged", 0, Bytes(8, 0x11), false},
  };
  Bytes want = ReadFileBytes(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_seen.clear();
    EXPECT_TRUE(WriteRecord(h, c.offset, c.bytes.data(), c.bytes.size()));
    if (c.written) {
      ASSERT_EQ(g_seen.size(), 3u);
      EXPECT_EQ(g_seen[0].stage, kRecordWriting);
      EXPECT_EQ(g_seen[1].stage, kRecordWritten);
      EXPECT_EQ(g_seen[2].stage, kRecordSynced);
      EXPECT_EQ(g_seen[2].offset, c.offset);
      EXPECT_EQ(g_seen[2].n, c.bytes.size());
    } else {
      EXPECT_TRUE(g_seen.empty());
    }
    const std::size_t end = static_cast<std::size_t>(c.offset) + c.bytes.size();
    if (want.size() < end) want.resize(end, 0);
    std::copy(c.bytes.begin(), c.bytes.end(), want.begin() + c.offset);
    EXPECT_EQ(ReadFileBytes(path), want);
  }
}

TEST_F(RecordWriteTest, LargeRecordDifferingOnlyInItsLastPageIsWritten) {
  Bytes big(3 * 4096 + 100, 0x11);
  ASSERT_TRUE(WriteRecord(h, 0, big.data(), big.size()));
  g_seen.clear();
  EXPECT_TRUE(WriteRecord(h, 0, big.data(), big.size()));
  EXPECT_TRUE(g_seen.empty());
  big.back() = 0x22;
  EXPECT_TRUE(WriteRecord(h, 0, big.data(), big.size()));
  EXPECT_EQ(g_seen.size(), 3u);
  EXPECT_EQ(ReadFileBytes(path), big);
}

// After a failed write nothing the files hold counts as safely on the disk:
// a record equal to the file's bytes is written and synced again. (In a child
// process: the failure is remembered for the rest of the process.)
TEST_F(RecordWriteTest, AfterAFailedWriteHeldRecordsAreWrittenAgain) {
  EXPECT_EXIT(
      {
        const int readOnly = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const std::uint8_t b = 0x33;
        const bool failed = !WriteRecord(readOnly, 0, &b, 1);
        ::close(readOnly);
        g_seen.clear();
        const Bytes same(8, 0x11);
        const bool written = WriteRecord(h, 8, same.data(), same.size()) && g_seen.size() == 3;
        std::_Exit(failed && written ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A write that fails, at once or after part of the record reached the file,
// leaves the file as it was (the bytes it held and its size); the failure is
// told with the file, and with room again the record is written whole.
std::int64_t g_allowed = -1;
std::int64_t LetThrough(FileHandle, std::int64_t, std::size_t) { return g_allowed; }
std::vector<FileHandle> g_failed;
void Failed(FileHandle h, void*) { g_failed.push_back(h); }

TEST_F(RecordWriteTest, AFailedWriteLeavesTheFileAsItWasAndIsTold) {
  struct Case {
    const char* what;
    std::int64_t offset;
    std::size_t n;
    std::int64_t allowed;
  };
  const std::vector<Case> cases = {
      {"nothing written", 8, 8, 0},
      {"part of the record", 8, 8, 5},
      {"part, the file lengthened", 60, 8, 6},
      {"part, beyond the end", 100, 4, 2},
      {"part of a large record", 0, 3 * 4096 + 100, 5000},
  };
  SetRecordWriteFailureHandler(Failed, nullptr);
  SetRecordWriteFault(LetThrough);
  const Bytes original = ReadFileBytes(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_failed.clear();
    const Bytes record(c.n, 0x5A);
    g_allowed = c.allowed;
    EXPECT_FALSE(WriteRecord(h, c.offset, record.data(), record.size()));
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_EQ(g_failed, std::vector<FileHandle>{h});
  }
  // With room again.
  g_failed.clear();
  g_allowed = -1;
  const Bytes record(8, 0x5A);
  EXPECT_TRUE(WriteRecord(h, 8, record.data(), record.size()));
  Bytes want = original;
  std::copy(record.begin(), record.end(), want.begin() + 8);
  EXPECT_EQ(ReadFileBytes(path), want);
  EXPECT_TRUE(g_failed.empty());
  SetRecordWriteFault(nullptr);
  SetRecordWriteFailureHandler(nullptr, nullptr);
  ForgetRecordWriteFailures();
}

TEST_F(RecordWriteTest, BadArgumentsAreRefused) {
  const std::uint8_t b = 1;
  EXPECT_FALSE(WriteRecord(kInvalidFile, 0, &b, 1));
  EXPECT_FALSE(WriteRecord(h, -1, &b, 1));
  EXPECT_FALSE(WriteRecord(h, 0, nullptr, 1));
  EXPECT_TRUE(g_seen.empty());
}

}  // namespace
}  // namespace lrx::test
