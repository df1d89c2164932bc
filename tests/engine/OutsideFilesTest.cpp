// Files that come from outside: a FIFO where a courseware, a dictionary, a
// package or the settings file should be is refused without waiting for a
// writer; paths are used only when they come back from their UTF-16 form as
// the same bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/CoursewareFile.h"
#include "engine/CoursewarePackage.h"
#include "engine/FileIO.h"
#include "fixtures/TempFiles.h"
#include "tests/support/FifoGuard.h"

namespace lrx {
namespace {

TEST(OutsideFiles, AFifoInEveryRoleIsRefusedWithoutWaiting) {
  test::TempDir dir;
  const std::string fifo = dir.File("in.lrx");
  ASSERT_TRUE(test::MakeFifo(fifo));
  struct Role {
    const char* what;
    std::function<bool()> refused;
  } roles[] = {
      {"courseware opened for its records",
       [&] {
         CoursewareFile* record = nullptr;
         const int r = OpenCoursewareFile(fifo, false, &record);
         CoursewareFile::Destroy(record);
         return r == 1;
       }},
      {"courseware checked by the catalogue",
       [&] { return ValidateCoursewareFile(fifo, nullptr, nullptr, nullptr) == -1; }},
      {"dictionary or word-voice library",
       [&] {
         CoursewareFile* record = nullptr;
         const int r = OpenCoursewareFileForReading(fifo, false, kKindDictionary, &record);
         CoursewareFile::Destroy(record);
         return r != 0;
       }},
      {"package", [&] { return OpenCoursewarePackage(fifo) == nullptr; }},
      {"settings file",
       [&] {
         const FileHandle h = OpenOrCreateFileForWriting(fifo);
         CloseFile(h);
         return h == kInvalidFile;
       }},
      {"any file read", [&] { return OpenRegularFile(fifo, O_RDONLY) == kInvalidFile && errno == EINVAL; }},
      {"any file written", [&] { return OpenRegularFile(fifo, O_WRONLY) == kInvalidFile; }},
  };
  for (const Role& role : roles) {
    bool refused = false;
    EXPECT_TRUE(test::ReturnsWithoutWaitingOn(fifo, [&] { refused = role.refused(); })) << role.what;
    EXPECT_TRUE(refused) << role.what;
  }
  // A folder is no file either; a regular file opens and blocks as usual.
  EXPECT_EQ(OpenRegularFile(dir.Path(), O_RDONLY), kInvalidFile);
  const FileHandle h = OpenRegularFile(dir.Write("plain.lrx", {1, 2, 3}), O_RDONLY);
  ASSERT_NE(h, kInvalidFile);
  EXPECT_EQ(fcntl(h, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(fcntl(h, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  CloseFile(h);
}

TEST(OutsideFiles, APathIsUsedOnlyWhenItComesBackAsTheSameBytes) {
  struct Case {
    std::string bytes;
    bool kept;
  } cases[] = {
      {"/docs/Lexora/fables.lrx", true},
      {"/docs/Lexora/\xe8\xaf\xbe\xe4\xbb\xb6.lrx", true},  // 课件
      {"/docs/Lexora/\xef\xbf\xbd\xef\xbf\xbd.lrx", true},  // two U+FFFD, as named
      {"/docs/Lexora/\xf0\x9f\x93\x96.lrx", true},          // outside the BMP
      {"/docs/Lexora/\xff\xfe.lrx", false},                 // not UTF-8
      {"/docs/Lexora/\xc0\xaf.lrx", false},                 // an overlong '/'
      {"/docs/Lexora/\xed\xa0\x80.lrx", false},             // an encoded surrogate
      {"/docs/Lexora/\xe8\xaf.lrx", false},                 // a sequence cut short
      {std::string("/docs/a\0b.lrx", 13), false},           // a NUL ends the name early
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::u16string wide;
    ASSERT_EQ(PathToUtf16(c.bytes, &wide), c.kept);
    EXPECT_EQ(IsUtf8Path(c.bytes), c.kept);
    const std::u16string marked = ArgumentToUtf16(c.bytes);
    std::string back;
    EXPECT_EQ(PathFromUtf16(marked, &back), c.kept);
    if (c.kept) {
      EXPECT_EQ(marked, wide);
      EXPECT_EQ(back, c.bytes);
    } else if (c.bytes.find('\0') == std::string::npos) {
      // The lossy conversion gives a name that another file may have.
      EXPECT_NE(ToUtf8(FromUtf8(c.bytes)), c.bytes);
      EXPECT_NE(PathForDisplay(marked), marked);
    }
  }
  // The two names of the same length that the lossy conversion confuses.
  EXPECT_EQ(FromUtf8("\xff\xfe"), FromUtf8("\xef\xbf\xbd\xef\xbf\xbd"));
  EXPECT_EQ(ArgumentToUtf16("\xff\xfe"), (std::u16string{char16_t(0xDCFF), char16_t(0xDCFE)}));
  EXPECT_EQ(PathForDisplay(ArgumentToUtf16("a\xff.lrx")), u"a\uFFFD.lrx");
  std::string unused;
  EXPECT_FALSE(PathFromUtf16(std::u16string{u'a', char16_t(0xD800)}, &unused));  // an unpaired high surrogate
}

}  // namespace
}  // namespace lrx
