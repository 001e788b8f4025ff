#include "audio/sound_manager.h"

#include <algorithm>
#include <utility>

#include "audio/sound_sources.h"
#include "platform/base/log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid {

void SoundManager::Awake() {
  soundPrefab = &sound::MakeSoundPrefab(*this);

  Instance = this;

  buttonAudio = sound::TakeSource(*this, soundPrefab, maxAudioPoolCount, "ButtonAudio", buttonSound).source;
  bgmAudio = sound::TakeSource(*this, soundPrefab, maxAudioPoolCount, "Bgm", nullptr).source;
  paintAudio = sound::TakeSource(*this, soundPrefab, maxAudioPoolCount, "PaintAudio", paintSound).source;
}

void SoundManager::Start() {
  if (AudioSource* music = bgmAudio.Get()) music->SetVolume(bgmVolume * bgmVolumeMultiply);
  if (AudioSource* button = buttonAudio.Get()) button->SetVolume(effectVolume * effectVolumeMultiply);
  if (isPlayOnAwake) PlayMainBgm();
}

void SoundManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SoundManager::Update() {
  AudioListener* listener = audioListener.Get();
  // Sources that are gone are dropped on the way.
  std::erase_if(distanceMuteAudios, [](const Handle<AudioSource>& h) { return !h.Get(); });
  if (!listener) return;
  Vector3 ears = listener->transform().position();
  float limit = muteDistance * muteDistance;
  for (const Handle<AudioSource>& h : distanceMuteAudios) {
    AudioSource& source = *h.Get();
    source.SetMute((source.transform().position() - ears).sqrMagnitude() > limit);
  }
}

// ---------------------------------------------------------------- volumes

void SoundManager::ChangeBgmVolume(float volume, bool isZeroMute) {
  bgmVolume = volume;
  AudioSource* music = bgmAudio.Get();
  if (!music) return;
  music->SetVolume(bgmVolumeMultiply * volume);
  music->SetMute(volume == 0.0f && isZeroMute);
}

