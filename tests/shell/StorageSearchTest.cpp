/*
 * Tests the storage search on a FakePlatform whose storage cards and documents folder a
 * StorageTree lays out on disk. ForEachStorageLocation reports each location's best folder with a
 * depth, SearchFolder walks a folder for a pattern and passes each hit to a callback, and
 * GetLibraryFolder and IsOutsideLibraryFolder choose and test the library folder. SetUp installs
 * the fake and TearDown removes it, so the search code sees the fake's folders only while a test
 * runs. Record and Collect are the callbacks that capture what the search reports.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "fixtures/StorageTree.h"
#include "modes/StorageSearch.h"

namespace lrx {
namespace {

using test::StorageTree;

// One location as ForEachStorageLocation reports it; the defaulted == lets whole vectors of visits
// be compared.
struct Visit {
  std::string folder;
  int depth;
  bool operator==(const Visit&) const = default;
};

// Callback for ForEachStorageLocation: appends the visit to the vector passed as user and returns
// 0 each time.
int Record(const std::string& folder, int depth, void* user) {
  static_cast<std::vector<Visit>*>(user)->push_back({folder, depth});
  return 0;
}

// Global because Collect's signature has no user pointer; it is cleared in SetUp and again before
// each Found.
std::vector<std::string> gFound;
int Collect(const std::string& path, CoursewareCatalog*, int) {
  gFound.push_back(path);
  return 0;
}

class StorageSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPlatform(&fake);
    gFound.clear();
  }
  void TearDown() override { SetPlatform(nullptr); }
  // Runs one SearchFolder and returns the paths collected, in the order the search produced them.
  std::vector<std::string> Found(const std::string& folder, const char* pattern, bool recursive) {
    gFound.clear();
    SearchFolder(folder, pattern, recursive, &Collect, nullptr, 0);
    return gFound;
  }
  FakePlatform fake;
};

TEST_F(StorageSearchTest, BestFolderAndDepthOfEachLocation) {
  StorageTree t(fake, {"A", "B", "C", "D"});
  t.Folder(t.Card(0) + "/My Documents/Lexora");
  t.Folder(t.Card(0) + "/Lexora");
  t.Folder(t.Card(1) + "/Lexora");
  t.Folder(t.Card(2) + "/My Documents");
  t.Folder(t.Documents() + "/Lexora");
  std::vector<Visit> visits;
  EXPECT_EQ(ForEachStorageLocation(&Record, &visits), 0);
  // Card 0 has both My Documents/Lexora and Lexora, and only the deeper one is reported, at depth
  // 3. Card 1's Lexora gives 2, card 2's My Documents gives 1, and bare card 3 gives 0. Main
  // memory's documents Lexora comes last, at 3.
  std::vector<Visit> want = {{t.Card(0) + "/My Documents/Lexora", 3},
                             {t.Card(1) + "/Lexora", 2},
                             {t.Card(2) + "/My Documents", 1},
                             {t.Card(3), 0},
                             {t.Documents() + "/Lexora", 3}};
  EXPECT_EQ(visits, want);

  // Main memory without a library folder is searched at depth 1; without a
  // documents folder not at all.
  StorageTree plain(fake, {});
  visits.clear();
  ForEachStorageLocation(&Record, &visits);
  EXPECT_EQ(visits, (std::vector<Visit>{{plain.Documents(), 1}}));
  // The false argument builds a tree without a documents folder: no visits, and still 0 returned.
  StorageTree none(fake, {}, false);
  visits.clear();
  EXPECT_EQ(ForEachStorageLocation(&Record, &visits), 0);
  EXPECT_TRUE(visits.empty());
}

TEST_F(StorageSearchTest, CardsThatHoldMainMemoryAreSkippedButShortNamesAreNot) {
  StorageTree t(fake, {"S", "My"});
  // This card's root contains main memory's documents folder, so it must not appear among the
  // visits. The one-letter card S and the card My still appear at depth 0.
  fake.storageCards.push_back(t.Root() + "memory/");  // holds the documents folder
  std::vector<Visit> visits;
  ForEachStorageLocation(&Record, &visits);
  std::vector<Visit> want = {{t.Card(0), 0}, {t.Card(1), 0}, {t.Documents(), 1}};
  EXPECT_EQ(visits, want);
}

TEST_F(StorageSearchTest, RecursiveSearchRules) {
  StorageTree t(fake, {});
  std::string lib = t.Folder(t.Documents() + "/Lexora");
  t.File(lib + "/a.lrx");
  t.File(lib + "/B.LRX");                   // upper case: not taken below depth 1
  t.File(lib + "/c.lrx.bak");               // contains ".lrx": taken
  t.File(lib + "/one/two/three/deep.lrx");  // three folders down
  t.File(lib + "/.hidden/h.lrx");
  t.File(lib + "/x.mp3");
  // A symbolic link loop and a link to a folder outside are never followed.
  ASSERT_EQ(symlink(lib.c_str(), (lib + "/one/loop").c_str()), 0);
  std::string outside = t.Folder(t.Root() + "outside");
  t.File(outside + "/out.lrx");
  ASSERT_EQ(symlink(outside.c_str(), (lib + "/outlink").c_str()), 0);
  // Deeper than the cap.
  std::string deep = lib;
  // One folder more than kMaxSearchLevels: too-deep.lrx lies beyond the cap and is not found.
  for (int i = 0; i <= kMaxSearchLevels; ++i) deep += "/d";
  t.File(deep + "/too-deep.lrx");
  std::string atCap = lib;
  // Exactly kMaxSearchLevels folders down is still searched, so at-cap.lrx is found.
  for (int i = 0; i < kMaxSearchLevels; ++i) atCap += "/e";
  t.File(atCap + "/at-cap.lrx");

  // Not expected: B.LRX (upper case below depth 1), .hidden, x.mp3, anything reached through loop
  // or outlink, and too-deep.lrx.
  std::vector<std::string> want = {lib + "/a.lrx", lib + "/c.lrx.bak", atCap + "/at-cap.lrx",
                                   lib + "/one/two/three/deep.lrx"};
  std::vector<std::string> got = Found(lib, "*.lrx", true);
  // Both lists are sorted because the recursive walk's order is not what this test checks.
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);

  // A single folder: the extension in any case, nothing below.
  std::string docs = t.Documents();
  t.File(docs + "/D.LRX");
  t.File(docs + "/e.lrx");
  t.File(docs + "/f.lrx.bak");
  t.File(docs + "/sub/g.lrx");
  // Non-recursive: D.LRX matches in any case, f.lrx.bak is not taken, and sub is not entered.
  EXPECT_EQ(Found(docs, "*.lrx", false), (std::vector<std::string>{docs + "/D.LRX", docs + "/e.lrx"}));
}

TEST_F(StorageSearchTest, PathsLongerThanTheLimitAreSkipped) {
  StorageTree t(fake, {});
  std::string lib = t.Folder(t.Documents() + "/Lexora");
  // kMaxStoragePath less one for the terminator, the library path, and one for the slash. fits
  // plus ".lrx" fills the room exactly; over is one character longer and is skipped.
  std::size_t room = kMaxStoragePath - 1 - lib.size() - 1;  // characters left for the name
  std::string fits(room - 4, 'n');
  std::string over(room - 3, 'o');
  t.File(lib + "/" + fits + ".lrx");
  t.File(lib + "/" + over + ".lrx");
  EXPECT_EQ(Found(lib, "*.lrx", true), (std::vector<std::string>{lib + "/" + fits + ".lrx"}));
}

TEST_F(StorageSearchTest, LibraryFolderAndOutsideTest) {
  StorageTree t(fake, {"A", "B"});
  t.Folder(t.Card(1) + "/Lexora");
  std::string lib;
  // With cards A and B, the library is card 1's Lexora, with a trailing slash.
  EXPECT_EQ(GetLibraryFolder(nullptr, &lib), 1);
  EXPECT_EQ(lib, t.Card(1) + "/Lexora/");  // the last card's best folder, not main memory

  StorageTree memory(fake, {});
  memory.Folder(memory.Documents() + "/Lexora");
  EXPECT_EQ(GetLibraryFolder(nullptr, &lib), 1);
  EXPECT_EQ(lib, memory.Documents() + "/Lexora/");
  EXPECT_FALSE(IsOutsideLibraryFolder(nullptr, memory.Documents() + "/Lexora/x.lrx"));
  // The test is a plain prefix match, so LexoraX still counts as inside.
  EXPECT_FALSE(IsOutsideLibraryFolder(nullptr, memory.Documents() + "/LexoraX/x.lrx"));  // prefix only
  EXPECT_TRUE(IsOutsideLibraryFolder(nullptr, memory.Root() + "elsewhere/x.lrx"));
  // The documents folder itself lies outside the library folder below it.
  EXPECT_TRUE(IsOutsideLibraryFolder(nullptr, memory.Documents() + "/x.lrx"));

  StorageTree nothing(fake, {}, false);
  lib = "stale";
  // Without a documents folder the call returns 0 and empties the stale string.
  EXPECT_EQ(GetLibraryFolder(nullptr, &lib), 0);
  EXPECT_EQ(lib, "");
}

}  // namespace
}  // namespace lrx
