/*
 * The first body contact latches `hasHit`, shows the flag and starts a single coroutine that
 * counts fixed steps, then plays the sound and deactivates the ground.
 */
#include "play/sim/one_time_ground.h"

#include "platform/core/time.h"
#include "platform/physics/collider_2d.h"
#include "play/sim/character_contact.h"
#include "play/sim/sim_host.h"

namespace leapgrid {

void OneTimeGround::SetFlag() {
  if (GameObject* image = flag.Get()) image->SetActive(true);
}

void OneTimeGround::OnCollisionEnter2D(const Collision2D& collision) {
  // Without the latch a second contact would start another countdown, and `waitTime` would shrink
  // twice per step.
  if (hasHit || collision.collider == nullptr) return;
  if (CharacterContact(*collision.collider, {CharacterPart::Body, false}) == nullptr) return;
  hasHit = true;
  SetFlag();
  StartCoroutine(CountDown());
}

Routine OneTimeGround::CountDown() {
  const auto step = static_cast<float>(kFixedStep);
  while (true) {
    co_await WaitForFixedUpdate();
    waitTime -= step;
    // With a step of 0.02, a wait of 0.05 ends on the third step.
    if (waitTime <= 0.0f) {
      if (SimHost* host = SimHost::Current()) host->PlaySound(sound);
      gameObject().SetActive(false);
      co_return;
    }
  }
}

}  // namespace leapgrid
