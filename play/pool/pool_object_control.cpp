#include "play/pool/pool_object_control.h"

#include <utility>

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace leapgrid {

PoolObjectControl::PoolObjectControl(const PoolObjectControl& other)
    : Component(other), PoolListener(other), delayTime(other.delayTime), pool(other.pool),
      origParent(other.origParent) {}

void PoolObjectControl::OnSpawned(GameObject& targetGameObject, ObjectPool& sender) {
  (void)targetGameObject;
  pool = sender.weak_from_this();
}

void PoolObjectControl::OnDespawned(GameObject& targetGameObject, ObjectPool& sender) {
  (void)targetGameObject;
  (void)sender;
  // Returned by someone else straight through the pool: the old timer must
  // not return the next use of this object.
  CancelTimer();
}

Routine PoolObjectControl::DespawnAfter(Handle<PoolObjectControl> self, float seconds) {
  co_await WaitForSeconds(seconds);
  if (PoolObjectControl* control = self.Get()) {
    control->timer_ = {};  // this routine is ending; nothing to cancel
    control->Despawn();
  }
}

void PoolObjectControl::CancelTimer() {
  if (!timer_) return;
  scene().routines().Stop(timer_);
  timer_ = {};
}

void PoolObjectControl::DoDespawnDelay(float delay) {
  if (delay > 0.0f) {
    delayTime = delay;
    CancelTimer();
    // Owned by the scene, not by this component, so hiding an ancestor does
    // not lose the return; OnDespawned and OnDestroy cancel it instead.
    timer_ = scene().StartRoutine(DespawnAfter(Handle<PoolObjectControl>(this), delay));
  } else {
    Despawn();
  }
}

void PoolObjectControl::DoDespawnDelay(float delay, std::function<void()> onDespawn) {
  OnDespawn = std::move(onDespawn);
  DoDespawnDelay(delay);
}

void PoolObjectControl::DoDespawn(std::function<void()> onDespawn) {
  OnDespawn = std::move(onDespawn);
  Despawn();
}

void PoolObjectControl::Despawn() {
  CancelTimer();
  GameObject& object = gameObject();
  if (std::shared_ptr<ObjectPool> owner = pool.lock()) {
    owner->Despawn(object);
  } else if (!object.isDestroying()) {
    // A pool that goes away destroys its instances: only a live one without a pool is a fault.
    log::Warning("Despawn: " + object.name() + " has no pool");
    object.SetActive(false);
  }
  std::function<void()> action = std::move(OnDespawn);
  OnDespawn = nullptr;
  if (action) action();
  Transform* home = origParent.Get();
  if (!object.isDestroying() && transform().parent() != home) transform().SetParent(home);
}

void PoolObjectControl::OnDestroy() { CancelTimer(); }

}  // namespace leapgrid
