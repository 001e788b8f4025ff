/*
 * Passes each trigger entry through CharacterContact and, for the hurt box, shakes the camera
 * before Die, even while isPaint is set.
 */
#include "play/sim/die_trigger.h"

#include "play/sim/character_contact.h"
#include "play/sim/sim_host.h"
#include "play/sim/player.h"

namespace leapgrid {

void DieTrigger::OnTriggerEnter2D(Collider2D& other) {
  Player* player = CharacterContact(other, {CharacterPart::HurtBox, false});
  if (player == nullptr) return;
  if (SimHost* host = SimHost::Current()) host->ShakeCamera();
  player->Die();
}

}  // namespace leapgrid
