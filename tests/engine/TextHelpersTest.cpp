/*
 * These tests check the text helpers and the minute clock. FormatArgs fills a char16_t buffer from
 * an argument array and returns the length it wrote. AppendAscii, CopyWide and AppendNumber return
 * the end pointer, so their calls chain. GetClockMinutes and the random seed read whichever
 * FakePlatform SetPlatform installed, and fall back to the system clock once it is cleared.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/CoursewareFile.h"
#include "engine/FileIO.h"
#include "engine/Random.h"
#include "platform/fake/FakePlatform.h"

namespace lrx {
namespace {

TEST(FormatArgs, Cases) {
  struct Case {
    const char16_t* format;
    std::uint32_t args[5];
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"当前卷子共%u道题,%u分.\n\n您选了%u道题,正确%u道,得分%u.",
       {20, 100, 18, 15, 75},
       u"当前卷子共20道题,100分.\n\n您选了18道题,正确15道,得分75."},
      {u"%u%u", {1, 2}, u"12"},
      {u"%u items", {3}, u"3 items"},
      {u"total %u", {42}, u"total 42"},
      {u"100%", {}, u"100%"},
      {u"%%u", {7}, u"%7"},
      {u"%q%u", {5}, u"%q5"},
      {u"%x", {255}, u"ff"},
      {u"%d", {0xFFFFFFFFu}, u"-1"},
      {u"%d|%u", {0x80000000u, 0xFFFFFFFFu}, u"-2147483648|4294967295"},
      {u"", {}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToUtf8(c.format)));
    char16_t out[128];
    // Pre-filling with '#' makes a missing terminator or a short write show up in the string
    // comparison below.
    std::fill(std::begin(out), std::end(out), u'#');
    std::size_t n = FormatArgs(out, c.format, c.args);
    EXPECT_EQ(std::u16string(out), std::u16string(c.expected));
    // The returned count excludes the terminator: an empty format gives 0.
    EXPECT_EQ(n, std::char_traits<char16_t>::length(c.expected));
  }
}

TEST(TextHelpers, AppendAsciiSignExtendsAndChains) {
  char16_t out[16];
  char16_t* end = AppendAscii(out, "v2");
  // Narrow chars are sign-extended: 0x80 becomes U+FF80 and 0xFF becomes U+FFFF.
  end = AppendAscii(end, "\x41\x80\xFF");
  EXPECT_EQ(end - out, 5);
  EXPECT_EQ(std::u16string(out), std::u16string(u"v2A\uFF80\uFFFF"));
}

TEST(TextHelpers, CopyWideAndAppendNumber) {
  char16_t out[32];
  char16_t* end = CopyWide(out, u"abcdef", 3);
  EXPECT_EQ(*end, 0);
  // A count of 0 copies nothing but still returns a usable end pointer.
  end = CopyWide(end, u"XY", 0);
  end = AppendNumber(end, 0xABu, 2);
  end = AppendNumber(end, 7u, 0);
  EXPECT_EQ(std::u16string(out), u"abcXYab7");
}

TEST(TextHelpers, WidenInPlaceZeroExtends) {
  char16_t buf[4];
  // Three narrow bytes are packed at the start of the char16_t buffer, and WidenInPlace
  // zero-extends them to code units.
  std::memcpy(buf, "a\x80\xFF", 3);
  WidenInPlace(buf, 3);
  EXPECT_EQ(std::u16string(buf, 3), std::u16string(u"a\u0080\u00FF"));
}

TEST(TextHelpers, Utf8Boundary) {
  std::u16string text = u"lrx/语言/\U0001F600.lrx";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(ToUtf8(u"语"), "\xE8\xAF\xAD");
  // An invalid UTF-8 byte becomes U+FFFD.
  EXPECT_EQ(FromUtf8("a\xFF"), std::u16string(u"a\uFFFD"));
}

TEST(Clock, MinutesFromThePlatformClock) {
  FakePlatform fake;
  SetPlatform(&fake);
  // fileTime counts 100 ns units, 600000000 per minute; adding 599999999 stays inside minute
  // 12345, so minutes round down.
  fake.fileTime = 600000000ull * 12345 + 599999999ull;
  fake.clockMs = 0;
  EXPECT_EQ(GetClockMinutes(), 12345u);
  // 60000 ms is one minute: 12345 becomes 12346.
  fake.Advance(60000);
  EXPECT_EQ(GetClockMinutes(), 12346u);
  // Above 32 bits of minutes the value is truncated.
  fake.clockMs = 0;
  fake.fileTime = 600000000ull * ((1ull << 32) + 9);
  EXPECT_EQ(GetClockMinutes(), 9u);
  // The seed comes from the same clock: equal times give equal sequences.
  SeedRandomFromClock();
  int first = NextRandom();
  SeedRandomFromClock();
  EXPECT_EQ(NextRandom(), first);
  SetPlatform(nullptr);

  // Without a platform: the system clock, today somewhere after 2020.
  std::uint32_t now = GetClockMinutes();
  EXPECT_GT(now, 210000000u);  // 2020-01-01 is about 221 million minutes after 1601
}

}  // namespace
}  // namespace lrx
