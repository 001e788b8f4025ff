// Each tile kind's behaviour in a small level built through the map generator.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/core/animator.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/sim/bullet.h"
#include "play/sim/cannon.h"
#include "play/sim/door.h"
#include "play/sim/flip_gravity.h"
#include "play/sim/ghost.h"
#include "play/sim/one_time_ground.h"
#include "play/sim/player_tuning.h"
#include "play/pool/pool_object_control.h"
#include "play/sim/sim_test_world.h"
#include "play/sim/trap_motion.h"
#include "play/sim/water_box.h"

namespace leapgrid {
namespace {

using testing::GridFromRows;
using testing::SimWorld;

// Tests done() before each step, so a condition that already holds costs no step. The default
// limit of 400 steps of 0.02 s gives up after 8 s, and the check after the loop still sees the
// effect of the final step.
bool StepUntil(SimWorld& world, const std::function<bool()>& done, int limit = 400) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    world.Step();
  }
  return done();
}

// isAlive can still be read after the death, when the character's object is already inactive.
bool Dead(const SimWorld& world) { return !world.player()->isAlive; }

// The rows run from top to bottom. The character runs right from P, so a hazard that stands still
// has to lie to its right to be met.
struct HazardCase {
  const char* name;
  std::vector<const char*> rows;
};

// Every hazard kills the character's hurt box with a camera shake, and the
// death reaches game control (the level ends).
TEST(Devices, EveryHazardKills) {
  const std::vector<HazardCase> cases{
      {"Spike", {"..P...^.........", "################"}},
      {"MiniSpike", {"..P...m.........", "################"}},
      {"Spike on a wall", {"..P.....(.......", "################"}},
      {"MoveSpike", {"..P.....M.......", "################"}},
      {"Saw", {"..P.....X.......", "################"}},
      {"Ghost", {"........G.......", "..P.............", "################"}},
      {"Ghost_Fast", {"..........F.....", "..P.............", "################"}},
      {"Cannon bullet", {"..P.........<...", "################"}},
      {"Cannon_Slow bullet", {"..P.........c...", "################"}, },
  };
  for (const HazardCase& c : cases) {
    SCOPED_TRACE(c.name);
    SimWorld world;
    TileGrid grid(kMapWidth, kMapHeight);
    // Adds '(' to the symbols for these grids as tile 41, the spike on a wall.
    const std::map<char, int32_t> wallSpike{{'(', 41}};
    // The rows are passed on by count, two or three. A case with any other number of rows would
    // keep the empty grid made above, without a character to kill.
    if (c.rows.size() == 2) grid = GridFromRows({c.rows[0], c.rows[1]}, wallSpike);
    if (c.rows.size() == 3) grid = GridFromRows({c.rows[0], c.rows[1], c.rows[2]}, wallSpike);
    // Matches the case by its name, so renaming the case would leave the cannon unturned. Column
    // 12, row 1 is the cell of the 'c', since rows count from the bottom.
    if (std::string(c.name) == "Cannon_Slow bullet") grid(12, 1) = 121;  // turned to fire left
    // A failed ASSERT leaves the whole test, so the cases after it do not run; the EXPECT lines
    // below let the loop go on.
    ASSERT_TRUE(world.BuildAndStart(grid));
    EXPECT_TRUE(StepUntil(world, [&] { return Dead(world); }));
    EXPECT_FALSE(world.player()->gameObject().activeSelf());
    EXPECT_TRUE(world.control->isGameEnd);
    // Exactly one sound means that the death was handled once, even if the hurt box met the hazard
    // more than once.
    EXPECT_EQ(world.control->PlayCount("Die"), 1u);
  }
}

