/*
 * Adds a click sound and a short scale punch to a button. Start registers both as click handlers
 * after the base class has set itself up. The punch tween is built on the first animated click,
 * replayed on later ones and killed in OnDestroy.
 */
#include "ui/widgets/animated_button.h"

#include <cmath>
#include <numbers>

#include "audio/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/core/tween_manager.h"

namespace leapgrid {

void AnimatedButton::Start() {
  Button::Start();
  ObjectHandle self = gameObject().handle();
  onClick.Add([this, self] {
    if (self.Get()) DoAnim();
  });
  onClick.Add([this, self] {
    if (self.Get()) PlayClickSound();
  });
}

void AnimatedButton::DoAnim() {
  if (!isAnim) return;
  // The tween outlives its run, so later presses replay it from the stored rest scale. Reading the
  // scale again in mid-punch would make the enlarged size the new rest.
  if (tweener && tweener->IsActive()) {
    tweener->Restart(false);
    return;
  }
  restScale_ = transform().localScale();
  Transform* target = &transform();
  const Vector3 rest = restScale_;
  const float punch = animScale;
  // One vibration without elasticity: out to rest + punch and straight back.
  tweener = scene().tweens().To([] { return 0.0f; },
                                [target, rest, punch](float t) {
                                  // With punch 0.1, t = 0.5 adds 0.1 and t = 1 adds nothing.
                                  const float out = std::sin(t * std::numbers::pi_v<float>) * punch;
                                  target->SetLocalScale(rest + Vector3(out, out, out));
                                },
                                1.0f, animTime);
  tweener->SetUnscaledTime(true).SetAutoKill(false).SetLink(&gameObject());
}

void AnimatedButton::StopAnim() {
  if (tweener) tweener->Rewind();
  transform().SetLocalScale(restScale_);
}

void AnimatedButton::PlayClickSound() const {
  SoundManager* sound = SoundManager::Instance;
  if (!sound) return;
  if (overrideButtonSound) {
    sound->SetAndPlaySound(overrideButtonSound, Vector3());
  } else {
    sound->PlayButtonSound();
  }
}

void AnimatedButton::OnDestroy() {
  if (tweener) tweener->Kill();
  Button::OnDestroy();
}

}  // namespace leapgrid
