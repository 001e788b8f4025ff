/*
 * Exercises the tilemap inside a running engine and scene, from single cell writes to raycasts
 * against the built ground. The fixture prepares a small tile set, an object with a tilemap and an
 * outline collider, and a "Spike" prefab whose recorder logs its transform on waking. Tests write
 * cells, rebuild directly or through a frame, then compare the log, the placed handles and the
 * collider's loops with what the cells call for. Each test gets a new fixture, so the map and the
 * log start empty.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/outline_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/tilemap/tilemap.h"

namespace leapgrid {
namespace {

using ::testing::ElementsAre;

constexpr uint16_t kGround = 1;
constexpr uint16_t kSpike = 2;
constexpr uint16_t kPlain = 3;
constexpr uint16_t kRowBrush = 7;
// Tiles the row brush draws.
constexpr uint16_t kSingle = 10, kLeftEnd = 11, kMiddle = 12, kRightEnd = 13, kInnerCorner = 14;

// What a placed object saw when it woke.
struct Woken {
  std::string label;
  Vector3 position;
  float rotation;
  Vector3 scale;
};

class WakeRecorder : public Component {
 public:
  explicit WakeRecorder(std::vector<Woken>* log) : log_(log) {}
  // A copy keeps the same log pointer, so copied recorders append to the same vector.
  WakeRecorder(const WakeRecorder&) = default;

 protected:
  // Reads the transform at the moment of waking, so a mirror applied afterwards would show up as a
  // wrong scale in the log.
  void Awake() override {
    const Transform& t = transform();
    log_->push_back({gameObject().name(), t.position(), t.rotation(), t.lossyScale()});
  }

 private:
  std::vector<Woken>* log_;
};

class TilemapTest : public ::testing::Test {
 protected:
  TilemapTest() {
    auto set = std::make_shared<TileSet>();
    set->AddTile(kGround, {"ground", "", true});
    set->AddTile(kSpike, {"spike", "Spike", false});
    set->AddTile(kPlain, {"plain", "", false});
    RuleBrush row;
    row.name = "row";
    // These rules care about all four sides, so each also demands that the unlisted sides are
    // empty. East plus north (5) matches none of them and falls back to kSingle.
    row.rules = {{kEast | kWest, kFourNeighbours, kMiddle},
                 {kEast, kFourNeighbours, kLeftEnd},
                 {kWest, kFourNeighbours, kRightEnd}};
    row.defaultTileId = kSingle;
    set->AddBrush(kRowBrush, row);
    RuleBrush corner;  // eight neighbours: only the north-east corner empty matters
    corner.neighbourhood = RuleBrush::Neighbourhood::Eight;
    // Required bits are 5 and cared-for bits 7: a mask of 5 matches, 7 does not, and the other
    // five neighbours have no say.
    corner.rules = {{kNorth | kEast, kNorth | kEast | kNorthEast, kInnerCorner}};
    corner.defaultTileId = kPlain;
    set->AddBrush(8, corner);
    // The row brush's tiles are ground, so its cells join the outline through the tile they draw.
    for (uint16_t id : {kSingle, kLeftEnd, kMiddle, kRightEnd, kInnerCorner}) set->AddTile(id, {"row", "", true});
    engine.prefabs().Register("Spike", [this](GameObject& root) {
      root.AddComponent<BoxCollider2D>(Vector2{0.8f, 0.4f}).SetIsTrigger(true);
      root.AddComponent<WakeRecorder>(&woken);
    });
    GameObject& o = engine.scene().CreateGameObject("Tilemap");
    o.SetTag("Ground");
    // The tilemap looks for this collider on its own object; without it, a rebuild would skip the
    // outline.
    o.AddComponent<OutlineCollider2D>();
    map = &o.AddComponent<Tilemap>(set);
  }

  TileData Tile(uint16_t id, bool h = false, bool v = false, bool r = false) { return {id, 0, h, v, r}; }
  // The tile id is the empty one, but a nonzero brush id keeps the value from counting as empty,
  // so SetCell writes it instead of erasing.
  TileData Brush(uint16_t brush) { return {kEmptyTileId, brush, false, false, false}; }
  void Frames(int n) { RunFrames(engine, clock, n, kFixedStep); }

  // Declared before the engine, which takes it on construction, and the engine before the scene
  // reference; members are initialised in this order.
  ManualClock clock;
  Engine engine{clock};
  Scene& scene = engine.scene();
  std::vector<Woken> woken;
  Tilemap* map = nullptr;
};

TEST_F(TilemapTest, CellsReadBackAsWritten) {
  struct Case {
    TileData written;
    TileData read;
  };
  // All cases go to the same cell, each replacing the one before. The empty value must stay last,
  // because the HasCell check after the loop relies on it.
  const Case cases[] = {
      {Tile(kPlain), Tile(kPlain)},
      {Tile(kPlain, false, false, true), Tile(kPlain, false, false, true)},
      {Tile(kPlain, true, true, false), Tile(kPlain, true, true, false)},
      {Tile(kPlain, true, false, true), Tile(kPlain, true, false, true)},
      {Tile(999), Tile(999)},  // not in the tile set: kept as written
      {Brush(kRowBrush), {kSingle, kRowBrush, false, false, false}},
      {{}, {}},  // writing an empty value erases
  };
  for (const Case& c : cases) {
    map->SetCell(3, 4, c.written);
    EXPECT_EQ(map->GetCell(3, 4), c.read);
    // The round trip uses the value as written, not as read, since a brush cell reads back with
    // the tile it draws.
    EXPECT_EQ(TileData::Unpack(c.written.Pack()), c.written);
  }
  EXPECT_FALSE(map->HasCell(3, 4));
  TileData empty = map->GetCell(-7, 40);
  EXPECT_EQ(empty.tileId, 65535);
  EXPECT_EQ(empty.brushId, 0);

  map->SetCell(0, 0, Tile(kPlain));
  map->SetCell(1, 0, Tile(kPlain));
  map->EraseCell(0, 0);
  EXPECT_FALSE(map->HasCell(0, 0));
  EXPECT_EQ(map->cellCount(), 1);
  map->ClearAllTiles();
  EXPECT_EQ(map->cellCount(), 0);
}

TEST_F(TilemapTest, BrushesDrawFromTheirNeighbours) {
  for (int x = 0; x < 3; ++x) map->SetCell(x, 0, Brush(kRowBrush));
  map->SetCell(3, 0, Tile(kPlain));  // another kind does not join the row
  EXPECT_EQ(map->GetCell(0, 0).tileId, kLeftEnd);
  EXPECT_EQ(map->GetCell(1, 0).tileId, kMiddle);
  EXPECT_EQ(map->GetCell(2, 0).tileId, kRightEnd);
  // Both ends must be redrawn by this one erasure: [0, 0] loses its east neighbour and [2, 0] its
  // west one.
  map->EraseCell(1, 0);
  EXPECT_EQ(map->GetCell(0, 0).tileId, kSingle);
  EXPECT_EQ(map->GetCell(2, 0).tileId, kSingle);
  // Four-neighbour brushes ignore corners.
  map->SetCell(1, 1, Brush(kRowBrush));
  // The new cell is north-east of [0, 0]; that bit is masked off before the rules run, leaving an
  // empty mask.
  EXPECT_EQ(map->GetCell(0, 0).tileId, kSingle);

  // Eight neighbours: the corner rule needs the north-east cell empty.
  map->SetCell(10, 10, Brush(8));
  map->SetCell(10, 11, Brush(8));
  map->SetCell(11, 10, Brush(8));
  EXPECT_EQ(map->GetCell(10, 10).tileId, kInnerCorner);
  // Filling the corner turns the mask at [10, 10] from 5 into 7, so the rule fails and the default
  // tile is drawn.
  map->SetCell(11, 11, Brush(8));
  EXPECT_EQ(map->GetCell(10, 10).tileId, kPlain);
}

TEST_F(TilemapTest, RebuildPlacesTemplatesTurnedAndMirroredInGridOrder) {
  struct Case {
    int x, y;
    bool h, v, r;
    float rotation;
    Vector2 scale;
  };
  // Written out of grid order; rows from the bottom come out first.
  const Case cases[] = {
      {5, 3, false, false, false, 0, {1, 1}},    {1, 3, false, false, true, 90, {1, 1}},
      {2, 1, true, true, false, 180, {1, 1}},    {0, 1, true, true, true, 270, {1, 1}},
      {4, 2, true, false, false, 0, {-1, 1}},    {3, 2, false, true, false, 0, {1, -1}},
      {6, 2, true, false, true, 90, {-1, 1}},
  };
  for (const Case& c : cases) map->SetCell(c.x, c.y, Tile(kSpike, c.h, c.v, c.r));
  map->SetCell(7, 7, Tile(kGround));
  EXPECT_TRUE(woken.empty()) << "writes alone place nothing";
  map->RebuildNow();

  // Row 1 gives x = 0, 2, row 2 gives 3, 4, 6 and row 3 gives 1, 5.
  const int order[] = {3, 2, 5, 4, 6, 1, 0};  // cases by (y, x)
  // Eight cells were written, but the ground tile at [7, 7] has no template and places nothing.
  ASSERT_EQ(woken.size(), 7u);
  ASSERT_EQ(map->placedObjects().size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const Case& c = cases[order[i]];
    SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
    const Woken& w = woken[static_cast<size_t>(i)];
    EXPECT_EQ(w.position, (Vector3{static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f, 0}));
    EXPECT_EQ(w.rotation, c.rotation);
    EXPECT_EQ(w.scale, (Vector3{c.scale.x, c.scale.y, 1})) << "mirrored before it woke";
    GameObject* o = map->placedObjects()[static_cast<size_t>(i)].Get();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->transform().parent(), &map->transform());
  }

  // A rebuild replaces them: the old ones leave at once, go at the frame's end.
  ObjectHandle old = map->placedObjects()[0];
  // Emptied so that the later count covers only the second build: seven spikes less the erased
  // one.
  woken.clear();
  map->EraseCell(5, 3);
  map->RequestRebuild();
  EXPECT_TRUE(woken.empty()) << "deferred";
  Frames(1);
  EXPECT_EQ(woken.size(), 6u);
  EXPECT_FALSE(old.Get()) << "freed at the end of the frame";
  EXPECT_FALSE(map->rebuildPending());

  ObjectHandle placed = map->placedObjects()[0];
  map->ClearAllTiles();
  // No frame has run since the clearing, so the object still exists, though inactive and marked
  // for destruction.
  ASSERT_NE(placed.Get(), nullptr);
  EXPECT_FALSE(placed->activeSelf());
  EXPECT_TRUE(placed->isDestroying());
  EXPECT_TRUE(map->placedObjects().empty());
  EXPECT_TRUE(map->GetComponent<OutlineCollider2D>()->loops().empty());
}

TEST_F(TilemapTest, GroundBecomesOneOutlineTaggedLikeTheTilemap) {
  // A 16 x 16 frame of ground plus a ledge of brush cells, and one spike.
  for (int i = 0; i < 16; ++i) {
    // The four corners are written twice, which changes nothing: the frame has 60 distinct cells.
    for (GridCell c : {GridCell{i, 0}, GridCell{i, 15}, GridCell{0, i}, GridCell{15, i}}) {
      map->SetCell(c.x, c.y, Tile(kGround));
    }
  }
  // Covers x from 5 to 9, with its top edge at y = 6.
  for (int x = 5; x < 9; ++x) map->SetCell(x, 5, Brush(kRowBrush));
  map->SetCell(3, 1, Tile(kSpike));
  map->RebuildNow();
  const auto& loops = map->GetComponent<OutlineCollider2D>()->loops();
  EXPECT_EQ(loops.size(), 3u) << "outside, inside and the ledge";

  PhysicsWorld& world = PhysicsWorld::Of(scene);
  RaycastHit2D hits[4];
  // Down onto the ledge: all ground is one collider, hit once at the ledge top.
  ASSERT_EQ(world.Raycast({6.5f, 10}, {0, -1}, 20, hits), 1) << "one collider for all ground";
  EXPECT_TRUE(hits[0].collider->CompareTag("Ground"));
  EXPECT_NEAR(hits[0].point.y, 6.0f, 1e-5f);
  // This ray passes left of the ledge, meets the spike in cell [3, 1] first and then the floor's
  // top at y = 1.
  ASSERT_EQ(world.Raycast({3.5f, 10}, {0, -1}, 20, hits), 2);
  EXPECT_EQ(hits[0].collider->name(), "Spike");
  EXPECT_NEAR(hits[1].point.y, 1.0f, 1e-5f);

  // Every rebuild brings a fresh physics world with the same bodies in it.
  int bodies = world.bodyCount();
  // No frame runs before the checks, so the replaced spike is still waiting to be destroyed; being
  // inactive, it must add neither a body nor a hit.
  map->RebuildNow();
  ASSERT_EQ(world.Raycast({3.5f, 10}, {0, -1}, 20, hits), 2);
  EXPECT_EQ(world.bodyCount(), bodies);
}

TEST_F(TilemapTest, UnknownTemplatesAreLoggedAndSkipped) {
  // The map hands out its tile set as const, so the test changes a copy and gives that back.
  auto set = std::make_shared<TileSet>(*map->tileSet());
  set->AddTile(kPlain, {"plain", "NoSuchPrefab", false});
  map->SetTileSet(set);
  map->SetCell(0, 0, Tile(kPlain));
  map->SetCell(1, 0, Tile(kSpike));
  log::ScopedCapture capture;
  map->RebuildNow();
  EXPECT_TRUE(capture.Contains("NoSuchPrefab"));
  // The failed cell leaves no null handle behind, and the spike after it in grid order is still
  // placed.
  EXPECT_EQ(map->placedObjects().size(), 1u);
}

}  // namespace
}  // namespace leapgrid
