/*
 * Carries points between the screen, the world and a rectangle's local space, with the hit test
 * built on the local conversion. Transforms are read as they stand and nothing here updates the
 * layout, so positions must be current before a call.
 */
#include "platform/ui/rect_transform_utility.h"

#include "platform/core/camera.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"

namespace leapgrid::RectTransformUtility {

Vector3 ScreenPointToWorldPoint(Vector2 screenPoint, const Camera* camera) {
  if (!camera) return {screenPoint.x, screenPoint.y, 0.0f};
  return camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint) {
  const Transform& t = rect.transform();
  Vector3 scale = t.lossyScale();
  // A zero scale cannot be inverted. On this path localPoint is left untouched.
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  Vector3 world = ScreenPointToWorldPoint(screenPoint, camera);
  // The canvas plane is flat: only x and y take part.
  world.z = t.position().z;
  localPoint = t.InverseTransformPoint(world).xy();
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
  Vector2 local;
  // The order matters: local holds a converted point only once the first call has returned true.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (!camera) return worldPoint.xy();
  return camera->WorldToScreenPoint(worldPoint).xy();
}

}  // namespace leapgrid::RectTransformUtility
