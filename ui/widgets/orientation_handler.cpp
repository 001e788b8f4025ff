/*
 * Polls for an orientation change from Start and from each Update. Check compares the reading with
 * the previous one and passes a changed one to SwitchTo, which poses the targets and raises the
 * events. Both the last raw reading and the last orientation applied are remembered, so a new
 * reading with the same orientation moves nothing.
 */
#include "ui/widgets/orientation_handler.h"

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace leapgrid {

void OrientationHandler::Start() { Check(); }

void OrientationHandler::Update() { Check(); }

void OrientationHandler::Check() {
  if (detectionType == DetectionType::byResolution) {
    Canvas* canvas = FindCanvas(gameObject());
    if (!canvas) return;
    const Vector2 screen = canvas->rootCanvas()->screenSize();
    // A resize from 600 x 800 to 500 x 900 gets past this test but stops in SwitchTo, being
    // portrait both times.
    if (screen.x == lastResolution.x && screen.y == lastResolution.y) return;
    lastResolution = screen;
    // A square screen counts as landscape.
    SwitchTo(screen.y > screen.x ? Orientation::portrait : Orientation::landscape);
    return;
  }
  const DeviceOrientation now = deviceOrientation ? deviceOrientation() : DeviceOrientation::Unknown;
  if (now == lastOrientation) return;
  lastOrientation = now;
  switch (now) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
      SwitchTo(Orientation::portrait);
      break;
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight:
      SwitchTo(Orientation::landscape);
      break;
    default:
      break;
  }
}

void OrientationHandler::SwitchTo(Orientation orientation) {
  if (orientation == lastSetOrientation) return;
  const bool landscape = orientation == Orientation::landscape;
  for (const C_OrientationSelection& entry : transformModifications) {
    RectTransform* target = entry.target.Get();
    if (!target) {
      log::Error("Missing transform for orientation change. OrientationHandler.cs at " + gameObject().name());
      continue;
    }
    const C_TransformModifications& pose = landscape ? entry.landscape : entry.portrait;
    target->SetAnchoredPosition(pose.position);
    target->transform().SetLocalScale(pose.scale);
  }
  // Stored before the events are raised, so a listener that reads lastSetOrientation sees the new
  // value.
  lastSetOrientation = orientation;
  OnOrientationChange.Invoke();
  if (landscape) {
    OnSwitchToLandscape.Invoke();
  } else {
    OnSwitchToPortrait.Invoke();
  }
}

}  // namespace leapgrid
