/*
 * Steps a fade factor toward the target that Play and Stop set, then steps the source's volume
 * toward that factor times the effect volume; a Play before Start sets the target but starts no
 * source.
 */
#include "audio/play_loop_sound.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace leapgrid {

namespace {

float Toward(float value, float target, float step) {
  return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void PlayLoopSound::Start() {
  AudioSource& source = gameObject().AddComponent<AudioSource>();
  source.SetLoop(true);
  source.SetPlayOnAwake(false);
  source.SetVolume(0.0f);
  source.SetClip(clip);
  audioSource = &source;
}

void PlayLoopSound::Play() {
  if (AudioSource* source = audioSource.Get()) source->Play();
  targetVolumeMultiply = 1.0f;
}

void PlayLoopSound::Stop() { targetVolumeMultiply = 0.0f; }

void PlayLoopSound::Update() {
  // A fadeTime of zero or less gives a step of 1, which covers the whole 0 to 1 range in one
  // frame.
  const float step = fadeTime > 0.0f ? time().deltaTime() / fadeTime : 1.0f;
  if (volumeMultiply != targetVolumeMultiply) volumeMultiply = Toward(volumeMultiply, targetVolumeMultiply, step);
  SoundManager* sound = SoundManager::Instance;
  volume = volumeMultiply * (sound ? sound->EffectVolume() : 1.0f);
  AudioSource* source = audioSource.Get();
  if (source && source->volume() != volume) source->SetVolume(Toward(source->volume(), volume, step));
}

}  // namespace leapgrid
