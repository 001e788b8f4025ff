#include "audio/sound_manager_base.h"

#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/atomic_file.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid {

void SoundManagerBase::Awake() {
  soundPrefab = &sound::MakeSoundPrefab(*this);
  Instance = this;
  buttonAudio = sound::TakeSource(*this, soundPrefab, maxAudioPoolCount, "ButtonAudio", buttonSound).source;
  bgmAudio = sound::TakeSource(*this, soundPrefab, maxAudioPoolCount, "Bgm", nullptr).source;
}

void SoundManagerBase::Start() {
  if (Button* button = audioButton.Get()) buttonListener_ = button->onClick.Add([this] { ToggleAudio(); });
  PreferenceStore& store = Preferences();
  isAudioEnabled = !store.HasKey(audioKey) || store.GetInt(audioKey) == 1;
  ChangeBgmVolume(isAudioEnabled ? 1.0f : 0.0f, true);
  ShowSwitch();

  if (AudioSource* music = bgmAudio.Get()) music->SetVolume(bgmVolume * bgmVolumeMultiply);
  if (AudioSource* button = buttonAudio.Get()) button->SetVolume(effectVolume * effectVolumeMultiply);
  if (isPlayOnAwake) PlayMainBgm();
}

void SoundManagerBase::OnDestroy() {
  if (Button* button = audioButton.Get()) button->onClick.Remove(buttonListener_);
  if (Instance == this) Instance = nullptr;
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
  try {
    Preferences().SetInt(audioKey, isAudioEnabled ? 1 : 0);
  } catch (const StoreIoError& error) {
    // The switch holds for this run; only remembering it failed.
    log::Error(std::string("SoundManagerBase: ") + error.what());
  }
}

void SoundManagerBase::ChangeBgmVolume(float volume, bool isZeroMute) {
  bgmVolume = volume;
  AudioSource* music = bgmAudio.Get();
  if (!music) return;
  music->SetVolume(bgmVolumeMultiply * volume);
  music->SetMute(volume == 0.0f && isZeroMute);
}

void SoundManagerBase::ChangeEffectVolume(float volume) {
  effectVolume = effectVolumeMultiply * volume;
  std::vector<AudioSource*> sources;
  gameObject().GetComponentsInChildren(sources);
  AudioSource* music = bgmAudio.Get();
  for (AudioSource* source : sources) {
    if (source != music && source->isPlaying()) source->SetVolume(effectVolume);
  }
  for (const Handle<AudioSource>& h : loopAudios) {
    if (AudioSource* source = h.Get()) source->SetVolume(effectVolume);
  }
}

void SoundManagerBase::PlayButtonSound() {
  AudioSource* button = buttonAudio.Get();
  if (!button) return;
  button->SetVolume(effectVolume);
  button->Stop();
  button->Play();
}

void SoundManagerBase::MuteBGM(bool isMute) {
  if (AudioSource* music = bgmAudio.Get()) music->SetMute(isMute);
}

void SoundManagerBase::PlayMainBgm() {
  AudioSource* music = bgmAudio.Get();
  if (!bgm || !music) return;
  music->Stop();
  music->SetClip(bgm);
  music->SetLoop(false);
  music->SetPitch(1.0f);
  music->PlayDelayed(kMainBgmDelay);
  StartRepeat();
}

void SoundManagerBase::ChangeBGM(const AudioClipPtr& audioClip) {
  AudioSource* music = bgmAudio.Get();
  if (!music || music->clip() == audioClip) return;
  StopRepeat();
  music->Stop();
  music->SetClip(audioClip);
  music->SetLoop(false);
  music->SetPitch(1.0f);
  music->PlayDelayed(kMainBgmDelay);
  StartRepeat();
}

void SoundManagerBase::StartRepeat() {
  StopRepeat();
  repeat_ = StartCoroutine(RepeatBgm());
}

void SoundManagerBase::StopRepeat() {
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = {};
}

Routine SoundManagerBase::RepeatBgm() {
  while (true) {
    co_await WaitForSecondsRealtime(kRepeatCheckSeconds);
    AudioSource* music = bgmAudio.Get();
    if (!music) co_return;
    if (music->time() == 0.0f && !music->isPlaying()) {
      music->Stop();
      music->PlayDelayed(bgmInterval);
    }
  }
}

AudioSource* SoundManagerBase::SetAndPlaySound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute,
                                               float pitchOffset, float spatialBlend, float volumeOffset) {
  (void)position;
  (void)isDistanceMute;
  if (!clip) return nullptr;
  sound::TakenSource taken = sound::TakeSource(*this, soundPrefab, maxAudioPoolCount, clip->name, clip);
  if (!taken.source) return nullptr;
  AudioSource& source = *taken.source;
  source.SetVolume((volumeOffset + 1.0f) * effectVolumeMultiply * effectVolume);
  source.SetPitch(sound::RandomPitch(pitchRandom_, pitchOffset));
  source.SetSpatialBlend(spatialBlendMultiply * spatialBlend);
  source.Stop();
  source.Play();
  float keep = clip->length + sound::kEffectTail;
  if (taken.pooled) {
    if (auto* control = taken.object->GetComponent<PoolObjectControl>()) control->DoDespawnDelay(keep);
  } else {
    scene().Destroy(taken.object, keep);
  }
  return &source;
}

AudioSource* SoundManagerBase::SetAndPlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute,
                                                   float pitchOffset, float spatialBlend, float volumeOffset) {
  (void)position;
  (void)isDistanceMute;
  if (!clip) return nullptr;
  GameObject* object = sound::MakeLooseCopy(*this, soundPrefab);
  if (!object) return nullptr;
  object->SetName(clip->name);
  auto* source = object->GetComponent<AudioSource>();
  source->SetClip(clip);
  source->SetLoop(true);
  source->SetVolume((volumeOffset + 1.0f) * effectVolumeMultiply * effectVolume);
  source->SetPitch(sound::RandomPitch(pitchRandom_, pitchOffset));
  source->SetSpatialBlend(spatialBlendMultiply * spatialBlend);
  source->Stop();
  source->Play();
  return source;
}

}  // namespace leapgrid
