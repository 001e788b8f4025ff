// A picture on the UI: a sprite (by its resource name; none draws a plain
// rectangle in the colour) stretched over the rectangle.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace leapgrid {

class Image : public Graphic {
 public:
  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  // Keep the sprite's aspect ratio inside the rectangle when drawing.
  bool preserveAspect = false;

 private:
  std::string sprite_;
};

}  // namespace leapgrid
