// The frame a later start hands its command line over in: every byte that
// arrives from the other process is checked before the text is used.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/HandOver.h"
#include "platform/Messages.h"

namespace lrx {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Frame(std::uint32_t tag, std::uint32_t count, const Bytes& data) {
  Bytes out;
  for (std::uint32_t v : {tag, count})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(HandOverTest, ATextGoesOverWholeWithItsTerminator) {
  const std::u16string path = u"/home/学生/English.lrx";
  const Bytes frame = EncodeHandOver(path);
  ASSERT_EQ(frame.size(), kHandOverHeaderBytes + (path.size() + 1) * 2);
  // "wynT" with 'w' in the most significant byte, little-endian.
  EXPECT_EQ((Bytes{frame.begin(), frame.begin() + 4}), (Bytes{'T', 'n', 'y', 'w'}));

  std::u16string text;
  std::size_t used = 0;
  // Every cut short of the whole frame waits for more.
  for (std::size_t n = 0; n < frame.size(); ++n) {
    EXPECT_EQ(ParseHandOver({frame.data(), n}, &text, &used), HandOverParse::kIncomplete) << n;
  }
  Bytes withMore = frame;
  withMore.push_back(0x41);  // bytes behind the frame are not part of it
  ASSERT_EQ(ParseHandOver(withMore, &text, &used), HandOverParse::kDone);
  EXPECT_EQ(text, path);
  EXPECT_EQ(used, frame.size());

  // No text: the running program only comes to the front.
  ASSERT_EQ(ParseHandOver(EncodeHandOver(u""), &text, &used), HandOverParse::kDone);
  EXPECT_EQ(text, u"");
  // Longer than the limit: nothing to send.
  EXPECT_TRUE(EncodeHandOver(std::u16string(kHandOverMaxUnits, u'a')).empty());
  EXPECT_FALSE(EncodeHandOver(std::u16string(kHandOverMaxUnits - 1, u'a')).empty());
}

TEST(HandOverTest, FramesThatBreakTheRulesAreRefused) {
  const Bytes ab{'a', 0, 'b', 0, 0, 0};
  struct Case {
    const char* what;
    Bytes bytes;
    HandOverParse result;
    std::u16string text;
  };
  const Case cases[] = {
      {"well formed", Frame(COPYDATA_TAG_OPEN_PATH, 6, ab), HandOverParse::kDone, u"ab"},
      {"text ends early inside its count", Frame(COPYDATA_TAG_OPEN_PATH, 6, {'a', 0, 0, 0, 'b', 0}),
       HandOverParse::kDone, u"a"},
      {"wrong tag", Frame(0x12345678, 6, ab), HandOverParse::kBad, u""},
      {"wrong first byte refused at once", Bytes{'X'}, HandOverParse::kBad, u""},
      {"count 0", Frame(COPYDATA_TAG_OPEN_PATH, 0, {}), HandOverParse::kBad, u""},
      {"odd count", Frame(COPYDATA_TAG_OPEN_PATH, 5, ab), HandOverParse::kBad, u""},
      {"no terminator in the count", Frame(COPYDATA_TAG_OPEN_PATH, 4, ab), HandOverParse::kBad, u""},
      {"count past the limit refused before its data",
       Frame(COPYDATA_TAG_OPEN_PATH, static_cast<std::uint32_t>(kHandOverMaxBytes + 2), {}), HandOverParse::kBad, u""},
      {"huge count", Frame(COPYDATA_TAG_OPEN_PATH, 0xFFFFFFFE, {}), HandOverParse::kBad, u""},
  };
  for (const Case& c : cases) {
    std::u16string text = u"untouched";
    std::size_t used = 0;
    EXPECT_EQ(ParseHandOver(c.bytes, &text, &used), c.result) << c.what;
    if (c.result == HandOverParse::kDone) {
      EXPECT_EQ(text, c.text) << c.what;
      EXPECT_EQ(used, kHandOverHeaderBytes + 6) << c.what;
    }
  }
}

}  // namespace
}  // namespace lrx
