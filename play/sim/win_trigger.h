// WinTrigger: a plain exit. The first touch of the character wins the level.
// (The win point tile carries the Door, an exit locked by keys; this is the
// exit without keys, for templates that want one.)
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace leapgrid {

class WinTrigger : public Component {
 public:
  bool hasHit = false;
  AudioClipPtr winSound;

  void OnTriggerEnter2D(Collider2D& other) override;
};

}  // namespace leapgrid
