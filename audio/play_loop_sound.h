// PlayLoopSound: a loop on a source of its own that fades in on Play and out
// on Stop over fadeTime seconds (it keeps running silent), following the
// sound manager's effect volume.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace leapgrid {

class PlayLoopSound : public Component {
 public:
  // The volume aimed at: volumeMultiply x the effect volume.
  float volume = 0.0f;
  // The fade factor, 0 to 1.
  float volumeMultiply = 0.0f;
  Handle<AudioSource> audioSource;
  float fadeTime = 2.0f;
  float targetVolumeMultiply = 0.0f;
  // The loop's clip (scene data).
  AudioClipPtr clip;

  void Play();
  void Stop();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace leapgrid
