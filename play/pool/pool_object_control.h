// PoolObjectControl: the component on every pooled object that returns it to
// the pool that spawned it, at once or after a delay of game time.
//
// The delayed return is a timer of scaled time (it stands still while the game
// is paused; begun in a fixed step it counts fixed steps, so a bullet's
// lifetime replays exactly). There is at most one timer: scheduling again
// replaces it, and every return cancels it, so a bullet returned early by its
// cannon is not returned a second time when its old timer would have run out.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/pool/object_pool.h"

namespace leapgrid {

class PoolObjectControl : public Component, public PoolListener {
 public:
  PoolObjectControl() = default;
  // A copy (a new pool instance) keeps the settings, not the timer or the action.
  PoolObjectControl(const PoolObjectControl& other);
  PoolObjectControl& operator=(const PoolObjectControl&) = delete;

  // The last delay asked for, in seconds.
  float delayTime = 0.0f;
  // The pool that spawned this object.
  std::weak_ptr<ObjectPool> pool;
  // Where the object goes back to when it is returned.
  Handle<Transform> origParent;
  // Runs once at the next return, then is cleared.
  std::function<void()> OnDespawn;

  // From the pool facility on every spawn: pool = sender.
  void OnSpawned(GameObject& targetGameObject, ObjectPool& sender) override;
  void OnDespawned(GameObject& targetGameObject, ObjectPool& sender) override;

  // Returns the object after `delayTime` seconds of game time, or at once
  // when it is not positive.
  void DoDespawnDelay(float delayTime);
  // The same, storing `onDespawn` to run at that return.
  void DoDespawnDelay(float delayTime, std::function<void()> onDespawn);
  // Stores `onDespawn` and returns the object at once.
  void DoDespawn(std::function<void()> onDespawn);
  // Cancels any pending timer, gives the object back to `pool`, runs and
  // clears OnDespawn, and moves the object back under origParent if it was
  // moved. An object whose pool is gone is only deactivated (logged).
  void Despawn();

  bool isDespawnScheduled() const { return static_cast<bool>(timer_); }

 protected:
  void OnDestroy() override;

 private:
  static Routine DespawnAfter(Handle<PoolObjectControl> self, float seconds);
  void CancelTimer();

  RoutineHandle timer_;
};

}  // namespace leapgrid
