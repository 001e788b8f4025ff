// SoundManagerCore: what the two sound managers, SoundManager and
// SoundManagerBase, have in common. Each keeps its own static Instance.
//
// The core owns, as children of its object:
//   - the music source "Bgm", which plays the main music kMainBgmDelay after
//     PlayMainBgm and keeps it going: after a track ends the repeat routine
//     waits bgmInterval seconds and plays it again (on real time, so also
//     while the game is paused);
//   - the button click "ButtonAudio";
//   - short effect sources, copies of the template "SoundPrefab" taken from
//     the object pool "Sound" and returned when their clip has played. Above
//     maxAudioPoolCount pooled copies in use, effects get copies of their own
//     that are destroyed after their clip.
// It holds the music and effect volumes the settings panel sets.
//
// A manager chooses where its effects play and whether they are muted by
// distance (PlaceEffect), and may play the music without the repeat routine
// (PlayWithoutRepeat). How the music changes to another clip is its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound_sources.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/vector.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace leapgrid {

class SoundManagerCore : public Component {
 public:
  // The pool of effect sources.
  static constexpr const char* kSoundPool = sound::kSoundPool;
  // Extra game time a pooled effect source is kept after its clip.
  static constexpr float kEffectTail = sound::kEffectTail;
  // Wait before the main music starts.
  static constexpr float kMainBgmDelay = 1.0f;
  // How often the repeat routine looks whether the track has ended (real time).
  static constexpr float kRepeatCheckSeconds = 0.1f;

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
  // Seconds of silence between two runs of the music track.
  float bgmInterval = 5.0f;
  int32_t maxAudioPoolCount = 20;
  ObjectHandle soundPrefab;
  // Looping effect sources whose volume follows the effect volume.
  std::vector<Handle<AudioSource>> loopAudios;

  SoundManagerCore(const SoundManagerCore&) = delete;
  SoundManagerCore& operator=(const SoundManagerCore&) = delete;

  float BGMVolume() const { return bgmVolume * bgmVolumeMultiply; }
  float EffectVolume() const { return effectVolume * effectVolumeMultiply; }

  // Music volume; the music is muted exactly when `bgmVolume` is 0 and
  // `isZeroMute` is set (at 0 without it, it plays on silently).
  void ChangeBgmVolume(float bgmVolume, bool isZeroMute);
  // Effect volume for later effects, and at once for every effect source
  // playing now under this object and every looping one.
  void ChangeEffectVolume(float effectVolume);
  void PlayButtonSound();
  void MuteBGM(bool isMute);
  // The main music after kMainBgmDelay, kept going by the repeat routine.
  virtual void PlayMainBgm();

  // Plays `clip` once: volume (volumeOffset + 1) times the effect volume,
  // pitch 1 + a random spread of +-pitchOffset, 2D/3D blend spatialBlend;
  // `position` and `isDistanceMute` as the manager's PlaceEffect uses them.
  // Returns the source, or null without a clip.
  AudioSource* SetAndPlaySound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute = false,
                               float pitchOffset = 0.0f, float spatialBlend = 0.0f, float volumeOffset = 0.0f);

  bool isRepeatRunning() const;

 protected:
  SoundManagerCore() = default;

  // Makes "SoundPrefab" under this object and registers the pool "Sound".
  void MakeSoundPrefab();
  // Takes "ButtonAudio" (with buttonSound) and then "Bgm" (no clip).
  void TakeButtonAndMusicSources();
  // A source named `name` with `clip`, pooled while the pool limit allows.
  sound::TakenSource TakeSource(const std::string& name, const AudioClipPtr& clip);

  // Sets the music and button volumes, then plays the main music when
  // isPlayOnAwake is set.
  void Start() override;

  // Puts `clip` on the music source from its start: stopped, not looping,
  // pitch 1. The caller plays it.
  static void LoadBgm(AudioSource& music, const AudioClipPtr& clip);
  // (Re)starts the repeat routine; starting it again replaces the running one.
  void StartRepeat();
  void StopRepeat();
  // Called as the repeat routine starts: a manager whose settings want the
  // music played once or looped by the source plays it so and returns true,
  // as it does when there is nothing to repeat; the routine then ends at once.
  virtual bool PlayWithoutRepeat() { return false; }

  // Called for every effect source before it plays, with the position and
  // distance-mute flag of the call. By default the source stays where it is.
  virtual void PlaceEffect(AudioSource& /*source*/, Vector3 /*position*/, bool /*isDistanceMute*/) {}
  // Starts `clip` looping on a new source of its own, moved under `parent`
  // when one is given (it stays under this object otherwise). The caller owns
  // the source and destroys it.
  AudioSource* PlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute, float pitchOffset,
                             float spatialBlend, float volumeOffset, Transform* parent);

 private:
  // Volume, pitch and 2D/3D blend of an effect about to play.
  void TuneEffect(AudioSource& source, float pitchOffset, float spatialBlend, float volumeOffset);
  Routine RepeatBgm();

  RoutineHandle repeat_;
  sound::PitchRandom pitchRandom_{sound::kPitchSeed};
};

}  // namespace leapgrid
