#include <gtest/gtest.h>

#include <string>

#include "engine/FileIO.h"
#include "shell/UnpackingDialog.h"

namespace lrx {
namespace {

int Columns(const std::u16string& s) {
  int n = 0;
  for (char16_t c : s) n += c < 0x80 ? 1 : 2;
  return n;
}

// A package's name on the box's line: a long one keeps its start and its end
// (the extension) around "…", within the line, never splitting a character.
TEST(UnpackingDialog, ALongNameKeepsItsStartAndEndWithinTheLine) {
  struct Case {
    std::u16string name;
    std::u16string shown;
  } cases[] = {
      {u"lesson.lrp", u"lesson.lrp"},
      {u"exactly-twenty-four.lrp!", u"exactly-twenty-four.lrp!"},
      {u"lesson-with-a-long-name-of-many-words.lrp", u"lesson-with-a-l…rds.lrp"},
      {u"英语听力第一册第二单元课件包.lrp", u"英语听力第一册第…包.lrp"},
      {u"😀😀😀😀😀😀😀😀😀😀😀😀😀😀.lrp", u"😀😀😀😀….lrp"},
  };
  for (const Case& c : cases) {
    const std::u16string shown = ShortenedName(c.name, 24);
    EXPECT_EQ(shown, c.shown) << ToUtf8(c.name);
    EXPECT_LE(Columns(shown), 24);
  }
}

}  // namespace
}  // namespace lrx