TEST(Devices, NothingActsOnceTheLevelHasEnded) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"#.P.^.K.T.T.U.W#", "################"})));
  world.control->isGameEnd = true;  // as after a death or a win
  world.Step(250);                  // runs through everything and back
  Player& player = *world.player();
  // The flag makes CharacterContact return null, so the spike, the key, the portals, the flipper
  // and the door must all stay as they were built while the character runs past for 5 s.
  EXPECT_TRUE(player.isAlive);
  EXPECT_FALSE(player.isFlipGravity);
  EXPECT_FALSE(player.isPortal);
  EXPECT_TRUE(world.Placed("Key")->activeSelf());
  EXPECT_FALSE(world.PlacedComponent<Door>("Door")->hasHit);
  EXPECT_FALSE(world.PlacedComponent<Portal>("Portal")->isEnter);
  // The character still runs, so this checks that the walls at both ends kept it inside the level.
  EXPECT_GT(player.transform().position().x, 0.0f);
}

TEST(Devices, TheDoorOpensOnceEveryKeyIsTaken) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"..P..K...K...W..", "################"})));
  Door& door = *world.PlacedComponent<Door>("Door");
  // Two K tiles give a count of 2, and the door must stay locked at 2 and at 1.
  EXPECT_EQ(Key::keyCount, 2);
  EXPECT_TRUE(door.isLocked());
  // A body that is not simulated gets no contacts, so the locked door cannot be entered even if
  // the character runs through it.
  EXPECT_FALSE(door.rb->simulated());
  EXPECT_EQ(door.GetComponent<SpriteRenderer>()->sprite(), "Door_Locked");

  GameObject& first = *world.Placed("Key", 0);
  // Index 0 is the left key, at column 5, which the runner reaches before the one at column 9.
  ASSERT_TRUE(StepUntil(world, [&] { return !first.activeSelf(); }));
  EXPECT_EQ(Key::keyCount, 1);
  EXPECT_TRUE(door.isLocked());
  EXPECT_EQ(world.control->PlayCount("Key"), 1u);

  GameObject& second = *world.Placed("Key", 1);
  ASSERT_TRUE(StepUntil(world, [&] { return !second.activeSelf(); }));
  EXPECT_EQ(Key::keyCount, 0);
  EXPECT_FALSE(door.isLocked());
  // The last key going away must reach the door through its listener in the same step, as nothing
  // else steps the world between the two checks.
  EXPECT_TRUE(door.rb->simulated());
  EXPECT_EQ(door.GetComponent<SpriteRenderer>()->sprite(), "Door_Unlocked");

  log::ScopedCapture capture;
  ASSERT_TRUE(StepUntil(world, [&] { return door.hasHit; }));
  EXPECT_TRUE(world.control->isGameEnd);
  EXPECT_TRUE(capture.Contains("Win"));
  EXPECT_FALSE(world.player()->gameObject().activeSelf());
}

TEST(Devices, AKeyDisabledAnyOtherWayCountsAsTaken) {
  SimWorld world;
  ASSERT_TRUE(world.Build(GridFromRows({"..P......K...W..", "################"})));
  Door& door = *world.PlacedComponent<Door>("Door");
  // locked_ starts out false, so a locked door here shows that Build has already run Door::Start.
  EXPECT_TRUE(door.isLocked());
  // The character is nowhere near the key, so only the count changing as the key is disabled can
  // open the door.
  world.Placed("Key")->SetActive(false);
  EXPECT_FALSE(door.isLocked());
}

TEST(Devices, ADoorWithoutKeysIsOpenAtOnce) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"..P.....W.......", "################"})));
  Door& door = *world.PlacedComponent<Door>("Door");
  // With a count of 0 the check in Door::Start leaves the door open, without any key event.
  EXPECT_FALSE(door.isLocked());
  ASSERT_TRUE(StepUntil(world, [&] { return door.hasHit; }));
  EXPECT_TRUE(world.control->isGameEnd);
}

// Counts a cannon's shots, seen step by step as its last bullet going live.
struct ShotCounter {
  explicit ShotCounter(const Cannon* watched) : cannon(watched) {}
  const Cannon* cannon;
  int shots = 0;
  ObjectHandle last;
  bool wasLive = false;

