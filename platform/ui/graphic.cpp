/*
 * Works out the colour a graphic is drawn with and whether a screen point falls on its rectangle,
 * looking up the rectangle, canvas and group alpha on each call rather than caching them.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace leapgrid {

Color Graphic::EffectiveColor() const {
  Color c = color_ * rendererColor_;
  c.a *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return FindCanvas(gameObject()); }

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
  const RectTransform* rt = rectTransform();
  // Without a RectTransform, or with a collapsed one, there is no hit.
  return rt && !rt->IsCollapsed() && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace leapgrid
