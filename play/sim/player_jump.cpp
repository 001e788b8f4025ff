// The jump queue, performing a jump, recording and replay.
#include <algorithm>

#include "platform/physics/rigidbody_2d.h"
#include "play/sim/sim_host.h"
#include "play/sim/player.h"

namespace leapgrid {
namespace {

constexpr int32_t kMaxQueuedJumps = 2;

bool IsReplaying() {
  const SimHost* control = SimHost::Current();
  return control != nullptr && control->isPlayRecored;
}

}  // namespace

void Player::Jump() {
  if (!isAlive) return;
  doJumpFlag = std::min(doJumpFlag + 1, kMaxQueuedJumps);
}

bool Player::DoJump() {
  Rigidbody2D& body = *rb;
  const float g = GravityFlag();
  const Vector2 current = body.velocity();
  switch (state) {
    case PlayerState::Climb:
      // Wall jump: away from the wall.
      isFlip = !isFlip;
      body.SetVelocity({MoveDir().x * moveSpeed, jumpSpeed * g});
      jumpFlag = 1;
      state = PlayerState::Jump;
      pauseTime = 0.0f;
      PlaySound(jumpSound);
      break;
    case PlayerState::Jump:
      if (jumpFlag >= 2) {
        doJumpFlag = std::max(doJumpFlag - 1, 0);
        return false;
      }
      body.SetVelocity({current.x, jumpSpeed * g});
      pauseTime = 0.0f;
      ++jumpFlag;
      if (jumpFlag == 2) {
        PlaySound(twiceJumpSound);
        PlayEffect(twiceJumpEffect, 0.0f);
      } else {
        PlaySound(jumpSound);
      }
      break;
    case PlayerState::OnGround:
      // The state stays OnGround until the next probe, so a second queued
      // jump in this step is a ground jump too.
      body.SetVelocity({current.x, jumpSpeed * g});
      jumpFlag = 1;
      pauseTime = 0.0f;
      PlaySound(jumpSound);
      break;
  }
  if (!IsReplaying()) mapRecord->tick.push_back(tick);
  // Replayed jumps were never queued; the count does not go below zero.
  doJumpFlag = std::max(doJumpFlag - 1, 0);
  return true;
}

bool Player::PerformJumps() {
  bool jumped = false;
  if (IsReplaying()) {
    if (tickCount <= 0) return false;
    const std::vector<int32_t>& ticks = mapRecord->tick;
    if (tickValue == 0 && tickIndex < tickCount) tickValue = ticks[static_cast<size_t>(tickIndex)];
    while (tickIndex < tickCount && tickValue == tick) {
      jumped = DoJump() || jumped;
      if (SimHost* host = SimHost::Current()) host->OnReplayJump();
      ++tickIndex;
      if (tickIndex < tickCount) tickValue = ticks[static_cast<size_t>(tickIndex)];
    }
    return jumped;
  }
  // The step after the waiting first step still has tick 0, which a replay
  // performs entirely in the first step; a jump asked for then waits one
  // step, so that it is recorded (tick 1) where the replay will make it.
  if (isStartMove && !startWait && tick == 0) return false;
  while (doJumpFlag > 0) jumped = DoJump() || jumped;
  return jumped;
}

}  // namespace leapgrid
