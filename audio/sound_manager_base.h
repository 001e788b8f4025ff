// SoundManagerBase: a second sound manager of the same design as
// SoundManager, for scenes that carry their own music on/off button.
//
// Differences: the switch is stored as an integer under audioKey in the
// preferences store (1 on, anything else off, missing on) and restored at
// the first-active step; the music always restarts bgmInterval seconds after
// the track ends; a music change never fades (it plays the new clip after
// kMainBgmDelay); effects play where their source is, are not unmuted and
// have no distance mute; looping effects stay under the manager. There is no
// paint source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_sources.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class Button;
class Image;
class PreferenceStore;

class SoundManagerBase : public Component {
 public:
  static constexpr float kMainBgmDelay = 1.0f;
  static constexpr float kRepeatCheckSeconds = 0.1f;

  static inline SoundManagerBase* Instance = nullptr;

  AudioClipPtr bgm;
  AudioClipPtr buttonSound;
  Handle<AudioSource> bgmAudio;
  Handle<AudioSource> buttonAudio;
  float bgmVolume = 1.0f;
  float effectVolume = 1.0f;
  float bgmVolumeMultiply = 1.0f;
  float effectVolumeMultiply = 1.0f;
  float spatialBlendMultiply = 1.0f;
  bool isPlayOnAwake = true;
  float bgmInterval = 5.0f;
  int32_t maxAudioPoolCount = 20;
  ObjectHandle soundPrefab;
  std::vector<Handle<AudioSource>> loopAudios;
  Handle<Button> audioButton;
  Handle<Image> audioEnabled;
  Handle<Image> audioDisabled;
  std::string audioKey = "Audio";
  bool isAudioEnabled = true;
  // The store the switch lives in; the shared preferences store when null.
  PreferenceStore* preferences = nullptr;

  SoundManagerBase() = default;
  SoundManagerBase(const SoundManagerBase&) = delete;
  SoundManagerBase& operator=(const SoundManagerBase&) = delete;

  float BGMVolume() const { return bgmVolume * bgmVolumeMultiply; }
  float EffectVolume() const { return effectVolume * effectVolumeMultiply; }

  void ChangeBgmVolume(float bgmVolume, bool isZeroMute);
  void ChangeEffectVolume(float effectVolume);
  void PlayButtonSound();
  void MuteBGM(bool isMute);
  void PlayMainBgm();
  void ChangeBGM(const AudioClipPtr& audioClip);
  // `position` and `isDistanceMute` are accepted for the same calls as
  // SoundManager's and not used.
  AudioSource* SetAndPlaySound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute = false,
                               float pitchOffset = 0.0f, float spatialBlend = 0.0f, float volumeOffset = 0.0f);
  AudioSource* SetAndPlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute = false,
                                   float pitchOffset = 0.0f, float spatialBlend = 0.0f, float volumeOffset = 0.0f);
  // The on/off button's click.
  void ToggleAudio();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  PreferenceStore& Preferences() const;
  void ShowSwitch();
  void StartRepeat();
  void StopRepeat();
  Routine RepeatBgm();

  RoutineHandle repeat_;
  ListenerId buttonListener_;
  sound::PitchRandom pitchRandom_{sound::kPitchSeed};
};

}  // namespace leapgrid
