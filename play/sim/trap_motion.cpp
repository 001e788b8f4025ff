/*
 * Start records the resting position and up direction once, and each fixed step places the body at
 * that home plus a triangle-wave offset worked out from the step count alone, so rounding errors
 * do not build up.
 */
#include "play/sim/trap_motion.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/rigidbody_2d.h"

namespace leapgrid {

float TrapMotion::OffsetAt(int64_t steps) const {
  if (travel == 0.0f || period <= 0.0f) return 0.0f;
  const auto periodSteps = static_cast<int64_t>(std::lround(period / kFixedStep));
  // A shorter period would make half 0, and the ratio below would divide by zero.
  if (periodSteps < 2) return 0.0f;
  const int64_t phase = steps % periodSteps;
  // An odd period has unequal legs: 5 steps give 0, 1/2, 1, 2/3 and 1/3 of travel.
  const int64_t half = periodSteps / 2;
  // Exact integer ratios: the same step always gives the same float.
  const float out = phase <= half ? static_cast<float>(phase) / static_cast<float>(half)
                                  : static_cast<float>(periodSteps - phase) / static_cast<float>(periodSteps - half);
  return -travel * out;
}

void TrapMotion::Start() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
  home_ = transform().position().xy();
  up_ = transform().up();
}

void TrapMotion::FixedUpdate() {
  ++steps_;
  Rigidbody2D* body = rb.Get();
  if (body == nullptr || travel == 0.0f) return;
  body->MovePosition(home_ + up_ * OffsetAt(steps_));
}

}  // namespace leapgrid
