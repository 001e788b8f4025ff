// ChangeBGM: switches the background music to `bgm` when its object is shown
// (isAutoStart): every time, 0.1 s of real time after it is shown (cancelled
// if it is hidden first), or with isOnce only at its first showing.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace leapgrid {

class ChangeBGM : public Component {
 public:
  static constexpr float kAutoStartDelay = 0.1f;

  AudioClipPtr bgm;
  bool isAutoStart = false;
  bool isOnce = false;

  void Change();

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  Routine ChangeSoon();
};

// PlayButtonSound: the common click on its object's button (isAutoAddListener).
class PlayButtonSound : public Component {
 public:
  bool isAutoAddListener = true;

  void PlaySound();

 protected:
  void Start() override;
};

}  // namespace leapgrid
