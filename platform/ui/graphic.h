// Something a canvas draws: the base of Image and Text, and what the pointer
// hits.
//
// A graphic is hit when it is a raycast target, active and enabled, its
// rectangle has area on screen (no scale of 0 above it) and contains the
// pointer, and no CanvasGroup above it has blocksRaycasts off. Colour
// alpha does not matter: a fully transparent image still catches the
// pointer, which is how full-screen blockers work.
//
// Widgets tint a graphic without touching its colour: a Selectable sets the
// renderer colour for its state (pressed, disabled...), a Toggle the alpha
// of its checkmark. EffectiveColor is what the renderer draws.
#pragma once

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace leapgrid {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }

  Color rendererColor() const { return rendererColor_; }
  void SetRendererColor(Color color) { rendererColor_ = color; }
  void SetRendererAlpha(float alpha) { rendererColor_.a = alpha; }

  // color x renderer colour, alpha multiplied by the canvas groups above.
  Color EffectiveColor() const;

  RectTransform* rectTransform() const;
  // The canvas this graphic is drawn on, or null when there is none above it.
  Canvas* canvas() const;

  // Whether `screenPoint`, seen through `eventCamera` (null for an overlay),
  // falls on this graphic's rectangle. Only the geometry: the raycast
  // target flag, activity and canvas groups are checked by the raycaster.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

 private:
  Color color_ = Color::white();
  Color rendererColor_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace leapgrid
