// SoundManager: the one component of the main scene that plays sound.
//
// On top of what every sound manager does (SoundManagerCore: the music
// source "Bgm" and its repeat routine, the button click, pooled effects and
// the volumes) it
//   - fades the old track out before a new one (ChangeBGM, isBgmFade), and
//     can play the music once (isBgmLoop off) or loop it on the source
//     without pauses (bgmInterval 0);
//   - plays the paint click on its own source "PaintAudio";
//   - plays effects unmuted at the position asked for and mutes
//     distance-muted effect sources that are far from the listener, every
//     frame.
//
// Reached through the static Instance, set in Awake.
#pragma once

#include <vector>

#include "audio/sound_manager_core.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/base/vector.h"
#include "platform/core/handle.h"
#include "platform/core/single_instance.h"
#include "platform/core/tween.h"

namespace leapgrid {

class SoundManager : public SingleInstance<SoundManager, SoundManagerCore> {
 public:
  // The fade of a music change, in real seconds (it runs while the game is paused).
  static constexpr float kBgmFadeSeconds = 2.0f;

  bool isBgmLoop = true;
  bool isBgmFade = true;
  // Effect sources muted while farther than muteDistance from the listener.
  std::vector<Handle<AudioSource>> distanceMuteAudios;
  Handle<AudioListener> audioListener;
  // World units.
  float muteDistance = 5.0f;
  Handle<AudioSource> paintAudio;
  AudioClipPtr paintSound;

  SoundManager() = default;
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // The paint click, overlapping earlier ones.
  void PlayPaintSound();
  void PlayMainBgm() override;
  // Switches the music to `audioClip`, fading the old track out first when
  // it plays and isBgmFade is set.
  void ChangeBGM(const AudioClipPtr& audioClip);

  // Starts `clip` looping on a new source of its own under `parent` (this
  // object when null). The caller owns the source and destroys it.
  AudioSource* SetAndPlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute = false,
                                   float pitchOffset = 0.0f, float spatialBlend = 0.0f, float volumeOffset = 0.0f,
                                   Transform* parent = nullptr);

  // The running music fade, if any (for tests and the settings panel).
  const TweenRef& bgmFade() const { return bgmFade_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool PlayWithoutRepeat() override;
  void PlaceEffect(AudioSource& source, Vector3 position, bool isDistanceMute) override;

 private:
  void SwitchBgm(const AudioClipPtr& audioClip, float volume);

  TweenRef bgmFade_;
};

}  // namespace leapgrid
