#include "play/sim/player.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/sim/player_tuning.h"
#include "play/sim/sim_test_world.h"

namespace leapgrid {
namespace {

using testing::GridFromRows;
using testing::SimWorld;

const TileGrid kFlat = GridFromRows({
    "..P.............",
    "################",
});

// Steps until `done` holds, at most `limit` steps; false when it never did.
bool StepUntil(SimWorld& world, const std::function<bool()>& done, int limit = 300) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    world.Step();
  }
  return done();
}

// Starts on the flat floor and lets the character land and run.
Player& RunningOnTheFlat(SimWorld& world) {
  EXPECT_TRUE(world.BuildAndStart(kFlat));
  world.Step(10);
  Player& player = *world.player();
  EXPECT_EQ(player.state, PlayerState::OnGround);
  EXPECT_LE(player.pauseTime, 0.0f);
  return player;
}

TEST(Player, RunsAndTurnsAtWalls) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({
      "#.P...........#.",
      "################",
  })));
  Player& player = *world.player();
  world.Step(10);
  const float x = world.playerPosition().x;
  world.Step(5);
  EXPECT_NEAR(world.playerPosition().x - x, 5 * 0.02f * player_tuning::kMoveSpeed, 1e-4f);
  ASSERT_TRUE(StepUntil(world, [&] { return player.isFlip; }));
  EXPECT_NEAR(world.playerPosition().x, 14.0f - player_tuning::kBodyWidth / 2, 0.06f);
  ASSERT_TRUE(StepUntil(world, [&] { return !player.isFlip; }));
  EXPECT_NEAR(world.playerPosition().x, 1.0f + player_tuning::kBodyWidth / 2, 0.06f);
  EXPECT_EQ(player.state, PlayerState::OnGround);
}

TEST(Player, ATurnedBirthPointStartsFacingLeft) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"........L.......", "################"})));
  Player& player = *world.player();
  EXPECT_TRUE(player.isFlip);
  EXPECT_EQ(player.transform().rotation(), 0.0f);
  world.Step(12);
  EXPECT_LT(world.playerPosition().x, 8.5f);
}

TEST(Player, ThreeTapsQueueTwoGroundJumpsInOneStep) {
  SimWorld world;
  Player& player = RunningOnTheFlat(world);
  for (int i = 0; i < 3; ++i) world.control->Jump();
  EXPECT_EQ(player.doJumpFlag, 2);

  const int32_t tick = player.tick;
  world.Step();
  // Both were ground jumps: the state stays OnGround until the next probe.
  EXPECT_EQ(player.mapRecord->tick, (std::vector<int32_t>{tick, tick}));
  EXPECT_EQ(player.jumpFlag, 1);
  EXPECT_EQ(player.doJumpFlag, 0);
  EXPECT_EQ(world.control->PlayCount("Jump"), 2u);
  EXPECT_GT(player.rb->velocity().y, 0.0f);

  // One air jump is left.
  world.Step(3);
  world.control->Jump();
  world.Step();
  EXPECT_EQ(player.jumpFlag, 2);
  EXPECT_EQ(player.mapRecord->tick.size(), 3u);
}

TEST(Player, OffALedgeTwoAirJumpsRemainTheSecondTinted) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({
      ".P..............",
      "#####...........",
      "................",
      "................",
      "################",
  })));
  Player& player = *world.player();
  ASSERT_TRUE(StepUntil(world, [&] { return player.state == PlayerState::Jump; }));
  EXPECT_EQ(player.jumpFlag, 0);
  const SpriteRenderer& sprite = *player.GetComponent<SpriteRenderer>();

  world.control->Jump();
  world.Step();
  world.Frame();
  EXPECT_EQ(player.jumpFlag, 1);
  EXPECT_EQ(sprite.color(), Color::white());
  EXPECT_EQ(world.control->PlayCount("Jump"), 1u);

  world.control->Jump();
  world.Step();
  world.Frame();
  EXPECT_EQ(player.jumpFlag, 2);
  EXPECT_EQ(sprite.color(), player.doubleJumpColor);
  EXPECT_NE(player.doubleJumpColor, Color::white());
  EXPECT_EQ(world.control->PlayCount("TwiceJump"), 1u);

  const float rising = player.rb->velocity().y;
  world.control->Jump();
  world.Step();
  EXPECT_EQ(player.mapRecord->tick.size(), 2u);
  EXPECT_EQ(player.doJumpFlag, 0);
  EXPECT_LT(player.rb->velocity().y, rising);
  EXPECT_EQ(world.control->PlayCount("Jump") + world.control->PlayCount("TwiceJump"), 2u);
}

