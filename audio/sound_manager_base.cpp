/*
 * Drives the music volume from an on/off switch kept in the preferences. Start restores the switch
 * and applies it before the core's Start, which sets the music source from bgmVolume and may begin
 * the main track. After that ToggleAudio flips the flag, applies it, updates the two images and
 * stores it.
 */
#include "audio/sound_manager_base.h"

#include "platform/core/game_object.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace leapgrid {

void SoundManagerBase::Awake() {
  // TakeSource passes soundPrefab on, so the prefab has to be made before the button and music
  // sources are taken.
  MakeSoundPrefab();
  SingleInstance::Awake();
  TakeButtonAndMusicSources();
}

void SoundManagerBase::Start() {
  if (Button* button = audioButton.Get()) buttonListener_ = button->onClick.Add([this] { ToggleAudio(); });
  PreferenceStore& store = Preferences();
  isAudioEnabled = !store.HasKey(audioKey) || store.GetInt(audioKey) == 1;
  ChangeBgmVolume(isAudioEnabled ? 1.0f : 0.0f, true);
  ShowSwitch();
  SoundManagerCore::Start();
}

void SoundManagerBase::OnDestroy() {
  // The listener captures this, so it has to leave the button before the manager is gone; the
  // button may live longer.
  if (Button* button = audioButton.Get()) button->onClick.Remove(buttonListener_);
  SingleInstance::OnDestroy();
}

PreferenceStore& SoundManagerBase::Preferences() const {
  return preferences ? *preferences : PreferenceStore::Shared();
}

void SoundManagerBase::ShowSwitch() {
  if (Image* on = audioEnabled.Get()) on->gameObject().SetActive(isAudioEnabled);
  if (Image* off = audioDisabled.Get()) off->gameObject().SetActive(!isAudioEnabled);
}

void SoundManagerBase::ToggleAudio() {
  isAudioEnabled = !isAudioEnabled;
  ChangeBgmVolume(isAudioEnabled ? 1.0f : 0.0f, true);
  ShowSwitch();
  Preferences().SetInt(audioKey, isAudioEnabled ? 1 : 0);
}

void SoundManagerBase::ChangeBGM(const AudioClipPtr& audioClip) {
  AudioSource* music = bgmAudio.Get();
  if (!music || music->clip() == audioClip) return;
  StopRepeat();
  LoadBgm(*music, audioClip);
  music->PlayDelayed(kMainBgmDelay);
  StartRepeat();
}

AudioSource* SoundManagerBase::SetAndPlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute,
                                                   float pitchOffset, float spatialBlend, float volumeOffset) {
  return PlayLoopSound(clip, position, isDistanceMute, pitchOffset, spatialBlend, volumeOffset, nullptr);
}

}  // namespace leapgrid
