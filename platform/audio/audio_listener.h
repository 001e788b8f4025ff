// AudioListener: the ears of the scene, usually on the camera. Tells the
// audio backend where it is every frame; the sound manager measures its
// distance mute from it.
#pragma once

#include "platform/core/component.h"

namespace leapgrid {

class AudioListener : public Component {
 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace leapgrid