TEST(Player, LandingStopsTheRunForAMoment) {
  SimWorld world;
  Player& player = RunningOnTheFlat(world);
  world.control->Jump();
  world.Step();
  ASSERT_TRUE(StepUntil(world, [&] { return player.state == PlayerState::Jump; }));
  ASSERT_TRUE(StepUntil(world, [&] { return player.state == PlayerState::OnGround; }));
  EXPECT_EQ(player.jumpFlag, 0);
  EXPECT_EQ(player.pausedVelocity, Vector2(0.0f, -player.fallMultiplier));
  // 0.05 s of stop: three steps of 0.02 s before the remainder runs out.
  const float x = world.playerPosition().x;
  int stopped = 0;
  while (stopped < 10) {
    world.Step();
    if (world.playerPosition().x != x) break;
    ++stopped;
  }
  EXPECT_EQ(stopped, 2);  // the landing step itself is the first of the three
  EXPECT_GT(world.playerPosition().x, x);
}

TEST(Player, GripsAWallThenSlidesAndJumpsOffIt) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({
      "........#.......",
      "........#.......",
      "........#.......",
      "........#.......",
      "........#.......",
      "..P.....#.......",
      "################",
  })));
  Player& player = *world.player();
  ASSERT_TRUE(StepUntil(world, [&] { return world.playerPosition().x > 6.6f; }));
  world.control->Jump();
  ASSERT_TRUE(StepUntil(world, [&] { return player.state == PlayerState::Climb; }, 60));
  EXPECT_EQ(player.jumpFlag, 0);

  // The grip: 0.15 s without sliding (the grab step and seven more).
  std::vector<float> heights{world.playerPosition().y};
  for (int i = 0; i < 12; ++i) {
    world.Step();
    heights.push_back(world.playerPosition().y);
  }
  for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(heights[i], heights[0]) << "step " << i;
  // Then the slow slide.
  EXPECT_NEAR(heights[11] - heights[10], -player.climbFallSpeed * 0.02f, 1e-4f);
  EXPECT_EQ(player.state, PlayerState::Climb);

  world.control->Jump();
  world.Step();
  EXPECT_TRUE(player.isFlip);
  EXPECT_EQ(player.jumpFlag, 1);
  EXPECT_EQ(player.state, PlayerState::Jump);
  EXPECT_FLOAT_EQ(player.rb->velocity().x, -player.moveSpeed);
  EXPECT_GT(player.rb->velocity().y, 0.0f);
}

// Heights of the character's centre over the floor, step by step, from a
// jump on the flat until it lands; with a second jump `secondAt` steps later.
std::vector<float> JumpProfile(int secondAt = -1) {
  SimWorld world;
  Player& player = RunningOnTheFlat(world);
  const float floor = world.playerPosition().y;
  world.control->Jump();
  std::vector<float> heights;
  for (int i = 0; i < 80; ++i) {
    if (i == secondAt) world.control->Jump();
    world.Step();
    heights.push_back(world.playerPosition().y - floor);
    if (i > 2 && player.state == PlayerState::OnGround) break;
  }
  return heights;
}

TEST(Player, AGroundJumpClearsOneTileAndADoubleJumpAboutTwoAndAHalf) {
  const std::vector<float> single = JumpProfile();
  const float top = *std::max_element(single.begin(), single.end());
  EXPECT_GT(top, 1.1f);
  EXPECT_LT(top, 1.4f);
  const auto apex = static_cast<int>(std::max_element(single.begin(), single.end()) - single.begin());
  const std::vector<float> twice = JumpProfile(apex);
  const float twiceTop = *std::max_element(twice.begin(), twice.end());
  EXPECT_GT(twiceTop, 2.3f);
  EXPECT_LT(twiceTop, 2.7f);
}