  void Observe() {
    const PoolObjectControl* bullet = cannon->bulletPoolObj.Get();
    // Before the first shot there is no bullet, and the remembered state stays untouched.
    if (bullet == nullptr) return;
    const ObjectHandle now(&bullet->gameObject());
    const bool live = bullet->gameObject().activeSelf();
    // The pool can hand out the same object again, so a changed handle alone would miss shots;
    // turning from inactive to live counts too. With shots 1.25 s apart and a life of 1 s, a
    // reused bullet is inactive for about 0.25 s, or some 12 steps, which is long enough to be
    // seen.
    if (live && (!(now == last) || !wasLive)) ++shots;
    last = now;
    wasLive = live;
  }
};

TEST(Devices, TheTwoCannonsDifferByTheirFiringAnimation) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"..C.......c.....", "................", "################"})));
  ShotCounter fast{world.PlacedComponent<Cannon>("Cannon")};
  ShotCounter slow{world.PlacedComponent<Cannon>("Cannon_Slow")};
  // 5 s: the fast one fires at 0.75, 2.0, 3.25 and 4.5 s, the slow one at 1.5 and 4.0 s.
  for (int i = 0; i < 250; ++i) {
    world.Step();
    fast.Observe();
    slow.Observe();
  }
  // The next shots would come at 5.75 s and 6.5 s, well outside the 5 s, so a small shift in
  // timing does not change either count.
  EXPECT_EQ(fast.shots, 4);
  EXPECT_EQ(slow.shots, 2);
}

TEST(Devices, ABulletIgnoresItsOwnCannonAndStopsAtOtherGround) {
  SimWorld world;
  TileGrid grid = GridFromRows({
      ".....#..........",
      "................",
      "................",
      "................",
      ".....C....C.....",
      "................",
  });
  ASSERT_TRUE(world.BuildAndStart(grid));
  // Index 0 is the cannon at column 5, under the ground tile; the one at column 10 has open space
  // above it.
  const Cannon& open = *world.PlacedComponent<Cannon>("Cannon", 0);
  // The first shot starts inside its own cannon and flies on.
  ASSERT_TRUE(StepUntil(world, [&] { return open.bulletPoolObj.Get() != nullptr; }));
  GameObject& bullet = open.bulletPoolObj->gameObject();
  EXPECT_EQ(bullet.GetComponent<Bullet>()->cannon.Get(), &open);
  // Three steps are enough to leave the cannon's centre at y 1.5, so being active here means that
  // its own cannon did not stop the bullet.
  world.Step(3);
  EXPECT_TRUE(bullet.activeSelf());
  EXPECT_GT(bullet.transform().position().y, 1.5f);
  // Three cells up it meets the ground above (at 0.4 s of its 1 s).
  int flown = 3;
  // The bound of 60 steps lies past the bullet's life of 50, so the loop also ends for a bullet
  // that meets nothing.
  while (bullet.activeSelf() && flown < 60) {
    world.Step();
    ++flown;
  }
  // Fewer than 25 steps is under 0.5 s, so it was the ground and not the 1 s lifetime that took
  // the bullet back.
  EXPECT_LT(flown, 25);
  // The ground's lower edge is at y 5.0, so the bullet may sink in by no more than 0.2.
  EXPECT_LT(bullet.transform().position().y, 5.2f);
  EXPECT_GT(bullet.transform().position().y, 3.5f);
}

TEST(Devices, ABulletIsBackInItsPoolAfterOneSecond) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"C...............", "................"})));
  const Cannon& cannon = *world.PlacedComponent<Cannon>("Cannon");
  ASSERT_TRUE(StepUntil(world, [&] { return cannon.bulletPoolObj.Get() != nullptr; }));
  GameObject& bullet = cannon.bulletPoolObj->gameObject();
  // kBulletLifetime of 1 s is 50 steps of 0.02 s: after 49 the bullet still flies, and the
  // fiftieth returns it.
  world.Step(49);
  EXPECT_TRUE(bullet.activeSelf());
  world.Step(1);
  EXPECT_FALSE(bullet.activeSelf());
  EXPECT_EQ(bullet.transform().parent(), world.control->poolObjectRoot.Get());
}

