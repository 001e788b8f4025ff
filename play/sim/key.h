// Key: taken when the character touches it. The exit door opens once every
// key of the level is taken.
//
// keyCount is the number of enabled keys: each key counts itself in while it
// is enabled, so disabling a key by any means counts as taking it. Every
// change raises onKeyCountChange, which the door listens to.
#pragma once

#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace leapgrid {

class Key : public Component {
 public:
  AudioClipPtr sound;
  bool hasHit = false;

  static inline int32_t keyCount = 0;
  static inline Event<> onKeyCountChange;

  void OnTriggerEnter2D(Collider2D& other) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace leapgrid