TEST(Player, FlippedGravityMirrorsTheWholeMotion) {
  // The same jump from the floor, and upside down from the ceiling.
  auto profile = [](bool flipped) {
    SimWorld world;
    EXPECT_TRUE(world.BuildAndStart(GridFromRows({
        "################",
        "................",
        "................",
        "................",
        "................",
        "................",
        "..P.............",
        "################",
    })));
    Player& player = *world.player();
    world.Step(10);
    if (flipped) {
      world.control->FlipGravity(true);
      EXPECT_EQ(player.transform().localScale().y, -1.0f);
      EXPECT_TRUE(StepUntil(world, [&] { return player.state == PlayerState::Jump; }, 10));
      EXPECT_TRUE(StepUntil(world, [&] { return player.state == PlayerState::OnGround; }, 100));
      world.Step(5);
    }
    std::vector<float> moves;
    float last = world.playerPosition().y;
    world.control->Jump();
    for (int i = 0; i < 20; ++i) {
      world.Step();
      moves.push_back(world.playerPosition().y - last);
      last = world.playerPosition().y;
    }
    EXPECT_EQ(player.jumpFlag, 1);
    return moves;
  };
  const std::vector<float> normal = profile(false);
  const std::vector<float> mirrored = profile(true);
  ASSERT_EQ(normal.size(), mirrored.size());
  for (size_t i = 0; i < normal.size(); ++i) EXPECT_NEAR(mirrored[i], -normal[i], 1e-5f) << "step " << i;
}

TEST(Player, FlippedGravityClampsTheFallUpwards) {
  SimWorld world;
  Player& player = RunningOnTheFlat(world);
  world.control->FlipGravity(true);
  EXPECT_EQ(player.jumpFlag, 0);
  world.Step(30);  // nothing above: it falls upwards
  EXPECT_FLOAT_EQ(player.rb->velocity().y, player.maxFallSpeed);
  EXPECT_EQ(player.state, PlayerState::Jump);
}

// Positions of a run with live taps before the given steps, and its record.
struct Trace {
  std::vector<Vector2> positions;
  std::vector<int32_t> ticks;
};

const TileGrid kCourse = GridFromRows({
    "................",
    "................",
    "..........#.....",
    "...P......#.....",
    "#####.....#.....",
    "................",
    "################",
});

Trace LiveRun(const std::vector<int>& tapSteps) {
  SimWorld world;
  EXPECT_TRUE(world.BuildAndStart(kCourse));
  Trace run;
  for (int step = 0; step < 150; ++step) {
    for (int tap : tapSteps) {
      if (tap == step) world.control->Jump();
    }
    world.Step();
    run.positions.push_back(world.playerPosition());
  }
  run.ticks = world.player()->mapRecord->tick;
  return run;
}

Trace Replay(const std::vector<int32_t>& ticks) {
  SimWorld world;
  world.control->isPlayRecored = true;
  auto level = std::make_shared<MapData>();
  level->mapTileDatas = kCourse;
  level->mapRecord->tick = ticks;
  world.generator->findMapData = level;
  world.generator->SetLevelType(LevelType::Find);
  EXPECT_TRUE(world.generator->Generate());
  world.Frame();
  world.Start();
  EXPECT_EQ(world.player()->tickCount, static_cast<int32_t>(ticks.size()));
  Trace run;
  for (int step = 0; step < 150; ++step) {
    world.Step();
    run.positions.push_back(world.playerPosition());
  }
  run.ticks = world.player()->mapRecord->tick;
  return run;
}

