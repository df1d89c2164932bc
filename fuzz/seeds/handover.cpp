// Hand-over streams: {piece size, bytes...}: a courseware path that goes on
// after its extension, a package, a text naming neither, an empty text, a
// count above the limit, an odd count, a wrong tag, no terminator within the
// count, a frame cut short, and two frames back to back.
#include <string>

#include "fuzz/seeds/Seeds.h"

namespace {

void PutU32(lrx::fuzz::SeedBytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// tag, count (the text's bytes with its terminator, plus countDelta), text.
lrx::fuzz::SeedBytes Stream(std::uint8_t piece, const std::u16string& text, std::int64_t countDelta = 0,
                            std::uint32_t tag = 0x77796E54, bool terminate = true) {
  lrx::fuzz::SeedBytes b = {piece};
  PutU32(b, tag);
  PutU32(b, static_cast<std::uint32_t>(static_cast<std::int64_t>(2 * (text.size() + 1)) + countDelta));
  for (char16_t c : text) {
    b.push_back(static_cast<std::uint8_t>(c & 0xFF));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  if (terminate) b.insert(b.end(), {0, 0});
  return b;
}

}  // namespace

LRX_FUZZ_SEEDS(handover) {
  seeds.Add("courseware", Stream(3, u"/home/学生/Documents/Fables.LRX.bak"));
  seeds.Add("package", Stream(64, u"/tmp/x.lrx.d/book.lrp"));
  seeds.Add("neither", Stream(1, u"/home/learner/notes.txt"));
  seeds.Add("empty", Stream(4, u""));
  seeds.Add("above-limit", Stream(7, u"abc", 9000));
  seeds.Add("odd-count", Stream(5, u"/a.lrx", -1));
  seeds.Add("wrong-tag", Stream(2, u"/a.lrx", 0, 0x54796E77));
  seeds.Add("no-terminator", Stream(6, u"/a.lrx", 0, 0x77796E54, false));
  seeds.Add("cut-short", Stream(2, u"/a/b.lrx", 10));
  lrx::fuzz::SeedBytes two = Stream(9, u"/one.lrx");
  const lrx::fuzz::SeedBytes second = Stream(9, u"/two.lrx");
  two.insert(two.end(), second.begin() + 1, second.end());
  seeds.Add("two-frames", two);
}
