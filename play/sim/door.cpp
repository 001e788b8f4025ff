/*
 * Keeps the lock in step with the shared key count: a listener added in Start checks the count at
 * each change, and SetLock passes the result to the body and the sprite.
 */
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
  // A level without keys may raise no change, so the first state is set here.
  CheckKeyCount();
}

// The listener captures this and must not outlive the door.
void Door::OnDestroy() { Key::onKeyCountChange.Remove(keyListener_); }

void Door::CheckKeyCount() { SetLock(Key::keyCount > 0); }

void Door::SetLock(bool isLockedNow) {
  SimHost* host = SimHost::Current();
  // Keys going away with a cleared map open nothing a player sees.
  if (locked_ && !isLockedNow && host && !host->isGameEnd) host->PlaySound(openSound);
  // Stored after the sound test, which needs the old value.
  locked_ = isLockedNow;
  if (Rigidbody2D* body = rb.Get()) body->SetSimulated(!isLockedNow);
  if (SpriteRenderer* sprite = sr.Get()) sprite->SetSprite(isLockedNow ? lockedSprite : unlockedSprite);
}

void Door::OnTriggerEnter2D(Collider2D& other) {
  if (hasHit || locked_ || CharacterContact(other, {CharacterPart::Any, true}) == nullptr) return;
  hasHit = true;
  if (SimHost* host = SimHost::Current()) {
    host->PlaySound(winSound);
    host->Win();
  }
  log::Info("Win");
}

}  // namespace leapgrid
