#pragma once
// Seed builders: each target's seeds, made from the project's fixture
// builders. A builder is registered with LRX_FUZZ_SEEDS(target) in a file of
// fuzz/seeds/; make-fuzz-seeds writes every seed to fuzz/corpus/TARGET/NAME.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lrx::fuzz {

using SeedBytes = std::vector<std::uint8_t>;

class SeedList {
 public:
  void Add(std::string name, SeedBytes bytes) { seeds.emplace_back(std::move(name), std::move(bytes)); }
  std::vector<std::pair<std::string, SeedBytes>> seeds;
};

struct SeedBuilder {
  const char* target;
  void (*build)(SeedList&);
};

std::vector<SeedBuilder>& SeedBuilders();

// Runs a tool (sox, lame) to make a seed; the bytes of the file it wrote, or
// none when it failed.
SeedBytes MadeByTool(const std::string& command, const std::string& outputName);

}  // namespace lrx::fuzz

#define LRX_FUZZ_SEEDS(target)                                                       \
  static void BuildSeeds_##target(::lrx::fuzz::SeedList& seeds);                     \
  static const bool registered_##target =                                            \
      (::lrx::fuzz::SeedBuilders().push_back({#target, BuildSeeds_##target}), true); \
  static void BuildSeeds_##target(::lrx::fuzz::SeedList& seeds)
