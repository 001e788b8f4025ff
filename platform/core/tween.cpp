/*
 * Runs one eased animation: Advance spends the delay, captures the start once, calls onPlay_, then
 * passes eased progress to apply_ until Finish. The flags playing_, complete_ and killed_ decide
 * what each call may do, and none of these methods revives a killed tween. Callbacks may call back
 * into the tween, so its state is set before they run and checked again afterwards.
 */
#include "platform/core/tween.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace leapgrid {
namespace {

// Frame lengths such as 1/60 s do not sum exactly in float; without slack a
// 0.5 s delay at 60 frames per second could end a frame late.
constexpr float kSlack = 1e-5f;

}  // namespace

Tween& Tween::SetLink(GameObject* target) {
  link_ = target;
  // Tells a tween that never had a link from one whose link_ no longer tests true, which Advance
  // kills.
  linked_ = target != nullptr;
  return *this;
}

void Tween::EnsureStarted() {
  if (started_) return;
  started_ = true;
  if (captureStart_) captureStart_();
}

void Tween::Play() {
  if (killed_ || complete_ || playing_) return;
  playing_ = true;
  playPending_ = true;
}

void Tween::Pause() { playing_ = false; }

void Tween::Restart(bool includeDelay) {
  if (killed_) return;
  if (started_) apply_(Evaluate(ease_, 0.0f));
  elapsed_ = 0.0f;
  delayElapsed_ = includeDelay ? 0.0f : delay_;
  complete_ = false;
  playing_ = true;
  playPending_ = true;
}

void Tween::Rewind() {
  if (killed_) return;
  if (started_) apply_(Evaluate(ease_, 0.0f));
  elapsed_ = 0.0f;
  delayElapsed_ = 0.0f;
  complete_ = false;
  playing_ = false;
}

void Tween::Complete() {
  if (killed_ || complete_) return;
  EnsureStarted();
  elapsed_ = duration_;
  delayElapsed_ = delay_;
  apply_(1.0f);
  Finish();
}

void Tween::Finish() {
  playing_ = false;
  playPending_ = false;
  complete_ = true;
  // The callback may restart this tween; kill only if it did not.
  if (onComplete_) {
    // The copy keeps the running callable alive even if it replaces onComplete_.
    auto callback = onComplete_;
    callback();
  }
  if (autoKill_ && complete_) killed_ = true;
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) Complete();
  killed_ = true;
  playing_ = false;
}

void Tween::Advance(float dt) {
  if (killed_ || !playing_) return;
  if (linked_ && !link_) {
    Kill();
    return;
  }
  if (delayElapsed_ < delay_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + kSlack < delay_) return;
    // Time beyond the delay goes to the animation: a 0.5 s delay advanced twice by 0.3 s leaves
    // 0.1 s.
    dt = std::max(0.0f, delayElapsed_ - delay_);
    delayElapsed_ = delay_;
  }
  EnsureStarted();
  if (playPending_) {
    playPending_ = false;
    if (onPlay_) {
      auto callback = onPlay_;
      callback();
      if (killed_ || !playing_) return;
    }
  }
  elapsed_ = std::min(elapsed_ + dt, duration_);
  if (elapsed_ + kSlack >= duration_) elapsed_ = duration_;
  // A zero duration counts as finished at once, which avoids dividing 0 by 0.
  float t = duration_ > 0.0f ? elapsed_ / duration_ : 1.0f;
  if (t >= 1.0f) {
    apply_(1.0f);
    Finish();
  } else {
    apply_(Evaluate(ease_, t));
  }
}

}  // namespace leapgrid
