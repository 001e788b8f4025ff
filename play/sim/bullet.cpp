/*
 * Handles a bullet's contacts: the ground tag is tested first and ends the call, so one contact
 * either retires the bullet or goes on to the character check.
 */
#include "play/sim/bullet.h"

#include "platform/physics/collider_2d.h"
#include "play/sim/cannon.h"
#include "play/sim/character_contact.h"
#include "play/sim/sim_host.h"
#include "play/sim/player.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid {

void Bullet::Init(float bulletMoveSpeed, Cannon* firedBy) {
  moveSpeed = bulletMoveSpeed;
  cannon = firedBy;
}

void Bullet::OnTriggerEnter2D(Collider2D& other) {
  if (other.CompareTag(kGroundTag)) {
    const Cannon* own = cannon.Get();
    // Compared by game object, so each collider on the firing cannon's object is ignored. Once
    // that cannon is gone, any ground stops the bullet.
    if (own != nullptr && &other.gameObject() == &own->gameObject()) return;
    if (PoolObjectControl* pooled = GetComponent<PoolObjectControl>()) {
      pooled->Despawn();
    } else {
      gameObject().SetActive(false);
    }
    return;
  }
  Player* player = CharacterContact(other, {CharacterPart::HurtBox, true});
  if (player == nullptr) return;
  if (SimHost* host = SimHost::Current()) host->ShakeCamera();
  player->Die();
}

}  // namespace leapgrid
