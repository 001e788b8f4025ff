/*
 * Drives a ScrollRect through simulated wheel, drag and key input and checks where its content
 * ends up. One test walks tall content through a chain of steps, each starting from the offset the
 * last one left, so their order matters. The other gives the view content shorter than itself,
 * which must stay put.
 */
#include "platform/ui/scroll_rect.h"

#include <functional>

#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid::testing {
namespace {

// A view 300 high at (100, 100) of the 800 x 600 canvas, hanging content of
// `contentHeight` from its top edge.
class ScrollRectTest : public UiFixture {
 protected:
  ScrollRect& View(float contentHeight) {
    GameObject& view = Box("View", {}, {200.0f, 300.0f});
    RectOf(view).SetPivot({0.0f, 1.0f});
    RectOf(view).SetAnchoredPosition({100.0f, 400.0f});
    view.AddComponent<RectMask2D>();
    GameObject& content = Box("Content", {}, {200.0f, contentHeight}, &view);
    RectOf(content).SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    RectOf(content).SetPivot({0.0f, 1.0f});
    RectOf(content).SetAnchoredPosition({});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&RectOf(content));
    Frame();
    return scroll;
  }
  // The view spans x 100 to 300 and y 100 to 400, so this is its centre.
  static constexpr Vector2 kInside{200.0f, 250.0f};
};

TEST_F(ScrollRectTest, TheWheelDragsAndKeysMoveTheContentBetweenItsEnds) {
  ScrollRect& scroll = View(900.0f);
  // Content 900 high less a view 300 high leaves 600 to scroll.
  ASSERT_EQ(scroll.MaxOffset(), 600.0f);
  struct Step {
    const char* what;
    std::function<void()> act;
    float offset;
  };
  // Two wheel lines at the default 60 units give 120. PageUp moves 0.9 of 300, so 600 becomes 330,
  // and one arrow key then takes off 60 to reach 270.
  const Step steps[] = {
      {"wheel 2 lines towards the player", [&] { ASSERT_TRUE(ui.Wheel("View", -2.0f)); }, 120.0f},
      {"wheel past the top", [&] { ui.Wheel("View", 5.0f); }, 0.0f},
      {"drag up 100 px", [&] {
         ui.PointerDownAt(kInside);
         // The expected offset is the whole 100 px travelled since the press, not just the part
         // after the drag was recognised.
         for (float y : {20.0f, 60.0f, 100.0f}) ui.PointerMoveTo(kInside + Vector2(0.0f, y));
         ui.PointerUpAt(kInside + Vector2(0.0f, 100.0f));
       }, 100.0f},
      {"End, after the press selected the view", [&] { ui.KeyPress(KeyCode::End); }, 600.0f},
      {"Down at the end", [&] { ui.KeyPress(KeyCode::DownArrow); }, 600.0f},
      {"PageUp", [&] { ui.KeyPress(KeyCode::PageUp); }, 330.0f},
      {"Up", [&] { ui.KeyPress(KeyCode::UpArrow); }, 270.0f},
      {"Home", [&] { ui.KeyPress(KeyCode::Home); }, 0.0f},
      {"drag down at the top", [&] { ui.Drag("View", {0.0f, -80.0f}); }, 0.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_FLOAT_EQ(scroll.Offset(), step.offset);
  }
}

TEST_F(ScrollRectTest, ContentThatFitsDoesNotMove) {
  ScrollRect& scroll = View(120.0f);
  // 120 less 300 is negative, so the maximum has to stop at 0.
  EXPECT_EQ(scroll.MaxOffset(), 0.0f);
  ui.Wheel("View", -3.0f);
  ui.Drag("View", {0.0f, 90.0f});
  EXPECT_EQ(scroll.Offset(), 0.0f);
}

}  // namespace
}  // namespace leapgrid::testing
