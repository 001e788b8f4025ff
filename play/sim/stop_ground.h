// StopGround: ground that holds the running character at its centre, and a
// wall that holds a clinging character instead of letting it slide.
//
// Touching it (its trigger zone, a little larger than the block) makes it the
// character's stop ground; leaving clears that again. The character then
// holds at its position (Player, stop ground hold). The block's image is
// mirrored upside down while gravity is flipped, so its holding face stays
// on the side the character stands on.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class StopGround : public Component {
 public:
  // Every enabled stop ground.
  static inline std::vector<Handle<StopGround>> stopGrounds;

  bool isFlip = false;

  // Every live stop ground takes `isFlip` and the matching vertical scale.
  static void Flip(bool isFlip);

  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ApplyScale();
};

}  // namespace leapgrid