TEST(Devices, ADestroyedCannonTakesBackItsFlyingBullet) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"C...............", "................"})));
  const Cannon& cannon = *world.PlacedComponent<Cannon>("Cannon");
  ASSERT_TRUE(StepUntil(world, [&] { return cannon.bulletPoolObj.Get() != nullptr; }));
  // Taken while the cannon still exists. Clearing the tiles destroys the cannon, so its reference
  // must not be used after that, while the bullet belongs to the pool and stays.
  GameObject& bullet = cannon.bulletPoolObj->gameObject();
  ASSERT_TRUE(bullet.activeSelf());
  world.tilemap->ClearAllTiles();
  world.Frame();
  EXPECT_FALSE(bullet.activeSelf());
  // Taking the bullet back early must also drop its delayed return, or the old timer could end a
  // later shot that reuses the object.
  EXPECT_FALSE(bullet.GetComponent<PoolObjectControl>()->isDespawnScheduled());
}

struct GhostCase {
  const char* name;
  // The distance to the character at which the chase begins.
  float reach;
};

TEST(Devices, GhostsWaitUntilTheCharacterIsNearThenChase) {
  for (const GhostCase& c : {GhostCase{"Ghost", 4.0f}, GhostCase{"Ghost_Fast", 5.0f}}) {
    SCOPED_TRACE(c.name);
    SimWorld world;
    TileGrid grid = GridFromRows({"..............G.", "................", "..P.............", "################"});
    // Column 14, row 3 is the cell of the 'G' in the top row, so both kinds start from the same
    // place.
    if (std::string(c.name) == "Ghost_Fast") grid(14, 3) = 140;
    ASSERT_TRUE(world.BuildAndStart(grid));
    GameObject& object = *world.Placed(c.name);
    Ghost& ghost = *object.GetComponent<Ghost>();
    const Animator& animator = *object.GetComponent<Animator>();
    EXPECT_FLOAT_EQ(ghost.startMoveDistance, c.reach);
    // The place before any chase. Later distances are measured from here, because the ghost itself
    // has moved by the time they are read.
    const Vector2 home = object.transform().position().xy();

    // The character is still about 12 cells away, far outside either reach, so nothing may happen
    // yet.
    world.Step(5);
    EXPECT_FALSE(ghost.isMoveToTarget);
    EXPECT_EQ(object.transform().position().xy(), home);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));

    ASSERT_TRUE(StepUntil(world, [&] { return ghost.isMoveToTarget; }));
    const float distance = Distance(world.playerPosition(), home);
    EXPECT_LT(distance, c.reach);
    // StepUntil stops at the first step of the chase, so the distance can fall short of the reach
    // only by what the character runs in about one step.
    EXPECT_GT(distance, c.reach - 0.2f);
    world.Step(2);
    EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Move"));
    EXPECT_LT(object.transform().position().x, home.x);
    // Three steps of chase: the one that saw the character near, and two more.
    EXPECT_NEAR(Distance(object.transform().position().xy(), home), 3 * ghost.moveSpeed * 0.02f, 1e-3f);
    // The character comes from the left, so the picture has to be mirrored to face it.
    EXPECT_TRUE(object.GetComponent<SpriteRenderer>()->flipX());
  }
}

TEST(Devices, OneTimeGroundGivesWayOnTheStepItsTimeRunsOut) {
  SimWorld world;
  // The character stands in a one-cell slot on one-time ground.
  ASSERT_TRUE(world.Build(GridFromRows({"#P#.............", "#O#.............", "###............."})));
  OneTimeGround& ground = *world.PlacedComponent<OneTimeGround>("OneTimeGround");
  // Must be set before the character lands, because waitTime is itself the countdown and not a
  // fixed setting: it ends at or below zero.
  ground.waitTime = 0.5f;
  world.Start();
  ASSERT_TRUE(StepUntil(world, [&] { return ground.hasHit; }));
  EXPECT_TRUE(ground.flag->activeSelf());
  int expected = 0;
  // Repeats the countdown in floats instead of using 0.5 / 0.02 = 25, since rounding can leave a
  // tiny rest that takes one more step.
  for (float left = 0.5f; left > 0.0f; left -= 0.02f) ++expected;
  int steps = 0;
  while (ground.gameObject().activeSelf() && steps < 100) {
    world.Step();
    ++steps;
  }
  EXPECT_EQ(steps, expected);
  EXPECT_LE(ground.waitTime, 0.0f);
  // 80 steps are 1.6 s. The floor's top is at y 1, so a standing character's centre ends up just
  // below 1.5.
  world.Step(80);  // it slides down the shaft to the floor below
  EXPECT_LT(world.playerPosition().y, 1.6f);
}

