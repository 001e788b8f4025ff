// The character's fixed step: probes, state changes and the velocity its
// body gets. The order of the steps matters for replays; see Player.
#include <array>
#include <cmath>
#include <span>

#include "platform/core/layer_mask.h"
#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "play/sim/sim_host.h"
#include "play/sim/player.h"

namespace leapgrid {
namespace {

constexpr const char* kGroundTag = "Ground";
// Landing stops the run for this long; grabbing a wall holds for this long.
constexpr float kLandingPause = 0.05f;
constexpr float kWallGripPause = 0.15f;

// Hits a probe looks at; a short ray never crosses more colliders.
constexpr size_t kProbeHits = 100;

float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

}  // namespace

bool Player::Probe(Vector2 direction) const {
  const Rigidbody2D& body = *rb;
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world == nullptr) return false;
  QueryFilter2D filter;
  filter.layerMask = LayerMask::kEverything;
  std::array<RaycastHit2D, kProbeHits> hits;
  const int count = world->Raycast(body.position(), direction, direction.magnitude(), hits, filter);
  for (int i = 0; i < count; ++i) {
    const Collider2D* collider = hits[static_cast<size_t>(i)].collider;
    if (collider != nullptr && collider->CompareTag(kGroundTag)) return true;
  }
  return false;
}

bool Player::CheckIsGround() const {
  const float g = GravityFlag();
  return Probe({-0.45f, -0.55f * g}) || Probe({0.45f, -0.55f * g});
}

bool Player::CheckIsWall() const {
  const float g = GravityFlag();
  const float ahead = 0.5f * MoveDir().x;
  return Probe({ahead, -0.46f * g}) || Probe({ahead, 0.38f * g});
}

void Player::FixedUpdate() {
  if (!rb) return;
  const auto step = static_cast<float>(kFixedStep);

  // 1. The landing or wall-grab override runs down.
  if (pauseTime > 0.0f) pauseTime -= step;

  // 2. Probe.
  bool turn = false;
  if (CheckIsGround()) {
    state = PlayerState::OnGround;
    turn = CheckIsWall();
  } else {
    state = CheckIsWall() ? PlayerState::Climb : PlayerState::Jump;
  }

  // 3. Jumps.
  const bool jumped = PerformJumps();

  // 4. What entering a state does.
  const float g = GravityFlag();
  if (state != lastState) {
    switch (state) {
      case PlayerState::OnGround:
        if (!jumped) {
          jumpFlag = 0;
          pauseTime = kLandingPause;
          pausedVelocity = {0.0f, -fallMultiplier * g};
        }
        break;
      case PlayerState::Jump:
        pauseTime = 0.0f;
        break;
      case PlayerState::Climb:
        jumpFlag = 0;
        pauseTime = kWallGripPause;
        pausedVelocity = rb->velocity();
        break;
    }
  }

  // 5. Nothing moves before the run starts.
  lastState = state;
  if (!isStartMove) return;

  // 6. The first step after the start does nothing more.
  if (startWait) {
    startWait = false;
    return;
  }

  // 7. Count the step; a tap made before the start becomes a jump now.
  ++tick;
  if (isJumpOnStart) {
    SimHost* control = SimHost::Current();
    if (control == nullptr || !control->isPlayRecored) {
      isJumpOnStart = false;
      if (control != nullptr) control->Jump();
    }
  }

  // 8 to 11. Stop ground hold and velocity.
  ApplyVelocity();

  // 12. Turn around at walls while running.
  if (turn) isFlip = !isFlip;

  // 13. A pending teleport.
  if (isPortal) {
    rb->SetPosition(portalTarget);
    isPortal = false;
    jumpFlag = 0;
  }
}

void Player::ApplyVelocity() {
  Rigidbody2D& body = *rb;
  const float g = GravityFlag();
  const float dirX = MoveDir().x;
  const auto step = static_cast<float>(kFixedStep);

  if (GameObject* hold = stopGround.Get()) {
    const Vector3 holdPosition = hold->transform().position();
    const Vector2 here = body.position();
    // Mirrored with gravity: the character stands on the side gravity pulls it to.
    isMoveToStopPosition = (state == PlayerState::Climb && dirX * (holdPosition.x - here.x) > 0.0f) ||
                           (state == PlayerState::OnGround && g * here.y > g * holdPosition.y);
  } else {
    isMoveToStopPosition = false;
  }

  velocity = body.velocity();
  if (pauseTime <= 0.0f) {
    Vector2 next = velocity;
    if (state == PlayerState::Climb) {
      next.y = -climbFallSpeed * g;
    } else {
      const float gravityY = PhysicsWorld::Of(scene()).gravity().y;
      const float multiplier = velocity.y * g > 0.0f ? jumpMultiplier : fallMultiplier;
      next.y = velocity.y + step * (g * gravityY * multiplier);
    }
    if (isMoveToStopPosition) {
      switch (state) {
        case PlayerState::Climb:
          next.y = 0.0f;  // hold on the wall
          break;
        case PlayerState::OnGround: {
          const float past = Sign(dirX) * (body.position().x - stopPosition.x);
          next.x = past >= 0.0f ? 0.0f : dirX * moveSpeed;
          break;
        }
        case PlayerState::Jump:
          break;
      }
    } else {
      next.x = dirX * moveSpeed;
    }
    if (g > 0.0f) {
      next.y = std::max(next.y, -maxFallSpeed);
    } else {
      next.y = std::min(next.y, maxFallSpeed);
    }
    velocity = next;
    body.SetVelocity(next);
  } else {
    velocity = pausedVelocity;
    switch (state) {
      case PlayerState::OnGround:
        body.SetVelocity({0.0f, pausedVelocity.y});
        break;
      case PlayerState::Climb:
        body.SetVelocity({pausedVelocity.x, 0.0f});
        break;
      case PlayerState::Jump:
        break;
    }
  }
}

}  // namespace leapgrid
