#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/CoursewarePackage.h"
#include "tests/fixtures/PackageBuilder.h"
#include "tests/fixtures/TempFiles.h"

namespace lrx {
namespace {

using test::Bytes;
using test::BuildPackage;
using test::PackageFile;
using test::ReadFileBytes;
using test::TempDir;

Bytes Data(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
  return b;
}

TEST(CoursewarePackage, HeaderRulesAndSize) {
  TempDir dir;
  Bytes good = BuildPackage({{"a.lrx", Data(10, 1)}, {"a.mp3", Data(3000, 2)}, {"b.txt", {}}});
  EXPECT_EQ(good[12], 'W' | 3);
  EXPECT_EQ(good[13], 'y' | 3);
  EXPECT_EQ(good[14], 'N' | 3);
  struct Case {
    const char* what;
    std::size_t offset;
    std::uint8_t value;
    bool opens;
  } cases[] = {
      {"as built", 0, good[0], true},      {"no entries", 0, 0, false},  {"flag 1 zero", 1, 0, false},
      {"flag 2 zero", 2, 0, false},        {"reserved set", 3, 1, false}, {"magic W", 12, 'w', false},
      {"magic N", 14, 'N' | 2, false},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    b[c.offset] = c.value;
    CoursewarePackage* p = OpenCoursewarePackage(dir.Write("p.lrp", b));
    EXPECT_EQ(p != nullptr, c.opens) << c.what;
    CloseCoursewarePackage(p);
  }
  for (int delta : {-1, 1}) {
    EXPECT_EQ(OpenCoursewarePackage(dir.Write("s.lrp", BuildPackage({{"a.lrx", Data(5, 1)}}, delta))), nullptr)
        << delta;
  }
  EXPECT_EQ(OpenCoursewarePackage(dir.File("missing.lrp")), nullptr);
}

TEST(CoursewarePackage, ExtractsEveryEntryAndFindsTheFirstCourseware) {
  TempDir dir;
  std::string lib = dir.Path() + "lib/";
  std::filesystem::create_directory(lib);
  Bytes big = Data(5000, 3);  // several copy chunks
  CoursewarePackage* p = OpenCoursewarePackage(dir.Write(
      "p.lrp", BuildPackage({{"talk.mp3", big}, {"Talk.LRXX", Data(40, 4)}, {"second.lrx", Data(41, 5)}})));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(CoursewarePackage::ExtractAll(p, lib, true), 1);
  EXPECT_EQ(p->path, lib + "Talk.LRXX");  // upper case counts; letters after "lrx" are not looked at
  EXPECT_EQ(ReadFileBytes(lib + "talk.mp3"), big);
  EXPECT_EQ(ReadFileBytes(lib + "second.lrx"), Data(41, 5));
  CloseCoursewarePackage(p);

  struct NameCase {
    const char* first;
    const char* second;
    const char* courseware;  // "" when none
  } names[] = {
      {"a.txt.lrx", "b.mp3", ""},  // only the first dot counts
      {"a.mp3", "b.wav", ""},
      {"x.lrx", "y.lrx", "x.lrx"},
  };
  for (const NameCase& c : names) {
    TempDir d;
    CoursewarePackage* q =
        OpenCoursewarePackage(d.Write("q.lrp", BuildPackage({{c.first, Data(3, 1)}, {c.second, Data(3, 2)}})));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(CoursewarePackage::ExtractAll(q, d.Path(), true), 1);
    EXPECT_EQ(q->path, *c.courseware ? d.Path() + c.courseware : "") << c.first;
    CloseCoursewarePackage(q);
  }
}

TEST(CoursewarePackage, ExistingFileIsLeftUnchangedAndStillCounts) {
  TempDir dir;
  Bytes mine = {'m', 'i', 'n', 'e'};
  dir.Write("c.lrx", mine);
  CoursewarePackage* p = OpenCoursewarePackage(dir.Write("p.lrp", BuildPackage({{"c.lrx", Data(100, 9)}})));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CoursewarePackage::ExtractAll(p, dir.Path(), true), 1);
  EXPECT_EQ(p->path, dir.File("c.lrx"));
  EXPECT_EQ(ReadFileBytes(dir.File("c.lrx")), mine);
  CloseCoursewarePackage(p);

  // A symbolic link of the entry's name is not followed.
  TempDir d2;
  std::string target = d2.File("target");
  ASSERT_EQ(symlink(target.c_str(), d2.File("link.mp3").c_str()), 0);
  p = OpenCoursewarePackage(d2.Write("p.lrp", BuildPackage({{"link.mp3", Data(10, 1)}})));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CoursewarePackage::ExtractAll(p, d2.Path(), false), 1);
  EXPECT_FALSE(std::filesystem::exists(target));
  CloseCoursewarePackage(p);
}

TEST(CoursewarePackage, EntryNamesThatAreNotPlainFileNamesWriteNothing) {
  TempDir dir;
  std::string lib = dir.Path() + "lib/";
  std::filesystem::create_directories(lib + "sub");
  Bytes keep = {'k', 'e', 'e', 'p'};
  dir.Write("evil", keep);
  const Bytes payload = Data(16, 7);
  // Each unsafe name stops the extraction at that entry; what came before stays.
  const std::string unsafe[] = {"../evil", "/etc/x", "sub/x", "..", ".", "", std::string("a\x01" "b", 3),
                                "..\\evil", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.lrx" /* no NUL in 20 bytes */};
  for (const std::string& name : unsafe) {
    CoursewarePackage* p = OpenCoursewarePackage(
        dir.Write("p.lrp", BuildPackage({{"sound.mp3", payload}, {name, Data(8, 1)}, {"late.mp3", payload}})));
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(CoursewarePackage::ExtractAll(p, lib, true), 0) << name;
    CloseCoursewarePackage(p);
    std::vector<std::string> found;
    for (auto& e : std::filesystem::recursive_directory_iterator(lib)) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"sound.mp3", "sub"})) << name;
    std::filesystem::remove(lib + "sound.mp3");
  }
  EXPECT_EQ(ReadFileBytes(dir.File("evil")), keep);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "lib/sub/x"));
}

TEST(CoursewarePackage, EntryPointingPastTheEndLeavesNoPartialFile) {
  TempDir dir;
  Bytes b = BuildPackage({{"a.mp3", Data(10, 1)}, {"b.mp3", Data(10, 2)}});
  b[60 + 28 + 0] = 200;  // b.mp3 claims 200 bytes
  CoursewarePackage* p = OpenCoursewarePackage(dir.Write("p.lrp", b));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CoursewarePackage::ExtractAll(p, dir.Path(), false), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.File("a.mp3")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.mp3")));
  CloseCoursewarePackage(p);
}

}  // namespace
}  // namespace lrx
