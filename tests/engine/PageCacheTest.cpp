// The word index's cache gives what reading the file gives: the same bytes
// of the upper levels, and nothing where a read of the file fails; it keeps
// leaves as they were handed to it; and it never holds more than its budget.
#include "engine/PageCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/FileIO.h"
#include "fixtures/TempFiles.h"

namespace lrx {
namespace {

constexpr std::size_t kPage = PageCache::kPageBytes;

test::Bytes Pattern(std::size_t n, std::uint8_t seed) {
  test::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 251 + seed);
  return b;
}

TEST(PageCacheTest, UpperLevelsReadAsTheFileReads) {
  test::TempDir dir;
  const std::size_t size = 4 * kPage + 300;
  const test::Bytes bytes = Pattern(size, 1);
  const FileHandle h = OpenFileForReading(dir.Write("index.lrx", bytes));
  ASSERT_NE(h, kInvalidFile);
  // The upper levels: from byte 316 to 100 bytes before the end (the last
  // page of them is short).
  const std::uint64_t start = 316, end = size - 100;
  PageCache cache;
  cache.Reset(h, start, end - start);
  struct Case {
    const char* what;
    std::uint64_t position;
    std::size_t n;
    bool inside;
  } cases[] = {
      {"at the start", start, 8, true},
      {"a whole page", start + kPage, kPage, true},
      {"across two pages", start + kPage - 3, 8, true},
      {"across three pages", start + kPage - 1, kPage + 2, true},
      {"up to the end", end - 50, 50, true},
      {"all of them", start, end - start, true},
      {"nothing", start + 5, 0, true},
      {"one byte past the end", end - 50, 51, false},
      {"from the end", end, 1, false},
      {"before the start", start - 1, 8, false},
      {"far past the end", 100 * kPage, 4, false},
  };
  // Twice: first from the file, then from the pages kept.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (round ? ", again" : ""));
      const std::uint8_t* got = cache.Upper(c.position, c.n);
      ASSERT_EQ(got != nullptr, c.inside);
      if (got) {
        EXPECT_EQ(test::Bytes(got, got + c.n),
                  test::Bytes(bytes.begin() + c.position, bytes.begin() + c.position + c.n));
      }
    }
  }
  EXPECT_LE(cache.BytesHeld(), PageCache::kBudgetBytes);

  // Upper levels that claim more than the file holds: what lies in the file
  // reads, the rest fails as reading the file does.
  cache.Reset(h, start, 2 * size);
  ASSERT_NE(cache.Upper(start, 16), nullptr);
  EXPECT_EQ(cache.Upper(size - 8, 16), nullptr);
  // Another file on the same descriptor number after Clear: its own bytes.
  cache.Clear();
  EXPECT_EQ(cache.Upper(start, 16), nullptr);  // nothing covered
  CloseFile(h);
  const test::Bytes other = Pattern(size, 99);
  const FileHandle again = OpenFileForReading(dir.Write("other.lrx", other));
  ASSERT_EQ(again, h);  // the lowest free descriptor
  cache.Reset(again, start, end - start);
  const std::uint8_t* got = cache.Upper(start, 16);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(test::Bytes(got, got + 16), test::Bytes(other.begin() + start, other.begin() + start + 16));
  CloseFile(again);
}

TEST(PageCacheTest, TheBudgetBoundsUpperLevelsAndLeaves) {
  test::TempDir dir;
  const std::size_t size = PageCache::kBudgetBytes + 3 * kPage;
  const test::Bytes bytes = Pattern(size, 5);
  const FileHandle h = OpenFileForReading(dir.Write("big.lrx", bytes));
  ASSERT_NE(h, kInvalidFile);
  PageCache cache;

  // Upper levels larger than the budget: the budget's worth is covered and
  // no room is left for leaves; the rest is read from the file each time.
  cache.Reset(h, 0, size);
  ASSERT_NE(cache.Upper(PageCache::kBudgetBytes - 8, 8), nullptr);
  EXPECT_EQ(cache.Upper(PageCache::kBudgetBytes - 8, 16), nullptr);
  const test::Bytes leaf = Pattern(500, 3);
  cache.KeepLeaf(1, leaf.data(), leaf.size());
  std::size_t n = 0;
  EXPECT_EQ(cache.FindLeaf(1, &n), nullptr);
  for (std::size_t at = 0; at < PageCache::kBudgetBytes; at += kPage) ASSERT_NE(cache.Upper(at, 1), nullptr);
  EXPECT_LE(cache.BytesHeld(), PageCache::kBudgetBytes);

  // Small upper levels: leaves are kept as they were handed over, until the
  // room is full; then the room starts again empty. A leaf larger than the
  // room is never kept.
  cache.Reset(h, 0, 2 * kPage);
  for (std::uint64_t key = 1; key <= 5000; ++key) {
    const test::Bytes l = Pattern(100 + key % 900, static_cast<std::uint8_t>(key));
    cache.KeepLeaf(key, l.data(), l.size());
    const std::uint8_t* kept = cache.FindLeaf(key, &n);
    ASSERT_NE(kept, nullptr) << key;
    ASSERT_EQ(test::Bytes(kept, kept + n), l) << key;
    ASSERT_LE(cache.BytesHeld(), PageCache::kBudgetBytes);
  }
  EXPECT_EQ(cache.FindLeaf(1, &n), nullptr);  // gone when the room was emptied
  EXPECT_EQ(cache.FindLeaf(123456, &n), nullptr);
  const test::Bytes huge(PageCache::kBudgetBytes, 1);
  cache.KeepLeaf(9, huge.data(), huge.size());
  EXPECT_EQ(cache.FindLeaf(9, &n), nullptr);
  EXPECT_NE(cache.FindLeaf(5000, &n), nullptr);  // the others stay
  CloseFile(h);
}

}  // namespace
}  // namespace lrx
