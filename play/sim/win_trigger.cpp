/*
 * Reports the character's first touch to the current SimHost as a win, setting hasHit beforehand
 * so that touches during or after the call do nothing.
 */
#include "play/sim/win_trigger.h"

#include "platform/base/log.h"
#include "play/sim/character_contact.h"
#include "play/sim/sim_host.h"

namespace leapgrid {

void WinTrigger::OnTriggerEnter2D(Collider2D& other) {
  if (hasHit || CharacterContact(other, {CharacterPart::Any, true}) == nullptr) return;
  hasHit = true;
  if (SimHost* host = SimHost::Current()) {
    host->PlaySound(winSound);
    host->Win();
  }
  log::Info("Win");
}

}  // namespace leapgrid
