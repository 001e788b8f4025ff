/*
 * Chases the player in fixed physics steps and kills on touch. Each FixedUpdate aims afresh
 * through CheckTarget, which leaves moveDir and isMoveToTarget for the animator, the sprite's
 * facing and the step itself. While isPaint is set no chasing happens.
 */
#include "play/ghost.h"

#include "platform/core/animator.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/character_contact.h"
#include "play/game_control.h"
#include "play/player.h"

namespace leapgrid {

void Ghost::Awake() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (!sr) sr = GetComponent<SpriteRenderer>();
  if (!animator) animator = GetComponent<Animator>();
}

void Ghost::CheckTarget() {
  isMoveToTarget = false;
  if (const GameControl* control = GameControl::Instance) {
    // Without a current player the earlier target is kept, so the check below must still rule out
    // one that is gone or inactive.
    if (Player* player = control->player.Get()) target = &player->transform();
  }
  const Transform* aim = target.Get();
  if (aim != nullptr && aim->gameObject().activeInHierarchy()) {
    moveDir = aim->position().xy() - transform().position().xy();
    // Squared lengths spare a root, and the bound is exclusive: with startMoveDistance 5, a player
    // 3 across and 4 up gives 25 < 25, so the ghost stays.
    isMoveToTarget = moveDir.sqrMagnitude() < startMoveDistance * startMoveDistance;
  } else {
    moveDir = Vector2::zero();
  }
}

void Ghost::FixedUpdate() {
  const GameControl* control = GameControl::Instance;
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
  GameControl::Instance->ShakeCamera();
  player->Die();
}

}  // namespace leapgrid
