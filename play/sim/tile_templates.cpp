#include "play/sim/tile_templates.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/outline_collider_2d.h"
#include "platform/physics/polygon_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tilemap/tile_set.h"
#include "platform/tilemap/tilemap.h"
#include "play/sim/bullet.h"
#include "play/sim/cannon.h"
#include "play/sim/die_trigger.h"
#include "play/sim/door.h"
#include "play/sim/flip_gravity.h"
#include "play/sim/ghost.h"
#include "play/sim/key.h"
#include "play/sim/one_time_ground.h"
#include "play/sim/player.h"
#include "play/sim/player_tuning.h"
#include "play/sim/portal.h"
#include "play/sim/sim_host.h"
#include "play/sim/stop_ground.h"
#include "play/sim/trap_motion.h"
#include "play/sim/water_box.h"
#include "play/sim/win_trigger.h"

namespace leapgrid {
namespace play_templates {

std::string_view TemplateFor(TileType type) {
  switch (type) {
    case TileType::BirthPoint: return kPlayer;
    case TileType::WinPoint: return kDoor;
    case TileType::Spike: return kSpike;
    case TileType::MoveSpike: return kMoveSpike;
    case TileType::OneTimeGround: return kOneTimeGround;
    case TileType::StopGround: return kStopGround;
    case TileType::Cannon: return kCannon;
    case TileType::Coin: return kCoin;
    case TileType::Key: return kKey;
    case TileType::Portal: return kPortal;
    case TileType::Cannon_Slow: return kCannonSlow;
    case TileType::Ghost: return kGhost;
    case TileType::Ghost_Fast: return kGhostFast;
    case TileType::Saw: return kSaw;
    case TileType::MiniSpike: return kMiniSpike;
    case TileType::FlipGravity: return kFlipGravity;
    case TileType::None:
    case TileType::Ground:
      return {};
  }
  return {};
}

}  // namespace play_templates

namespace {

using namespace play_templates;

// --- Tile-set values ------------------------------------------------------------
// Everything below is in cells (units), seconds and degrees.

// Spikes stand on the floor of their cell and point along its local up.
// Their triangles are a little smaller than the pictures, as the hurt box is
// smaller than the character, so that only a clear touch kills.
const std::vector<Vector2> kSpikeShape{{-0.3f, -0.5f}, {0.3f, -0.5f}, {0.0f, 0.2f}};
const std::vector<Vector2> kMiniSpikeShape{{-0.25f, -0.5f}, {0.25f, -0.5f}, {0.0f, -0.15f}};
// A moving spike hides half a cell into its base and comes out again every 2 s.
constexpr float kMoveSpikeTravel = 0.5f;
constexpr float kMoveSpikePeriod = 2.0f;
constexpr float kSawRadius = 0.36f;
// One clockwise turn a second, drawn only: the body does not turn, and the
// saws of a level keep in step as one animation group.
constexpr float kSawTurnSeconds = 1.0f;
constexpr float kSawTurn = -360.0f;

// Cannons fire from their animation: the normal one every 1.25 s, the slow one
// every 2.5 s. Both periods are longer than a bullet's 1 s of flight, so at
// most one bullet of a cannon flies at a time and a rebuilt level never meets
// a bullet of the last attempt.
constexpr float kCannonPeriod = 1.25f;
constexpr float kCannonSlowPeriod = 2.5f;
constexpr float kBulletSpeed = 8.0f;  // a bullet flies 8 cells
constexpr float kBulletRadius = 0.15f;

// Ghosts: the slow one drifts at 1.5 cells/s once the character is within 4
// cells; the fast one at 2.5 cells/s within 5. The character runs at 4.
constexpr float kGhostSpeed = 1.5f;
constexpr float kGhostReach = 4.0f;
constexpr float kGhostFastSpeed = 2.5f;
constexpr float kGhostFastReach = 5.0f;
constexpr float kGhostRadius = 0.35f;

// One-time ground gives way 0.4 s after the first touch: time to run across
// one cell (0.25 s) but not to stand on it.
constexpr float kOneTimeGroundWait = 0.4f;
// The stop ground's trigger zone reaches 0.1 beyond its block on every side,
// so a character standing on it or clinging to it is inside.
constexpr float kStopGroundZone = 1.2f;

constexpr float kKeyRadius = 0.35f;
const Vector2 kDoorSize{0.8f, 0.9f};
const Vector2 kPortalSize{0.6f, 0.6f};
const Vector2 kFlipGravitySize{0.6f, 0.6f};
constexpr float kEffectSeconds = 0.5f;

// The character's body: its box with the corners cut, so it slides over the
// joints between ground pieces instead of catching on them.
std::vector<Vector2> PlayerBodyShape() {
  const float w = player_tuning::kBodyWidth * 0.5f;
  const float h = player_tuning::kBodyHeight * 0.5f;
  const float c = 0.06f;
  return {{-w + c, -h}, {w - c, -h}, {w, -h + c}, {w, h - c}, {w - c, h}, {-w + c, h}, {-w, h - c}, {-w, -h + c}};
}

AudioClipPtr Clip(const GameObject& root, std::string_view name) {
  return FindAudioClip(root.engine().resources(), name);
}

SpriteRenderer& Sprite(GameObject& object, std::string sprite) {
  return object.AddComponent<SpriteRenderer>(std::move(sprite));
}

// Animation events the game's sound groups hear (AnimatorAsync): the group
// falls into step at the start of each run and makes its sound.
constexpr const char* kGroupSyncEvent = "AnimAsync";
constexpr const char* kGroupSoundEvent = "PlaySound";

// The cannon's looping firing animation; its "SetBullet" event, and the
// group's shot sound, fall 60% of the way through each period.
std::shared_ptr<const AnimatorController> FiringAnimation(float period, std::string_view name) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorState fire;
  fire.name = "Fire";
  fire.length = period;
  fire.loop = true;
  fire.events.emplace_back(kGroupSyncEvent, 0.0f);
  fire.events.emplace_back(Cannon::kFireEvent, period * 0.6f);
  fire.events.emplace_back(kGroupSoundEvent, period * 0.6f);
  fire.frames = {std::string(name) + "_Idle", std::string(name) + "_Fire"};
  controller->states.push_back(std::move(fire));
  return controller;
}

std::shared_ptr<const AnimatorController> SawAnimation() {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorState spin;
  spin.name = "Spin";
  spin.length = kSawTurnSeconds;
  spin.loop = true;
  spin.turn = kSawTurn;
  spin.events.emplace_back(kGroupSyncEvent, 0.0f);
  controller->states.push_back(std::move(spin));
  return controller;
}

// Makes the object one of its template's animation group in the game.
void JoinGroup(GameObject& root, std::string_view group, const AudioClipPtr& sound) {
  if (SimHost* host = SimHost::Current()) host->JoinAnimationGroup(root, group, sound);
}

std::shared_ptr<const AnimatorController> GhostAnimation(std::string_view name) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorState idle;
  idle.name = "Idle";
  idle.frames = {std::string(name) + "_Idle"};
  AnimatorState move;
  move.name = "Move";
  move.frames = {std::string(name) + "_Move"};
  controller->states = {idle, move};
  controller->boolParameters = {{Ghost::kMoveParameter, false}};
  controller->transitions = {{"Idle", "Move", {{Ghost::kMoveParameter, true}}, -1.0f},
                             {"Move", "Idle", {{Ghost::kMoveParameter, false}}, -1.0f}};
  return controller;
}

