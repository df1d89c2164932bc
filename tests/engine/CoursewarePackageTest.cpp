#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>

#include "engine/CoursewarePackage.h"
#include "engine/FileMove.h"
#include "fixtures/PackageBuilder.h"
#include "fixtures/TempFiles.h"

namespace lrx {
namespace {

using test::BuildPackage;
using test::Bytes;
using test::PackageFile;
using test::ReadFileBytes;
using test::TempDir;

Bytes Data(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7);
  return b;
}

// Every file of a folder (not below it) with its bytes.
std::map<std::string, Bytes> Contents(const std::string& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    files[e.path().filename().string()] = ReadFileBytes(e.path().string());
  return files;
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
      {"as built", 0, good[0], true},  {"no entries", 0, 0, false},   {"flag 1 zero", 1, 0, false},
      {"flag 2 zero", 2, 0, false},    {"reserved set", 3, 1, false}, {"magic W", 12, 'w', false},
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
  CoursewarePackage* p = OpenCoursewarePackage(
      dir.Write("p.lrp", BuildPackage({{"talk.mp3", big}, {"Talk.LRXX", Data(40, 4)}, {"second.lrx", Data(41, 5)}})));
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
  // clang-format off
  const std::string unsafe[] = {"../evil", "/etc/x", "sub/x", "..", ".", "", std::string("a\x01" "b", 3),
                                "..\\evil", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.lrx" /* no NUL in 20 bytes */};
  // clang-format on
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

// What a package unpacks is never more than it holds: entries whose data lie
// outside the package's data or share bytes are refused at the opening.
TEST(CoursewarePackage, EntriesOutsideTheDataOrSharingBytesAreRefused) {
  TempDir dir;
  const Bytes good = BuildPackage({{"a.mp3", Data(10, 1)}, {"b.mp3", Data(10, 2)}, {"c.txt", {}}});
  const std::uint32_t dataStart = 60 + 28 * 3;
  auto with = [&](int entry, std::uint32_t size, std::uint32_t offset) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) {
      b[60 + 28 * entry + i] = static_cast<std::uint8_t>(size >> (8 * i));
      b[60 + 28 * entry + 4 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    }
    return b;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    bool opens;
  } cases[] = {
      {"as built", good, true},
      {"second entry on the first's data", with(1, 10, dataStart), false},
      {"second entry one byte into the first", with(1, 10, dataStart + 9), false},
      {"first entry one byte into the second", with(0, 11, dataStart), false},
      {"an entry inside the entry table", with(0, 10, dataStart - 10), false},
      {"an entry in the header", with(0, 10, 0), false},
      {"an entry past the end", with(1, 11, dataStart + 10), false},
      {"offset and size beyond 32 bits", with(1, 0x20, 0xFFFFFFF0u), false},
      {"an empty entry anywhere", with(2, 0, 0xFFFFFFFFu), true},
      {"an empty entry on another's data", with(2, 0, dataStart), true},
  };
  for (const Case& c : cases) {
    CoursewarePackage* p = OpenCoursewarePackage(dir.Write("p.lrp", c.bytes));
    EXPECT_EQ(p != nullptr, c.opens) << c.what;
    CloseCoursewarePackage(p);
  }
  // 255 entries that all point at the same megabyte would unpack 255 of them.
  std::vector<PackageFile> files;
  for (int i = 0; i < 255; ++i)
    files.push_back({"f" + std::to_string(i) + ".mp3", i == 0 ? Data(1 << 20, 3) : Bytes{1}});
  Bytes many = BuildPackage(files);
  const std::uint32_t first = 60 + 28 * 255;
  for (int i = 1; i < 255; ++i) {
    for (int k = 0; k < 4; ++k) {
      many[60 + 28 * i + k] = static_cast<std::uint8_t>((1u << 20) >> (8 * k));
      many[60 + 28 * i + 4 + k] = static_cast<std::uint8_t>(first >> (8 * k));
    }
  }
  EXPECT_EQ(OpenCoursewarePackage(dir.Write("many.lrp", many)), nullptr);
}

// Nothing is unpacked when the files the package still has to write will not
// fit the free space of the folder; files that are there already are not
// written and not counted.
TEST(CoursewarePackage, UnpacksOnlyWhenItFitsTheFreeSpace) {
  TempDir dir;
  struct statvfs vfs;
  ASSERT_EQ(statvfs(dir.Path().c_str(), &vfs), 0);
  const std::uint64_t block = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
  auto blocks = [&](std::uint64_t n) { return (n + block - 1) / block * block; };
  const Bytes small = Data(10, 1), big = Data(5000, 2);
  const std::string package = dir.Write("p.lrp", BuildPackage({{"a.lrx", small}, {"a.mp3", big}}));
  const std::string lib = dir.Path() + "lib/";
  std::filesystem::create_directory(lib);
  const std::uint64_t needed = blocks(small.size()) + blocks(big.size());

  CoursewarePackage::SetFreeSpaceLimit(needed - 1);
  CoursewarePackage* p = OpenCoursewarePackage(package);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(CoursewarePackage::FitsIn(p, lib));
  EXPECT_EQ(CoursewarePackage::ExtractAll(p, lib, true), 0);
  EXPECT_TRUE(std::filesystem::is_empty(lib));

  // The courseware is there already: only the audio has to fit.
  test::WriteFileBytes(lib + "a.lrx", small);
  CoursewarePackage::SetFreeSpaceLimit(blocks(big.size()));
  EXPECT_TRUE(CoursewarePackage::FitsIn(p, lib));
  std::filesystem::remove(lib + "a.lrx");
  EXPECT_FALSE(CoursewarePackage::FitsIn(p, lib));

  CoursewarePackage::SetFreeSpaceLimit(needed);
  EXPECT_EQ(CoursewarePackage::ExtractAll(p, lib, true), 1);
  EXPECT_EQ(ReadFileBytes(lib + "a.lrx"), small);
  EXPECT_EQ(ReadFileBytes(lib + "a.mp3"), big);
  EXPECT_EQ(p->path, lib + "a.lrx");
  CloseCoursewarePackage(p);
  CoursewarePackage::SetFreeSpaceLimit(0);
}

TEST(CoursewarePackage, ACopyThatFallsShortLeavesNoPartialFile) {
  TempDir dir;
  const std::string path = dir.Write("p.lrp", BuildPackage({{"a.mp3", Data(10, 1)}, {"b.mp3", Data(3000, 2)}}));
  CoursewarePackage* p = OpenCoursewarePackage(path);
  ASSERT_NE(p, nullptr);
  // The package is cut short after it was opened: b.mp3 cannot be copied whole.
  ASSERT_EQ(truncate(path.c_str(), 60 + 28 * 2 + 10 + 1500), 0);
  EXPECT_EQ(CoursewarePackage::ExtractAll(p, dir.Path(), false), 0);
  EXPECT_TRUE(std::filesystem::exists(dir.File("a.mp3")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.mp3")));
  CloseCoursewarePackage(p);
}

using State = PackageUnpacking::State;

// A piece at a time, an unpacking writes what ExtractAll writes: each piece
// moves on by about what it was given, and a file already there is left alone.
TEST(PackageUnpacking, GoesAPieceAtATimeToWhatExtractAllWrites) {
  TempDir dir;
  const std::string lib = dir.Path() + "lib/";
  std::filesystem::create_directory(lib);
  const Bytes audio = Data(5000, 1), lesson = Data(1200, 2), kept = {'k', 'e', 'p', 't'};
  test::WriteFileBytes(lib + "kept.mp3", kept);
  CoursewarePackage* p = OpenCoursewarePackage(
      dir.Write("p.lrp",
                BuildPackage({{"a.mp3", audio}, {"kept.mp3", Data(300, 3)}, {"empty.txt", {}}, {"a.lrx", lesson}})));
  ASSERT_NE(p, nullptr);
  {
    PackageUnpacking unpacking;
    EXPECT_EQ(unpacking.state(), State::kNotStarted);
    ASSERT_TRUE(unpacking.Begin(p, lib, true));
    EXPECT_FALSE(unpacking.Begin(p, lib, true));
    EXPECT_EQ(unpacking.BytesToWrite(), audio.size() + lesson.size());  // the kept file is not written
    std::uint64_t last = 0;
    int pieces = 0;
    while (unpacking.Continue(1000) == State::kRunning) {
      ++pieces;
      EXPECT_GT(unpacking.BytesWritten(), last);
      EXPECT_LE(unpacking.BytesWritten() - last, 1000 + kPackageCopyChunk);
      last = unpacking.BytesWritten();
    }
    EXPECT_EQ(unpacking.state(), State::kDone);
    EXPECT_GE(pieces, 5);
    EXPECT_EQ(unpacking.BytesWritten(), unpacking.BytesToWrite());
    EXPECT_EQ(p->path, lib + "a.lrx");
    unpacking.Stop();  // a finished unpacking stays
  }
  const std::map<std::string, Bytes> expected = {{"a.lrx", lesson},
                                                 {"a.mp3", audio},
                                                 {"empty.txt", {}},
                                                 {"kept.mp3", kept}};
  EXPECT_EQ(Contents(lib), expected);
  CloseCoursewarePackage(p);
}

// A program killed while an entry is being written (or whose display is
// lost) leaves no file of the entry's name, only a temporary file, which the
// next start removes; the entry is unpacked whole the next time.
TEST(PackageUnpacking, KilledHalfWayThroughAnEntryItLeavesNoFileOfItsName) {
  TempDir dir;
  const std::string lib = dir.Path() + "lib/";
  std::filesystem::create_directory(lib);
  const Bytes audio = Data(5000, 1), lesson = Data(1200, 2);
  const std::string path = dir.Write("p.lrp", BuildPackage({{"a.lrx", lesson}, {"a.mp3", audio}}));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CoursewarePackage* p = OpenCoursewarePackage(path);
    PackageUnpacking unpacking;
    if (p && unpacking.Begin(p, lib, true)) unpacking.Continue(lesson.size() + 1000);  // a.mp3 half written
    if (unpacking.state() == State::kRunning) raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  std::map<std::string, Bytes> files = Contents(lib);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files["a.lrx"], lesson);
  EXPECT_EQ(files.count("a.mp3"), 0u);
  const std::string temp = files.begin()->first;  // "." comes before letters
  EXPECT_EQ(temp.rfind(".lrx-move-", 0), 0u) << temp;
  EXPECT_LT(files[temp].size(), audio.size());

  // The next start.
  EXPECT_EQ(RemoveMoveLeftovers(lib, std::chrono::system_clock::now() + std::chrono::seconds(1)), 1);
  CoursewarePackage* p = OpenCoursewarePackage(path);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CoursewarePackage::ExtractAll(p, lib, true), 1);
  EXPECT_EQ(Contents(lib), (std::map<std::string, Bytes>{{"a.lrx", lesson}, {"a.mp3", audio}}));
  CloseCoursewarePackage(p);
}

// Stopped after any piece (or let go while running), an unpacking leaves the
// folder as it found it and the package as it was; a file moved in over one
// it made is not removed.
TEST(PackageUnpacking, StoppedAnywhereItLeavesTheFolderAsItFoundIt) {
  TempDir dir;
  const std::string lib = dir.Path() + "lib/";
  const Bytes kept = {'k', 'e', 'p', 't'};
  const Bytes packageBytes = BuildPackage(
      {{"a.mp3", Data(5000, 1)}, {"kept.mp3", Data(300, 3)}, {"b.lrx", Data(1200, 2)}, {"c.mp3", Data(3000, 4)}});
  const std::string path = dir.Write("p.lrp", packageBytes);
  const std::map<std::string, Bytes> before = {{"kept.mp3", kept}};
  int stops = 0;
  for (int pieces = 0;; ++pieces) {
    std::filesystem::remove_all(lib);
    std::filesystem::create_directory(lib);
    test::WriteFileBytes(lib + "kept.mp3", kept);
    CoursewarePackage* p = OpenCoursewarePackage(path);
    ASSERT_NE(p, nullptr);
    bool done = false;
    {
      PackageUnpacking unpacking;
      ASSERT_TRUE(unpacking.Begin(p, lib, true));
      for (int i = 0; i < pieces && unpacking.state() == State::kRunning; ++i) unpacking.Continue(700);
      done = unpacking.state() == State::kDone;
      if (!done && pieces % 2 == 0) {
        unpacking.Stop();
        EXPECT_EQ(unpacking.state(), State::kStopped);
      }
      // Otherwise the unpacking stops as it goes.
    }
    CloseCoursewarePackage(p);
    if (done) break;
    ++stops;
    EXPECT_EQ(Contents(lib), before) << "stopped after " << pieces << " pieces";
  }
  EXPECT_GE(stops, 8);
  EXPECT_EQ(ReadFileBytes(path), packageBytes);

  std::filesystem::remove_all(lib);
  std::filesystem::create_directory(lib);
  CoursewarePackage* p = OpenCoursewarePackage(path);
  ASSERT_NE(p, nullptr);
  PackageUnpacking unpacking;
  ASSERT_TRUE(unpacking.Begin(p, lib, true));
  unpacking.Continue(5000);  // a.mp3 is whole
  ASSERT_EQ(unpacking.state(), State::kRunning);
  // The learner moves a file of their own there under the same name.
  const Bytes theirs = {'t', 'h', 'e', 'i', 'r', 's'};
  std::filesystem::rename(dir.Write("theirs.mp3", theirs), lib + "a.mp3");
  unpacking.Stop();
  EXPECT_EQ(Contents(lib), (std::map<std::string, Bytes>{{"a.mp3", theirs}}));
  CloseCoursewarePackage(p);
}

}  // namespace
}  // namespace lrx
