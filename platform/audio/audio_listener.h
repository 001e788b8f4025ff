// AudioListener: the ears of the scene, usually on the camera. Tells the
// audio backend where it is every frame; the sound manager measures its
// distance mute from it.
#pragma once

#include "platform/core/component.h"

namespace leapgrid {

class AudioListener : public Component {
 public:
  // The master volume, 0..1, over every source (0 silences the game while a
  // full-screen ad plays).
  static inline float volume = 1.0f;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace leapgrid