void BuildPlayer(GameObject& root) {
  root.SetTag(kPlayerTag);
  auto& body = root.AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
  body.SetFreezeRotation(true);
  body.SetGravityScale(player_tuning::kGravityScale);
  auto& solid = root.AddComponent<PolygonCollider2D>(PlayerBodyShape());
  solid.SetFriction(0.0f);
  auto& hurtBox = root.AddComponent<BoxCollider2D>(Vector2(player_tuning::kHurtBoxWidth, player_tuning::kHurtBoxHeight));
  hurtBox.SetIsTrigger(true);
  Sprite(root, "Role_0_OnGround").SetSortingOrder(10);
  auto& player = root.AddComponent<Player>();
  player.moveSpeed = player_tuning::kMoveSpeed;
  player.jumpSpeed = player_tuning::kJumpSpeed;
  player.climbFallSpeed = player_tuning::kClimbFallSpeed;
  player.maxFallSpeed = player_tuning::kMaxFallSpeed;
  const auto& tint = player_tuning::kDoubleJumpColor;
  player.doubleJumpColor = Color(tint[0], tint[1], tint[2], tint[3]);
  player.dieEffectPrefab = kDieEffect;
  player.twiceJumpEffectPrefab = kTwiceJumpEffect;
  player.startEffectPrefab = kStartEffect;
  player.jumpSound = Clip(root, "Jump");
  player.twiceJumpSound = Clip(root, "TwiceJump");
  player.dieSound = Clip(root, "Die");
}

