// ScaleAnimation: a pulse on game time (it stops while the game is paused).
//
// Each time it is shown it starts from the remembered pose at maxScale x the
// remembered scale and maxRotate, waits startDelay, then either switches
// between minimum (minScale, minRotate) and maximum every `time` seconds,
// beginning with the maximum (a full pulse takes 2 x time), or, with
// isContinuedChange, grows once from the minimum to the maximum over `time`
// and holds. Hidden, it stops and goes back to the remembered pose.
#pragma once

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace leapgrid {

class ScaleAnimation : public Component {
 public:
  float minScale = 0.8f;
  float maxScale = 1.2f;
  bool isContinuedChange = false;
  // Degrees about the screen's axis.
  float maxRotate = 0.0f;
  float minRotate = 0.0f;
  float time = 0.5f;
  float startDelay = 0.0f;
  // The pose when created.
  Vector3 origPosition;
  float origRotation = 0.0f;
  Vector3 origScale{1.0f, 1.0f, 1.0f};

  void ResetToOrig();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Pose(float scale, float rotation);
  Routine Animate();

  RoutineHandle routine_;
};

}  // namespace leapgrid
