/*
 * Tests outlines of solid cells by shape and by use. The shape test draws small grids as text and
 * compares corner counts and signed areas. The use test slides a box along the same floor built in
 * two ways, as one merged outline and as a box per cell. SlideAlong takes the floor builder as a
 * callback, so gravity, box and speed are the same in both runs.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/outline_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_pieces.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tilemap/ground_outline.h"

namespace leapgrid {
namespace {

// The first string is the top row, so y starts at the row count minus one and falls to 0: {".#",
// "#."} gives the cells (1, 1) and (0, 0). Characters other than '#' count as empty.
std::vector<GridCell> Cells(std::initializer_list<const char*> rowsTopDown) {
  std::vector<GridCell> out;
  int y = static_cast<int>(rowsTopDown.size()) - 1;
  for (const char* row : rowsTopDown) {
    for (int x = 0; row[x]; ++x) {
      if (row[x] == '#') out.push_back({x, y});
    }
    --y;
  }
  return out;
}

TEST(GroundOutlines, MergeCellsIntoCornerOnlyLoops) {
  struct Case {
    const char* name;
    std::vector<GridCell> cells;
    std::vector<int> corners;  // per loop
    std::vector<float> areas;  // signed, per loop: holes are negative
  };
  // Loops come out in the order of their first edge in grid order, and the expected lists follow
  // that. The frame starts with its outer border, 4 x 4 = 16, then the 2 x 2 hole, which runs
  // clockwise and counts as -4.
  const Case cases[] = {
      {"one cell", Cells({"#"}), {4}, {1}},
      {"a row", Cells({"#####"}), {4}, {5}},
      {"an L", Cells({"#..", "#..", "###"}), {6}, {5}},
      {"a frame", Cells({"####", "#..#", "#..#", "####"}), {4, 4}, {16, -4}},
      {"corner touch", Cells({".#", "#."}), {4, 4}, {1, 1}},
      {"two apart", Cells({"#.#"}), {4, 4}, {1, 1}},
      {"nothing", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loops = GroundOutlines(c.cells);
    ASSERT_EQ(loops.size(), c.corners.size());
    for (size_t i = 0; i < loops.size(); ++i) {
      EXPECT_EQ(static_cast<int>(loops[i].size()), c.corners[i]);
      EXPECT_FLOAT_EQ(physics_detail::TwiceSignedArea(loops[i]) / 2.0f, c.areas[i]);
    }
  }
  // Cell size scales the corners.
  auto scaled = GroundOutlines(Cells({"##"}), {0.5f, 2.0f});
  ASSERT_EQ(scaled.size(), 1u);
  // Two cells of 0.5 x 2 make a rectangle 1 wide and 2 high, so the area is 2.
  EXPECT_FLOAT_EQ(physics_detail::TwiceSignedArea(scaled[0]) / 2.0f, 2.0f);
}

// A box pushed along a long floor of single cells, sliding without friction.
// Returns its slowest horizontal speed and largest vertical speed on the way.
struct Slide {
  // Starts far above any real speed, so the first measured step replaces it.
  float minSpeedX = 1e9f;
  float maxSpeedY = 0.0f;
  float endX = 0.0f;
};

Slide SlideAlong(const std::function<void(Scene&, const std::vector<GridCell>&)>& buildFloor) {
  ManualClock clock;
  Engine engine(clock);
  Scene& scene = engine.scene();
  PhysicsWorld::Of(scene).SetGravity({0, -30});
  std::vector<GridCell> floor;
  for (int x = 0; x < 40; ++x) floor.push_back({x, 0});
  buildFloor(scene, floor);
  GameObject& box = scene.CreateGameObject("Box");
  // The floor's top is at y = 1 and the box reaches 0.4 below its centre, so it starts 0.12 above
  // the floor and drops.
  box.transform().SetPosition({1.5f, 1.52f});
  auto& body = box.AddComponent<Rigidbody2D>();
  body.SetFreezeRotation(true);
  box.AddComponent<BoxCollider2D>(Vector2{0.8f, 0.8f}).SetFriction(0);
  // The drop must be over before measuring starts, or its falling speed would end up in maxSpeedY.
  RunFrames(engine, clock, 20, kFixedStep);  // settle
  body.SetVelocity({8, 0});
  Slide s;
  // The step limit ends the run when the box gets stuck; endX then tells which of the two
  // conditions stopped it.
  for (int i = 0; i < 400 && box.transform().position().x < 36.0f; ++i) {
    RunFrames(engine, clock, 1, kFixedStep);
    s.minSpeedX = std::min(s.minSpeedX, body.velocity().x);
    s.maxSpeedY = std::max(s.maxSpeedY, std::fabs(body.velocity().y));
  }
  s.endX = box.transform().position().x;
  return s;
}

TEST(GroundOutlines, ABoxSlidesAcrossMergedGroundWithoutCatching) {
  Slide merged = SlideAlong([](Scene& scene, const std::vector<GridCell>& cells) {
    GameObject& ground = scene.CreateGameObject("Ground");
    auto& outline = ground.AddComponent<OutlineCollider2D>();
    outline.SetFriction(0);
    outline.SetLoops(GroundOutlines(cells));
  });
  EXPECT_GT(merged.endX, 36.0f);
  // Nothing should brake the box without friction, so its speed has to stay at 8 but for rounding.
  EXPECT_GT(merged.minSpeedX, 7.99f);
  EXPECT_LT(merged.maxSpeedY, 0.01f);

  Slide boxes = SlideAlong([](Scene& scene, const std::vector<GridCell>& cells) {
    for (const GridCell& c : cells) {
      GameObject& tile = scene.CreateGameObject("Tile");
      // A cell's position is its lower left corner, so the centre lies half a unit further on both
      // axes.
      tile.transform().SetPosition({static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f});
      tile.AddComponent<BoxCollider2D>().SetFriction(0);
    }
  });
  // The same floor as one box per cell catches the box on a seam: what the
  // merged outline is for.
  EXPECT_LT(boxes.endX, 36.0f);
}

}  // namespace
}  // namespace leapgrid
