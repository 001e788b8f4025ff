/*
 * Counts the enabled keys in keyCount and announces each change, so a collected key leaves the
 * count by being deactivated; hasHit stops a second pickup.
 */
#include "play/key.h"

#include "audio/sound_manager.h"
#include "play/character_contact.h"

namespace leapgrid {

void Key::OnEnable() {
  ++keyCount;
  onKeyCountChange.Invoke();
}

void Key::OnDisable() {
  --keyCount;
  onKeyCountChange.Invoke();
}

void Key::OnTriggerEnter2D(Collider2D& other) {
  if (hasHit || CharacterContact(other, {CharacterPart::Any, true}) == nullptr) return;
  gameObject().SetActive(false);
  if (SoundManager* manager = SoundManager::Instance) manager->SetAndPlaySound(sound, Vector3::zero());
  hasHit = true;
}

}  // namespace leapgrid
