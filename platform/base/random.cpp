#include "platform/base/random.h"

namespace leapgrid {
namespace {

// Seeded at load time with a fixed seed so that a run that never reseeds is
// still repeatable.
Random::State g_state = {123456789u, 362436069u, 521288629u, 88675123u};

}  // namespace

void Random::InitState(int32_t seed) {
  // Spread the seed over the four words with the Mersenne Twister's
  // initialisation multiplier, so nearby seeds give unrelated sequences.
  uint32_t s = static_cast<uint32_t>(seed);
  g_state.s0 = s;
  g_state.s1 = g_state.s0 * 1812433253u + 1u;
  g_state.s2 = g_state.s1 * 1812433253u + 1u;
  g_state.s3 = g_state.s2 * 1812433253u + 1u;
}

uint32_t Random::Next() {
  uint32_t t = g_state.s0 ^ (g_state.s0 << 11);
  g_state.s0 = g_state.s1;
  g_state.s1 = g_state.s2;
  g_state.s2 = g_state.s3;
  g_state.s3 = g_state.s3 ^ (g_state.s3 >> 19) ^ t ^ (t >> 8);
  return g_state.s3;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(Next() % span));
}

float Random::value() {
  // 23 bits of mantissa resolution, both ends reachable.
  return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

Random::State Random::state() { return g_state; }
void Random::SetState(const State& state) { g_state = state; }

}  // namespace leapgrid
