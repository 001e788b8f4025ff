// OneTimeGround: ground that gives way a while after the character first
// stands on it (or bumps it).
//
// The first touch of the character's body while a level runs shows the
// `flag` image and starts counting `waitTime` down by one fixed step per
// physics step; when it reaches 0 or less the ground is deactivated. Counting
// in steps keeps the moment exact in a replay.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class OneTimeGround : public Component {
 public:
  // The crack shown once the ground was touched (a child object).
  ObjectHandle flag;
  // Seconds between the first touch and the ground giving way.
  float waitTime = 0.0f;
  bool hasHit = false;
  // Played when the ground gives way.
  AudioClipPtr sound;

  void SetFlag();

  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  Routine CountDown();
};

}  // namespace leapgrid
