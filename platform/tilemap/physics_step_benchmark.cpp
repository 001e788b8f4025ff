// Fixed steps per second for one 16 x 16 level world: through the engine
// (tilemap build, bodies, contact events, one frame per fixed step) and the
// same bodies stepped in bare Box2D. The gap is the engine's overhead, which
// BM_EngineToBareRatio gives as one number from interleaved runs.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/outline_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/tilemap/ground_outline.h"
#include "platform/tilemap/tilemap.h"

namespace leapgrid {
namespace {

constexpr uint16_t kGround = 1;
constexpr uint16_t kSpike = 2;
// These values feed both worlds below, so a change here keeps the comparison even.
constexpr Vector2 kSpikeSize{0.8f, 0.4f};
constexpr Vector2 kBoxStart{2.5f, 2.5f};
constexpr Vector2 kBoxVelocity{3.0f, 7.0f};
constexpr float kBoxSize = 0.8f;

// Kept apart because the bare world merges ground cells into outlines but gives each spike a body
// of its own.
struct Level {
  std::vector<GridCell> ground;
  std::vector<GridCell> spikes;
};

// A frame of ground, three platforms and eight spikes.
Level MakeLevel() {
  Level level;
  for (int i = 0; i < 16; ++i) {
    level.ground.push_back({i, 0});
    level.ground.push_back({i, 15});
    // The rows at y = 0 and y = 15 already hold the corners, so the side columns leave them out:
    // 32 + 28 = 60 border cells without a duplicate.
    if (i > 0 && i < 15) {
      level.ground.push_back({0, i});
      level.ground.push_back({15, i});
    }
  }
  for (int x = 3; x < 8; ++x) level.ground.push_back({x, 4});
  // This wall stands on the floor row, so its outline merges with the frame's inner border instead
  // of forming a loop of its own.
  for (int y = 1; y < 7; ++y) level.ground.push_back({10, y});
  for (int x = 5; x < 13; ++x) level.ground.push_back({x, 9});
  // x = 10 is left out because the wall occupies that cell.
  for (int x : {1, 2, 8, 9, 11, 12, 13, 14}) level.spikes.push_back({x, 1});
  return level;
}

// The level world through the engine: tilemap, bodies, contact events, one
// frame per fixed step.
class EngineWorld {
 public:
  EngineWorld() {
    Level level = MakeLevel();
    Scene& scene = engine_.scene();
    engine_.prefabs().Register("Spike", [](GameObject& root) {
      root.AddComponent<BoxCollider2D>(kSpikeSize).SetIsTrigger(true);
    });
    auto tiles = std::make_shared<TileSet>();
    tiles->AddTile(kGround, {"ground", "", true});
    tiles->AddTile(kSpike, {"spike", "Spike", false});
    GameObject& mapObject = scene.CreateGameObject("Tilemap");
    mapObject.SetTag("Ground");
    mapObject.AddComponent<OutlineCollider2D>().SetFriction(0);
    auto& map = mapObject.AddComponent<Tilemap>(tiles);
    for (GridCell c : level.ground) map.SetCell(c.x, c.y, {kGround, 0, false, false, false});
    for (GridCell c : level.spikes) map.SetCell(c.x, c.y, {kSpike, 0, false, false, false});
    // Building the map in the constructor keeps its cost out of the timed Step calls.
    map.RebuildNow();
    GameObject& box = scene.CreateGameObject("Box");
    box.transform().SetPosition(kBoxStart);
    auto& body = box.AddComponent<Rigidbody2D>();
    body.SetFreezeRotation(true);
    body.SetVelocity(kBoxVelocity);
    auto& collider = box.AddComponent<BoxCollider2D>(Vector2{kBoxSize, kBoxSize});
    // Friction 0 and bounciness 1 keep the box bouncing for the whole run; BareWorld sets the same
    // on its fixture.
    collider.SetFriction(0);
    collider.SetBounciness(1);
  }
  void Step() {
    // The clock has to move before the frame, which then finds one fixed step of time to simulate.
    clock_.Advance(kFixedStep);
    engine_.Frame();
  }
  int bodies() { return PhysicsWorld::Of(engine_.scene()).bodyCount(); }

