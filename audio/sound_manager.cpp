#include "audio/sound_manager.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace leapgrid {

void SoundManager::Awake() {
  MakeSoundPrefab();
  SingleInstance::Awake();
  TakeButtonAndMusicSources();
  paintAudio = TakeSource("PaintAudio", paintSound).source;
}

void SoundManager::OnDestroy() {
  SingleInstance::OnDestroy();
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

void SoundManager::PlayPaintSound() {
  AudioSource* paint = paintAudio.Get();
  if (!paint) return;
  paint->SetVolume(effectVolume);
  paint->PlayOneShot(paintSound);
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMainBgm() {
  // The main music takes over from a change that is still fading.
  if (bgm && bgmAudio.Get() && bgmFade_) bgmFade_->Kill();
  SoundManagerCore::PlayMainBgm();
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
    // On real time: a level waits paused for its start tap, and its music must not wait with it.
    bgmFade_->SetEase(Ease::Linear).SetUnscaledTime(true).SetLink(&music->gameObject()).OnComplete([this, audioClip] {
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
  LoadBgm(*music, audioClip);
  music->Play();
  music->SetVolume(volume);
  StartRepeat();
}

bool SoundManager::PlayWithoutRepeat() {
  AudioSource* music = bgmAudio.Get();
  if (!music) return true;
  if (!isBgmLoop) {
    music->Play();
    return true;
  }
  if (bgmInterval == 0.0f) {
    music->SetLoop(true);
    music->Play();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- effects

void SoundManager::PlaceEffect(AudioSource& source, Vector3 position, bool isDistanceMute) {
  source.SetMute(false);
  source.transform().SetPosition(position);
  // A pooled source may come back from an earlier distance-muted effect; it
  // must not stay muted by distance for this one.
  Handle<AudioSource> handle(&source);
  std::erase(distanceMuteAudios, handle);
  if (isDistanceMute) distanceMuteAudios.push_back(handle);
}

AudioSource* SoundManager::SetAndPlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute,
                                               float pitchOffset, float spatialBlend, float volumeOffset,
                                               Transform* parent) {
  return PlayLoopSound(clip, position, isDistanceMute, pitchOffset, spatialBlend, volumeOffset,
                       parent ? parent : &transform());
}

}  // namespace leapgrid
