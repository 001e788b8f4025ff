/*
 * Registers a bullet pool when a cannon starts, then takes one bullet from it for each firing
 * event of the animation. A shot is placed, given its velocity, scheduled to go back after
 * kBulletLifetime and told which cannon fired it. That link and bulletPoolObj let OnDestroy decide
 * whether a bullet in flight is still this cannon's.
 */
#include "play/sim/cannon.h"

#include <fmt/format.h>

#include "platform/base/log.h"
#include "platform/core/animator.h"
#include "platform/core/scene.h"
#include "platform/physics/rigidbody_2d.h"
#include "play/sim/bullet.h"
#include "play/sim/sim_host.h"
#include "play/pool/object_pool_manager.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid {

void Cannon::Start() {
  // Cannons with the same bullet name share one pool, so a later one finds it registered and
  // leaves it alone.
  if (bullet.empty() || ObjectPoolManager::IsRegistered(bullet)) return;
  Transform* root = nullptr;
  if (const SimHost* control = SimHost::Current()) root = control->poolObjectRoot.Get();
  if (root != nullptr) {
    ObjectPoolManager::AddPoolObject(bullet, root, kPreallocatedBullets);
    return;
  }
  // Without game control's root the template lives at the scene root.
  GameObject* made = scene().Instantiate(bullet);
  if (made == nullptr) return;
  ObjectPoolManager::AddPoolObject(bullet, made, nullptr, kPreallocatedBullets);
}

void Cannon::OnAnimationEvent(const AnimationEvent& event) {
  if (event.functionName == kFireEvent) SetBullet();
}

void Cannon::SetBullet() {
  const Vector3 here = transform().position();
  const float rotation = transform().rotation();
  GameObject* shot = ObjectPoolManager::Spawn(bullet, here, rotation);
  if (shot == nullptr) {
    log::Error(fmt::format("Cannon: no bullet from pool {}", bullet));
    return;
  }
  if (Rigidbody2D* body = shot->GetComponent<Rigidbody2D>()) {
    body->SetPosition(here.xy());
    // Local up turned by the cannon's rotation: at rotation 0 and the default speed this is (0,
    // 30).
    body->SetVelocity(Rotate(Vector2(0.0f, bulletMoveSpeed), rotation));
  }
  PoolObjectControl* pooled = shot->GetComponent<PoolObjectControl>();
  // Replaces the handle to the previous shot, which OnDestroy then no longer takes back.
  bulletPoolObj = pooled;
  if (pooled != nullptr) pooled->DoDespawnDelay(kBulletLifetime);
  if (Bullet* fired = shot->GetComponent<Bullet>()) fired->Init(bulletMoveSpeed, this);
}

void Cannon::OnDestroy() {
  PoolObjectControl* pooled = bulletPoolObj.Get();
  if (pooled == nullptr || !pooled->gameObject().activeSelf()) return;
  // Only a bullet still flying for this cannon; a returned one may serve another cannon by now.
  const Bullet* last = pooled->GetComponent<Bullet>();
  if (last != nullptr && last->cannon.Get() == this) pooled->Despawn();
}

}  // namespace leapgrid