TEST(Devices, ABreakableBlockBreaksWhenLeftTheSecondTime) {
  SimWorld world;
  ASSERT_TRUE(world.Build(GridFromRows({"#.P........#....", "#####.#####....."})));
  // The block fills the gap in the floor at column 5, so the character has to cross it on the way
  // right and again after turning at the wall in column 11.
  GameObject* made = world.scene.Instantiate(play_templates::kWaterBox, Vector3(5.5f, 0.5f), 0.0f);
  ASSERT_NE(made, nullptr);
  WaterBox& box = *made->GetComponent<WaterBox>();
  world.Start();
  ASSERT_TRUE(StepUntil(world, [&] { return box.hitCount == 1; }));
  EXPECT_TRUE(box.flag->activeSelf());
  EXPECT_TRUE(made->activeSelf());
  world.Step(5);
  // Several steps after the first count the number must not have grown, as staying near the block
  // is not a new visit.
  EXPECT_EQ(box.hitCount, 1);  // one visit, one count
  ASSERT_TRUE(StepUntil(world, [&] { return box.hitCount == 2; }));  // back from the wall
  EXPECT_FALSE(made->activeSelf());
}

TEST(Devices, APortalSendsToItsPartnerWithoutBouncingBack) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"..P..T....T....#", "################"})));
  Portal& in = *world.PlacedComponent<Portal>("Portal", 0);
  Portal& out = *world.PlacedComponent<Portal>("Portal", 1);
  // The partners must point at each other, as the test uses the pair in both directions.
  EXPECT_EQ(in.targetPortal.Get(), &out);
  EXPECT_EQ(out.targetPortal.Get(), &in);
  EXPECT_NE(in.GetComponent<SpriteRenderer>()->sprite(), out.GetComponent<SpriteRenderer>()->sprite());

  ASSERT_TRUE(StepUntil(world, [&] { return world.player()->isPortal; }, 100));
  EXPECT_TRUE(in.isEnter);
  EXPECT_TRUE(out.isExit);
  // The touch only marks the character with isPortal; the move to the partner at column 10 shows
  // after one more step, which also clears the mark.
  world.Step();
  EXPECT_NEAR(world.playerPosition().x, 10.5f, 0.2f);
  EXPECT_FALSE(world.player()->isPortal);

  // isExit stays set while the character is still inside the portal it came out of, and this is
  // what keeps it from being sent straight back.
  ASSERT_TRUE(StepUntil(world, [&] { return !out.isExit; }, 30));
  EXPECT_FALSE(in.isEnter);
  EXPECT_GT(world.playerPosition().x, 10.5f);

  // Back from the wall the pair works the other way round.
  ASSERT_TRUE(StepUntil(world, [&] { return world.player()->isFlip; }, 100));
  ASSERT_TRUE(StepUntil(world, [&] { return out.isEnter; }, 100));
  world.Step();
  EXPECT_NEAR(world.playerPosition().x, 5.5f, 0.2f);
  // Moving left on arrival shows that the trip kept the direction the character had after the
  // wall.
  EXPECT_LT(world.player()->rb->velocity().x, 0.0f);
}

