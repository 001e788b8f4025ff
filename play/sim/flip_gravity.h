// FlipGravity: a gravity flipper. Unturned it turns the character's gravity
// upside down; turned it turns it back. It works once and then disappears.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace leapgrid {

class FlipGravity : public Component {
 public:
  AudioClipPtr audioClip;
  bool hasHit = false;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace leapgrid
