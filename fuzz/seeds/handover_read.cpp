// The hand-over streams of the frame's own target, read here through the
// running program's socket, and frames at the size limit and past it, which
// arrive over several reads of the socket.
#include <string>

#include "fuzz/seeds/Seeds.h"

namespace {

lrx::fuzz::SeedBytes Frame(std::uint8_t piece, std::size_t units, std::uint32_t count) {
  lrx::fuzz::SeedBytes b = {piece, 'T', 'n', 'y', 'w'};
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(count >> (8 * i)));
  for (std::size_t i = 0; i + 1 < units; ++i) b.insert(b.end(), {static_cast<std::uint8_t>('a' + i % 26), 0});
  b.insert(b.end(), {0, 0});
  return b;
}

}  // namespace

LRX_FUZZ_SEEDS(handover_read) {
  for (const lrx::fuzz::SeedBuilder& b : lrx::fuzz::SeedBuilders()) {
    if (std::string(b.target) == "handover") b.build(seeds);
  }
  seeds.Add("at-limit", Frame(63, 4096, 8192));
  seeds.Add("past-limit", Frame(63, 4097, 8194));
}