TEST(Devices, PortalsShowTheSamePicturesAtEveryBuild) {
  SimWorld world;
  const TileGrid level = GridFromRows({"..........T.....", "..P..T.........#", "################"});
  auto pictures = [&] {
    // The lower portal first: grid order runs from the bottom row up.
    return std::vector<std::string>{world.PlacedComponent<Portal>("Portal", 0)->GetComponent<SpriteRenderer>()->sprite(),
                                    world.PlacedComponent<Portal>("Portal", 1)->GetComponent<SpriteRenderer>()->sprite()};
  };
  ASSERT_TRUE(world.Build(level));
  const std::vector<std::string> first = pictures();
  EXPECT_EQ(first[0], "Portal_0");
  EXPECT_EQ(first[1], "Portal_1");
  // The pictures must not depend on anything carried over between builds, such as a running count:
  // the second build has to start at Portal_0 again, not at Portal_2.
  for (int rebuild = 0; rebuild < 3; ++rebuild) {
    ASSERT_TRUE(world.Build(level));
    world.Frame();  // the last build's objects are gone
    EXPECT_EQ(pictures(), first) << "rebuild " << rebuild;
  }

  // A portal left alone shows the first picture.
  GameObject* lower = world.Placed("Portal", 0);
  lower->scene().Destroy(lower);
  // The destroyed portal goes away with this frame, and the upper one then becomes index 0.
  world.Frame();
  const Portal* upper = world.PlacedComponent<Portal>("Portal", 0);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->GetComponent<SpriteRenderer>()->sprite(), "Portal_0");
}

TEST(Devices, StopGroundHoldsTheRunnerAtItsCentreUntilItJumps) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"..P.............", "######S#########"})));
  Player& player = *world.player();
  // 80 steps are 1.6 s, enough to run the four cells from column 2 to the stop ground at column 6,
  // whose centre is x 6.5.
  world.Step(80);
  EXPECT_NE(player.stopGround.Get(), nullptr);
  EXPECT_NEAR(world.playerPosition().x, 6.5f, 0.1f);
  const float held = world.playerPosition().x;
  world.Step(20);
  // Compared exactly: a held character may not drift at all over 20 steps.
  EXPECT_EQ(world.playerPosition().x, held);

  world.control->Jump();
  world.Step(40);
  EXPECT_GT(world.playerPosition().x, 7.5f);
  EXPECT_EQ(player.stopGround.Get(), nullptr);
}

TEST(Devices, TheRunnerCrossesTheJointsBetweenGroundPieces) {
  // Merged ground, one-time ground and cannon blocks side by side in the floor.
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({".P..............", "####OO##C###OO##"})));
  world.Step(10);
  float x = world.playerPosition().x;
  // The run crosses one-time ground at columns 4, 5, 12 and 13 and the cannon at column 8, so it
  // has to get past x 14 to cover every joint.
  for (int i = 0; i < 200 && x < 14.0f; ++i) {
    world.Step();
    const float now = world.playerPosition().x;
    // Each step is compared with a full step of running, so a snag shows at the joint where it
    // happens instead of being averaged out over the run.
    ASSERT_NEAR(now - x, player_tuning::kMoveSpeed * 0.02f, 1e-4f) << "at x " << x;
    ASSERT_NEAR(world.playerPosition().y, 1.48f, 0.02f) << "at x " << x;
    x = now;
  }
  EXPECT_GE(x, 14.0f);
}

TEST(Devices, StopGroundHoldsOnlyACharacterStandingOnIt) {
  // A corridor one cell high: the stop ground in its floor or in its ceiling,
  // gravity normal or flipped. It holds only where the character stands.
  struct Case {
    const char* name;
    int stopY;
    bool flipped;
    bool held;
  };
  for (const Case& c : {Case{"floor, normal", 0, false, true}, Case{"ceiling, normal", 2, false, false},
                        Case{"ceiling, flipped", 2, true, true}, Case{"floor, flipped", 0, true, false}}) {
    SCOPED_TRACE(c.name);
    SimWorld world;
    TileGrid grid = GridFromRows({"################", "..P.............", "################"});
    // Row 0 is the floor and row 2 the ceiling, so stopY swaps one solid tile of the corridor for
    // stop ground.
    grid(6, c.stopY) = 70;
    ASSERT_TRUE(world.BuildAndStart(grid));
    if (c.flipped) world.control->FlipGravity(true);
    world.Step(100);
    // Checks both outcomes: after 2 s a held character is within 0.1 of the centre at x 6.5, and
    // one that is not held has to be elsewhere.
    EXPECT_EQ(std::abs(world.playerPosition().x - 6.5f) < 0.1f, c.held) << world.playerPosition().x;
  }
}

