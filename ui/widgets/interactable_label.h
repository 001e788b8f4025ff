// InteractableLabel: a button's label that fades with its button, so a
// button that cannot be pressed yet reads as such (its face alone is tinted
// by the button).
#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class Selectable;

class InteractableLabel : public Component {
 public:
  // Alpha of the label while its button cannot be pressed.
  static constexpr float kDisabledAlpha = 0.45f;

  Handle<Selectable> selectable;

 protected:
  void LateUpdate() override;
};

}  // namespace leapgrid
