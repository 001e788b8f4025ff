// WaterBox: a block that breaks. It survives the character's first visit
// (showing `flag`) and disappears when the character leaves it the second
// time. Two leavings less than 0.1 s apart count once, so the body's contact
// flickering at an edge does not break it at once.
//
// No tile kind carries it yet; its template is registered as "WaterBox".
#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class WaterBox : public Component {
 public:
  static constexpr float kMinHitInterval = 0.1f;

  ObjectHandle flag;
  int32_t hitCount = 0;
  float lastHitTime = -1.0f;
  // Played when the block breaks.
  AudioClipPtr sound;

  void SetFlag();

  void OnCollisionExit2D(const Collision2D& collision) override;
};

}  // namespace leapgrid
