// GameTools members that work on the UI: pointer tests, screen/world
// conversions and event triggers.

#include <vector>

#include "app/shared/game_tools.h"
#include "platform/base/log.h"
#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/layer_mask.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace leapgrid {

// Casts at the position through the event system and stops at the first live hit that the filter
// lets through. An ignoreLayer of -1 switches the filter off. Hits on the ignored layer are
// skipped rather than ending the search, so an object of another layer behind them still counts.
bool GameTools::IsPointerOverGameObject(Vector2 position, int32_t ignoreLayer) {
  EventSystem* system = EventSystem::current();
  if (!system) return false;
  std::vector<RaycastResult> results;
  system->RaycastAll(position, results);
  for (const RaycastResult& hit : results) {
    GameObject* o = hit.gameObject.Get();
    if (o && (ignoreLayer == -1 || o->layer() != ignoreLayer)) return true;
  }
  return false;
}

bool GameTools::IsPointerOverUI(std::string_view ignoreLayerName) {
#if defined(__ANDROID__)
  return IsPointerOverUI(ignoreLayerName, true);
#else
  return IsPointerOverUI(ignoreLayerName, false);
#endif
}

// Only the start of a press counts: the frame in which the button went down, or touch 0 in its
// Began phase. A held press answers false, and so does a second finger, because other touches are
// not looked at.
bool GameTools::IsPointerOverUI(std::string_view ignoreLayerName, bool touchScreen) {
  EventSystem* system = EventSystem::current();
  Input* input = system ? Input::Of(system->engine()) : nullptr;
  if (!input) return false;
  int32_t layer = LayerMask::NameToLayer(ignoreLayerName);
  if (touchScreen) {
    if (input->touchCount() == 0) return false;
    const Touch& touch = input->GetTouch(0);
    return touch.phase == TouchPhase::Began && IsPointerOverGameObject(touch.position, layer);
  }
  return input->GetMouseButtonDown(0) && IsPointerOverGameObject(input->mousePosition(), layer);
}

Vector3 GameTools::ScreenToWorld(Vector3 screenPosition, const Camera* camera, RenderMode renderMode) {
  // Screen pixels serve directly as positions on an overlay canvas; a missing camera is treated
  // the same way.
  if (renderMode == RenderMode::ScreenSpaceOverlay || !camera) return {screenPosition.x, screenPosition.y, 0.0f};
  Vector3 world = camera->ScreenToWorldPoint(screenPosition);
  return {world.x, world.y, 0.0f};
}

// On a camera canvas the origin is the screen's centre, hence the 0.5 taken from the viewport
// position. With a 512-pixel screen and canvasScale 2, viewport (0.25, 0.75) gives (-256, 256). An
// overlay result stays in screen pixels and leaves canvasScale unused.
Vector3 GameTools::WorldToScreen(Vector3 worldPosition, const Camera& camera, RenderMode renderMode,
                                 float canvasScale) {
  if (renderMode == RenderMode::ScreenSpaceOverlay) {
    Vector3 screen = camera.WorldToScreenPoint(worldPosition);
    return {screen.x, screen.y, 0.0f};
  }
  Vector3 viewport = camera.WorldToViewportPoint(worldPosition);
  return {(viewport.x - 0.5f) * static_cast<float>(camera.screenWidth()) * canvasScale,
          (viewport.y - 0.5f) * static_cast<float>(camera.screenHeight()) * canvasScale, 0.0f};
}

Vector3 GameTools::UiWorldToScreenPoint(Vector3 worldPoint) {
  EventSystem* system = EventSystem::current();
  Camera* camera = system ? Camera::Main(system->scene()) : nullptr;
  if (!camera) {
    log::Error("UiWorldToScreenPoint: no main camera");
    return Vector3::zero();
  }
  Vector3 screen = camera->WorldToScreenPoint(worldPoint);
  return {screen.x, screen.y, 0.0f};
}

Vector3 GameTools::RTScreenToWorld(const Canvas& canvas, Vector2 screenPosition, const Image& previewImage,
                                   const Camera* uiCamera, const Camera& previewCamera) {
  RectTransform* canvasRect = canvas.GetComponent<RectTransform>();
  RectTransform* imageRect = previewImage.rectTransform();
  if (!canvasRect || !imageRect) return Vector3::zero();
  imageRect->UpdateChain();
  canvasRect->UpdateChain();

  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screenPosition, uiCamera, local) ||
      !canvasRect->rect().Contains(local)) {
    return Vector3::zero();
  }
  const Transform& canvasTransform = canvas.transform();
  const Transform& imageTransform = previewImage.transform();
  // The pointer and the image's pivot are compared in the canvas's own space, and viewport (0, 0)
  // falls on that pivot, so the picture needs its pivot at the lower-left corner.
  Vector2 imageAt = canvasTransform.InverseTransformPoint(imageTransform.position()).xy();
  Vector3 canvasScale = canvasTransform.lossyScale();
  Vector3 imageScale = imageTransform.lossyScale();
  Rect r = imageRect->rect();
  // The rect is in the image's own units; the ratio of the two scales turns its size into canvas
  // units.
  float width = r.width * imageScale.x / canvasScale.x;
  float height = r.height * imageScale.y / canvasScale.y;
  // A collapsed image would mean a division by zero below.
  if (width == 0.0f || height == 0.0f) return Vector3::zero();
  // An image 400 wide with its pivot at 200 turns x 300 into 0.25. Points beside the image give
  // values outside 0 to 1 and are passed on unclamped.
  Vector3 viewport{(local.x - imageAt.x) / width, (local.y - imageAt.y) / height, 0.0f};
  return previewCamera.ViewportToWorldPoint(viewport);
}

void GameTools::AddTrigger(GameObject& target, EventTriggerType eventType,
                           std::function<void(BaseEventData&)> callback) {
  EventTrigger::AddTrigger(target, eventType, std::move(callback));
}

}  // namespace leapgrid
