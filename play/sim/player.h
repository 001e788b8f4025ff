// Player: the character, steered by a single jump input.
//
// It runs by itself in the direction it faces, turns at walls on the ground,
// clings to and jumps off walls in the air, has one extra jump in the air,
// can have its gravity flipped, is moved by portals and held by stop ground,
// and dies on contact with hazards. All of its motion is decided in the fixed
// step, and the only choice the user makes is when to jump, so a play is
// recorded as the list of steps at which jumps happened (MapRecord) and
// replayed exactly by performing jumps at those steps again.
//
// The character is the object template of the birth point tile; it registers
// itself with game control when created. The code is split by concern:
//   player.cpp          creation, start, death, portals, gravity, roles
//   player_motion.cpp   the fixed step: probes, state changes, velocity
//   player_jump.cpp     the jump queue, performing jumps, recording, replay
//   player_visuals.cpp  the sprite: image by state, tint, mirroring
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "level/map_record.h"
#include "platform/audio/audio_clip.h"
#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/color.h"
#include "play/sim/play_assets.h"

namespace leapgrid {

class Rigidbody2D;
class SpriteRenderer;

enum class PlayerState : int32_t {
  OnGround = 0,
  Jump = 1,   // airborne, rising or falling
  Climb = 2,  // airborne and touching a wall ahead
};

class Player : public Component {
 public:
  // --- Tuning, set on the object template (player_tuning.h) -------------------

  float moveSpeed = 0.0f;       // units per second
  float jumpSpeed = 0.0f;       // vertical speed a jump starts with
  float climbFallSpeed = 0.0f;  // sliding speed down a wall
  float maxFallSpeed = 0.0f;    // fastest fall
  Color doubleJumpColor = Color::white();
  // Effect templates (prefab names): each carries an Animator whose state
  // "Play" is the effect.
  std::string dieEffectPrefab;
  std::string twiceJumpEffectPrefab;
  std::string startEffectPrefab;
  AudioClipPtr jumpSound;
  AudioClipPtr twiceJumpSound;
  AudioClipPtr dieSound;
  // Extra-gravity factors while falling and while rising.
  float fallMultiplier = 5.0f;
  float jumpMultiplier = 5.0f;
  // A decorative runner: moves at once, and its death leaves game control alone.
  bool isNPC = false;

  // --- Run-time state -----------------------------------------------------------

  bool isAlive = true;
  // Skip the first step after the start.
  bool startWait = true;
  // The jumps of this run (live), or the record being replayed.
  std::shared_ptr<MapRecord> mapRecord = std::make_shared<MapRecord>();

  Handle<Rigidbody2D> rb;
  Handle<SpriteRenderer> spriteRenderer;

  bool isFlip = false;  // facing left
  Vector2 MoveDir() const { return isFlip ? Vector2(-1.0f, 0.0f) : Vector2(1.0f, 0.0f); }
  bool isFlipGravity = false;
  // -1 with flipped gravity, else 1.
  float GravityFlag() const { return isFlipGravity ? -1.0f : 1.0f; }

  PlayerState state = PlayerState::OnGround;
  PlayerState lastState = PlayerState::OnGround;
  // Jumps used since the last landing or wall grab (0, 1 or 2).
  int32_t jumpFlag = 0;
  // Queued jump requests not yet performed, at most 2.
  int32_t doJumpFlag = 0;
  // The velocity computed in the last step.
  Vector2 velocity;
  // A short override of the computed velocity after landing or grabbing a wall.
  float pauseTime = 0.0f;
  Vector2 pausedVelocity;

  bool isStartMove = false;
  // A tap came before the start: one jump is queued when step counting begins.
  bool isJumpOnStart = false;

  // Stop ground hold (set by StopGround).
  ObjectHandle stopGround;
  Vector3 stopPosition;
  bool isMoveToStopPosition = false;

  // A pending teleport, applied at the end of the next step.
  bool isPortal = false;
  Vector2 portalTarget;

  // Steps since the start of the run; the playback cursor.
  int32_t tick = 0;
  int32_t tickCount = 0;
  int32_t tickIndex = 0;
  int32_t tickValue = 0;

  // The character stands in the editor and must not move.
  bool isPaint = false;
  PlayerSprite playerSprite;

  // Roles by id, filled once from "PlayerSpriteSO".
  static inline std::map<int32_t, PlayerSprite> playerSpriteDic;
  // Raised by the shop when the role changes.
  static inline Event<> changeRoleEvent;

  ObjectHandle startEffect;
  ObjectHandle twiceJumpEffect;
  ObjectHandle dieEffect;

  Player() = default;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // --- Interface -------------------------------------------------------------------

  // Queues one jump (at most two wait). Called by game control's jump input.
  void Jump();
  // Starts the run: counting steps from here, body at the object's position.
  void StartMove();
  // Moves the character to `target` at the end of the next step.
  void PortalTo(Vector2 target);
  void FlipGravity(bool flipped);
  void Die();
  void OnRoleChange();
  // Switches to role `id` and saves it as the player's role.
  void ChangeSpriteId(int32_t id);
  // The next role, wrapping to 0 after the last.
  void ChangeNextSprite();

  // The probes: a floor under the feet, a wall ahead. Rays from the body
  // position that count colliders tagged "Ground".
  bool CheckIsGround() const;
  bool CheckIsWall() const;
  // Performs one queued jump; true when a jump happened.
  bool DoJump();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Step 3 of the fixed step: performs the queued or replayed jumps; true
  // when any happened.
  bool PerformJumps();
  // Steps 8 to 11: the stop ground hold and the velocity the body gets.
  void ApplyVelocity();
  bool Probe(Vector2 direction) const;
  void PlayEffect(const ObjectHandle& effect, float rotation) const;
  void PlaySound(const AudioClipPtr& clip) const;
  static void LoadPlayerSprites(const class Resources& resources);

  ListenerId roleListener_;
};

}  // namespace leapgrid
