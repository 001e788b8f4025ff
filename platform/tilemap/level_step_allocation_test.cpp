// Counts heap allocations while a level world steps in the steady state:
// bodies moving, triggers entered and left, and the per-step ground probes
// the character makes.
#include <gtest/gtest.h>

#include <array>

#include "platform/core/allocation_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/outline_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tilemap/tilemap.h"

namespace leapgrid {
namespace {

// Probes the ground below every fixed step, as the character does.
class Prober : public Component {
 protected:
  // The hits go into one array on the stack, overwritten by each probe, so the probes bring no
  // heap use of their own; just the counts are kept.
  void FixedUpdate() override {
    std::array<RaycastHit2D, 8> hits;
    PhysicsWorld& world = PhysicsWorld::Of(scene());
    Vector2 p = transform().position().xy();
    // The direction (-0.45, -0.55) is about 0.711 long, the distance given, so the ray spans just
    // that offset.
    found += world.Raycast(p, {-0.45f, -0.55f}, 0.711f, hits);
    found += world.Raycast(p, {0.45f, -0.55f}, 0.711f, hits);
    found += world.BoxCast(p, {0.5f, 0.5f}, 0, {0, -1}, 1, hits);
  }
  // Entering and leaving both count, so one full pass through a spike adds two.
  void OnTriggerEnter2D(Collider2D&) override { ++events; }
  void OnTriggerExit2D(Collider2D&) override { ++events; }

 public:
  int found = 0;
  int events = 0;
};

TEST(LevelStepAllocationTest, SteadyStateStepsDoNotAllocate) {
  ManualClock clock;
  Engine engine(clock);
  Scene& scene = engine.scene();
  // Tile 2 below refers to this prefab by its name, so the two strings must match.
  engine.prefabs().Register("Spike", [](GameObject& root) {
    root.AddComponent<BoxCollider2D>(Vector2{0.8f, 0.4f}).SetIsTrigger(true);
  });
  auto tiles = std::make_shared<TileSet>();
  tiles->AddTile(1, {"ground", "", true});
  tiles->AddTile(2, {"spike", "Spike", false});
  GameObject& mapObject = scene.CreateGameObject("Tilemap");
  mapObject.AddComponent<OutlineCollider2D>().SetFriction(0);
  auto& map = mapObject.AddComponent<Tilemap>(tiles);
  // Draws the border of a 16 x 16 square. Each corner is set twice with the same value, which
  // leaves one cell.
  for (int i = 0; i < 16; ++i) {
    for (GridCell c : {GridCell{i, 0}, GridCell{i, 15}, GridCell{0, i}, GridCell{15, i}}) {
      map.SetCell(c.x, c.y, {1, 0, false, false, false});
    }
  }
  // Six spikes, at x = 2, 4 up to 12, in the row just above the floor.
  for (int x = 2; x < 14; x += 2) map.SetCell(x, 1, {2, 0, false, false, false});
  map.RebuildNow();
  GameObject& box = scene.CreateGameObject("Box");
  box.transform().SetPosition({2.5f, 2.5f});
  auto& body = box.AddComponent<Rigidbody2D>();
  body.SetFreezeRotation(true);
  body.SetVelocity({6, 7});
  auto& collider = box.AddComponent<BoxCollider2D>(Vector2{0.8f, 0.8f});
  // No friction and full bounce keep the box from coming to rest, so the counted steps still have
  // contacts and trigger events to handle.
  collider.SetFriction(0);
  collider.SetBounciness(1);
  Prober& prober = box.AddComponent<Prober>();

  RunFrames(engine, clock, 300, kFixedStep);  // warm up: every vector reaches its size
  // The lambda holds nothing but the steps, so allocations of the setup and warm-up stay out of
  // the count.
  EXPECT_EQ(testing::CountAllocations([&] { RunFrames(engine, clock, 300, kFixedStep); }), 0);
  // Zero allocations would prove little if the probes hit nothing. This count and the next include
  // the warm-up.
  EXPECT_GT(prober.found, 0);
  EXPECT_GT(prober.events, 4) << "the box keeps passing through spikes";
}

}  // namespace
}  // namespace leapgrid
