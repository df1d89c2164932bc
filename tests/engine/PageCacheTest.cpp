// The page cache gives what reading the file gives: the same bytes, and a
// failure exactly where a read of the file fails.
#include "engine/PageCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "tests/fixtures/TempFiles.h"

namespace lrx {
namespace {

constexpr std::size_t kPage = PageCache::kPageBytes;

test::Bytes Pattern(std::size_t n, std::uint8_t seed) {
  test::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 251 + seed);
  return b;
}

TEST(PageCacheTest, ReadsAsTheFileReads) {
  test::TempDir dir;
  const std::size_t size = 3 * kPage + 100;  // the last page is short
  const std::string path = dir.Write("index.lrx", Pattern(size, 1));
  const FileHandle h = OpenFileForReading(path);
  ASSERT_NE(h, kInvalidFile);
  PageCache cache;
  struct Case {
    const char* what;
    std::uint64_t position;
    std::size_t n;
  } cases[] = {
      {"inside the first page", 10, 8},
      {"a whole page", kPage, kPage},
      {"across two pages", kPage - 3, 8},
      {"across three pages", kPage - 1, kPage + 2},
      {"up to the end", size - 50, 50},
      {"one byte past the end", size - 50, 51},
      {"from the end", size, 1},
      {"far past the end", 100 * kPage, 4},
      {"longer than the cache takes", 0, PageCache::kPages * kPage / 4 + 1},
      {"nothing", 5, 0},
  };
  // Twice: first from the file, then from the pages kept.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (round ? ", again" : ""));
      std::vector<std::uint8_t> want(c.n + 1, 0xEE), got(c.n + 1, 0xEE);
      const bool wanted = ReadFileAt(h, c.position, want.data(), c.n);
      EXPECT_EQ(cache.Read(h, c.position, got.data(), c.n), wanted);
      if (wanted) EXPECT_EQ(got, want);
    }
  }
  CloseFile(h);
}

TEST(PageCacheTest, PagesPushedOutAndOtherFilesReadRight) {
  test::TempDir dir;
  const std::size_t pages = PageCache::kPages * 3;
  const test::Bytes a = Pattern(pages * kPage, 1), b = Pattern(pages * kPage, 99);
  const FileHandle ha = OpenFileForReading(dir.Write("a.lrx", a));
  const FileHandle hb = OpenFileForReading(dir.Write("b.lrx", b));
  ASSERT_NE(ha, kInvalidFile);
  ASSERT_NE(hb, kInvalidFile);
  PageCache cache;
  // Both files through one cache, over more pages than it keeps, in a
  // scattered order and back again.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < pages; ++i) {
      const std::size_t page = (i * 37 + round) % pages;
      const std::uint64_t at = page * kPage + 20;
      std::uint8_t got[16];
      for (const auto& [h, bytes] : {std::pair{ha, &a}, std::pair{hb, &b}}) {
        ASSERT_TRUE(cache.Read(h, at, got, sizeof got));
        EXPECT_EQ(test::Bytes(got, got + sizeof got), test::Bytes(bytes->begin() + at, bytes->begin() + at + 16));
      }
    }
  }
  // Another file on the same descriptor number after Clear: its own bytes.
  std::uint8_t got[16];
  ASSERT_TRUE(cache.Read(ha, 20, got, sizeof got));
  CloseFile(ha);
  const FileHandle again = OpenFileForReading(dir.Write("c.lrx", b));
  ASSERT_EQ(again, ha);  // the lowest free descriptor
  cache.Clear();
  ASSERT_TRUE(cache.Read(again, 20, got, sizeof got));
  EXPECT_EQ(test::Bytes(got, got + sizeof got), test::Bytes(b.begin() + 20, b.begin() + 36));
  CloseFile(again);
  CloseFile(hb);
}

}  // namespace
}  // namespace lrx
