// Tweens: a value driven from where it is to an end value over a duration.
//
// Made by a scene's TweenManager (Scale, Move, LocalMove, To) and advanced in
// the frame update after routines, on scaled time or, with
// SetUnscaledTime(true), on real time (so it runs while the game is paused).
// A tween plays at once unless paused right after creation.
//
// Life of a tween: an optional delay, then the play proper. The start value
// is taken when the play first begins (after the first delay) and kept:
// Restart and Rewind go back to it. At the end the value is exactly the end
// value, OnComplete runs and, if auto-kill is on (the default), the tween is
// killed; with auto-kill off it stays complete and can be restarted. A tween
// linked to an object (the transform's for Scale and Move) is killed, without
// callbacks, as soon as that object is gone.
//
// OnPlay runs whenever the tween enters the playing state after its delay:
// the first time, after each Restart, and on Play after a Pause.
//
// Held through TweenRef (a shared pointer); calls on a killed tween do nothing.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/ease.h"
#include "platform/core/handle.h"

namespace leapgrid {

class GameObject;

class Tween {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Tween& SetDelay(float seconds) {
    delay_ = seconds > 0.0f ? seconds : 0.0f;
    return *this;
  }
  Tween& SetUnscaledTime(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
  }
  Tween& SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
  }
  // Kills the tween when `target` is destroyed.
  Tween& SetLink(GameObject* target);
  Tween& OnPlay(std::function<void()> callback) {
    onPlay_ = std::move(callback);
    return *this;
  }
  Tween& OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
  }

  void Play();
  void Pause();
  // Back to the start value and playing again; the delay runs again too unless
  // `includeDelay` is false.
  void Restart(bool includeDelay = true);
  // Back to the start value, paused.
  void Rewind();
  // Straight to the end value; runs OnComplete (once per completion).
  void Complete();
  // Stops for good; with `complete` it completes first.
  void Kill(bool complete = false);

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_; }
  bool IsComplete() const { return complete_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  bool unscaledTime() const { return unscaled_; }
  // Seconds played, the delay excluded.
  float elapsed() const { return elapsed_; }

 private:
  friend class TweenManager;
  Tween(float duration, std::function<void()> captureStart, std::function<void(float)> apply)
      : duration_(duration > 0.0f ? duration : 0.0f), captureStart_(std::move(captureStart)), apply_(std::move(apply)) {}

  void Advance(float deltaTime);
  void EnsureStarted();
  void Finish();

  float duration_;
  std::function<void()> captureStart_;
  std::function<void(float)> apply_;  // eased progress -> value
  std::function<void()> onPlay_;
  std::function<void()> onComplete_;
  ObjectHandle link_;
  bool linked_ = false;
  Ease ease_ = Ease::Linear;
  float delay_ = 0.0f;
  float delayElapsed_ = 0.0f;
  float elapsed_ = 0.0f;
  bool unscaled_ = false;
  bool autoKill_ = true;
  bool playing_ = true;
  bool playPending_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
};

using TweenRef = std::shared_ptr<Tween>;

}  // namespace leapgrid
