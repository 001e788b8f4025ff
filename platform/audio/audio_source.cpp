/*
 * Plays one main clip through the states Stopped, Scheduled, Playing and Paused, beside a list of
 * independent one-shots, and mirrors both as voices on the audio backend. Advance turns elapsed
 * real time into clip positions; LateUpdate runs it, and the play calls run it before they change
 * anything. Between calls voice_ is nonzero only while the main clip is Playing, so pausing ends
 * the voice and resuming starts a new one at the kept position.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_output.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace leapgrid {

// Playback fields keep their defaults. A copied voice id would let the copy's destructor stop the
// original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      mute_(other.mute_),
      loop_(other.loop_),
      spatialBlend_(other.spatialBlend_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
  StopVoice();
  StopOneShots();
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Clips compare by identity, so setting the same clip again does not interrupt it. One-shots go
  // on in either case.
  if (clip == clip_) return;
  if (state_ != State::Stopped) {
    StopVoice();
    state_ = State::Stopped;
    time_ = 0.0f;
  }
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { pitch_ = pitch; }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }

double AudioSource::Now() const { return engine().time().realtimeSinceStartupAsDouble(); }

VoiceState AudioSource::MakeState(float volumeScale, bool looping, float position) const {
  VoiceState s;
  // The source's part is clamped before the master volume applies: volume 0.5 with scale 3 and
  // master 0.5 gives 1 * 0.5 = 0.5, not 0.75.
  s.volume = std::clamp(volume_ * volumeScale, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
  s.pitch = pitch_;
  s.mute = mute_;
  s.loop = looping;
  s.spatialBlend = spatialBlend_;
  s.position = transform().position();
  s.time = position;
  return s;
}

void AudioSource::StartVoice(double now) {
  voice_ = AudioOutput::NextVoiceId();
  AudioOutput::Backend().StartVoice(voice_, *clip_, name(), MakeState(1.0f, loop_, time_), false, now);
}

void AudioSource::StopVoice() {
  if (voice_ == 0) return;
  AudioOutput::Backend().StopVoice(voice_);
  voice_ = 0;
}

void AudioSource::StopOneShots() {
  for (const OneShot& shot : oneShots_) AudioOutput::Backend().StopVoice(shot.voice);
  oneShots_.clear();
}

bool AudioSource::CanPlay(const AudioClipPtr& clip) const {
  if (!clip) return false;
  if (!isActiveAndEnabled()) {
    log::Warning("AudioSource " + name() + ": cannot play while inactive or disabled");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay(clip_)) return;
  double now = Now();
  // Moves lastTick_ up to now; otherwise the next frame would add time from before this call to
  // the new playback.
  Advance(now);
  if (state_ == State::Paused) {
    state_ = State::Playing;
    StartVoice(now);
    return;
  }
  StopVoice();
  time_ = 0.0f;
  state_ = State::Playing;
  StartVoice(now);
}

void AudioSource::PlayDelayed(float delaySeconds) {
  if (delaySeconds <= 0.0f) {
    Play();
    return;
  }
  if (!CanPlay(clip_)) return;
  double now = Now();
  Advance(now);
  StopVoice();
  time_ = 0.0f;
  state_ = State::Scheduled;
  startAt_ = now + static_cast<double>(delaySeconds);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!CanPlay(clip)) return;
  double now = Now();
  // Advancing before the new shot joins the list keeps earlier time from being counted against it.
  Advance(now);
  OneShot shot{AudioOutput::NextVoiceId(), clip, volumeScale, 0.0f};
  AudioOutput::Backend().StartVoice(shot.voice, *clip, name(), MakeState(volumeScale, false, 0.0f), true, now);
  oneShots_.push_back(std::move(shot));
}

void AudioSource::Stop() {
  StopVoice();
  StopOneShots();
  state_ = State::Stopped;
  time_ = 0.0f;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) {
    // Takes in the time since the last frame, so the kept position is that of the pause itself.
    // This can also end the clip.
    Advance(Now());
    if (state_ != State::Playing) return;  // it had just ended
    StopVoice();
    state_ = State::Paused;
  } else if (state_ == State::Scheduled) {
    // The rest of the delay is not kept: resuming starts the clip at once.
    state_ = State::Paused;
    time_ = 0.0f;
  }
  // One-shots are dropped, not paused, so UnPause does not bring them back.
  StopOneShots();
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) Play();
}

bool AudioSource::isPlaying() const {
  return state_ == State::Playing || state_ == State::Scheduled || !oneShots_.empty();
}

void AudioSource::SetTime(float seconds) {
  float length = clip_ ? clip_->length : 0.0f;
  time_ = std::clamp(seconds, 0.0f, length);
  if (voice_ != 0) AudioOutput::Backend().UpdateVoice(voice_, MakeState(1.0f, loop_, time_));
}

void AudioSource::Advance(double now) {
  // The sign of the pitch is ignored, so positions only run forwards; at pitch 0 they stand still.
  float rate = std::fabs(pitch_);
  float dt = static_cast<float>(std::max(0.0, now - lastTick_)) * rate;
  lastTick_ = now;

  if (state_ == State::Scheduled && now >= startAt_) {
    // Counts from the due time, since dt also covers the wait. Due at 10.0 and noticed at 10.25
    // with pitch 2, the clip starts at 0.5.
    time_ = static_cast<float>(now - startAt_) * rate;
    state_ = State::Playing;
    StartVoice(now);
  } else if (state_ == State::Playing) {
    time_ += dt;
  }
  if (state_ == State::Playing) {
    float length = clip_ ? clip_->length : 0.0f;
    // A looping clip of length 0 ends here too, as fmod by 0 below would give NaN. Otherwise a
    // loop wraps: 3.2 in a 1.5 s clip becomes 0.2.
    if (time_ >= length && !(loop_ && length > 0.0f)) {
      StopVoice();
      state_ = State::Stopped;
      time_ = 0.0f;
    } else {
      if (time_ >= length) time_ = std::fmod(time_, length);
      AudioOutput::Backend().UpdateVoice(voice_, MakeState(1.0f, loop_, time_));
    }
  }

  // Compacts the list in place, in order: if the second of three shots has ended, the third moves
  // into its slot and the list shrinks to two.
  size_t kept = 0;
  for (size_t i = 0; i < oneShots_.size(); ++i) {
    OneShot& shot = oneShots_[i];
    shot.time += dt;
    if (shot.time >= shot.clip->length) {
      AudioOutput::Backend().StopVoice(shot.voice);
      continue;
    }
    AudioOutput::Backend().UpdateVoice(shot.voice, MakeState(shot.volumeScale, false, shot.time));
    if (kept != i) oneShots_[kept] = std::move(shot);
    ++kept;
  }
  oneShots_.resize(kept);
}

void AudioSource::OnEnable() {
  lastTick_ = Now();
  // OnDisable leaves the source Stopped, so this play begins at 0 rather than resuming.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() { Advance(Now()); }

}  // namespace leapgrid
