/*
 * Checks the frame figures on an empty run and on a made-up run of 300 frames whose slow ones sit
 * at known places.
 */
#include "app/frame_times.h"

#include <gtest/gtest.h>

namespace leapgrid {
namespace {

TEST(FrameTimesTest, SumsUpTheLongestFrameThePercentileAndTheHitches) {
  FrameTimes none;
  EXPECT_EQ(none.Summary(), "frames 0, longest 0.0 ms (frame 0), p99 0.0 ms, 0 over 50 ms");

  FrameTimes run;
  for (int i = 0; i < 200; ++i) run.Add(0.004);
  run.Add(0.051);  // frame 201
  run.Add(0.050);  // on the budget: not over it
  run.Add(0.120);  // frame 203, the longest
  for (int i = 0; i < 97; ++i) run.Add(0.005);
  EXPECT_EQ(run.count(), 300);
  EXPECT_DOUBLE_EQ(run.longest(), 0.120);
  EXPECT_EQ(run.longestFrame(), 203);
  EXPECT_EQ(run.overBudget(), 2);
  EXPECT_DOUBLE_EQ(run.Percentile(0.5), 0.004);
  // Sorted, indices 0 to 199 hold 0.004, 200 to 296 hold 0.005, and the three slow frames come
  // last. The rank is 296, the last of the 0.005 frames, so one more slow frame in place of a
  // 0.005 one would change the result.
  EXPECT_DOUBLE_EQ(run.Percentile(0.99), 0.005);
  EXPECT_DOUBLE_EQ(run.Percentile(1.0), 0.120);
  EXPECT_EQ(run.Summary(), "frames 300, longest 120.0 ms (frame 203), p99 5.0 ms, 2 over 50 ms");
}

}  // namespace
}  // namespace leapgrid
