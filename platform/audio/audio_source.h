// AudioSource: the component that plays clips at its object's position.
//
// Settings: the clip, volume (0..1), pitch (playback rate), mute, loop,
// spatial blend (0 = 2D .. 1 = positional) and play-on-awake. Sound runs on
// real time, so it goes on while the game is paused (time scale 0).
//
// Playback:
//   Play()          the clip from the start; on a paused source, resumes.
//   PlayDelayed(s)  the clip after s real seconds; the source counts as
//                   playing while it waits, at time 0.
//   PlayOneShot(c)  another clip over whatever plays, once; ends by itself.
//   Stop()          everything, back to time 0.
//   Pause()/UnPause()  keep the position; a paused source is not playing.
// A non-looping clip that reaches its end stops by itself: isPlaying() turns
// false and time() goes back to 0. Positions advance in LateUpdate by the
// real time since the last one, times the pitch.
//
// A source that is disabled or whose object is inactive does not play: Play
// is refused (logged) and going inactive stops it; going active again with
// playOnAwake plays it from the start. Changing the clip of a playing source
// stops it. Copies (pooled sound objects) take the settings, never the
// playback.
#pragma once

#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace leapgrid {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource&) = delete;
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);  // clamped to 0..1
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  void Play();
  void PlayDelayed(float delaySeconds);
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  // True while the clip plays or waits to start, or a one-shot plays.
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Position of the main clip in seconds. (The engine's clock is
  // engine().time(); this name follows the sources of other engines.)
  float time() const { return time_; }
  // Moves the position (clamped to the clip); keeps playing from there.
  void SetTime(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  enum class State { Stopped, Scheduled, Playing, Paused };
  struct OneShot {
    VoiceId voice = 0;
    AudioClipPtr clip;
    float volumeScale = 1.0f;
    float time = 0.0f;
  };

  double Now() const;
  // False without a clip, and (logged) while inactive or disabled.
  bool CanPlay(const AudioClipPtr& clip) const;
  VoiceState MakeState(float volumeScale, bool looping, float position) const;
  void StartVoice(double now);
  void StopVoice();
  void StopOneShots();
  // Brings positions up to `now`: starts a due delayed play, ends what ran out.
  void Advance(double now);

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
  bool loop_ = false;
  float spatialBlend_ = 0.0f;
  bool playOnAwake_ = true;

  State state_ = State::Stopped;
  VoiceId voice_ = 0;
  float time_ = 0.0f;
  double startAt_ = 0.0;   // real time a delayed play begins
  double lastTick_ = 0.0;  // real time positions were last brought up to
  std::vector<OneShot> oneShots_;
};

}  // namespace leapgrid
