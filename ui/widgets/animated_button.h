// AnimatedButton: a button that punches its scale when clicked and plays a
// click sound: overrideButtonSound when set, otherwise the common button
// sound. The punch grows the scale by animScale and back over animTime real
// seconds; a second click restarts it instead of stacking a second punch.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/base/vector.h"
#include "platform/core/tween.h"
#include "platform/ui/button.h"

namespace leapgrid {

class AnimatedButton : public Button {
 public:
  bool isAnim = true;
  AudioClipPtr overrideButtonSound;
  float animScale = 0.2f;
  float animTime = 0.35f;
  TweenRef tweener;

  void DoAnim();
  // Back to the scale before the punch, the punch paused.
  void StopAnim();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayClickSound() const;

  Vector3 restScale_{1.0f, 1.0f, 1.0f};
};

}  // namespace leapgrid
