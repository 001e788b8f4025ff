/*
 * Kills the character whose hurt box enters the trigger, after a camera shake; a contact without a
 * player is ignored.
 */
#include "play/die_trigger.h"

#include "play/character_contact.h"
#include "play/game_control.h"
#include "play/player.h"

namespace leapgrid {

void DieTrigger::OnTriggerEnter2D(Collider2D& other) {
  Player* player = CharacterContact(other, {CharacterPart::HurtBox, false});
  if (player == nullptr) return;
  GameControl::Instance->ShakeCamera();
  player->Die();
}

}  // namespace leapgrid
