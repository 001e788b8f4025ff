/*
 * Answers what lies under a screen point by walking each root canvas's tree in drawing order and
 * testing the graphics found. Collect gathers them parent first, then children in order;
 * RaycastAll filters that list by the graphic's own hit test, the canvas groups and the masks
 * above it. The hits are turned round at the end, so the last one drawn comes first.
 */
#include "platform/ui/ui_raycast.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace leapgrid {
namespace {

void Collect(const GameObject& o, std::vector<Graphic*>& out) {
  // An inactive object ends the walk here, so its whole subtree is skipped without looking at the
  // children.
  if (!o.activeInHierarchy()) return;
  for (int i = 0; i < o.componentCount(); ++i) {
    auto* g = dynamic_cast<Graphic*>(&o.componentAt(i));
    if (g && g->isActiveAndEnabled()) out.push_back(g);
  }
  const Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) Collect(t.GetChild(i)->gameObject(), out);
}

// False when a RectMask2D above the graphic cuts the point away.
bool InsideMasks(const Graphic& graphic, Vector2 screenPoint, const Camera* camera) {
  // The walk starts at the parent, so a mask does not cut a graphic on its own object. One mask
  // that misses the point is enough to reject it.
  for (const Transform* t = graphic.transform().parent(); t; t = t->parent()) {
    const RectMask2D* mask = t->gameObject().GetComponent<RectMask2D>();
    if (!mask || !mask->isActiveAndEnabled()) continue;
    const auto* rect = t->gameObject().GetComponent<RectTransform>();
    if (rect && !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera)) return false;
  }
  return true;
}

}  // namespace

void CollectGraphics(const Canvas& canvas, std::vector<Graphic*>& out) {
  out.clear();
  Collect(canvas.gameObject(), out);
}

void RaycastAll(Engine& engine, Vector2 screenPoint, std::vector<RaycastResult>& out) {
  out.clear();
  Canvas::ForceUpdateCanvases(engine);
  std::vector<Canvas*> canvases;
  Canvas::GetRootCanvases(engine, canvases);
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : canvases) {
    const Camera* camera = canvas->eventCamera();
    CollectGraphics(*canvas, graphics);
    for (Graphic* g : graphics) {
      if (!g->raycastTarget() || !g->Raycast(screenPoint, camera)) continue;
      if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
      if (!InsideMasks(*g, screenPoint, camera)) continue;
      RaycastResult hit;
      hit.gameObject = &g->gameObject();
      hit.graphic = g;
      hit.screenPosition = screenPoint;
      hit.worldPosition = RectTransformUtility::ScreenPointToWorldPoint(screenPoint, camera);
      out.push_back(hit);
    }
  }
  // Reversing the whole list also reverses the canvases: hits A, B on the first and C on the
  // second become C, B, A, with indexes 0, 1, 2.
  std::reverse(out.begin(), out.end());
  for (size_t i = 0; i < out.size(); ++i) out[i].index = static_cast<int>(i);
}

}  // namespace leapgrid
