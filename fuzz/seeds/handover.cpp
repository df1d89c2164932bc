// Hand-over streams: {piece size, frame bytes...}: a courseware path that
// goes on after its extension, a package, a text naming neither, an empty
// text, a frame above the limit, a frame cut short, invalid UTF-8, and two
// frames back to back.
#include <string>

#include "fuzz/seeds/Seeds.h"

namespace {

lrx::fuzz::SeedBytes Stream(std::uint8_t piece, const std::string& text, std::int64_t lengthDelta = 0,
                            const std::string& after = "") {
  lrx::fuzz::SeedBytes b = {piece};
  const auto n = static_cast<std::uint32_t>(static_cast<std::int64_t>(text.size()) + lengthDelta);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
  b.insert(b.end(), text.begin(), text.end());
  b.insert(b.end(), after.begin(), after.end());
  return b;
}

}  // namespace

LRX_FUZZ_SEEDS(handover) {
  seeds.Add("courseware", Stream(3, "/home/learner/Documents/Fables.LRX.bak"));
  seeds.Add("package", Stream(64, "/tmp/x.lrx.d/book.lrp"));
  seeds.Add("neither", Stream(1, "/home/learner/notes.txt"));
  seeds.Add("empty", Stream(4, ""));
  seeds.Add("above-limit", Stream(7, "abc", 5000));
  seeds.Add("cut-short", Stream(2, "/a/b.lrx", 10));
  seeds.Add("invalid-utf8", Stream(5, "/\xe4\xb9\xa6/\xff\xc0\xaf/\xed\xa0\x80.lrx"));
  seeds.Add("two-frames", Stream(9, "/one.lrx", 0, std::string("\x08\0\0\0/two.lrx", 12)));
}
