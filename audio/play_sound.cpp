/*
 * Turns showings, animation events and direct calls into plays through the sound manager. Each
 * route ends in Play(Vector3), which settles the clip and then either asks for a one-shot source
 * or starts the loop once. The source it gets is kept in audioSource, through which OnEnable and
 * OnDisable resume and pause a loop and OnDestroy takes the source out of the manager's lists.
 */
#include "audio/play_sound.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "platform/core/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace leapgrid {

namespace {

template <class T>
void Drop(std::vector<Handle<T>>& list, const T* item) {
  list.erase(std::remove_if(list.begin(), list.end(), [item](const Handle<T>& h) { return h.Get() == item; }),
             list.end());
}

}  // namespace

void PlaySound::OnEnable() {
  if (isPlayAwake) {
    StartCoroutine(PlayNextFrame());
  } else if (isPlayAwakeOnce && !hasPlay) {
    StartCoroutine(PlayNextFrame());
    // Set when the routine is started, not when a sound is heard, so the single play is used up
    // even if Play then finds no clip or no manager.
    hasPlay = true;
  }
  AudioSource* source = audioSource.Get();
  if (isLoop && source && !source->isPlaying()) source->Play();
}

Routine PlaySound::PlayNextFrame() {
  co_await NextFrame();
  Play();
}

void PlaySound::OnDisable() {
  AudioSource* source = audioSource.Get();
  if (isLoop && source) source->Pause();
}

void PlaySound::OnDestroy() {
  AudioSource* source = audioSource.Get();
  if (!source) return;
  SoundManager* sound = SoundManager::Instance;
  if (isLoop) {
    if (sound) Drop(sound->loopAudios, source);
    if (sound && isDistanceMute) Drop(sound->distanceMuteAudios, source);
    // Without isSetAudoAsChild the loop sits under the manager, so it would outlive this object if
    // it were not destroyed here.
    scene().Destroy(&source->gameObject());
  } else if (sound && isDistanceMute) {
    Drop(sound->distanceMuteAudios, source);
  }
}

void PlaySound::Play() { Play(transform().position()); }

void PlaySound::Play(const AudioClipPtr& audioClip) {
  clip = audioClip;
  Play();
}

void PlaySound::Play(Vector3 position) {
  if (isRandom) {
    // On an empty list size() - 1 would wrap around, so the clip is cleared and the null check
    // below ends the play.
    if (randomClips.empty()) {
      clip = nullptr;
    } else {
      std::uniform_int_distribution<size_t> pick(0, randomClips.size() - 1);
      clip = randomClips[pick(random_)];
    }
  }
  SoundManager* sound = SoundManager::Instance;
  if (!clip || !sound) return;
  if (!isLoop) {
    audioSource = sound->SetAndPlaySound(clip, position, isDistanceMute, pitchOffset, spatialBlend, volumeOffset);
    return;
  }
  // A loop is started once; later plays leave its source alone.
  if (audioSource.Get()) return;
  AudioSource* loop = sound->SetAndPlayLoopSound(clip, position, isDistanceMute, pitchOffset, spatialBlend,
                                                 volumeOffset, isSetAudoAsChild ? &transform() : nullptr);
  audioSource = loop;
  if (loop) sound->loopAudios.push_back(loop);
}

void PlaySound::StopSound() {
  if (AudioSource* source = audioSource.Get()) source->Stop();
}

void PlaySound::OnAnimationEvent(const AnimationEvent& event) {
  if (event.functionName == kPlayEvent) Play();
}

void PlaySound::Reset() {
  clip = nullptr;
  randomClips.clear();
}

}  // namespace leapgrid
