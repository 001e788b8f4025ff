// TextBackground and RichTextBackground: a background image that follows the
// size of a label, keeping the margins it had around the label in the scene
// (plus `offset`). The rich-text one checks after every other update of the
// frame, so a label resized during the frame is followed in the same frame.
#pragma once

#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class RectTransform;
class Text;

class TextBackground : public Component {
 public:
  Handle<Text> text;
  Handle<RectTransform> backgroundImage;
  float textWidth = 0.0f;
  float textHeight = 0.0f;
  float widthOffset = 0.0f;
  float heigthOffset = 0.0f;
  // Extra margin.
  Vector2 offset;

  // Resizes the background (keeping its anchors) to the label plus the margins.
  void SetBackground();

 protected:
  void Start() override;
  void Update() override;
  // Resizes when the label's size changed since the last SetBackground.
  void Follow();
};

class RichTextBackground : public TextBackground {
 protected:
  void Update() override {}
  void LateUpdate() override { Follow(); }
};

}  // namespace leapgrid