TEST(Devices, StopGroundHoldsAClingingCharacterWithoutSliding) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({
      "........S.......",
      "........S.......",
      "........S.......",
      "........S.......",
      "..P.....S.......",
      "################",
  })));
  Player& player = *world.player();
  // Jumps shortly before the stop ground wall at x 8, so that the character meets its side in the
  // air and clings.
  ASSERT_TRUE(StepUntil(world, [&] { return world.playerPosition().x > 6.6f; }));
  world.control->Jump();
  ASSERT_TRUE(StepUntil(world, [&] { return player.state == PlayerState::Climb; }, 60));
  world.Step(10);  // past the grip
  const float y = world.playerPosition().y;
  world.Step(20);
  EXPECT_EQ(player.state, PlayerState::Climb);
  // Without the hold the character would slide down during these 20 steps, so its height must stay
  // the same.
  EXPECT_FLOAT_EQ(world.playerPosition().y, y);
}

TEST(Devices, GravityFlippersTurnGravityAndStopGroundsOverAndBack) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({
      "################",
      "..........D.....",
      "................",
      "................",
      ".............S..",
      "..P..U..........",
      "################",
  })));
  Player& player = *world.player();
  // Index 0 is the flipper on the bottom row, at column 5. The one at column 10 hangs under the
  // ceiling and is met only once gravity has been turned over.
  GameObject& up = *world.Placed("FlipGravity", 0);
  const StopGround& stopGround = *world.PlacedComponent<StopGround>("StopGround");
  log::ScopedCapture capture;
  ASSERT_TRUE(StepUntil(world, [&] { return player.isFlipGravity; }, 100));
  EXPECT_FALSE(up.activeSelf());
  EXPECT_TRUE(capture.Contains("FlipGravity"));
  EXPECT_EQ(world.control->PlayCount("FlipGravity"), 1u);
  EXPECT_TRUE(stopGround.isFlip);
  // The stop ground is mirrored along with gravity, although the character never touches it.
  EXPECT_EQ(stopGround.transform().localScale().y, -1.0f);

  // The character now runs along the ceiling into the second flipper, which has to set gravity
  // back and the stop ground with it.
  ASSERT_TRUE(StepUntil(world, [&] { return !player.isFlipGravity; }, 200));
  EXPECT_FALSE(stopGround.isFlip);
  EXPECT_EQ(stopGround.transform().localScale().y, 1.0f);
}

TEST(Devices, MovingSpikesAndSawsMoveByThemselves) {
  SimWorld world;
  ASSERT_TRUE(world.BuildAndStart(GridFromRows({"....M.....X.....", "################"})));
  GameObject& spike = *world.Placed("MoveSpike");
  GameObject& saw = *world.Placed("Saw");
  const TrapMotion& motion = *spike.GetComponent<TrapMotion>();
  // Entry i holds the value after step i + 1, so index 49 is 1 s and index 99 is 2 s.
  std::vector<float> heights;
  std::vector<float> sawTurns;
  for (int i = 0; i < 100; ++i) {
    world.Step();
    heights.push_back(spike.transform().position().y);
    sawTurns.push_back(saw.GetComponent<Animator>()->currentTurn());
  }
  // Out of sight half a cell into the base after 1 s, back out after 2 s.
  EXPECT_NEAR(heights[49], 1.5f - motion.travel, 1e-4f);
  EXPECT_NEAR(heights[99], 1.5f, 1e-4f);
  // Step 25 is 0.5 s, half of the way in, where the offset is exactly half the travel.
  EXPECT_EQ(motion.OffsetAt(25), -motion.travel / 2);
  // The saw's picture turns clockwise once a second; its body does not turn.
  EXPECT_NEAR(sawTurns[24], -180.0f, 1e-3f) << sawTurns[0];
  // 75 steps are one and a half turns. The value is again -180 and not -540, so the turn starts
  // over with each round.
  EXPECT_NEAR(sawTurns[74], -180.0f, 1e-3f);
  EXPECT_EQ(saw.transform().rotation(), 0.0f);
}

}  // namespace
}  // namespace leapgrid
