// PlaySound: an effect an object plays through the sound manager when it is
// shown (isPlayAwake, or only the first time with isPlayAwakeOnce) or when
// an event asks (Play). A loop (isLoop) gets a source of its own, under this
// object with isSetAudoAsChild so it follows it; it is paused while the
// object is hidden, resumed when it is shown, and removed with the object.
#pragma once

#include <random>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class PlaySound : public Component {
 public:
  static constexpr const char* kPlayEvent = "Play";

  bool isPlayAwake = true;
  bool isPlayAwakeOnce = false;
  AudioClipPtr clip;
  // Pick the clip from randomClips at each play.
  bool isRandom = false;
  std::vector<AudioClipPtr> randomClips;
  bool isLoop = false;
  bool isSetAudoAsChild = false;
  float pitchOffset = 0.0f;
  float spatialBlend = 0.0f;
  float volumeOffset = 0.0f;
  // The once-only play has happened.
  bool hasPlay = false;
  // The source of the last play (the loop's own source for a loop).
  Handle<AudioSource> audioSource;
  bool isDistanceMute = false;

  void Play();
  void Play(Vector3 position);
  void Play(const AudioClipPtr& audioClip);
  void StopSound();
  // What the editor's reset does: forgets the clips.
  void Reset();

  // The animation event "Play" of the object's animator plays the effect.
  void OnAnimationEvent(const AnimationEvent& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine PlayNextFrame();

  // Not the engine's generator, which replays depend on.
  std::minstd_rand random_{20240102u};
};

}  // namespace leapgrid
