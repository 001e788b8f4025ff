/*
 * Passes the character's first touch to GameControl as a win; hasHit is set first, so repeated
 * touches do nothing.
 */
#include "play/win_trigger.h"

#include "platform/base/log.h"
#include "play/character_contact.h"
#include "play/game_control.h"

namespace leapgrid {

void WinTrigger::OnTriggerEnter2D(Collider2D& other) {
  if (hasHit || CharacterContact(other, {CharacterPart::Any, true}) == nullptr) return;
  hasHit = true;
  GameControl::Instance->Win();
  log::Info("Win");
}

}  // namespace leapgrid
