/*
 * Builds UI objects from one base: CreateUiObject makes an object on the UI layer with a sized
 * RectTransform, and the stretched and canvas variants start from its result and change or extend
 * it.
 */
#include "platform/ui/ui_object.h"

#include "platform/core/assert.h"
#include "platform/core/game_object.h"
#include "platform/core/layer_mask.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace leapgrid {

GameObject& CreateUiObject(Scene& scene, std::string name, Transform* parent, Vector2 size) {
  GameObject& o = scene.CreateGameObject(std::move(name), parent);
  o.SetLayer(LayerMask::kUI);
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetSizeDelta(size);
  return o;
}

GameObject& CreateStretchedUiObject(Scene& scene, std::string name, Transform* parent) {
  GameObject& o = CreateUiObject(scene, std::move(name), parent);
  o.GetComponent<RectTransform>()->StretchToParent();
  return o;
}

Canvas& CreateCanvas(Scene& scene, std::string name) {
  // Neither parent nor size is passed, so the canvas is a root and starts at the declared default
  // of 100 x 100.
  GameObject& o = CreateUiObject(scene, std::move(name));
  auto& canvas = o.AddComponent<Canvas>();
  canvas.UpdatePlacement();
  return canvas;
}

RectTransform& RectOf(GameObject& object) {
  auto* rt = object.GetComponent<RectTransform>();
  LEAPGRID_ASSERT(rt != nullptr, "not a UI object: it has no RectTransform");
  return *rt;
}

}  // namespace leapgrid