void BuildKillZone(GameObject& root, const std::vector<Vector2>& shape, std::string sprite) {
  root.AddComponent<PolygonCollider2D>(shape).SetIsTrigger(true);
  Sprite(root, std::move(sprite));
  root.AddComponent<DieTrigger>();
}

void BuildMoveSpike(GameObject& root) {
  root.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic).SetFreezeRotation(true);
  BuildKillZone(root, kSpikeShape, "MoveSpike");
  auto& motion = root.AddComponent<TrapMotion>();
  motion.travel = kMoveSpikeTravel;
  motion.period = kMoveSpikePeriod;
}

void BuildSaw(GameObject& root) {
  root.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  root.AddComponent<CircleCollider2D>(kSawRadius).SetIsTrigger(true);
  Sprite(root, "Saw");
  root.AddComponent<DieTrigger>();
  // On the physics step: the spin stops while the game is paused.
  auto& animator = root.AddComponent<Animator>();
  animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
  animator.SetController(SawAnimation());
  JoinGroup(root, kSaw, nullptr);
}

void BuildCannon(GameObject& root, float period, std::string_view name) {
  root.SetTag(kGroundTag);
  root.AddComponent<BoxCollider2D>();
  Sprite(root, std::string(name) + "_Idle");
  auto& animator = root.AddComponent<Animator>();
  animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
  animator.SetController(FiringAnimation(period, name));
  auto& cannon = root.AddComponent<Cannon>();
  cannon.bullet = kBullet;
  cannon.bulletMoveSpeed = kBulletSpeed;
  JoinGroup(root, name, Clip(root, "CannonFire"));
}

void BuildBullet(GameObject& root) {
  auto& body = root.AddComponent<Rigidbody2D>(RigidbodyType2D::Dynamic);
  body.SetGravityScale(0.0f);
  body.SetFreezeRotation(true);
  root.AddComponent<CircleCollider2D>(kBulletRadius).SetIsTrigger(true);
  Sprite(root, "Bullet");
  root.AddComponent<Bullet>();
}

void BuildGhost(GameObject& root, float speed, float reach, std::string_view name) {
  auto& body = root.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
  body.SetFreezeRotation(true);
  root.AddComponent<CircleCollider2D>(kGhostRadius).SetIsTrigger(true);
  auto& sprite = Sprite(root, std::string(name) + "_Idle");
  auto& animator = root.AddComponent<Animator>();
  animator.SetUpdateMode(AnimatorUpdateMode::AnimatePhysics);
  animator.SetController(GhostAnimation(name));
  auto& ghost = root.AddComponent<Ghost>();
  ghost.moveSpeed = speed;
  ghost.startMoveDistance = reach;
  ghost.rb = &body;
  ghost.sr = &sprite;
  ghost.animator = &animator;
}

// A hidden child image shown once a block was touched.
ObjectHandle AddFlag(GameObject& root, std::string sprite) {
  GameObject& flag = root.scene().CreateGameObject("Flag", &root.transform());
  Sprite(flag, std::move(sprite)).SetSortingOrder(1);
  flag.SetActive(false);
  return flag.handle();
}

void BuildOneTimeGround(GameObject& root) {
  root.SetTag(kGroundTag);
  root.AddComponent<BoxCollider2D>();
  Sprite(root, "OneTimeGround");
  auto& ground = root.AddComponent<OneTimeGround>();
  ground.waitTime = kOneTimeGroundWait;
  ground.flag = AddFlag(root, "OneTimeGround_Flag");
  ground.sound = Clip(root, "OneTimeGround");
}

void BuildWaterBox(GameObject& root) {
  root.SetTag(kGroundTag);
  root.AddComponent<BoxCollider2D>();
  Sprite(root, "WaterBox");
  auto& block = root.AddComponent<WaterBox>();
  block.flag = AddFlag(root, "WaterBox_Flag");
  block.sound = Clip(root, "Break");
}

