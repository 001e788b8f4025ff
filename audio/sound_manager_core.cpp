/*
 * Plays music on one lasting source and effects on pooled or temporary ones. Starting the main
 * music loads the clip, schedules the play and starts a routine that polls the source and replays
 * it after it ends. An effect takes a source, is tuned and placed, then is played and given a time
 * to leave. MakeSoundPrefab has to run before sources are taken, and subclasses can alter placing
 * and repeating through PlaceEffect and PlayWithoutRepeat.
 */
#include "audio/sound_manager_core.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "play/pool/pool_object_control.h"

namespace leapgrid {

void SoundManagerCore::MakeSoundPrefab() { soundPrefab = &sound::MakeSoundPrefab(*this); }

void SoundManagerCore::TakeButtonAndMusicSources() {
  buttonAudio = TakeSource("ButtonAudio", buttonSound).source;
  bgmAudio = TakeSource("Bgm", nullptr).source;
}

sound::TakenSource SoundManagerCore::TakeSource(const std::string& name, const AudioClipPtr& clip) {
  return sound::TakeSource(*this, soundPrefab, maxAudioPoolCount, name, clip);
}

void SoundManagerCore::Start() {
  if (AudioSource* music = bgmAudio.Get()) music->SetVolume(bgmVolume * bgmVolumeMultiply);
  if (AudioSource* button = buttonAudio.Get()) button->SetVolume(effectVolume * effectVolumeMultiply);
  if (isPlayOnAwake) PlayMainBgm();
}

// ---------------------------------------------------------------- volumes

void SoundManagerCore::ChangeBgmVolume(float volume, bool isZeroMute) {
  // Stored even when there is no music source yet, so that Start can apply it.
  bgmVolume = volume;
  AudioSource* music = bgmAudio.Get();
  if (!music) return;
  music->SetVolume(bgmVolumeMultiply * volume);
  // This also lifts a mute set through MuteBGM, unless the volume is 0 and isZeroMute is set.
  music->SetMute(volume == 0.0f && isZeroMute);
}

void SoundManagerCore::ChangeEffectVolume(float volume) {
  effectVolume = effectVolumeMultiply * volume;
  std::vector<AudioSource*> sources;
  gameObject().GetComponentsInChildren(sources);
  AudioSource* music = bgmAudio.Get();
  for (AudioSource* source : sources) {
    // Idle sources can be skipped, since TuneEffect and PlayButtonSound set the volume again
    // before a play.
    if (source != music && source->isPlaying()) source->SetVolume(effectVolume);
  }
  // Loops may be parented outside the manager, where the search through its children does not find
  // them.
  for (const Handle<AudioSource>& h : loopAudios) {
    if (AudioSource* source = h.Get()) source->SetVolume(effectVolume);
  }
}

void SoundManagerCore::PlayButtonSound() {
  AudioSource* button = buttonAudio.Get();
  if (!button) return;
  button->SetVolume(effectVolume);
  button->Stop();
  button->Play();
}

void SoundManagerCore::MuteBGM(bool isMute) {
  if (AudioSource* music = bgmAudio.Get()) music->SetMute(isMute);
}

// ---------------------------------------------------------------- music

void SoundManagerCore::PlayMainBgm() {
  AudioSource* music = bgmAudio.Get();
  if (!bgm || !music) return;
  LoadBgm(*music, bgm);
  music->PlayDelayed(kMainBgmDelay);
  StartRepeat();
}

void SoundManagerCore::LoadBgm(AudioSource& music, const AudioClipPtr& clip) {
  music.Stop();
  music.SetClip(clip);
  music.SetLoop(false);
  music.SetPitch(1.0f);
}

void SoundManagerCore::StartRepeat() {
  StopRepeat();
  repeat_ = StartCoroutine(RepeatBgm());
}

void SoundManagerCore::StopRepeat() {
  if (repeat_) StopCoroutine(repeat_);
  repeat_ = {};
}

bool SoundManagerCore::isRepeatRunning() const { return repeat_ && scene().routines().IsRunning(repeat_); }

Routine SoundManagerCore::RepeatBgm() {
  // True ends the routine. SoundManager returns it for music played once or looped on the source
  // itself; polling would start a finished once-only track again.
  if (PlayWithoutRepeat()) co_return;
  while (true) {
    co_await WaitForSecondsRealtime(kRepeatCheckSeconds);
    AudioSource* music = bgmAudio.Get();
    if (!music) co_return;
    // Both conditions are needed: music paused partway has a time above 0 and must not be
    // restarted.
    if (music->time() == 0.0f && !music->isPlaying()) {
      music->Stop();
      // The silence counts from the check that notices the end, so it can exceed bgmInterval by up
      // to about kRepeatCheckSeconds.
      music->PlayDelayed(bgmInterval);
    }
  }
}

// ---------------------------------------------------------------- effects

void SoundManagerCore::TuneEffect(AudioSource& source, float pitchOffset, float spatialBlend, float volumeOffset) {
  source.SetVolume((volumeOffset + 1.0f) * effectVolumeMultiply * effectVolume);
  source.SetPitch(sound::RandomPitch(pitchRandom_, pitchOffset));
  source.SetSpatialBlend(spatialBlendMultiply * spatialBlend);
}

AudioSource* SoundManagerCore::SetAndPlaySound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute,
                                               float pitchOffset, float spatialBlend, float volumeOffset) {
  if (!clip) return nullptr;
  sound::TakenSource taken = TakeSource(clip->name, clip);
  if (!taken.source) return nullptr;
  AudioSource& source = *taken.source;
  // Everything is set before the play starts, so the voice begins with it.
  TuneEffect(source, pitchOffset, spatialBlend, volumeOffset);
  PlaceEffect(source, position, isDistanceMute);
  source.Stop();
  source.Play();

  // A 1.5 s clip holds its source for 1.5 s plus kEffectTail, after which a pooled source is
  // despawned and another destroyed.
  float keep = clip->length + kEffectTail;
  if (taken.pooled) {
    if (auto* control = taken.object->GetComponent<PoolObjectControl>()) control->DoDespawnDelay(keep);
  } else {
    scene().Destroy(taken.object, keep);
  }
  return &source;
}

AudioSource* SoundManagerCore::PlayLoopSound(const AudioClipPtr& clip, Vector3 position, bool isDistanceMute,
                                             float pitchOffset, float spatialBlend, float volumeOffset,
                                             Transform* parent) {
  if (!clip) return nullptr;
  // A loop has no end to schedule, so it gets its own copy and the caller has to destroy it.
  GameObject* object = sound::MakeLooseCopy(*this, soundPrefab);
  if (!object) return nullptr;
  object->SetName(clip->name);
  auto* source = object->GetComponent<AudioSource>();
  source->SetClip(clip);
  source->SetLoop(true);
  TuneEffect(*source, pitchOffset, spatialBlend, volumeOffset);
  if (parent) object->transform().SetParent(parent);
  // The parent is settled first, so that a position set by PlaceEffect is not disturbed by a later
  // change of parent.
  PlaceEffect(*source, position, isDistanceMute);
  source->Stop();
  source->Play();
  return source;
}

}  // namespace leapgrid
