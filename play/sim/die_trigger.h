// DieTrigger: a kill zone. The character's hurt box touching it shakes the
// camera and kills the character. Spikes, mini spikes, moving spikes and saws
// are kill zones (their motion is TrapMotion's).
#pragma once

#include "platform/core/component.h"

namespace leapgrid {

class DieTrigger : public Component {
 public:
  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace leapgrid
