#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace leapgrid {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
    return 1.0f;
  }
  float byWidth = screen.x / referenceResolution.x;
  float byHeight = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blending the logarithms keeps a screen twice as wide and half as
      // tall at factor 1 for a match of 0.5.
      float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      float logScale = std::log2(byWidth) * (1.0f - match) + std::log2(byHeight) * match;
      return std::exp2(logScale);
    }
  }
}

}  // namespace leapgrid