void BuildStopGround(GameObject& root) {
  root.SetTag(kGroundTag);
  // A static body carries the zone's collider, so the zone's contacts reach
  // the StopGround component on this object.
  root.AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
  root.AddComponent<BoxCollider2D>();
  Sprite(root, "StopGround");
  root.AddComponent<StopGround>();
  // The zone is untagged, so it neither reads as floor to the character's
  // probes nor stops bullets.
  GameObject& zone = root.scene().CreateGameObject("Zone", &root.transform());
  zone.AddComponent<BoxCollider2D>(Vector2(kStopGroundZone, kStopGroundZone)).SetIsTrigger(true);
}

void BuildKey(GameObject& root) {
  root.AddComponent<CircleCollider2D>(kKeyRadius).SetIsTrigger(true);
  Sprite(root, "Key");
  root.AddComponent<Key>().sound = Clip(root, "Key");
}

void BuildDoor(GameObject& root) {
  auto& body = root.AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
  root.AddComponent<BoxCollider2D>(kDoorSize).SetIsTrigger(true);
  auto& sprite = Sprite(root, "Door_Unlocked");
  auto& door = root.AddComponent<Door>();
  door.rb = &body;
  door.sr = &sprite;
  door.lockedSprite = "Door_Locked";
  door.unlockedSprite = "Door_Unlocked";
  door.openSound = Clip(root, "Door");
  door.winSound = Clip(root, "Win");
}

void BuildWinTrigger(GameObject& root) {
  root.AddComponent<BoxCollider2D>(kDoorSize).SetIsTrigger(true);
  Sprite(root, "WinPoint");
  root.AddComponent<WinTrigger>().winSound = Clip(root, "Win");
}

void BuildPortal(GameObject& root) {
  root.SetTag(Portal::kPortalTag);
  root.AddComponent<BoxCollider2D>(kPortalSize).SetIsTrigger(true);
  Sprite(root, "Portal_0");
  auto& portal = root.AddComponent<Portal>();
  portal.sprites = {"Portal_0", "Portal_1"};
  portal.sound = Clip(root, "Portal");
}

void BuildFlipGravity(GameObject& root) {
  root.AddComponent<BoxCollider2D>(kFlipGravitySize).SetIsTrigger(true);
  Sprite(root, "FlipGravity");
  root.AddComponent<FlipGravity>().audioClip = Clip(root, "FlipGravity");
}

// An effect shows nothing until the character plays it: its picture for
// the length of "Play", and a burst of particles, then it rests again.
std::shared_ptr<const AnimatorController> EffectAnimation(std::string frame) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorState idle;
  idle.name = "Idle";
  AnimatorState play;
  play.name = "Play";
  play.length = kEffectSeconds;
  play.loop = false;
  play.frames = {std::move(frame)};
  controller->states = {idle, play};
  controller->defaultState = "Idle";
  controller->transitions = {{"Play", "Idle", {}, 1.0f}};
  return controller;
}

struct EffectLook {
  std::string_view particle;
  int count;
  float speedMin;
  float speedMax;
  float gravity;
  Vector2 direction;
  float spread;
  Color color;
};

void BuildEffect(GameObject& root, std::string name, const EffectLook& look) {
  Sprite(root, "").SetSortingOrder(20);
  root.AddComponent<Animator>().SetController(EffectAnimation(std::move(name)));
  auto& burst = root.AddComponent<ParticleBurst>();
  burst.emitOnState = "Play";
  burst.sprite = std::string(look.particle);
  burst.count = look.count;
  burst.lifetime = kEffectSeconds;
  burst.speedMin = look.speedMin;
  burst.speedMax = look.speedMax;
  burst.gravity = look.gravity;
  burst.direction = look.direction;
  burst.spreadDegrees = look.spread;
  burst.startSize = 0.8f;
  burst.endSize = 0.2f;
  burst.startColor = look.color;
  burst.endColor = Color(look.color.r, look.color.g, look.color.b, 0.0f);
  burst.sortingOrder = 21;
}

// Sparks up at the start, puffs pushed down under a double jump, shards all
// round at a death.
const EffectLook kStartLook{"Particle_Spark", 10, 2.0f, 4.0f, -4.0f, {0.0f, 1.0f}, 120.0f, Color(1.0f, 0.9f, 0.4f)};
const EffectLook kTwiceJumpLook{"Particle_Puff", 8, 1.0f, 2.5f, 0.0f, {0.0f, -1.0f}, 160.0f, Color::white()};
const EffectLook kDieLook{"Particle_Shard", 16, 3.0f, 6.0f, -12.0f, {0.0f, 1.0f}, 360.0f, Color(1.0f, 0.35f, 0.3f)};

}  // namespace

