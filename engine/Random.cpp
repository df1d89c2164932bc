/*
 * One process-wide state that SeedRandom sets and NextRandom advances, unless a test source set
 * through SetRandomSource supplies the values instead.
 */
#include "engine/Random.h"

namespace lrx {

namespace {
std::uint32_t g_state = 1;
RandomSource g_source = nullptr;
void* g_context = nullptr;
}  // namespace

void SeedRandom(std::uint32_t seed) { g_state = seed; }

int NextRandom() {
  if (g_source) return g_source(g_context) & kRandomMax;
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & kRandomMax);
}

void SetRandomSource(RandomSource source, void* context) {
  g_source = source;
  g_context = source ? context : nullptr;
}

}  // namespace lrx
