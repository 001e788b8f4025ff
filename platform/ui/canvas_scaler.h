// Sets its Canvas's scaleFactor from the screen size, so a layout made for
// one resolution fits others.
//
//   - ConstantPixelSize: scaleFactor is `scaleFactor` whatever the screen.
//   - ScaleWithScreenSize: the layout is made for `referenceResolution`.
//     MatchWidthOrHeight blends, in log space, between fitting the width
//     (matchWidthOrHeight 0) and fitting the height (1); Expand takes the
//     smaller of the two factors (the whole reference area stays visible),
//     Shrink the larger (the reference area fills the screen).
#pragma once

#include "platform/base/vector.h"
#include "platform/core/component.h"

namespace leapgrid {

class Canvas;

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height; clamped to [0, 1].
  float matchWidthOrHeight = 0.0f;

  // The scale factor for a screen of `screenSize` pixels.
  float ScaleFactorFor(Vector2 screenSize) const;
};

}  // namespace leapgrid
