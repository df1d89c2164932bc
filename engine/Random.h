#pragma once
// The program's own pseudo-random generator. It gives 15-bit values (0 to
// 32767), the range the word choices and the answer positions are computed
// for (r % 100 >= 80 brings a new word in with a chance of one in five), on
// every platform; the C library's rand() of this platform is 31-bit.
//
// A linear congruential generator: x = x * 214013 + 2531011 (mod 2^32), the
// value is bits 16-30 of x. Tests replace it with a source of their own.
#include <cstdint>

namespace lrx {

constexpr int kRandomMax = 32767;

void SeedRandom(std::uint32_t seed);
// The next value, 0..32767.
int NextRandom();

// Test hook: values come from the source instead (each reduced to 0..32767);
// a null source gives the generator back.
using RandomSource = int (*)(void* context);
void SetRandomSource(RandomSource source, void* context);

}  // namespace lrx
