// The engine's global seeded random generator.
//
// One generator for the whole game (xorshift128). Everything that must replay
// exactly draws from here after an explicit InitState, never from the C++
// library's unseeded engines. The state can be saved and restored so a test or
// a level build can run on a known sequence without disturbing the rest.
#pragma once

#include <cstdint>

namespace leapgrid {

class Random {
 public:
  struct State {
    uint32_t s0, s1, s2, s3;
    bool operator==(const State&) const = default;
  };

  // Reseeds the generator; the same seed always gives the same sequence.
  static void InitState(int32_t seed);

  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();

  static State state();
  static void SetState(const State& state);

 private:
  static uint32_t Next();
};

}  // namespace leapgrid
