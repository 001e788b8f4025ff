// OrientationHandler: switches a layout between portrait and landscape.
//
// When first active and every frame it looks for a change: with
// byResolution, of the screen's width or height (taller than wide is
// portrait); with deviceOrientation, of the device's orientation (portrait
// or upside down is portrait, landscape left or right is landscape, other
// orientations change nothing). Switching to an orientation other than the
// last one set gives every listed target that orientation's anchored
// position and local scale, then raises OnOrientationChange and
// OnSwitchToLandscape or OnSwitchToPortrait.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace leapgrid {

class RectTransform;

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

struct C_TransformModifications {
  Vector2 position;
  Vector3 scale{1.0f, 1.0f, 1.0f};
};

struct C_OrientationSelection {
  Handle<RectTransform> target;
  C_TransformModifications landscape;
  C_TransformModifications portrait;
};

class OrientationHandler : public Component {
 public:
  enum class DetectionType { deviceOrientation = 0, byResolution = 1 };
  enum class Orientation { none = 0, landscape = 1, portrait = 2 };

  DetectionType detectionType = DetectionType::deviceOrientation;
  Orientation lastSetOrientation = Orientation::none;
  std::vector<C_OrientationSelection> transformModifications;
  DeviceOrientation lastOrientation = DeviceOrientation::Unknown;
  Vector2 lastResolution;
  Event<> OnOrientationChange;
  Event<> OnSwitchToLandscape;
  Event<> OnSwitchToPortrait;

  // How the device is held; a desktop reports Unknown. Set by the platform.
  static inline std::function<DeviceOrientation()> deviceOrientation = [] { return DeviceOrientation::Unknown; };

 protected:
  void Start() override;
  void Update() override;

 private:
  void Check();
  void SwitchTo(Orientation orientation);
};

}  // namespace leapgrid