TEST(Player, AReplayOfTheRecordRetracesTheRunExactly) {
  // A tap right after the start is recorded at tick 0 and replayed in the
  // first step, which otherwise only waits.
  // A jump off the ledge, an air jump while falling past it (the tap after
  // it finds both jumps used), a jump that clings to the wall, and one more.
  const Trace live = LiveRun({0, 30, 31, 70, 95});
  EXPECT_EQ(live.ticks, (std::vector<int32_t>{0, 29, 69, 94}));
  const Trace replay = Replay(live.ticks);
  EXPECT_EQ(replay.ticks, live.ticks);  // a replay records nothing
  ASSERT_EQ(replay.positions.size(), live.positions.size());
  for (size_t i = 0; i < live.positions.size(); ++i) {
    ASSERT_EQ(replay.positions[i], live.positions[i]) << "step " << i;
  }
}

TEST(Player, ATapJustAfterTheFirstStepIsReplayedWhereItWasMade) {
  // Taps before the first and before the second step: the first step waits
  // and both steps count tick 0, so the second tap is performed and recorded
  // one step later, where a replay can make it again.
  const Trace live = LiveRun({0, 1});
  EXPECT_EQ(live.ticks, (std::vector<int32_t>{0, 1}));
  const Trace replay = Replay(live.ticks);
  ASSERT_EQ(replay.positions.size(), live.positions.size());
  for (size_t i = 0; i < live.positions.size(); ++i) {
    ASSERT_EQ(replay.positions[i], live.positions[i]) << "step " << i;
  }
}

TEST(Player, AnEmptyRecordReplaysWithoutJumps) {
  const Trace replay = Replay({});
  const Trace live = LiveRun({});
  EXPECT_EQ(replay.positions, live.positions);
}

TEST(Player, ATapBeforeTheStartJumpsOnceStepsAreCounted) {
  SimWorld world;
  ASSERT_TRUE(world.Build(kFlat));
  world.control->isGameEnd = false;
  Player& player = *world.player();
  world.control->SetPlayerJump();
  EXPECT_TRUE(player.isJumpOnStart);
  player.StartMove();
  world.Step(3);
  EXPECT_FALSE(player.isJumpOnStart);
  EXPECT_EQ(player.mapRecord->tick, (std::vector<int32_t>{1}));
}

TEST(Player, PortalMoveHappensAtTheEndOfTheNextStepAndResetsJumps) {
  SimWorld world;
  Player& player = RunningOnTheFlat(world);
  world.control->Jump();
  world.Step(2);
  ASSERT_EQ(player.jumpFlag, 1);
  player.PortalTo({12.5f, 5.5f});
  EXPECT_NE(world.playerPosition(), Vector2(12.5f, 5.5f));
  world.Step();
  // Put there before the physics step, which then moves it on by one step.
  EXPECT_LT(Distance(player.rb->position(), Vector2(12.5f, 5.5f)), 0.25f);
  EXPECT_EQ(player.jumpFlag, 0);
}

TEST(Player, SpritesFollowTheStateAndTheRole) {
  SimWorld world;
  world.control->roleId = 2;
  Player& player = RunningOnTheFlat(world);
  const SpriteRenderer& sprite = *player.GetComponent<SpriteRenderer>();
  world.Frame();
  EXPECT_EQ(sprite.sprite(), "Role_2_OnGround");
  world.control->Jump();
  world.Step(2);
  world.Frame();
  EXPECT_EQ(sprite.sprite(), "Role_2_Jump");
  ASSERT_TRUE(StepUntil(world, [&] { return player.rb->velocity().y < 0.0f; }));
  world.Frame();
  EXPECT_EQ(sprite.sprite(), "Role_2_Fall");

  player.ChangeNextSprite();
  EXPECT_EQ(world.control->roleId, 3);
  world.Frame();
  EXPECT_EQ(sprite.sprite(), "Role_3_Fall");
  player.ChangeSpriteId(5);
  player.ChangeNextSprite();  // after the last role comes the first
  EXPECT_EQ(world.control->roleId, 0);

  world.control->roleId = 4;
  Player::changeRoleEvent.Invoke();
  EXPECT_EQ(player.playerSprite.name, "Role_4");
}

}  // namespace
}  // namespace leapgrid
