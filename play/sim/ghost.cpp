/*
 * Each fixed step looks for the character again, tells the animator whether a chase is on and, if
 * it is, turns the sprite and moves the body a little closer. CheckTarget leaves its answer in
 * isMoveToTarget and moveDir, so it has to run before the rest of the step. While isPaint is set
 * the step does nothing, but the touch handler doesn't check that flag.
 */
#include "play/sim/ghost.h"

#include "platform/core/animator.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/sim/character_contact.h"
#include "play/sim/sim_host.h"
#include "play/sim/player.h"

namespace leapgrid {

void Ghost::Awake() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (!sr) sr = GetComponent<SpriteRenderer>();
  if (!animator) animator = GetComponent<Animator>();
}

void Ghost::CheckTarget() {
  isMoveToTarget = false;
  if (const SimHost* control = SimHost::Current()) {
    if (Player* player = control->player.Get()) target = &player->transform();
  }
  const Transform* aim = target.Get();
  if (aim != nullptr && aim->gameObject().activeInHierarchy()) {
    moveDir = aim->position().xy() - transform().position().xy();
    // Squared lengths give the same answer without a root. The limit itself is outside: with a
    // distance of 2, a gap of exactly 2 compares 4 < 4 and the ghost stays.
    isMoveToTarget = moveDir.sqrMagnitude() < startMoveDistance * startMoveDistance;
  } else {
    moveDir = Vector2::zero();
  }
}

void Ghost::FixedUpdate() {
  const SimHost* control = SimHost::Current();
  if (control != nullptr && control->isPaint) return;
  CheckTarget();
  if (Animator* anim = animator.Get()) anim->SetBool(kMoveParameter, isMoveToTarget);
  if (!isMoveToTarget) return;
  if (SpriteRenderer* sprite = sr.Get()) sprite->SetFlipX(moveDir.x < 0.0f);
  if (Rigidbody2D* body = rb.Get()) {
    const Vector2 here = body->position();
    body->MovePosition(MoveTowards(here, here + moveDir.normalized(), moveSpeed * static_cast<float>(kFixedStep)));
  }
}

void Ghost::OnTriggerEnter2D(Collider2D& other) {
  Player* player = CharacterContact(other, {CharacterPart::HurtBox, false});
  if (player == nullptr) return;
  if (SimHost* host = SimHost::Current()) host->ShakeCamera();
  player->Die();
}

}  // namespace leapgrid
