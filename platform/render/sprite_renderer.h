// SpriteRenderer: the picture a world object shows.
//
// Holds what to draw: a sprite by its resource name (empty draws nothing), a
// tint, mirroring on either axis and a sorting order. The desktop renderer
// draws it at the object's transform; headless runs only keep the values, so
// tests can read what would be shown. Mirroring here changes the picture
// only, never the object or its colliders.
#pragma once

#include <string>
#include <utility>

#include "platform/core/component.h"
#include "platform/ui/color.h"

namespace leapgrid {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::string sprite) : sprite_(std::move(sprite)) {}

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  // Higher orders draw over lower ones.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

 private:
  std::string sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
  int sortingOrder_ = 0;
};

}  // namespace leapgrid