void SoundManager::ChangeEffectVolume(float volume) {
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

void SoundManager::PlayButtonSound() {
  AudioSource* button = buttonAudio.Get();
  if (!button) return;
  button->SetVolume(effectVolume);
  button->Stop();
  button->Play();
}

void SoundManager::PlayPaintSound() {
  AudioSource* paint = paintAudio.Get();
  if (!paint) return;
  paint->SetVolume(effectVolume);
  paint->PlayOneShot(paintSound);
}

void SoundManager::MuteBGM(bool isMute) {
  if (AudioSource* music = bgmAudio.Get()) music->SetMute(isMute);
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMainBgm() {
  AudioSource* music = bgmAudio.Get();
  if (!bgm || !music) return;
  if (bgmFade_) bgmFade_->Kill();
  music->Stop();
  music->SetClip(bgm);
  music->SetLoop(false);
  music->SetPitch(1.0f);
  music->PlayDelayed(kMainBgmDelay);
  StartRepeat();
}

void SoundManager::ChangeBGM(const AudioClipPtr& audioClip) {
  AudioSource* music = bgmAudio.Get();
  if (!music) return;
  if (isBgmLoop) {
    if (music->clip() == audioClip) return;
  } else if (music->isPlaying() && music->clip() == audioClip) {
    return;
  }
  StopRepeat();
  // A change while an earlier fade runs replaces it; two fades would fight
  // over the volume.
  if (bgmFade_) bgmFade_->Kill();
  bgmFade_ = nullptr;
  if (music->isPlaying() && isBgmFade) {
    Handle<AudioSource> target = music;
    bgmFade_ = scene().tweens().To([target] { return target->volume(); },
                                   [target](float v) { target->SetVolume(v); }, 0.0f, kBgmFadeSeconds);
    bgmFade_->SetEase(Ease::Linear).SetLink(&music->gameObject()).OnComplete([this, audioClip] {
      bgmFade_ = nullptr;
      SwitchBgm(audioClip, BGMVolume());
    });
    return;
  }
  SwitchBgm(audioClip, bgmVolume * bgmVolumeMultiply);
}

void SoundManager::SwitchBgm(const AudioClipPtr& audioClip, float volume) {
  AudioSource* music = bgmAudio.Get();
  if (!music) return;
  music->Stop();
  music->SetClip(audioClip);
  music->SetLoop(false);
  music->SetPitch(1.0f);
  music->Play();
  music->SetVolume(volume);
  StartRepeat();
}

void SoundManager::StartRepeat() {
  StopRepeat();
  repeat_ = StartCoroutine(RepeatBgm());
}

void SoundManager::StopRepeat() {
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = {};
}

bool SoundManager::isRepeatRunning() const { return repeat_ && scene().routines().IsRunning(repeat_); }

Routine SoundManager::RepeatBgm() {
  AudioSource* music = bgmAudio.Get();
  if (!music) co_return;
  if (!isBgmLoop) {
    music->Play();
    co_return;
  }
  if (bgmInterval == 0.0f) {
    music->SetLoop(true);
    music->Play();
    co_return;
  }
  while (true) {
    co_await WaitForSecondsRealtime(kRepeatCheckSeconds);
    music = bgmAudio.Get();
    if (!music) co_return;
    if (music->time() == 0.0f && !music->isPlaying()) {
      music->Stop();
      music->PlayDelayed(bgmInterval);
    }
  }
}

// ---------------------------------------------------------------- effects

AudioSource* SoundManager::SetAndPlaySound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute,
                                           float pitchOffset, float spatialBlend, float volumeOffset) {
  if (!clip) return nullptr;
  sound::TakenSource taken = sound::TakeSource(*this, soundPrefab, maxAudioPoolCount, clip->name, clip);
  if (!taken.source) return nullptr;
  AudioSource& source = *taken.source;
  // Everything is set before the play starts, so the voice begins with it.
  source.SetVolume((volumeOffset + 1.0f) * effectVolumeMultiply * effectVolume);
  source.SetMute(false);
  source.SetPitch(sound::RandomPitch(pitchRandom_, pitchOffset));
  source.SetSpatialBlend(spatialBlendMultiply * spatialBlend);
  source.transform().SetPosition(position);
  source.Stop();
  source.Play();

  float keep = clip->length + kEffectTail;
  if (taken.pooled) {
    if (auto* control = taken.object->GetComponent<PoolObjectControl>()) control->DoDespawnDelay(keep);
  } else {
    scene().Destroy(taken.object, keep);
  }

  // A pooled source may come back from an earlier distance-muted effect; it
  // must not stay muted by distance for this one.
  Handle<AudioSource> handle(&source);
  std::erase(distanceMuteAudios, handle);
  if (isDistanceMute) distanceMuteAudios.push_back(handle);
  return &source;
}

AudioSource* SoundManager::SetAndPlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute,
                                               float pitchOffset, float spatialBlend, float volumeOffset,
                                               Transform* parent) {
  if (!clip) return nullptr;
  GameObject* object = sound::MakeLooseCopy(*this, soundPrefab);
  if (!object) return nullptr;
  object->SetName(clip->name);
  auto* source = object->GetComponent<AudioSource>();
  source->SetClip(clip);
  source->SetLoop(true);
  source->SetVolume((volumeOffset + 1.0f) * effectVolumeMultiply * effectVolume);
  source->SetMute(false);
  source->SetPitch(sound::RandomPitch(pitchRandom_, pitchOffset));
  source->SetSpatialBlend(spatialBlendMultiply * spatialBlend);
  object->transform().SetParent(parent ? parent : &transform());
  object->transform().SetPosition(position);
  source->Stop();
  source->Play();
  if (isDistanceMute) distanceMuteAudios.push_back(Handle<AudioSource>(source));
  return source;
}

}  // namespace leapgrid
