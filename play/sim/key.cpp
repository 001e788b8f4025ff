/*
 * A touch only disables the object; OnDisable then lowers keyCount and tells the listeners, so the
 * count is never changed twice, and hasHit makes later touches do nothing.
 */
#include "play/sim/key.h"

#include "play/sim/sim_host.h"
#include "play/sim/character_contact.h"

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
  if (SimHost* host = SimHost::Current()) host->PlaySound(sound);
  hasHit = true;
}

}  // namespace leapgrid
