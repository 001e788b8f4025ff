/*
 * Remembers the transform's pose in Awake and, while enabled, runs a coroutine that scales
 * relative to it. OnEnable and OnDisable both go through ResetToOrig, so a run starts from the
 * remembered pose and leaves it behind when stopped.
 */
#include "ui/widgets/scale_animation.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace leapgrid {

void ScaleAnimation::Awake() {
  origPosition = transform().localPosition();
  origRotation = transform().localRotation();
  origScale = transform().localScale();
}

void ScaleAnimation::OnEnable() {
  ResetToOrig();
  routine_ = StartCoroutine(Animate());
}

void ScaleAnimation::OnDisable() {
  StopCoroutine(routine_);
  ResetToOrig();
}

void ScaleAnimation::ResetToOrig() {
  transform().SetLocalPosition(origPosition);
  transform().SetLocalRotation(origRotation);
  transform().SetLocalScale(origScale);
}

void ScaleAnimation::Pose(float scale, float rotation) {
  transform().SetLocalScale(origScale * scale);
  transform().SetLocalRotation(rotation);
}

Routine ScaleAnimation::Animate() {
  Pose(maxScale, maxRotate);
  co_await WaitForSeconds{startDelay};
  Pose(minScale, minRotate);
  if (isContinuedChange) {
    // The test comes before the step, so the scale can end up to one step above the maximum: from
    // 0.8 to 1.2 over 0.5 s at 60 frames a second, a step is about 0.0133.
    while (transform().localScale().x <= maxScale * origScale.x) {
      co_await NextFrame();
      const float step = (maxScale - minScale) / time * Component::time().deltaTime() * origScale.x;
      transform().SetLocalScale(transform().localScale() + Vector3(step, step, step));
      transform().SetLocalRotation(minRotate);
    }
    co_return;
  }
  for (bool atMaximum = true;; atMaximum = !atMaximum) {
    co_await WaitForSeconds{time};
    if (atMaximum) {
      Pose(maxScale, maxRotate);
    } else {
      Pose(minScale, minRotate);
    }
  }
}

}  // namespace leapgrid
