// Easing curves for tweens: progress t in [0, 1] to eased progress.
#pragma once

namespace leapgrid {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

constexpr float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::Linear:
    default:
      return t;
  }
}

}  // namespace leapgrid
