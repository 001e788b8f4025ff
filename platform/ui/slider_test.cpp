/*
 * Tests the slider's value rules through its setters, its change reports through a recording
 * listener, and its pointer handling through simulated presses and drags on a slider with a fill
 * area.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

using SliderTest = testing::UiFixture;

TEST_F(SliderTest, ValuesAreClampedToTheRangeAndRoundedForWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set, expect;
  };
  // The last three rows use a backwards range. One slider serves all the rows, so each row sets
  // the limits and rounding again before its value.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f},  {0, 1, false, 2, 1},          {0, 1, false, -3, 0},
      {0, 10, true, 3.4f, 3},       {0, 10, true, 3.6f, 4},       {0, 10, true, 12.7f, 10},
      {5, -5, false, 7, 5},         {5, -5, false, -9, -5},       {5, -5, false, 1, 1},
  };
  GameObject& o = Box("Slider", {0, 0}, {200, 20});
  auto& slider = o.AddComponent<Slider>();
  for (const Case& c : cases) {
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.set);
    EXPECT_EQ(slider.value(), c.expect) << c.min << ".." << c.max << " set " << c.set;
  }
}

TEST_F(SliderTest, ChangesAreReportedOnceAndNotANumberIsRefused) {
  auto& slider = Box("Slider", {0, 0}, {200, 20}).AddComponent<Slider>();
  std::vector<float> seen;
  slider.onValueChanged.Add([&](float v) { seen.push_back(v); });
  slider.SetValue(0.5f);
  slider.SetValue(0.5f);
  slider.SetValue(std::numeric_limits<float>::quiet_NaN());
  slider.SetValueWithoutNotify(0.75f);
  slider.SetMaxValue(0.6f);  // the new range moves the value
  // Only two calls report: the first 0.5, and the new maximum, which pulls the silently set 0.75
  // down to 0.6. The repeated 0.5 and the NaN leave no entry.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.6f}));
  EXPECT_EQ(slider.value(), 0.6f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheFillArea) {
  GameObject& o = Box("Slider", {100, 100}, {200, 20});
  auto& slider = o.AddComponent<Slider>();
  GameObject& area = CreateStretchedUiObject(scene, "Fill Area", &o.transform());
  GameObject& fill = CreateStretchedUiObject(scene, "Fill", &area.transform());
  slider.SetFillRect(&RectOf(fill));
  slider.SetMinValue(0);
  slider.SetMaxValue(10);

  // The slider covers x 100 to 300 and the stretched area fills it, so x 150 is 50 / 200 of the
  // way, or 2.5 out of 10.
  ui.PointerDownAt({150, 110});
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  EXPECT_EQ(RectOf(fill).anchorMax(), Vector2(0.25f, 1)) << "the fill ends at the value";
  ui.PointerMoveTo({153, 110});  // no drag threshold for sliders
  // Three pixels more make 53 / 200, or 2.65.
  EXPECT_FLOAT_EQ(slider.value(), 2.65f);
  // Beyond the right edge the position is held at 1, giving the maximum.
  ui.PointerMoveTo({400, 110});
  ui.PointerUpAt({400, 110});
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);

  slider.SetDirection(Slider::Direction::RightToLeft);
  // A click in the middle gives 5 in either direction, so this step shows the value leaving 10 but
  // not the mirroring.
  ui.Click("Canvas/Slider/Fill Area");
  EXPECT_FLOAT_EQ(slider.value(), 5.0f);
  slider.SetInteractable(false);
  // If it were accepted, this press would give 9.5, since x 110 lies 0.05 from the left and the
  // direction is reversed.
  ui.PointerDownAt({110, 110});
  ui.PointerUpAt({110, 110});
  EXPECT_FLOAT_EQ(slider.value(), 5.0f);
}

}  // namespace
}  // namespace leapgrid
