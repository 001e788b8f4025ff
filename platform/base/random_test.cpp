/*
 * Checks that equal seeds and restored states replay the same draws and that both Range overloads
 * keep their bounds. The generator is global, so each test seeds it first.
 */
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace leapgrid {
namespace {

std::vector<int32_t> Draw(int count) {
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(Random::Range(0, 1000));
  return out;
}

TEST(RandomTest, SameSeedGivesSameSequenceAndOtherSeedsDiffer) {
  Random::InitState(42);
  auto first = Draw(50);
  Random::InitState(42);
  // Draw advances the global state; without the second InitState this would compare draws 1-50
  // with 51-100.
  EXPECT_EQ(first, Draw(50));
  Random::InitState(43);
  EXPECT_NE(first, Draw(50));
}

TEST(RandomTest, RangesStayInBounds) {
  Random::InitState(7);
  for (int i = 0; i < 10000; ++i) {
    int32_t n = Random::Range(-100000, 100000);
    ASSERT_GE(n, -100000);
    ASSERT_LT(n, 100000);
    float f = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(RandomTest, StateRoundTrips) {
  Random::InitState(9);
  Random::State saved = Random::state();
  auto a = Draw(10);
  Random::SetState(saved);
  EXPECT_EQ(a, Draw(10));
}

}  // namespace
}  // namespace leapgrid
