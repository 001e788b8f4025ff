#include "play/sim/door.h"

#include "platform/base/log.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/sim/character_contact.h"
#include "play/sim/sim_host.h"
#include "play/sim/key.h"

namespace leapgrid {

void Door::Start() {
  keyListener_ = Key::onKeyCountChange.Add([this] { CheckKeyCount(); });
  CheckKeyCount();
}

void Door::OnDestroy() { Key::onKeyCountChange.Remove(keyListener_); }

void Door::CheckKeyCount() { SetLock(Key::keyCount > 0); }

void Door::SetLock(bool isLockedNow) {
  locked_ = isLockedNow;
  if (Rigidbody2D* body = rb.Get()) body->SetSimulated(!isLockedNow);
  if (SpriteRenderer* sprite = sr.Get()) sprite->SetSprite(isLockedNow ? lockedSprite : unlockedSprite);
}

void Door::OnTriggerEnter2D(Collider2D& other) {
  if (hasHit || locked_ || CharacterContact(other, {CharacterPart::Any, true}) == nullptr) return;
  hasHit = true;
  if (SimHost* host = SimHost::Current()) host->Win();
  log::Info("Win");
}

}  // namespace leapgrid
