/*
 * Checks where rectangles end up in world space, how direct moves and parent resizes carry
 * through, and how grid groups and canvas scaling feed into that. The fixture supplies the scene,
 * engine and an 800 x 600 overlay canvas, so world units equal pixels there. Some tests rely on
 * the position queries to refresh the parent chain themselves, while those that involve a layout
 * group or a scaler run a layout step first.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/ui_test_fixture.h"

namespace leapgrid {
namespace {

using RectTransformTest = testing::UiFixture;

// Uses only the lower-left and upper-right corners, which describes the whole rectangle as long as
// nothing is rotated. GetWorldCorners updates the chain, so callers need no layout step for plain
// anchored objects.
Rect WorldBounds(RectTransform& r) {
  auto c = r.GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionPlaceTheRectangleInItsParent) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect world;
  };
  // The parent covers x 100..500, y 100..300 on an 800 x 600 overlay canvas.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {0, 0}, {275, 190, 50, 20}},
      {"fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100, 400, 200}},
      {"fills with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {110, 120, 380, 160}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {30, 30}, {-10, -10}, {460, 260, 30, 30}},
      {"bar along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {100, 260, 400, 40}},
      {"lower-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}, {5, -5}, {305, 195, 10, 10}},
  };
  // For the margins case, 400 - 20 = 380 and 200 - 40 = 160 around the centre (300, 200) give the
  // corner (110, 120). For the upper-right case the pivot lies at (490, 290), and taking off the
  // size of 30 gives (460, 260).
  GameObject& parent = Box("Parent", {100, 100}, {400, 200});
  for (const Case& c : cases) {
    GameObject& o = CreateUiObject(scene, c.name, &parent.transform());
    RectTransform& r = RectOf(o);
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.sizeDelta);
    r.SetAnchoredPosition(c.anchoredPosition);
    EXPECT_EQ(WorldBounds(r), c.world) << c.name;
  }
}

TEST_F(RectTransformTest, ChildrenFollowTheirAnchorsWhenTheParentResizes) {
  GameObject& parent = Box("Parent", {100, 100}, {400, 200});
  GameObject& pin = CreateUiObject(scene, "Pin", &parent.transform(), {20, 20});
  RectTransform& r = RectOf(pin);
  r.SetAnchors({1, 1}, {1, 1});
  r.SetAnchoredPosition({-10, -10});
  // The parent's upper-right corner is at (500, 300), and the pin's centred pivot sits 10 in from
  // it on both axes.
  EXPECT_EQ(r.worldCenter(), Vector3(490, 290, 0));

  // The parent grows from its lower-left pivot, so its upper-right corner moves to (700, 400). No
  // layout step runs here: worldCenter updates the chain by itself.
  RectOf(parent).SetSizeDelta({600, 300});
  EXPECT_EQ(r.worldCenter(), Vector3(690, 390, 0)) << "still 10 in from the upper-right corner";
  EXPECT_EQ(r.anchoredPosition(), Vector2(-10, -10));
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyIsAdoptedAsTheAnchoredPosition) {
  // The parent's pivot is its lower-left corner; the child is anchored to
  // the parent's centre, 200 x 100 from there.
  GameObject& parent = Box("Parent", {100, 100}, {400, 200});
  GameObject& o = CreateUiObject(scene, "Moved", &parent.transform(), {20, 20});
  RectTransform& r = RectOf(o);
  // The anchor reference is (200, 100), so this move stands for (30, 40). The getter reports it
  // before any layout step has adopted it.
  o.transform().SetLocalPosition({230, 140, 0});
  EXPECT_EQ(r.anchoredPosition(), Vector2(30, 40));
  Canvas::ForceUpdateCanvases(engine);
  EXPECT_EQ(o.transform().localPosition(), Vector3(230, 140, 0)) << "a layout step keeps the move";

  // Reparenting with the world position kept is a move as well.
  o.transform().SetParent(&canvas->transform());
  // The world point is (100 + 230, 100 + 140) = (330, 240). Measured from the canvas centre (400,
  // 300), that makes (-70, -60).
  Canvas::ForceUpdateCanvases(engine);
  EXPECT_EQ(r.worldCenter(), Vector3(330, 240, 0));
  EXPECT_EQ(r.anchoredPosition(), Vector2(-70, -60)) << "relative to the canvas centre now";
}

TEST_F(RectTransformTest, ScaleZeroCollapsesTheRectangleButKeepsItsLayoutPlace) {
  GameObject& parent = Box("Parent", {0, 0}, {300, 100});
  auto& grid = parent.AddComponent<GridLayoutGroup>();
  grid.cellSize = {50, 50};
  GameObject& a = CreateUiObject(scene, "A", &parent.transform());
  GameObject& b = CreateUiObject(scene, "B", &parent.transform());
  GameObject& c = CreateUiObject(scene, "C", &parent.transform());
  // Only the middle child is collapsed, so a group that skipped it would show up as C sliding into
  // the second cell, at x 75 instead of 125.
  b.transform().SetLocalScale(Vector3::zero());
  Canvas::ForceUpdateCanvases(engine);

  EXPECT_FALSE(RectOf(a).IsCollapsed());
  EXPECT_TRUE(RectOf(b).IsCollapsed());
  EXPECT_EQ(RectOf(b).anchoredPosition(), Vector2(75, -25)) << "B keeps the second cell";
  EXPECT_EQ(RectOf(c).worldCenter(), Vector3(125, 75, 0)) << "C stays in the third cell";
}

// Each case lays out six visible children and probes four of them: the first two show the fill
// direction, and children 3 and 4 show where the filling wraps.
TEST_F(RectTransformTest, GridLayoutFillsCellsByConstraintCornerAndAxis) {
  using G = GridLayoutGroup;
  struct Case {
    const char* name;
    G::Constraint constraint;
    int count;
    G::Corner corner;
    G::Axis axis;
    // Cell (column, row from the top) of children 0, 1, 3 and 4.
    int cells[4][2];
  };
  const Case cases[] = {
      {"3 columns", G::Constraint::FixedColumnCount, 3, G::Corner::UpperLeft, G::Axis::Horizontal,
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"2 rows, vertical", G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Vertical,
       {{0, 0}, {0, 1}, {1, 1}, {2, 0}}},
      {"3 columns from the lower right", G::Constraint::FixedColumnCount, 3, G::Corner::LowerRight,
       G::Axis::Horizontal, {{2, 1}, {1, 1}, {2, 0}, {1, 0}}},
      {"flexible: 4 fit the width", G::Constraint::Flexible, 0, G::Corner::UpperLeft, G::Axis::Horizontal,
       {{0, 0}, {1, 0}, {3, 0}, {0, 1}}},
  };
  // The flexible case has 255 - 5 = 250 units of width. Four cells need 4 * 50 + 3 * 10 = 230 and
  // fit, five would need 290, so child 4 opens the second row.
  for (const Case& c : cases) {
    GameObject& parent = Box(c.name, {0, 0}, {255, 200});
    auto& grid = parent.AddComponent<G>();
    grid.cellSize = {50, 40};
    grid.spacing = {10, 5};
    grid.padding.left = 5;
    grid.padding.top = 5;
    grid.constraint = c.constraint;
    grid.constraintCount = c.count;
    grid.startCorner = c.corner;
    grid.startAxis = c.axis;
    RectTransform* children[6];
    for (int i = 0; i < 6; ++i) children[i] = &RectOf(CreateUiObject(scene, "Item", &parent.transform()));
    // An inactive child must take no cell. In the lower-right case a seventh item would add a
    // third row and push child 0 down from row 1 to row 2.
    GameObject& hidden = CreateUiObject(scene, "Hidden", &parent.transform());
    hidden.SetActive(false);
    ForceRebuildLayoutImmediate(RectOf(parent));

    const int probes[4] = {0, 1, 3, 4};
    for (int p = 0; p < 4; ++p) {
      Rect r = WorldBounds(*children[probes[p]]);
      // One column step is the cell width plus spacing, 50 + 10, and one row step is 40 + 5. Rows
      // count down from the parent's top edge at 200, so the sign is negative.
      float expectX = 5.0f + 60.0f * static_cast<float>(c.cells[p][0]);
      float expectTop = 200.0f - 5.0f - 45.0f * static_cast<float>(c.cells[p][1]);
      EXPECT_EQ(r.xMin(), expectX) << c.name << " child " << probes[p];
      EXPECT_EQ(r.yMax(), expectTop) << c.name << " child " << probes[p];
      EXPECT_EQ(r.size(), Vector2(50, 40)) << c.name;
    }
    parent.SetActive(false);
  }
}

// The expected factors fit a reference resolution of 800 x 600, which the scaler has without being
// given one. A 1600 x 300 screen has ratios 2 and 0.5; an even match gives 1, their geometric
// mean, not the average 1.25. For 1600 x 600 the ratios are 2 and 1: Expand takes the smaller,
// Shrink the larger.
TEST(CanvasScalerTest, ScaleFactorFollowsTheScreenAsConfigured) {
  using S = CanvasScaler;
  struct Case {
    S::ScaleMode mode;
    S::ScreenMatchMode match;
    float matchWidthOrHeight;
    Vector2 screen;
    float factor;
  };
  const Case cases[] = {
      {S::ScaleMode::ConstantPixelSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 1200}, 1.5f},
      {S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 1200}, 2.0f},
      {S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 0, {800, 1200}, 1.0f},
      {S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 1, {800, 1200}, 2.0f},
      {S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1600, 300}, 1.0f},
      {S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::Expand, 0, {1600, 600}, 1.0f},
      {S::ScaleMode::ScaleWithScreenSize, S::ScreenMatchMode::Shrink, 0, {1600, 600}, 2.0f},
  };
  for (const Case& c : cases) {
    S scaler;
    scaler.uiScaleMode = c.mode;
    // Set in every case, so the screen-size cases also show that this value does not leak into
    // their result.
    scaler.scaleFactor = 1.5f;
    scaler.screenMatchMode = c.match;
    scaler.matchWidthOrHeight = c.matchWidthOrHeight;
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(c.screen), c.factor) << c.screen.x << "x" << c.screen.y;
  }
}

// The screen is twice the reference in both directions. The canvas rectangle therefore shrinks to
// 400 x 300 in its own units, and the scale of 2 brings it back to the full 800 x 600.
TEST_F(RectTransformTest, AScaledCanvasStillCoversTheScreen) {
  auto& scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {400, 300};
  Canvas::ForceUpdateCanvases(engine);
  RectTransform& r = RectOf(canvas->gameObject());
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_EQ(r.rect().size(), Vector2(400, 300));
  EXPECT_EQ(WorldBounds(r), Rect(0, 0, 800, 600));
}

}  // namespace
}  // namespace leapgrid
