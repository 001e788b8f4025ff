/*
 * Counts the times the character's body leaves the block: the first shows the flag, the second
 * plays the sound and deactivates the object.
 */
#include "play/sim/water_box.h"

#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "play/sim/character_contact.h"
#include "play/sim/sim_host.h"

namespace leapgrid {

void WaterBox::SetFlag() {
  if (GameObject* image = flag.Get()) image->SetActive(true);
}

void WaterBox::OnCollisionExit2D(const Collision2D& collision) {
  if (collision.collider == nullptr) return;
  if (CharacterContact(*collision.collider, {CharacterPart::Body, false}) == nullptr) return;
  const float now = time().time();
  // An ignored leaving does not move lastHitTime, so the interval runs from the last one counted.
  if (!(lastHitTime + kMinHitInterval < now)) return;
  SetFlag();
  ++hitCount;
  lastHitTime = now;
  if (hitCount <= 1) return;
  if (SimHost* host = SimHost::Current()) host->PlaySound(sound);
  gameObject().SetActive(false);
}

}  // namespace leapgrid
