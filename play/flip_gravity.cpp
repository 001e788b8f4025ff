/*
 * Flips gravity on the first character contact, then deactivates its object and plays the clip
 * through the sound manager; hasHit makes later contacts do nothing.
 */
#include "play/flip_gravity.h"

#include "audio/sound_manager.h"
#include "platform/base/log.h"
#include "play/character_contact.h"
#include "play/game_control.h"

namespace leapgrid {

void FlipGravity::OnTriggerEnter2D(Collider2D& other) {
  if (hasHit || CharacterContact(other, {CharacterPart::Any, true}) == nullptr) return;
  hasHit = true;
  // A rotation of exactly 0 passes true, any other false.
  GameControl::Instance->FlipGravity(transform().localRotation() == 0.0f);
  gameObject().SetActive(false);
  log::Info("FlipGravity");
  if (SoundManager* manager = SoundManager::Instance) manager->SetAndPlaySound(audioClip, Vector3::zero());
}

}  // namespace leapgrid
