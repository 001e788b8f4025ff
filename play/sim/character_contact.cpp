/*
 * Narrows a raw contact down to the player: first the level's state, then the body behind the
 * collider, then the kind of collider.
 */
#include "play/sim/character_contact.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "play/sim/sim_host.h"
#include "play/sim/player.h"

namespace leapgrid {

Player* CharacterContact(const Collider2D& other, ContactRule rule) {
  const SimHost* control = SimHost::Current();
  if (control == nullptr || control->isGameEnd) return nullptr;
  if (rule.notInEditor && control->isPaint) return nullptr;
  const Rigidbody2D* body = other.attachedRigidbody();
  if (body == nullptr) return nullptr;
  Player* player = control->player.Get();
  // Compares the objects that own the bodies, not the collider's own object, so each collider
  // attached to the player's body passes.
  if (player == nullptr || &body->gameObject() != &player->gameObject()) return nullptr;
  switch (rule.part) {
    case CharacterPart::Any:
      return player;
    case CharacterPart::HurtBox:
      return other.isTrigger() ? player : nullptr;
    case CharacterPart::Body:
      return other.isTrigger() ? nullptr : player;
  }
  // Reached only when part holds a value outside the enum, which counts as no touch.
  return nullptr;
}

}  // namespace leapgrid
