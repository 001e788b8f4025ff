// SoundManager: the one component of the main scene that plays sound.
//
// It owns four kinds of source, all children of its object:
//   - the music source "Bgm", which it keeps playing: after a track ends it
//     waits bgmInterval seconds and plays it again (the repeat routine, on
//     real time, so also while the game is paused), and it fades the old
//     track out before a new one (ChangeBGM);
//   - the button click "ButtonAudio" and the paint click "PaintAudio";
//   - short effect sources, copies of the template "SoundPrefab" taken from
//     the object pool "Sound" and returned when their clip has played. Above
//     maxAudioPoolCount pooled copies in use, effects get copies of their own
//     that are destroyed after their clip.
// It holds the music and effect volumes the settings panel sets and mutes
// distance-muted effect sources that are far from the listener, every frame.
//
// Reached through the static Instance, set in Awake.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_sources.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"

namespace leapgrid {

class SoundManager : public Component {
 public:
  // The pool of effect sources.
  static constexpr const char* kSoundPool = sound::kSoundPool;
  // Extra game time a pooled effect source is kept after its clip.
  static constexpr float kEffectTail = sound::kEffectTail;
  // Wait before the main music starts, and the fade of a music change.
  static constexpr float kMainBgmDelay = 1.0f;
  static constexpr float kBgmFadeSeconds = 2.0f;
  // How often the repeat routine looks whether the track has ended (real time).
  static constexpr float kRepeatCheckSeconds = 0.1f;

  static inline SoundManager* Instance = nullptr;

  AudioClipPtr bgm;
  AudioClipPtr buttonSound;
  Handle<AudioSource> bgmAudio;
  Handle<AudioSource> buttonAudio;
  float bgmVolume = 1.0f;
  // Already multiplied by effectVolumeMultiply (ChangeEffectVolume).
  float effectVolume = 1.0f;
  float bgmVolumeMultiply = 1.0f;
  float effectVolumeMultiply = 1.0f;
  float spatialBlendMultiply = 1.0f;
  bool isPlayOnAwake = true;
  bool isBgmLoop = true;
  // Seconds of silence between two runs of the music track.
  float bgmInterval = 5.0f;
  int32_t maxAudioPoolCount = 20;
  bool isBgmFade = true;
  ObjectHandle soundPrefab;
  // Looping effect sources whose volume follows the effect volume.
  std::vector<Handle<AudioSource>> loopAudios;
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

  float BGMVolume() const { return bgmVolume * bgmVolumeMultiply; }
  float EffectVolume() const { return effectVolume * effectVolumeMultiply; }

  // Music volume; the music is muted exactly when `bgmVolume` is 0 and
  // `isZeroMute` is set (at 0 without it, it plays on silently).
  void ChangeBgmVolume(float bgmVolume, bool isZeroMute);
  // Effect volume for later effects, and at once for every effect source
  // playing now under this object and every looping one.
  void ChangeEffectVolume(float effectVolume);
  void PlayButtonSound();
  // The paint click, overlapping earlier ones.
  void PlayPaintSound();
  void MuteBGM(bool isMute);
  // The main music after kMainBgmDelay, kept going by the repeat routine.
  void PlayMainBgm();
  // Switches the music to `audioClip`, fading the old track out first when
  // it plays and isBgmFade is set.
  void ChangeBGM(const AudioClipPtr& audioClip);

  // Plays `clip` once at `position`: volume (volumeOffset + 1) times the
  // effect volume, pitch 1 + a random spread of +-pitchOffset, 2D/3D blend
  // spatialBlend. Returns the source, or null without a clip.
  AudioSource* SetAndPlaySound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute = false,
                               float pitchOffset = 0.0f, float spatialBlend = 0.0f, float volumeOffset = 0.0f);
  // Starts `clip` looping on a new source of its own under `parent` (this
  // object when null). The caller owns the source and destroys it.
  AudioSource* SetAndPlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute = false,
                                   float pitchOffset = 0.0f, float spatialBlend = 0.0f, float volumeOffset = 0.0f,
                                   Transform* parent = nullptr);

  // The running music fade, if any (for tests and the settings panel).
  const TweenRef& bgmFade() const { return bgmFade_; }
  bool isRepeatRunning() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SwitchBgm(const AudioClipPtr& audioClip, float volume);
  void StartRepeat();
  void StopRepeat();
  Routine RepeatBgm();

  RoutineHandle repeat_;
  TweenRef bgmFade_;
  sound::PitchRandom pitchRandom_{sound::kPitchSeed};
};

}  // namespace leapgrid
