#include "app/screen_fit.h"

#include <gtest/gtest.h>

namespace leapgrid {
namespace {

TEST(ScreenFitTest, TheScreenStaysBetweenATallPhoneAndATabletInsideTheWindow) {
  struct Case {
    int width;
    int height;
    Viewport screen;
    float match;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}, 0.0f},     // the phone layout itself
      {1080, 2400, {0, 0, 1080, 2400}, 0.0f}, // a tall phone: all of it, matching the width
      {900, 1200, {0, 0, 900, 1200}, 1.0f},   // a tablet: all of it, matching the height
      {1920, 1080, {555, 0, 810, 1080}, 1.0f},  // a desktop: bars at the sides
      {400, 1200, {0, 133, 400, 933}, 0.0f},   // taller than any phone: bars above and below
  };
  for (const Case& c : cases) {
    const Viewport screen = ScreenFit::ScreenIn(c.width, c.height);
    EXPECT_EQ(screen, c.screen) << c.width << "x" << c.height;
    EXPECT_EQ(ScreenFit::MatchFor(screen.width, screen.height), c.match) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace leapgrid
