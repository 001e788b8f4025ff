/*
 * Sets gravity at the character's first touch and then disables its own object; an unrotated
 * flipper turns gravity over, a rotated one sets it back.
 */
#include "play/sim/flip_gravity.h"

#include "platform/base/log.h"
#include "play/sim/character_contact.h"
#include "play/sim/sim_host.h"

namespace leapgrid {

void FlipGravity::OnTriggerEnter2D(Collider2D& other) {
  if (hasHit || CharacterContact(other, {CharacterPart::Any, true}) == nullptr) return;
  hasHit = true;
  SimHost* host = SimHost::Current();
  if (host) host->FlipGravity(transform().localRotation() == 0.0f);
  gameObject().SetActive(false);
  log::Info("FlipGravity");
  if (host) host->PlaySound(audioClip);
}

}  // namespace leapgrid