void RegisterPlayTemplates(Engine& engine) {
  PrefabRegistry& prefabs = engine.prefabs();
  prefabs.Register(kPlayer, BuildPlayer);
  prefabs.Register(kSpike, [](GameObject& root) { BuildKillZone(root, kSpikeShape, "Spike"); });
  prefabs.Register(kMiniSpike, [](GameObject& root) { BuildKillZone(root, kMiniSpikeShape, "MiniSpike"); });
  prefabs.Register(kMoveSpike, BuildMoveSpike);
  prefabs.Register(kSaw, BuildSaw);
  prefabs.Register(kCannon, [](GameObject& root) { BuildCannon(root, kCannonPeriod, "Cannon"); });
  prefabs.Register(kCannonSlow, [](GameObject& root) { BuildCannon(root, kCannonSlowPeriod, "Cannon_Slow"); });
  prefabs.Register(kBullet, BuildBullet);
  prefabs.Register(kGhost, [](GameObject& root) { BuildGhost(root, kGhostSpeed, kGhostReach, "Ghost"); });
  prefabs.Register(kGhostFast, [](GameObject& root) { BuildGhost(root, kGhostFastSpeed, kGhostFastReach, "Ghost_Fast"); });
  prefabs.Register(kOneTimeGround, BuildOneTimeGround);
  prefabs.Register(kWaterBox, BuildWaterBox);
  prefabs.Register(kStopGround, BuildStopGround);
  prefabs.Register(kKey, BuildKey);
  prefabs.Register(kDoor, BuildDoor);
  prefabs.Register(kWinTrigger, BuildWinTrigger);
  prefabs.Register(kPortal, BuildPortal);
  prefabs.Register(kFlipGravity, BuildFlipGravity);
  prefabs.Register(kCoin, [](GameObject& root) { Sprite(root, "Coin"); });
  prefabs.Register(kDieEffect, [](GameObject& root) { BuildEffect(root, kDieEffect, kDieLook); });
  prefabs.Register(kTwiceJumpEffect, [](GameObject& root) { BuildEffect(root, kTwiceJumpEffect, kTwiceJumpLook); });
  prefabs.Register(kStartEffect, [](GameObject& root) { BuildEffect(root, kStartEffect, kStartLook); });
}

namespace {

RuleBrush GroundBrush(const TileItem& item) {
  RuleBrush brush;
  brush.name = std::string(TileTypeName(item.tileType));
  brush.neighbourhood = RuleBrush::Neighbourhood::Four;
  constexpr uint8_t kSides[4] = {kNorth, kEast, kSouth, kWest};
  for (int shape = 0; shape < kGroundTileCount; ++shape) {
    uint8_t neighbours = 0;
    for (int side = 0; side < 4; ++side) {
      if ((shape & (1 << side)) != 0) neighbours = static_cast<uint8_t>(neighbours | kSides[side]);
    }
    brush.rules.push_back({neighbours, kFourNeighbours, static_cast<uint16_t>(kGroundTileBase + shape)});
  }
  brush.defaultTileId = static_cast<uint16_t>(kGroundTileBase);
  return brush;
}

}  // namespace

std::shared_ptr<const TileSet> BuildTileSet(const std::vector<TileItem>& catalogue) {
  auto tileSet = std::make_shared<TileSet>();
  for (const TileItem& item : catalogue) {
    const std::string name(TileTypeName(item.tileType));
    if (item.isBrush) {
      tileSet->AddBrush(static_cast<uint16_t>(item.id), GroundBrush(item));
      for (int shape = 0; shape < kGroundTileCount; ++shape) {
        tileSet->AddTile(static_cast<uint16_t>(kGroundTileBase + shape),
                         {name + "_" + std::to_string(shape), {}, item.tileType == TileType::Ground});
      }
    } else {
      tileSet->AddTile(static_cast<uint16_t>(item.id), {name, std::string(TemplateFor(item.tileType)), false});
    }
  }
  return tileSet;
}

Tilemap& AddLevelTilemap(GameObject& object) {
  object.SetTag(kGroundTag);
  object.AddComponent<OutlineCollider2D>();
  return object.AddComponent<Tilemap>();
}

}  // namespace leapgrid