 private:
  // Declared before engine_, which is constructed from it: members are built in this order and
  // destroyed in reverse, so the clock outlives the engine.
  ManualClock clock_;
  Engine engine_{clock_};
};

// The same bodies in a bare Box2D world.
class BareWorld {
 public:
  BareWorld() : world_(b2Vec2(PhysicsWorld::kDefaultGravity.x, PhysicsWorld::kDefaultGravity.y)) {
    Level level = MakeLevel();
    // Box2D skips sleeping bodies, which would make some steps cheaper than others.
    world_.SetAllowSleeping(false);
    b2BodyDef groundDef;
    // A default b2BodyDef is static. This one body carries every ground loop.
    b2Body* ground = world_.CreateBody(&groundDef);
    for (const auto& loop : GroundOutlines(level.ground)) {
      std::vector<b2Vec2> v;
      for (Vector2 p : loop) v.emplace_back(p.x, p.y);
      b2ChainShape chain;
      // CreateLoop copies the points and CreateFixture clones the shape, so both locals may go at
      // the end of each round. The chain closes itself; the first point must not be repeated.
      chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
      b2FixtureDef fd;
      fd.shape = &chain;
      fd.friction = 0;
      ground->CreateFixture(&fd);
    }
    for (GridCell c : level.spikes) {
      b2BodyDef def;
      def.position.Set(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f);
      b2PolygonShape shape;
      // SetAsBox takes half sizes, so a 0.8 x 0.4 spike passes 0.4 and 0.2.
      shape.SetAsBox(0.5f * kSpikeSize.x, 0.5f * kSpikeSize.y);
      b2FixtureDef fd;
      fd.shape = &shape;
      // A sensor reports overlaps without pushing back, as the trigger does in the engine world.
      fd.isSensor = true;
      world_.CreateBody(&def)->CreateFixture(&fd);
    }
    b2BodyDef boxDef;
    boxDef.type = b2_dynamicBody;
    boxDef.fixedRotation = true;
    boxDef.position.Set(kBoxStart.x, kBoxStart.y);
    boxDef.linearVelocity.Set(kBoxVelocity.x, kBoxVelocity.y);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(0.5f * kBoxSize, 0.5f * kBoxSize);
    b2FixtureDef boxFixture;
    boxFixture.shape = &boxShape;
    boxFixture.density = 1;
    boxFixture.friction = 0;
    // Box2D takes the larger restitution of two touching fixtures, so 1 on the box is enough
    // although the ground keeps its default of 0.
    boxFixture.restitution = 1;
    world_.CreateBody(&boxDef)->CreateFixture(&boxFixture);
  }
  void Step() {
    // Step length and iteration counts come from the engine's own constants, so the solver is
    // given the same amount of work.
    world_.Step(static_cast<float>(kFixedStep), PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
  }
  int bodies() const { return world_.GetBodyCount(); }

 private:
  b2World world_;
};

template <class World>
void BM_LevelStep(benchmark::State& state) {
  // Built before the loop, so construction is not timed. The world carries over from one iteration
  // to the next.
  World world;
  for (auto _ : state) world.Step();
  // kIsRate divides the number of iterations by the measured time, and one iteration is one step.
  state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                          benchmark::Counter::kIsRate);
  // Shown so a reader can check that both worlds hold the same number of bodies before comparing
  // their speeds.
  state.counters["bodies"] = world.bodies();
}
BENCHMARK(BM_LevelStep<EngineWorld>)->Name("BM_LevelStepThroughEngine");
BENCHMARK(BM_LevelStep<BareWorld>)->Name("BM_LevelStepBareBox2D");

template <class World>
double SecondsFor(World& world, int steps) {
  // steady_clock does not jump when the system time is set, so a difference cannot turn negative.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < steps; ++i) world.Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one sample. The vector comes by value because nth_element reorders it. An even
// count gives the upper of the two middle values: {4, 1, 3, 2} gives 3.
double Median(std::vector<double> samples) {
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
  return samples[samples.size() / 2];
}

// The engine's overhead as one number: each iteration times a block of steps
// in both worlds, taking turns on which goes first, so that a busy machine
// slows both alike; `engine_over_bare` is the ratio of the medians.
void BM_EngineToBareRatio(benchmark::State& state) {
  // Timing a block of many steps makes the cost of reading the clock small next to the work
  // measured.
  constexpr int kBlock = 500;
  EngineWorld engine;
  BareWorld bare;
  std::vector<double> engineSeconds;
  std::vector<double> bareSeconds;
  bool engineFirst = true;
  for (auto _ : state) {
    // The bare block sits between two opposite tests of one flag, so the engine runs either before
    // or after it, and each iteration adds one sample to both lists.
    if (engineFirst) engineSeconds.push_back(SecondsFor(engine, kBlock));
    bareSeconds.push_back(SecondsFor(bare, kBlock));
    if (!engineFirst) engineSeconds.push_back(SecondsFor(engine, kBlock));
    engineFirst = !engineFirst;
  }
  const double engineMedian = Median(engineSeconds);
  const double bareMedian = Median(bareSeconds);
  state.counters["engine_over_bare"] = engineMedian / bareMedian;
  // The samples are seconds per block: 0.01 s for 500 steps is 0.00002 s, or 20 microseconds per
  // step.
  state.counters["engine_us_per_step"] = engineMedian / kBlock * 1e6;
  state.counters["bare_us_per_step"] = bareMedian / kBlock * 1e6;
}
// The fixed count gives each median 200 samples, which makes 100,000 steps per world, instead of
// leaving the number to the library.
BENCHMARK(BM_EngineToBareRatio)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace leapgrid
