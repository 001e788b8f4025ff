// Makes and advances the tweens of one scene (see tween.h).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/tween.h"

namespace leapgrid {

class GameObject;
class Time;
class Transform;

class TweenManager {
 public:
  TweenManager() = default;
  // Kills every tween left, so outside references become inert.
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Local scale of `transform` to `end`; linked to its object.
  TweenRef Scale(Transform& transform, Vector3 end, float duration);
  // World position; linked to its object.
  TweenRef Move(Transform& transform, Vector3 end, float duration);
  TweenRef LocalMove(Transform& transform, Vector3 end, float duration);
  // Any value through a getter and a setter (a slider's value, a volume).
  // Link it to the owner with SetLink so it dies with it.
  TweenRef To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  TweenRef To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
  // Every tween linked to `target` stops; with `complete` each completes first.
  int Kill(GameObject& target, bool complete = false);
  void KillAll();
  // Tweens alive (not killed).
  size_t count() const;

  // Called by the frame loop.
  void Update(const Time& time);

 private:
  TweenRef Add(TweenRef tween);
  std::vector<TweenRef> tweens_;
  int updating_ = 0;
};

}  // namespace leapgrid
