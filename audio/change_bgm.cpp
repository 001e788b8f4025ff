/*
 * Passes requests for music and button clicks on to the SoundManager, and does nothing while there
 * is none.
 */
#include "audio/change_bgm.h"

#include "audio/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace leapgrid {

void ChangeBGM::Change() {
  if (SoundManager* sound = SoundManager::Instance) sound->ChangeBGM(bgm);
}

void ChangeBGM::OnEnable() {
  // A routine of this component, so hiding the object cancels it.
  if (isAutoStart && !isOnce) StartCoroutine(ChangeSoon());
}

void ChangeBGM::Start() {
  if (isAutoStart && isOnce) Change();
}

Routine ChangeBGM::ChangeSoon() {
  co_await WaitForSecondsRealtime{kAutoStartDelay};
  Change();
}

void PlayButtonSound::PlaySound() {
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonSound();
}

void PlayButtonSound::Start() {
  Button* button = GetComponent<Button>();
  if (!isAutoAddListener || !button) return;
  // The listener is not removed from the button, so it tests this handle before using `this`; a
  // click after the object is gone then does nothing.
  ObjectHandle self = gameObject().handle();
  button->onClick.Add([this, self] {
    if (self.Get()) PlaySound();
  });
}

}  // namespace leapgrid
