// Conversions between screen points and the rectangles of UI objects.
//
// `camera` is the canvas's event camera: null for an overlay canvas, whose
// world coordinates are screen pixels.
#pragma once

#include "platform/base/vector.h"

namespace leapgrid {

class Camera;
class RectTransform;

namespace RectTransformUtility {

// The world point under `screenPoint` on the plane of the canvases.
Vector3 ScreenPointToWorldPoint(Vector2 screenPoint, const Camera* camera);
// The point in `rect`'s local space (pivot at the origin) under `screenPoint`.
// False when `rect` has a scale of 0 on an axis, so no point maps onto it.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);
// True when the point falls inside `rect` (see Rect::Contains).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
// The screen point of a world point on a canvas.
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

}  // namespace RectTransformUtility
}  // namespace leapgrid
